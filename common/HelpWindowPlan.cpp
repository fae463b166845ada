/*
 * Describes the help window as data: three controls at fixed pixel places in a client area of 500
 * by 399. The title is copied into the caption and the memo during the call, so a plan already
 * made does not follow a later change of it.
 */
#include "common/HelpWindowPlan.h"

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/TextHelpers.h"
#include "common/WindowTexts.h"

namespace zk {

TDialogPlan HelpWindowPlan() {
    TDialogPlan plan;
    plan.Name = "Form4";
    plan.Caption = Fill(W("Справка по программе \"%s\""), {ApplicationTitle()});
    plan.Client = {500, 399};
    plan.FontPixels = 11; // 8 points

    TDialogControl memo;
    memo.Kind = TControlKind::Memo;
    memo.Name = "Memo1";
    // 96 + 404 = 500: the memo reaches the right edge and leaves a 96 pixel column for the picture
    // and the button.
    memo.Bounds = {96, 0, 404, 399};
    memo.Text = Fill(HelpTextFormat(), {ApplicationTitle()});
    memo.FontPixels = 16;
    memo.Bold = true;

    // Not the default button: Enter on the memo leaves the window open.
    TDialogControl button;
    button.Kind = TControlKind::Button;
    button.Name = "Button1";
    button.Bounds = {8, 368, 81, 25};
    button.Text = W("Понятно!");
    button.Hint = W("То же самое, что и кнопка \"OK\"");
    button.Action = TDialogAction::Close;

    TDialogControl picture;
    picture.Kind = TControlKind::Picture;
    picture.Name = "Image1";
    picture.Bounds = {8, 8, 0, 0};
    picture.Picture = "help";

    plan.Controls = {memo, button, picture};
    plan.CloseBox = TDialogAction::Close;
    plan.EscKey = TDialogAction::None;
    return plan;
}

} // namespace zk
