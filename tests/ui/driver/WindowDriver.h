#pragma once
// The windows of one front-end as a player meets them, for the behaviour
// suite that runs against both: each front-end's driver builds its real
// windows on real files in a temporary folder, drives them with menu items,
// keys, typing and buttons, and reads back what they show. Texts going in
// are UTF-8; texts read back are Windows-1251, a line break as '\n'.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/InputDialogModel.h"
#include "common/Random.h"
#include "common/Rect.h"
#include "common/TextMeasure.h"
#include "settings/Settings.h"
#include "stats/StatsWindow.h"

namespace zk {
class TGameWindowModel;
}

namespace zk::test {

struct TCorner {
    int X = 0;
    int Y = 0;
    bool operator==(const TCorner&) const = default;
};

class TWindowDriver {
public:
    virtual ~TWindowDriver() = default;

    // The program's folder, empty at first (a path of this system, UTF-8).
    virtual std::string Folder() const = 0;

    // --- The game window ------------------------------------------------------
    // Builds the game window, the parameters dialog and the help window on
    // the folder's files as the start-up does (the window's creation handler
    // runs: the settings file is read and rewritten), with these clocks and
    // draws. The window stays hidden.
    virtual void StartGame(TClock& clock, TLocalClock& localClock, TRandomSource& random) = 0;
    virtual TGameWindowModel& Model() = 0;
    // Shows the game window and makes it the active one.
    virtual void ShowGame() = 0;
    virtual bool GameShown() = 0;
    // One tick of the game window's timer, run as the timer runs it.
    virtual void Tick() = 0;
    // Whether the game window's timer is running (the system's own timer).
    virtual bool TicksRunning() = 0;
    // Picks a menu item by its name ("N2").
    virtual void Menu(const std::string& itemName) = 0;
    // Presses a function key (1 to 12) on the game window, with Alt or not.
    virtual void Key(int functionKey, bool alt) = 0;
    // Presses the left button on the field at a field pixel.
    virtual void ClickField(int x, int y) = 0;
    virtual std::string Status() = 0;
    virtual std::string KeysLine() = 0;
    // The game window's caption (Windows-1251).
    virtual std::string GameCaption() = 0;
    // The field's box and the left edge of the two lines, in client pixels,
    // and the client area's size.
    virtual TRect FieldBox() = 0;
    virtual int LinesLeft() = 0;
    virtual TSize ClientSize() = 0;
    // The window's top-left corner on the screen, and moving it there.
    virtual TCorner Corner() = 0;
    virtual void MoveGame(int x, int y) = 0;
    // What the program does once its windows are gone: lines held back from
    // the history get their last try.
    virtual void ExitStep() = 0;

    // --- Modal windows --------------------------------------------------------
    // Runs `step` once the event loop runs, the loop of a modal window that
    // opens meanwhile included.
    virtual void Soon(std::function<void()> step) = 0;

    // The name prompt.
    virtual bool PromptOpen() = 0;
    virtual void TypeInPrompt(const std::string& utf8) = 0;
    // Presses "OK" (true) or "Отмена".
    virtual void PressPrompt(bool ok) = 0;

    // The parameters dialog: its five edits in order (dlinax, dlinay, delta,
    // zazor, count), replaced by typing; a button by its name ("Button1").
    virtual bool DialogOpen() = 0;
    virtual std::vector<std::string> DialogEdits() = 0;
    virtual void TypeInDialog(int edit, const std::string& text) = 0;
    virtual void PressDialog(const std::string& buttonName) = 0;

    // The help window, closed with its button.
    virtual bool HelpOpen() = 0;
    virtual void CloseHelp() = 0;

    // The statistics window ("N7", F4): whether it is open; its player list
    // (Windows-1251) and the item chosen; choosing an item as the player
    // does in the list; what the model lays out for the window's client
    // size; the client area as the window painted it (0xRRGGBB by rows);
    // the save button, with the file chosen in place of the system's dialog
    // (a path of this system, UTF-8); closing with its button.
    virtual bool StatsOpen() = 0;
    virtual std::vector<std::string> StatsPlayers() = 0;
    virtual int StatsPlayerIndex() = 0;
    virtual void ChooseStatsPlayer(int index) = 0;
    virtual TStatsScreen StatsScreen() = 0;
    virtual std::vector<uint32_t> StatsPicture(TSize& size) = 0;
    virtual void SaveStats(const std::string& utf8Path) = 0;
    virtual void CloseStats() = 0;
    // The about window: the folder it names (as Folder() spells it), its
    // button that opens that folder, and its closing button. The folders
    // handed to the file manager are recorded, none opened.
    virtual bool AboutOpen() = 0;
    virtual std::string AboutFolder() = 0;
    virtual void OpenAboutFolder() = 0;
    virtual std::vector<std::string> FoldersOpened() = 0;
    virtual void CloseAbout() = 0;
    // A key on the statistics or the about window where its focus is (a
    // Windows virtual-key code: 0x1B Esc, 0x0D Enter), handled as the
    // window's own loop does.
    virtual void StatsKey(int virtualKey) = 0;
    virtual void AboutKey(int virtualKey) = 0;
    // The open statistics window sized to a client size as the player drags
    // its frame; its client size; its save and close buttons' boxes in client
    // pixels.
    virtual void ResizeStats(TSize client) = 0;
    virtual TSize StatsClientSize() = 0;
    virtual TRect StatsSaveBox() = 0;
    virtual TRect StatsCloseBox() = 0;
    // Whether its reading's timer runs; whether «Отмена» shows; pressing it.
    virtual bool StatsTimerRunning() = 0;
    virtual bool StatsCancelShown() = 0;
    virtual void CancelStats() = 0;
    // The list of what the chart's line shows: its items (Windows-1251),
    // the item chosen, choosing one as the player does, and its box in
    // client pixels.
    virtual std::vector<std::string> StatsLines() = 0;
    virtual int StatsLineIndex() = 0;
    virtual void ChooseStatsLine(int index) = 0;
    virtual TRect StatsLineBox() = 0;
    // Whether the file manager answers when the about window hands it a
    // folder (it does until told otherwise).
    virtual void FolderOpens(bool opens) = 0;
    // The statistics table's scroll bar as the window shows it (its box in
    // client pixels, its position, rows and page); the wheel turned at a
    // client point of the window as the system hands it on (`delta` in the
    // wheel's units, 120 a notch, positive away from the player); a click on
    // the bar's lower arrow, or on its trough just above that arrow; a key
    // (0x21 PageUp, 0x22 PageDown, 0x23 End, 0x24 Home, 0x26 Up, 0x28 Down)
    // with the focus on the close button.
    virtual TStatsScreen::TScrollBar StatsScrollBar() = 0;
    virtual void WheelOverStats(TPoint at, int delta) = 0;
    virtual void ClickStatsScroll(bool page) = 0;
    virtual void StatsTableKey(int virtualKey) = 0;

    // Every error or message box shown since the driver was made, in order:
    // its text. Each was closed with its "OK" as soon as it showed.
    virtual std::vector<std::string> Boxes() = 0;

    // Runs the event loop until `done` gives true or `limitMs` have passed;
    // gives `done()`.
    virtual bool RunUntil(const std::function<bool()>& done, int limitMs) = 0;

    // --- The splash -----------------------------------------------------------
    // Shows the splash with its timeline started, as at start-up; the game
    // window it would show is counted, not shown.
    virtual void StartSplash() = 0;
    // The window system's close request that Alt+F4 makes.
    virtual void SplashAltF4() = 0;
    virtual bool SplashShown() = 0;
    virtual int GamesShown() = 0;

    // --- The author window ----------------------------------------------------
    // Builds the author window, shows it modally with `inside` run in its
    // loop, and returns once it has closed: true when it closed within half
    // a second of `inside`, false when it had to be closed then.
    virtual bool ShowAuthor(std::function<void()> inside) = 0;
    virtual bool AuthorShown() = 0;
    // A key (a Windows virtual-key code: 0x10 Shift, 0x1B Esc, 0x0D Enter,
    // 0x20 Space) going down or up on the control that has the focus.
    virtual void AuthorKey(int virtualKey, bool down) = 0;
    virtual void FocusAuthorButton() = 0;
    virtual void ClickAuthorButton() = 0;
    virtual void AuthorCloseBox() = 0;

    // --- The input dialog -----------------------------------------------------
    // The front-end's run-time dialog, as the core's name prompt asks for it,
    // and the front-end's measure of texts.
    virtual TInputScreen& InputScreen() = 0;
    virtual TTextMeasure& Measure() = 0;
    // The open dialog as it shows: its caption, each label's text (its lines
    // separated by '\n') and where its controls are, in client pixels.
    struct TPromptShown {
        std::string Caption;
        std::vector<std::string> Labels;
        std::vector<TRect> LabelBoxes, EditBoxes;
        TRect Ok, Cancel;
        TSize Client;
    };
    virtual TPromptShown PromptShown() = 0;
    // Typing into field `field` (from 0) of the open dialog.
    virtual void TypeInPromptField(int field, const std::string& utf8) = 0;
    // A key (a Windows virtual-key code: 0x0D Enter, 0x1B Esc) pressed and
    // let go on the edit that has the focus.
    virtual void PromptKey(int virtualKey) = 0;
    // The title bar's close box.
    virtual void PromptCloseBox() = 0;
    // The plan's name of the dialog's control that has the focus
    // ("InputEdit0", "InputOk"; "" for none), and Tab pressed there, handled
    // as the dialog's own loop does.
    virtual std::string PromptFocus() = 0;
    virtual void PromptTab() = 0;
    // What each edit shows, in field order (Windows-1251): the mask's blanks
    // and literals, a password character for each letter.
    virtual std::vector<std::string> PromptEditsShown() = 0;

    // The open help window: its caption and its memo's text (Windows-1251,
    // CR LF between lines); the plan's name of the control that has the
    // focus ("Memo1", "Button1"; "" for none); the focus given to a control
    // by that name; a key (a Windows virtual-key code: 0x1B Esc, 0x0D Enter,
    // 0x20 space, 0x09 Tab) pressed and let go where the focus is, and
    // typing there, handled as the window's own loop does.
    virtual std::string HelpCaption() = 0;
    virtual std::string HelpText() = 0;
    virtual std::string HelpFocus() = 0;
    virtual void FocusHelp(const std::string& name) = 0;
    virtual void HelpKey(int virtualKey) = 0;
    virtual void TypeInHelp(const std::string& utf8) = 0;
    // The focus given to the open about window's button that opens the folder.
    virtual void FocusAboutOpenButton() = 0;

    // --- The game window and the parameters dialog, further ---------------------
    // The settings the window is laid out from, to be changed in place (the
    // model's LayOut() then lays the window out for them).
    virtual TGameSettings& GameSettings() = 0;
    // The pointer moved to a field pixel; the right button pressed there.
    virtual void MoveOverField(int x, int y) = 0;
    virtual void RightClickField(int x, int y) = 0;
    // Whether the pointer is hidden over the field.
    virtual bool FieldPointerHidden() = 0;
    // The field's pixels as the game last painted them (0xRRGGBB by rows).
    virtual std::vector<uint32_t> FieldPicture(TSize& size) = 0;
    // Shows the game window modally and returns once it has closed; its
    // frame and the screen's size in screen pixels; minimising it.
    virtual void ShowGameModal() = 0;
    virtual TRect GameFrame() = 0;
    virtual TSize ScreenSize() = 0;
    virtual void MinimizeGame() = 0;
    // A key (a Windows virtual-key code: 0x1B Esc, 0x0D Enter) on the open
    // parameters dialog where its focus is, handled as its own loop does; the
    // focus given to a control by its name ("Edit1", "Button2"); its title
    // bar's close box.
    virtual void DialogKey(int virtualKey) = 0;
    virtual void FocusDialog(const std::string& name) = 0;
    virtual void DialogCloseBox() = 0;

    // --- The author window as it shows ----------------------------------------
    // Inside ShowAuthor: the open window's caption, client size and the
    // photo's, biography's and button's boxes in logical client pixels, the
    // button's caption and the biography's text ('\n' between paragraphs).
    struct TAuthorShown {
        std::string Caption;
        TSize Client;
        TRect Photo, Memo, Button;
        std::string ButtonText, MemoText;
    };
    virtual TAuthorShown AuthorWindowShown() = 0;
    // Which of the program's photos the photo shows: "photo7", "photo1",
    // "photo6"; "" for none of them.
    virtual std::string AuthorPhoto() = 0;
    // The plan's name of the control that has the focus ("BioMemo",
    // "CloseButton"; "" for none).
    virtual std::string AuthorFocus() = 0;
    // The left button clicked on the photo's middle, once or as a double click,
    // as the window system delivers it.
    virtual void ClickAuthorPhoto(bool twice) = 0;
    // Tab pressed and let go where the focus is.
    virtual void AuthorTab() = 0;

    // --- The splash step by step ------------------------------------------------
    // Shows the splash with its timeline not started; its ticks come only
    // from SplashTimer1 and SplashTimer2, each as its timer runs it. The game
    // window it would show is counted (GamesShown), with whether the splash
    // was on the screen meanwhile; the end of the program is counted.
    virtual void ShowSplash() = 0;
    virtual void SplashTimer1() = 0;
    virtual void SplashTimer2() = 0;
    // The window's client size in logical pixels, its blend value (255
    // opaque), whether it has a frame, whether the closing text is shown.
    virtual TSize SplashClient() = 0;
    virtual int SplashBlend() = 0;
    virtual bool SplashFramed() = 0;
    virtual bool SplashTextShown() = 0;
    virtual bool SplashShownDuringGame() = 0;
    virtual int SplashEnds() = 0;
};

// The driver of the front-end this test program is built with.
std::unique_ptr<TWindowDriver> MakeDriver();

} // namespace zk::test
