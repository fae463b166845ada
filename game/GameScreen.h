#pragma once
#include <string>

#include "common/InputDialogModel.h"
#include "game/FieldView.h"
#include "game/GameWindow.h"
#include "game/Layout.h"

namespace zk {

class TStatsWindowModel;

// The game window's parts by the names the window gives them.
namespace GamePart {
inline constexpr char Window[] = "Form2"; // its text is the caption
inline constexpr char Field[] = "Label1";
inline constexpr char Status[] = "Label2";
inline constexpr char Keys[] = "Label3";
inline constexpr char Training[] = "Label4";
} // namespace GamePart

// The windows that the game window opens modally.
enum class TGameModal { Parameters, Help, Statistics, About };

// What a front-end's game window does when asked: a few primitives over its
// parts by name, deciding nothing. The core's game screen (TGameWindowScreen)
// turns the model's calls into these.
class TGameWindowPort : public TInputScreen {
public:
    // What has been painted on the field reaching the screen now.
    virtual void FlushField() = 0;
    virtual bool IsShown() = 0;
    // The window's one timer, of TGameWindowDesign::TickMs.
    virtual void RunTimer(bool on) = 0;
    // A checkable menu item's check mark, by the item's name ("N18").
    virtual void CheckItem(const std::string& item, bool checked) = 0;
    // A part's text (a line's caption, where a CR starts a new line, or the
    // window's caption), and whether it is shown.
    virtual void SetText(const std::string& part, const std::string& text) = 0;
    virtual void ShowPart(const std::string& part, bool shown) = 0;
    // A line's top-left corner; the line is as large as its text.
    virtual void MovePart(const std::string& part, int left, int top) = 0;
    // The field's place and size, and the client area's size; the window
    // keeps the screen position of its top-left corner.
    virtual void PlaceField(int left, int top, int width, int height) = 0;
    virtual void SizeClient(int width, int height) = 0;
    // The largest client area the window system allows the window.
    virtual TClientBounds LayoutBounds() = 0;
    // The mouse pointer over the field, and its move to the window's
    // top-left corner.
    virtual void SetPointerHidden(bool hidden) = 0;
    virtual void ParkPointer() = 0;
    // One of the windows the game window opens, modal; returns once closed.
    // stats is the statistics window's model, given with Statistics alone.
    virtual void ShowModal(TGameModal which, TStatsWindowModel* stats) = 0;
    // Closes the window: its modal showing ends.
    virtual void CloseWindow() = 0;
};

// The game window's screen on any front-end: which part shows what, where
// each goes, which window each command opens.
class TGameWindowScreen final : public TGameScreen {
public:
    // field is the field control's drawing surface.
    TGameWindowScreen(TGameWindowPort& port, TFieldView& field) : port_(port), field_(field) {}

    // The window as designed, before the settings lay it out: the field and
    // the lines in their places, the training's line hidden.
    void ShowDesign();

    TFieldView& Field() override { return field_; }
    bool IsShown() override { return port_.IsShown(); }
    void RunTimer(bool on) override { port_.RunTimer(on); }
    void CheckItem(const std::string& name, bool checked) override { port_.CheckItem(name, checked); }
    void ShowTraining(const std::string& text) override;
    void ShowCaption(const std::string& text) override { port_.SetText(GamePart::Window, text); }
    void ShowStatus(const std::string& text) override { port_.SetText(GamePart::Status, text); }
    void ShowKeys(const std::string& text) override { port_.SetText(GamePart::Keys, text); }
    void HidePointer() override { port_.SetPointerHidden(true); }
    void ShowPointer() override { port_.SetPointerHidden(false); }
    void ParkPointer() override { port_.ParkPointer(); }
    TClientBounds LayoutBounds() override { return port_.LayoutBounds(); }
    void PlaceBoxes(const TLayoutBoxes<int32_t>& boxes) override;
    void ShowField() override { port_.FlushField(); }
    void ShowParameters() override { port_.ShowModal(TGameModal::Parameters, nullptr); }
    void ShowHelp() override { port_.ShowModal(TGameModal::Help, nullptr); }
    void ShowAbout() override { port_.ShowModal(TGameModal::About, nullptr); }
    void ShowStatistics(TStatsWindowModel& stats) override { port_.ShowModal(TGameModal::Statistics, &stats); }
    void CloseWindow() override { port_.CloseWindow(); }
    void InputFields(const TInputRequest& request, TLineList& result) override {
        port_.InputFields(request, result);
    }

private:
    TGameWindowPort& port_;
    TFieldView& field_;
};

} // namespace zk
