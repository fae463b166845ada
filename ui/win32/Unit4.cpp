/*
 * Builds the help window from fixed design measures and closes it on its button. The constructor
 * makes the controls and then calls FormCreate, which writes the program's title into the caption
 * and the help text. Texts are Windows-1251 inside the program and are made wide only for the
 * system's calls.
 */
#include "ui/win32/Unit4.h"

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/TextHelpers.h"
#include "common/WindowDesigns.h"
#include "common/WindowTexts.h"
#include "ui/win32/Controls.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/Resources.h"
#include "ui/win32/WinText.h"

namespace zk {

TForm4::TForm4() {
    using D = THelpWindowDesign;
    CreateDialogHandle(L"", D::Width, D::Height);
    HFONT font = SansSerifFont(PointsToPixels(8));
    // In tab order: the memo, then the button.
    Memo1 = MakeMemo(Handle(), Memo1Id, D::Memo.Left, D::Memo.Top, D::Memo.Width, D::Memo.Height,
                     SansSerifFont(D::MemoFontPixels, true), true);
    Button1 = AddControl(L"BUTTON", Button1Id, ToWide(W("Понятно!")), WS_TABSTOP | BS_PUSHBUTTON,
                         D::Button.Left, D::Button.Top, D::Button.Width, D::Button.Height, font);
    AddHint(Button1, ToWide(W("То же самое, что и кнопка \"OK\"")));
    // The picture control takes the size of its picture.
    picture_ = LoadPicture(ZK_PICTURE_HELP);
    const TSize size = PictureSize(picture_);
    Image1 = AddControl(L"STATIC", Image1Id, L"", SS_BITMAP, D::PictureLeft, D::PictureTop, size.Width, size.Height,
                        font);
    SetControlPicture(Image1, picture_);
    // Must follow the creation of the memo, which it fills.
    FormCreate();
}

TForm4::~TForm4() {
    // SetControlPicture works on a copy, so this bitmap is still ours to delete.
    if (picture_ != nullptr) DeleteObject(picture_);
}

void TForm4::FormCreate() {
    SetWindowTextW(Handle(), ToWide(Fill(W("Справка по программе \"%s\""), {ApplicationTitle()})).c_str());
    SetWindowTextW(Memo1, ToWideLines(Fill(HelpTextFormat(), {ApplicationTitle()})).c_str());
}

std::string TForm4::MemoText() const {
    // One more for the closing null; the resize then cuts the text to the count really copied, 0
    // for an empty memo.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(Memo1)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(Memo1, text.data(), static_cast<int>(text.size()))));
    return FromWide(text);
}

void TForm4::Button1Click() { CloseModal(); }

void TForm4::ButtonClick(int id) {
    if (id == Button1Id) Button1Click();
}

bool TForm4::Message(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    // A read-only edit control asks for its colours with WM_CTLCOLORSTATIC, not WM_CTLCOLOREDIT.
    return message == WM_CTLCOLORSTATIC && MemoColours(Memo1, wParam, lParam, result);
}

} // namespace zk
