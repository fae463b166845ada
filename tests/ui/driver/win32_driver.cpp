// The behaviour suite's driver on Windows, on real windows under an X server.
// Keys are posted to the window with the focus, with the keyboard state the
// keys leave behind set for the thread, and run through the same message
// handling as the window's own modal loop (the game window's accelerators,
// a dialog's keys).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "common/App.h"
#include "common/AuthorWindowModel.h"
#include "common/Cp1251.h"
#include "common/DisplayScale.h"
#include "common/TextFiles.h"
#include "game/GameWindow.h"
#include "platform/win32/PathCodec.h"
#include "platform/win32/Win32FileSystem.h"
#include "settings/ParamsDialog.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "game/GameParts.h"
#include "tests/ui/driver/FieldPixels.h"
#include "tests/ui/driver/WindowDriver.h"
#include "ui/win32/AboutWindow.h"
#include "ui/win32/AuthorWindow.h"
#include "ui/win32/Controls.h"
#include "ui/win32/InputDialog.h"
#include "ui/win32/MaskEdit.h"
#include "ui/win32/PlannedDialog.h"
#include "ui/win32/StatsWindow.h"
#include "ui/win32/Unit1.h"
#include "ui/win32/Unit2.h"
#include "ui/win32/Unit3.h"
#include "ui/win32/Unit4.h"
#include "ui/win32/WinText.h"
#include "ui/win32/Window.h"

namespace zk::test {
namespace {

namespace fs = std::filesystem;

// The clock is the steady one, so a change of the system time cannot stretch or cut short a wait.
// Its start point has no meaning of its own; RunUntil uses just the difference between two
// readings.
double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// UTF-8 takes at least as many bytes as UTF-16 takes units, so a buffer of utf8.size() units is
// large enough: a two-byte Cyrillic letter becomes one unit, a four-byte character becomes two.
// The conversion's result then cuts the string to the units written, and empty input comes back
// empty.
std::wstring Wide(const std::string& utf8) {
    std::wstring out(utf8.size(), L'\0');
    out.resize(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                                       out.data(), static_cast<int>(out.size()))));
    return out;
}

// One UTF-16 unit needs at most three bytes in UTF-8, and a surrogate pair needs four for its two
// units, so three bytes a unit is room enough. The result is cut to the bytes written.
std::string Utf8(const std::wstring& text) {
    std::string out(text.size() * 3, '\0');
    out.resize(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                       out.data(), static_cast<int>(out.size()), nullptr,
                                                       nullptr)));
    return out;
}

// A label's text as the game window's lines show it: a line break as '\n'.
std::string Lines(const std::wstring& shown) {
    std::string text = FromWide(shown);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The '\r' of a pair is dropped and its '\n' is copied on the next turn, while a lone '\r'
        // becomes '\n' below. So "a\r\nb\rc" comes out as "a\nb\nc".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out.push_back(text[i] == '\r' ? '\n' : text[i]);
    }
    return out;
}

std::wstring WindowText(HWND window) {
    // The extra unit is for the terminating null that GetWindowTextW writes. Its return value
    // leaves that null out, and the length asked for beforehand may be larger than the real one,
    // so the second resize goes by what was copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A button pressed: the command its click sends its dialog.
void Click(HWND button) {
    // A fatal assertion leaves just this function, so a caller of Click carries on after a missing
    // button with the failure recorded. The command is sent, not posted: the parent's handler has
    // finished when Click returns, which SaveStats depends on.
    ASSERT_NE(button, nullptr);
    SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

HWND ChildWithText(HWND parent, const std::wstring& text) {
    // The enumeration callback has to be a lambda without captures to convert to a plain function
    // pointer, so the text sought and the result travel through its LPARAM. EnumChildWindows also
    // visits nested children; returning FALSE stops it at the first match, and no match leaves
    // null.
    struct TFind {
        const std::wstring* text;
        HWND found;
    } find{&text, nullptr};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM p) -> BOOL {
            auto& f = *reinterpret_cast<TFind*>(p);
            if (WindowText(child) != *f.text) return TRUE;
            f.found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// Looks through the top-level windows of this thread, and passes over hidden ones so that a window
// not yet shown, or one already hidden, with the same caption is not taken for the one on screen.
// Returns null when none fits.
HWND ThreadWindowWithText(const std::wstring& text) {
    struct TFind {
        const std::wstring* text;
        HWND found;
    } find{&text, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
            auto& f = *reinterpret_cast<TFind*>(p);
            if (!IsWindowVisible(w) || WindowText(w) != *f.text) return TRUE;
            f.found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.found;
}

// One-shot steps on thread timers: they run from whatever message loop
// runs, a modal window's included.
std::map<UINT_PTR, std::function<void()>>& Steps() {
    // The steps are keyed by the timer id that SetTimer returned. RunStep is a plain callback with
    // nothing but that id to go by, so this shared map is how it finds its function.
    static std::map<UINT_PTR, std::function<void()>> steps;
    return steps;
}
void CALLBACK RunStep(HWND, UINT, UINT_PTR id, DWORD) {
    // A thread timer repeats until killed, so it is stopped before anything else. The step is
    // moved out and its entry erased before it runs, because a step may open a modal loop, add
    // further steps or cancel some while it is still running. An id no longer in the map belongs
    // to a cancelled step and is ignored.
    KillTimer(nullptr, id);
    auto it = Steps().find(id);
    if (it == Steps().end()) return;
    const std::function<void()> step = std::move(it->second);
    Steps().erase(it);
    step();
}
UINT_PTR Later(int ms, std::function<void()> step) {
    // With no window given, SetTimer ignores the id passed and returns a fresh one. Storing the
    // step after starting the timer is in time, since the callback cannot run until this thread
    // next handles messages.
    const UINT_PTR id = SetTimer(nullptr, 0, static_cast<UINT>(ms), RunStep);
    Steps()[id] = std::move(step);
    return id;
}
// Removes the stored function as well as the timer, so a timer message already waiting finds no
// step to run. Cancelling a step that has already run does nothing.
void Cancel(UINT_PTR id) {
    KillTimer(nullptr, id);
    Steps().erase(id);
}

// A key's state as the thread sees it, as a real key press leaves it.
void SetKeyDown(int virtualKey, bool down) {
    // The whole 256-entry table is read, changed and written back, so the other keys keep their
    // state. The high bit, 0x80, is what marks a key as down for GetKeyState.
    BYTE keys[256];
    GetKeyboardState(keys);
    auto set = [&](int vk) { keys[vk] = down ? 0x80 : 0; };
    set(virtualKey);
    // Shift and Alt have separate left and right entries beside the general one. The left entry is
    // set along with it, so code that asks for either sees the same key held or released.
    if (virtualKey == VK_SHIFT) set(VK_LSHIFT);
    if (virtualKey == VK_MENU) set(VK_LMENU);
    SetKeyboardState(keys);
}

// A device length or place read back from a window, in the logical pixels
// the suite speaks: the inverse of the scale's rounding, so that a length
// the window was given comes back as given.
int Logical(const TDisplayScale& scale, int device) {
    // A scale without a positive DPI counts as the logical one, which gives the device length back
    // unchanged and avoids a division by zero. The product is taken in 64 bits so that a large
    // coordinate cannot overflow.
    const int dpi = scale.Dpi > 0 ? scale.Dpi : TDisplayScale::kLogicalDpi;
    const int64_t n = int64_t{device} * TDisplayScale::kLogicalDpi;
    // Rounds to the nearest pixel, with halves away from zero, and treats both signs alike for
    // windows placed left of or above the origin. Taking 96 as the logical DPI and 144 as the
    // window's, 16 gives (1536 + 72) / 144 = 11, and -16 gives -11.
    return static_cast<int>(n >= 0 ? (n + dpi / 2) / dpi : -((-n + dpi / 2) / dpi));
}
TSize Logical(const TDisplayScale& scale, TSize device) {
    return {Logical(scale, device.Width), Logical(scale, device.Height)};
}
TRect Logical(const TDisplayScale& scale, TRect device) {
    // The edges are converted and the size is taken as their difference, so boxes that touch on
    // the device still touch in logical pixels. At 144 DPI against 96, left 2 and width 2 give
    // edges 1 and 3, so width 2; converting the width by itself would give 1.
    const int left = Logical(scale, device.Left), top = Logical(scale, device.Top);
    return {left, top, Logical(scale, device.Left + device.Width) - left,
            Logical(scale, device.Top + device.Height) - top};
}
// A window's client size in logical pixels.
TSize LogicalClient(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return Logical(WindowScale(window), TSize{r.right - r.left, r.bottom - r.top});
}

class TWin32Driver;
// The driver that the message box timer serves. The timer's callback has no captures and reaches
// the object through this pointer; a new driver takes it over.
TWin32Driver* current = nullptr;

class TWin32Driver final : public TWindowDriver {
public:
    TWin32Driver() {
        // The static's initialiser runs once in the process, however many drivers the tests
        // create, so the common controls and the window classes are registered a single time and
        // before any driver makes a window.
        static const bool registered = [] {
            INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
            InitCommonControlsEx(&controls);
            RegisterWindowClasses();
            return true;
        }();
        (void)registered;
        SetApplicationTitle(W("Зоркубик"));
        wchar_t temp[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, temp);
        // CreateDirectoryW fails on a name that exists, so the number goes up until a directory is
        // newly made. The folder therefore belongs to this driver alone, and the destructor may
        // remove it with all it holds.
        for (unsigned n = GetTickCount();; ++n) {
            dir_ = fs::path(temp) / (L"zk_behaviour_" + std::to_wstring(n));
            if (CreateDirectoryW(dir_.c_str(), nullptr)) break;
        }
        current = this;
        // Message boxes are answered as a player does: read, then "OK".
        boxTimer_ = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
            // A timer is used because a message box runs its own modal loop while the code that
            // opened it waits. Thread timers are dispatched by that loop too, so the box can be
            // answered from inside.
            if (current != nullptr) current->AnswerBoxes();
        });
    }
    ~TWin32Driver() override {
        // The timers go first, so that no callback can reach a driver that is being taken apart.
        // The steps still waiting are dropped with them, as their functions may hold references
        // into this driver or a test.
        KillTimer(nullptr, boxTimer_);
        // Cleared just when it still points here, so that destroying an older driver does not cut
        // off a newer one. The removal of the folder below ignores errors: a file still held open
        // must not make a destructor throw.
        if (current == this) current = nullptr;
        for (auto& [id, step] : Steps()) KillTimer(nullptr, id);
        Steps().clear();
        splash_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string Folder() const override { return Utf8(dir_.wstring()); }

    void StartGame(TClock& clock, TLocalClock& localClock, TRandomSource& random) override {
        parts_.reset(); // before the files it writes
        // Replaces the file store on a second start as well, which is why the parts using the old
        // one were destroyed just above. The folder stays the same, so a restarted game finds what
        // the previous one wrote there.
        files_.emplace(fileSystem_, fileRandom_, FromWide(dir_.wstring()));
        // The parts keep working with the file store, the clocks and the random source passed
        // here, and the parameters dialog below is built on the parts. The steps of this method
        // therefore have to stay in this order.
        parts_.emplace(*files_, "", clock, localClock, random);
        game_ = &parts_->Game();
        dialog_ = std::make_unique<TForm3>(parts_->Parameters());
        help_ = std::make_unique<TForm4>();
        form3_ = dialog_.get();
        form4_ = help_.get();
        game_->SetParametersDialog(form3_);
        game_->SetHelpWindow(form4_);
        // Stands in for the system's save dialog: the stats window asks for a path and gets
        // whatever chosen_ holds. That is empty except while SaveStats is pressing the button.
        stats_ = std::make_unique<TStatsForm>(
            [this](HWND, const std::wstring&, const std::wstring&) { return chosen_; });
        game_->SetStatsWindow(stats_.get());
        about_ = std::make_unique<TAboutWindow>(TAboutModel(files_->ProgramDir()), SystemPath(files_->ProgramDir()),
                                                [this](const std::wstring& folder) {
                                                    // The folder is noted for FoldersOpened and no file
                                                    // manager is started. The answer handed back is the
                                                    // one the test set through FolderOpens, so both
                                                    // outcomes can be tried.
                                                    opened_.push_back(Utf8(folder));
                                                    return folderOpens_;
                                                });
        game_->SetAboutWindow(about_.get());
    }
    TGameWindowModel& Model() override { return parts_->Model(); }
    void ShowGame() override {
        // The test ticks by hand: the system's timer stops behind the model's
        // back, until the model next starts it (a command after a rest).
        game_->RunTimer(false);
        // The window has to be visible before it can take the foreground and the focus, which Key
        // then uses as its target. Draining last lets the messages from showing it, such as
        // painting and activation, be handled before the test goes on.
        ShowWindow(game_->Handle(), SW_SHOW);
        SetForegroundWindow(game_->Handle());
        SetFocus(game_->Handle());
        Drain();
    }
    bool GameShown() override { return game_->IsShown(); }
    bool TicksRunning() override { return game_->TicksRunning(); }
    // Sent straight to the window, so the tick is handled before this returns and does not depend
    // on the system timer that ShowGame stopped.
    void Tick() override { SendMessageW(game_->Handle(), WM_TIMER, 1, 0); }
    void Menu(const std::string& itemName) override {
        const int id = TForm2::ItemId(itemName);
        // Zero is the answer for a name that is no menu item, and sending it as a command would
        // test nothing. As the command is sent, not posted, steps to be taken inside a modal
        // window it opens must be scheduled with Soon beforehand.
        ASSERT_NE(id, 0) << itemName;
        SendMessageW(game_->Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
    void Key(int functionKey, bool alt) override {
        HWND target = GetFocus() != nullptr ? GetFocus() : game_->Handle();
        // Function keys are numbered from 1, so 4 gives VK_F1 + 3, which is VK_F4.
        const WPARAM vk = static_cast<WPARAM>(VK_F1 + functionKey - 1);
        const UINT scan = MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC);
        // In a key message's LPARAM, the low word is the repeat count, the scan code starts at bit
        // 16, and bit 29 says Alt is held. A release also sets bits 30 and 31: the key was down
        // before and is now going up.
        const LPARAM altBit = alt ? (1 << 29) : 0;
        if (alt) SetKeyDown(VK_MENU, true);
        // Posted rather than sent, because accelerators are matched on messages taken from the
        // queue by Handle; a sent message would go past them. The Alt state stays set until both
        // messages are handled, so code asking for it meanwhile sees it held.
        PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, 1 | (scan << 16) | altBit);
        Drain();
        PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, vk, 1 | (scan << 16) | altBit | (3u << 30));
        Drain();
        if (alt) SetKeyDown(VK_MENU, false);
    }
    void ClickField(int x, int y) override {
        HWND field = game_->Label1->Handle();
        // The field pixel given, the first device pixel that shows it clicked.
        x = WindowScale(field).FirstDevicePixel(x);
        y = WindowScale(field).FirstDevicePixel(y);
        // The move comes first, as with a real mouse, where the pointer arrives before the button
        // goes down. The WPARAM names the buttons held during the message, hence the mask on the
        // press and 0 on the release.
        SendMessageW(field, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        SendMessageW(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(field, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    std::string Status() override { return Lines(game_->Label2->Text()); }
    std::string KeysLine() override { return Lines(game_->Label3->Text()); }
    std::string GameCaption() override { return FromWide(WindowText(game_->Handle())); }
    TRect FieldBox() override { return ClientRect(game_->Label1->Handle()); }
    int LinesLeft() override {
        const TRect status = ClientRect(game_->Label2->Handle());
        // Both lines are expected to start at the same place, and one number is returned for the
        // two. A mismatch is recorded as a failure without ending the test, and the status line's
        // left edge is still given.
        EXPECT_EQ(status.Left, ClientRect(game_->Label3->Handle()).Left);
        return status.Left;
    }
    TSize ClientSize() override { return LogicalClient(game_->Handle()); }
    TCorner Corner() override {
        RECT r{};
        GetWindowRect(game_->Handle(), &r);
        const TDisplayScale scale = WindowScale(game_->Handle());
        return {Logical(scale, r.left), Logical(scale, r.top)};
    }
    void MoveGame(int x, int y) override {
        const TDisplayScale scale = WindowScale(game_->Handle());
        SetWindowPos(game_->Handle(), nullptr, scale.ToDevice(x), scale.ToDevice(y), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void ExitStep() override { files_->WritePending(); }

    void Soon(std::function<void()> step) override { Later(1, std::move(step)); }

    bool PromptOpen() override {
        return InputDialogForm() != nullptr && IsWindowVisible(InputDialogForm()->Handle());
    }
    void TypeInPrompt(const std::string& utf8) override {
        // Types into the first field. The characters go to the edit directly, so the focus is
        // neither needed nor moved; TypeInPromptField is the way to type into another field with
        // the focus on it.
        ASSERT_FALSE(InputDialogEdits().empty());
        for (wchar_t c : Wide(utf8)) SendMessageW(InputDialogEdits()[0]->Handle(), WM_CHAR, c, 1);
    }
    void PressPrompt(bool ok) override {
        ASSERT_NE(InputDialogForm(), nullptr);
        Click(ChildWithText(InputDialogForm()->Handle(), ok ? L"OK" : ToWide(W("Отмена"))));
    }

    bool DialogOpen() override { return form3_->InModal() && IsWindowVisible(form3_->Handle()); }
    std::vector<std::string> DialogEdits() override { return form3_->EditTexts(); }
    void TypeInDialog(int edit, const std::string& text) override {
        // The edits are numbered from 1, so edit must be from 1 to 5; 3 picks edits[2].
        HWND edits[] = {form3_->Edit1, form3_->Edit2, form3_->Edit3, form3_->Edit4, form3_->Edit5};
        HWND e = edits[edit - 1];
        // With TRUE as its LPARAM, this message takes a control's handle and moves the focus the
        // way the dialog itself does, keeping the default button right, which a bare SetFocus
        // would not do.
        SendMessageW(form3_->Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(e), TRUE);
        // From 0 to -1 selects the whole text, and WM_CLEAR deletes the selection, so the new text
        // replaces the old one instead of being added to it.
        SendMessageW(e, EM_SETSEL, 0, -1);
        SendMessageW(e, WM_CLEAR, 0, 0);
        for (wchar_t c : Wide(text)) SendMessageW(e, WM_CHAR, c, 1);
    }
    void PressDialog(const std::string& buttonName) override { Click(form3_->Control(buttonName)); }

    bool StatsOpen() override { return stats_->InModal() && IsWindowVisible(stats_->Handle()); }
    std::vector<std::string> StatsPlayers() override {
        std::vector<std::string> items;
        const int n = static_cast<int>(SendMessageW(stats_->PlayerList, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // The length reported leaves out the terminating null, so one unit is added for it,
            // and it may be larger than the text really is. The string is therefore cut at the
            // null afterwards.
            std::wstring text(static_cast<size_t>(SendMessageW(stats_->PlayerList, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
            SendMessageW(stats_->PlayerList, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            text.resize(wcslen(text.c_str()));
            items.push_back(FromWide(text));
        }
        return items;
    }
    int StatsPlayerIndex() override { return static_cast<int>(SendMessageW(stats_->PlayerList, CB_GETCURSEL, 0, 0)); }
    void ChooseStatsPlayer(int index) override {
        // As the list tells its dialog when the player picks an item.
        SendMessageW(stats_->PlayerList, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // CB_SETCURSEL does not notify the parent by itself; without this command the list would
        // show the new player while the dialog had not heard of the choice.
        SendMessageW(stats_->Handle(), WM_COMMAND, MAKEWPARAM(TStatsForm::PlayerListId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(stats_->PlayerList));
    }
    // Lays the model out for the client size in logical pixels, the same size StatsPicture
    // reports, so a place taken from this screen can be looked up in that picture.
    TStatsScreen StatsScreen() override { return stats_->Model()->Layout(LogicalClient(stats_->Handle())); }
    // The painted client area read at the device pixel where each logical
    // pixel begins, so that the model's places index it.
    std::vector<uint32_t> StatsPicture(TSize& size) override {
        TSize device;
        const std::vector<uint32_t> painted = stats_->Picture(device.Width, device.Height);
        const TDisplayScale scale = WindowScale(stats_->Handle());
        if (scale.Unscaled()) {
            size = device;
            return painted;
        }
        size = LogicalClient(stats_->Handle());
        std::vector<uint32_t> picture(static_cast<size_t>(size.Width) * size.Height);
        for (int y = 0; y < size.Height; ++y)
            for (int x = 0; x < size.Width; ++x) {
                // Rounding the client size and then scaling a pixel back can reach past the
                // painted area by a little, so the place is held to the last device column and
                // row.
                const int dx = std::min(scale.ToDevice(x), device.Width - 1);
                const int dy = std::min(scale.ToDevice(y), device.Height - 1);
                picture[static_cast<size_t>(y) * size.Width + x] =
                    painted[static_cast<size_t>(dy) * device.Width + dx];
            }
        return picture;
    }
    void SaveStats(const std::string& utf8Path) override {
        // The bytes are handed over as char8_t so that the path reads them as UTF-8. A plain char
        // string would be read in the system's code page and spoil Cyrillic names.
        chosen_ = fs::path(std::u8string(utf8Path.begin(), utf8Path.end())).wstring();
        Click(stats_->SaveButton);
        // Click returns after the window has handled the save and asked for the path, so the
        // choice can be withdrawn here. Left in place, it would also answer a later press meant to
        // find no path chosen.
        chosen_.reset();
    }
    void CloseStats() override { Click(stats_->CloseButton); }

    bool HelpOpen() override { return form4_->InModal() && IsWindowVisible(form4_->Handle()); }
    void CloseHelp() override { Click(form4_->Button1); }

    bool AboutOpen() override { return about_->InModal() && IsWindowVisible(about_->Handle()); }
    std::string AboutFolder() override {
        HWND folder = AboutControl(TAboutKind::Folder, TAboutAction::None);
        return folder != nullptr ? Utf8(WindowText(folder)) : std::string();
    }
    void OpenAboutFolder() override { Click(AboutControl(TAboutKind::Button, TAboutAction::OpenFolder)); }
    std::vector<std::string> FoldersOpened() override { return opened_; }
    void CloseAbout() override { Click(AboutControl(TAboutKind::Button, TAboutAction::Close)); }
    void StatsKey(int virtualKey) override { KeyOn(stats_->Handle(), virtualKey); }
    void AboutKey(int virtualKey) override { KeyOn(about_->Handle(), virtualKey); }
    void ResizeStats(TSize client) override {
        // The size asked for is that of the client area, so it is scaled to device pixels and then
        // widened by the frame that the window's styles bring. The adjusted rectangle starts at
        // negative coordinates, which is why the outer size is a difference of edges.
        client = WindowScale(stats_->Handle()).ToDevice(client);
        RECT r{0, 0, client.Width, client.Height};
        AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(stats_->Handle(), GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(stats_->Handle(), GWL_EXSTYLE)));
        SetWindowPos(stats_->Handle(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Drain(stats_->Handle());
    }
    TSize StatsClientSize() override { return LogicalClient(stats_->Handle()); }
    TRect StatsSaveBox() override { return ClientRect(stats_->SaveButton); }
    TRect StatsCloseBox() override { return ClientRect(stats_->CloseButton); }
    bool StatsTimerRunning() override { return stats_->ReadTimerRunning(); }
    bool StatsCancelShown() override { return IsWindowVisible(stats_->CancelButton) != FALSE; }
    void CancelStats() override { Click(stats_->CancelButton); }
    std::vector<std::string> StatsLines() override {
        std::vector<std::string> items;
        const int n = static_cast<int>(SendMessageW(stats_->LineList, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            std::wstring text(static_cast<size_t>(SendMessageW(stats_->LineList, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
            SendMessageW(stats_->LineList, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            text.resize(wcslen(text.c_str()));
            items.push_back(FromWide(text));
        }
        return items;
    }
    int StatsLineIndex() override { return static_cast<int>(SendMessageW(stats_->LineList, CB_GETCURSEL, 0, 0)); }
    void ChooseStatsLine(int index) override {
        SendMessageW(stats_->LineList, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(stats_->Handle(), WM_COMMAND, MAKEWPARAM(TStatsForm::LineListId, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(stats_->LineList));
    }
    TRect StatsLineBox() override { return ClientRect(stats_->LineList); }
    void FolderOpens(bool opens) override { folderOpens_ = opens; }
    TStatsScreen::TScrollBar StatsScrollBar() override {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        // SB_CTL says the handle is a scroll bar control itself, not a window with a built-in bar.
        // The range's upper end is inclusive, hence the 1 added below: with a range from 0, an
        // nMax of 99 means 100 places.
        GetScrollInfo(stats_->TableScroll, SB_CTL, &info);
        return {IsWindowVisible(stats_->TableScroll) != FALSE, ClientRect(stats_->TableScroll), info.nPos,
                info.nMax + 1, static_cast<int>(info.nPage)};
    }
    void WheelOverStats(TPoint at, int delta) override {
        // To the window with the focus, as the system hands it.
        HWND focus = GetFocus();
        // The focus is used if it lies inside the stats window, for instance in one of its lists;
        // otherwise the window itself gets the wheel.
        HWND target = focus != nullptr && IsChild(stats_->Handle(), focus) ? focus : stats_->Handle();
        const TDisplayScale scale = WindowScale(stats_->Handle());
        // Unlike the other mouse messages, WM_MOUSEWHEEL carries screen coordinates, so the
        // logical client point is first scaled and then moved to the screen. The delta is a signed
        // high word: -120 travels as 0xFF88.
        POINT screen{scale.ToDevice(at.X), scale.ToDevice(at.Y)};
        ClientToScreen(stats_->Handle(), &screen);
        SendMessageW(target, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                     MAKELPARAM(screen.x, screen.y));
        Drain(stats_->Handle());
    }
    void ClickStatsScroll(bool page) override {
        HWND bar = stats_->TableScroll;
        RECT r{};
        GetClientRect(bar, &r);
        // The arrow is taken to be as high as the bar is wide. In a bar 17 wide and 200 high, y =
        // 196 falls on the lower arrow, and y = 179 falls just above it, in the track that moves
        // by a page.
        const LPARAM at = MAKELPARAM(r.right / 2, page ? r.bottom - r.right - 4 : r.bottom - 4);
        // A scroll bar control follows the mouse in a loop of its own from the press until the
        // release. Both are posted, so that the release is already waiting when that loop looks
        // for it; a sent press would not return to let it be made.
        PostMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(bar, WM_LBUTTONUP, 0, at);
        Drain(stats_->Handle());
    }
    void StatsTableKey(int virtualKey) override {
        // The focus goes to the Close button first, so that neither drop-down list has it and
        // takes the key for its own selection.
        SendMessageW(stats_->Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(stats_->CloseButton), TRUE);
        KeyOn(stats_->Handle(), virtualKey);
    }

    std::vector<std::string> Boxes() override { return boxes_; }

    bool RunUntil(const std::function<bool()>& done, int limitMs) override {
        const double end = NowMs() + limitMs;
        MSG msg;
        // The condition is tested before each message, so nothing more is handled once it holds.
        // An empty queue waits up to 1 ms for input, which keeps the loop from spinning yet tests
        // the condition and the limit often.
        while (!done() && NowMs() < end) {
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
                continue;
            }
            Handle(msg);
        }
        // Asked once more, since the last message handled may have met the condition just as the
        // time ran out.
        return done();
    }

    void StartSplash() override {
        // Here the splash runs on its own timeline, and showing the game is merely counted.
        // ShowSplash leaves the timeline unstarted, so that a test can call the two timer handlers
        // itself.
        splash_ = std::make_unique<TForm1>();
        splash_->GameVisible = [] { return false; };
        splash_->ShowGameModal = [this] { ++gamesShown_; };
        splash_->Terminate = [] {};
        splash_->StartTimeline();
        splash_->Show();
        SetForegroundWindow(splash_->Handle());
    }
    // Alt+F4 as the system has it: the key on the window, which asks it to
    // close.
    void SplashAltF4() override {
        const UINT scan = MapVirtualKeyW(VK_F4, MAPVK_VK_TO_VSC);
        SetKeyDown(VK_MENU, true);
        PostMessageW(splash_->Handle(), WM_SYSKEYDOWN, VK_F4, 1 | (scan << 16) | (1 << 29));
        Drain();
        PostMessageW(splash_->Handle(), WM_SYSKEYUP, VK_F4, 1 | (scan << 16) | (1 << 29) | (3u << 30));
        Drain();
        SetKeyDown(VK_MENU, false);
    }
    bool SplashShown() override { return IsWindowVisible(splash_->Handle()) != FALSE; }
    int GamesShown() override { return gamesShown_; }

    bool ShowAuthor(std::function<void()> inside) override {
        bool closed = true;
        UINT_PTR failsafe = 0;
        // CreateAuthorWindow does not return until the window is closed, so the test's part is
        // scheduled first and runs from the window's own message loop. There it finds the window
        // by its caption, keeps the handle for the Author methods and calls inside.
        Soon([this, inside, &closed, &failsafe] {
            author_ = ThreadWindowWithText(ToWide(AuthorName()));
            ASSERT_NE(author_, nullptr) << "the author window did not show";
            inside();
            // Armed after inside has run, so the 500 ms are counted from the end of the test's own
            // steps. If the window is still up by then, it is closed from here and the method
            // returns false, instead of the suite hanging.
            failsafe = Later(500, [this, &closed] {
                if (!AuthorShown()) return;
                closed = false;
                PostMessageW(author_, WM_SYSCOMMAND, SC_CLOSE, 0);
            });
        });
        auto window = tFotoAutor::CreateAuthorWindow();
        // The step holds references to this call's locals, so it must not outlive the call. Left
        // running, it would fire in some later message loop and write to a variable that is gone.
        if (failsafe != 0) Cancel(failsafe);
        author_ = nullptr;
        // AuthorKey sends presses and releases separately, and the window may close on a press
        // whose release is never sent. The keys are let go here so that the next test does not
        // start with one held.
        for (int vk : {VK_SHIFT, VK_ESCAPE, VK_RETURN, VK_SPACE}) SetKeyDown(vk, false);
        return closed;
    }
    bool AuthorShown() override { return author_ != nullptr && IsWindowVisible(author_); }
    void AuthorKey(int virtualKey, bool down) override {
        // The state is set before the message is posted, because the window may ask for it, Shift
        // for example, while it handles the message.
        SetKeyDown(virtualKey, down);
        HWND focus = GetFocus() != nullptr ? GetFocus() : author_;
        const UINT scan = MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC);
        PostMessageW(focus, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(virtualKey),
                     1 | (scan << 16) | (down ? 0 : (3u << 30)));
        Drain(author_);
    }
    void FocusAuthorButton() override {
        SendMessageW(author_, WM_NEXTDLGCTL,
                     reinterpret_cast<WPARAM>(GetDlgItem(author_, TAuthorForm::CloseButtonId)), TRUE);
    }
    void ClickAuthorButton() override { Click(GetDlgItem(author_, TAuthorForm::CloseButtonId)); }
    // Posted, so the close is carried out by the window's own loop once the calling step has
    // returned.
    void AuthorCloseBox() override { PostMessageW(author_, WM_SYSCOMMAND, SC_CLOSE, 0); }

    TInputScreen& InputScreen() override { return inputs_; }
    TTextMeasure& Measure() override { return measure_; }
    TPromptShown PromptShown() override {
        TPromptShown shown;
        TDialogWindow* form = InputDialogForm();
        // With no prompt open, the default-made result is returned, with empty caption and lists.
        // Otherwise the labels and edits are listed in the order the prompt itself keeps them.
        if (form == nullptr) return shown;
        shown.Caption = FromWide(WindowText(form->Handle()));
        for (const TLabel* label : InputDialogLabels()) {
            std::string text = FromWide(label->Text());
            for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
            shown.Labels.push_back(text);
            shown.LabelBoxes.push_back(ClientRect(label->Handle()));
        }
        for (const TMaskEdit* edit : InputDialogEdits()) shown.EditBoxes.push_back(ClientRect(edit->Handle()));
        shown.Ok = ClientRect(ChildWithText(form->Handle(), L"OK"));
        shown.Cancel = ClientRect(ChildWithText(form->Handle(), ToWide(W("Отмена"))));
        shown.Client = LogicalClient(form->Handle());
        return shown;
    }
    void TypeInPromptField(int field, const std::string& utf8) override {
        // Fields are numbered from 0 here. The focus moves to the field first, and the text then
        // goes in at its caret or over its selection; unlike TypeInDialog, nothing is cleared
        // beforehand.
        ASSERT_LT(static_cast<size_t>(field), InputDialogEdits().size());
        HWND edit = InputDialogEdits()[static_cast<size_t>(field)]->Handle();
        SendMessageW(InputDialogForm()->Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
        for (wchar_t c : Wide(utf8)) SendMessageW(edit, WM_CHAR, c, 1);
    }
    void PromptKey(int virtualKey) override {
        ASSERT_NE(InputDialogForm(), nullptr);
        HWND dialog = InputDialogForm()->Handle();
        // The target is chosen once, before the press, so the release goes to the same window even
        // when the press moves the focus. Draining with the dialog lets Tab, Enter and Escape act
        // as dialog keys.
        HWND focus = GetFocus() != nullptr ? GetFocus() : dialog;
        const UINT scan = MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC);
        for (bool down : {true, false}) {
            SetKeyDown(virtualKey, down);
            PostMessageW(focus, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(virtualKey),
                         1 | (scan << 16) | (down ? 0 : (3u << 30)));
            Drain(dialog);
        }
    }
    void PromptCloseBox() override {
        ASSERT_NE(InputDialogForm(), nullptr);
        PostMessageW(InputDialogForm()->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    std::string PromptFocus() override {
        const auto* form = dynamic_cast<const TPlannedDialog*>(InputDialogForm());
        // The cast gives null for no prompt and for one that is not a planned dialog. Leaving
        // early without a focus also keeps a null control from matching a null focus in the loop
        // below.
        if (form == nullptr || GetFocus() == nullptr) return "";
        const size_t fields = InputDialogEdits().size();
        // The names are built from the number of fields: with one field they are InputOk,
        // InputCancel, InputEdit0 and InputButton0. The control that has the focus is then found
        // by comparing handles.
        std::vector<std::string> names{"InputOk", "InputCancel"};
        for (size_t i = 0; i < fields; ++i) {
            names.push_back("InputEdit" + std::to_string(i));
            names.push_back("InputButton" + std::to_string(i));
        }
        for (const std::string& name : names)
            if (form->Control(name) == GetFocus()) return name;
        return "";
    }
    void PromptTab() override {
        ASSERT_NE(InputDialogForm(), nullptr);
        KeyOn(InputDialogForm()->Handle(), 0x09);
    }
    std::vector<std::string> PromptEditsShown() override {
        std::vector<std::string> shown;
        for (const TMaskEdit* edit : InputDialogEdits()) {
            std::wstring text = WindowText(edit->Handle());
            // A masked edit still gives its real text when read, so the text is turned into what
            // the player sees: "abc" with the mask '*' is reported as "***". A mask of 0 means the
            // edit shows its text plainly.
            const auto password = static_cast<wchar_t>(SendMessageW(edit->Handle(), EM_GETPASSWORDCHAR, 0, 0));
            if (password != 0) text.assign(text.size(), password);
            shown.push_back(FromWide(text));
        }
        return shown;
    }

    std::string HelpCaption() override { return FromWide(WindowText(form4_->Handle())); }
    std::string HelpText() override { return form4_->MemoText(); }
    std::string HelpFocus() override {
        for (const char* name : {"Memo1", "Button1", "Image1"})
            if (GetFocus() != nullptr && GetFocus() == form4_->Control(name)) return name;
        return "";
    }
    void FocusHelp(const std::string& name) override {
        HWND control = form4_->Control(name);
        ASSERT_NE(control, nullptr);
        SendMessageW(form4_->Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
        Drain(form4_->Handle());
    }
    void FocusAboutOpenButton() override {
        HWND button = AboutControl(TAboutKind::Button, TAboutAction::OpenFolder);
        ASSERT_NE(button, nullptr);
        SendMessageW(about_->Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(button), TRUE);
        Drain(about_->Handle());
    }

    TGameSettings& GameSettings() override { return parts_->Settings(); }
    void MoveOverField(int x, int y) override { FieldMouse(WM_MOUSEMOVE, 0, x, y); }
    void RightClickField(int x, int y) override {
        FieldMouse(WM_MOUSEMOVE, 0, x, y);
        FieldMouse(WM_RBUTTONDOWN, MK_RBUTTON, x, y);
        FieldMouse(WM_RBUTTONUP, 0, x, y);
    }
    bool FieldPointerHidden() override { return game_->Label1->PointerHidden(); }
    std::vector<uint32_t> FieldPicture(TSize& size) override { return FieldPixels(game_->Label1->View(), size); }
    void ShowGameModal() override { game_->ShowModal(); }
    TRect GameFrame() override {
        RECT r{};
        GetWindowRect(game_->Handle(), &r);
        return Logical(WindowScale(game_->Handle()), TRect{r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
    TSize ScreenSize() override {
        // SM_CXSCREEN and SM_CYSCREEN give the primary monitor's size. It is brought to logical
        // pixels with the game window's scale, so that it can be compared with GameFrame.
        return Logical(WindowScale(game_->Handle()),
                       TSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    }
    void MinimizeGame() override {
        ShowWindow(game_->Handle(), SW_MINIMIZE);
        Drain();
    }
    void DialogKey(int virtualKey) override { KeyOn(form3_->Handle(), virtualKey); }
    void FocusDialog(const std::string& name) override {
        HWND control = form3_->Control(name);
        ASSERT_NE(control, nullptr) << name;
        SendMessageW(form3_->Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
        Drain(form3_->Handle());
    }
    void DialogCloseBox() override {
        PostMessageW(form3_->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        Drain(form3_->Handle());
    }
    void HelpKey(int virtualKey) override { KeyOn(form4_->Handle(), virtualKey); }
    void TypeInHelp(const std::string& utf8) override {
        HWND focus = GetFocus();
        // Posted to the window with the focus and drained through the dialog, so the characters
        // pass the dialog's key handling as typed ones do, unlike the text methods that send
        // WM_CHAR straight to an edit.
        for (const wchar_t c : ToWide(W(utf8))) PostMessageW(focus, WM_CHAR, c, 1);
        Drain(form4_->Handle());
    }

    TAuthorShown AuthorWindowShown() override {
        TAuthorShown shown;
        // ClientRect and LogicalClient give logical pixels already.
        const auto logical = [&](int id) { return ClientRect(GetDlgItem(author_, id)); };
        shown.Caption = FromWide(WindowText(author_));
        shown.Client = LogicalClient(author_);
        shown.Photo = logical(TAuthorForm::PhotoId);
        shown.Memo = logical(TAuthorForm::BioMemoId);
        shown.Button = logical(TAuthorForm::CloseButtonId);
        shown.ButtonText = FromWide(WindowText(GetDlgItem(author_, TAuthorForm::CloseButtonId)));
        std::string memo = FromWide(WindowText(GetDlgItem(author_, TAuthorForm::BioMemoId)));
        // The edit control keeps its line breaks as "\r\n"; without the '\r' the text has plain
        // '\n' breaks.
        memo.erase(std::remove(memo.begin(), memo.end(), '\r'), memo.end());
        shown.MemoText = memo;
        return shown;
    }
    std::string AuthorPhoto() override {
        // The photo shown, at the window's scale, against each photo at its
        // own size: the one whose pixels are nearest at a grid of points.
        const auto shown = reinterpret_cast<HBITMAP>(
            SendMessageW(GetDlgItem(author_, TAuthorForm::PhotoId), STM_GETIMAGE, IMAGE_BITMAP, 0));
        // Copies the pixels out. The bitmap itself stays with the control, so it is not deleted
        // here, while each picture loaded below for comparison is.
        const TPixels seen = Pixels(shown);
        std::string best;
        double bestDistance = 24.0; // the mean difference of a channel that still counts as the same
        for (const char* photo : {"photo7", "photo1", "photo6"}) {
            HBITMAP picture = LoadPicture(std::string(photo));
            const TPixels known = Pixels(picture);
            if (picture != nullptr) DeleteObject(picture);
            // Pixels gives a width of 0 when a bitmap is missing or could not be read. Such a pair
            // cannot be compared and is passed over; with nothing to compare, the result is an
            // empty name.
            if (seen.Width == 0 || known.Width == 0) continue;
            double sum = 0;
            int count = 0;
            // Takes 15 by 15 points at sixteenths of each picture's own size, so pictures of
            // different sizes are compared at matching places and the edges are left out. In one
            // 160 wide the columns run from 10 to 150. With three channels a point, the mean is
            // over 675 values.
            for (int gy = 1; gy < 16; ++gy)
                for (int gx = 1; gx < 16; ++gx) {
                    const uint32_t a = seen.At(seen.Width * gx / 16, seen.Height * gy / 16);
                    const uint32_t b = known.At(known.Width * gx / 16, known.Height * gy / 16);
                    for (int shift : {0, 8, 16})
                        sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
                    count += 3;
                }
            // The limit falls to the best mean found so far, so a later photo wins by being
            // strictly nearer. If no photo comes under the starting limit, the name stays empty.
            if (sum / count < bestDistance) {
                bestDistance = sum / count;
                best = photo;
            }
        }
        return best;
    }
    std::string AuthorFocus() override {
        const struct {
            int id;
            const char* name;
        } controls[] = {{TAuthorForm::PhotoId, "Photo"},
                        {TAuthorForm::BioMemoId, "BioMemo"},
                        {TAuthorForm::CloseButtonId, "CloseButton"}};
        for (const auto& c : controls)
            if (GetFocus() != nullptr && GetFocus() == GetDlgItem(author_, c.id)) return c.name;
        return "";
    }
    void ClickAuthorPhoto(bool twice) override {
        // As the window system delivers the clicks: the second press of a
        // double click comes as a double click where the control's class
        // asks for them.
        HWND photo = GetDlgItem(author_, TAuthorForm::PhotoId);
        RECT r{};
        GetClientRect(photo, &r);
        const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
        const bool doubleClicks = (GetClassLongPtrW(photo, GCL_STYLE) & CS_DBLCLKS) != 0;
        PostMessageW(photo, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(photo, WM_LBUTTONUP, 0, at);
        if (twice) {
            PostMessageW(photo, doubleClicks ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, at);
            PostMessageW(photo, WM_LBUTTONUP, 0, at);
        }
        Drain(author_);
    }
    void AuthorTab() override { KeyOn(author_, VK_TAB); }

    void ShowSplash() override {
        splash_ = std::make_unique<TForm1>();
        splash_->GameVisible = [] { return false; };
        splash_->ShowGameModal = [this] {
            ++gamesShown_;
            // Noted at the moment the splash hands over to the game, since its visibility may have
            // changed by the time the test can ask.
            splashShownDuringGame_ = IsWindowVisible(splash_->Handle()) != FALSE;
        };
        splash_->Terminate = [this] { ++splashEnds_; };
        splash_->Show();
    }
    void SplashTimer1() override { splash_->Timer1Timer(); }
    void SplashTimer2() override { splash_->Timer2Timer(); }
    TSize SplashClient() override {
        RECT r{};
        GetClientRect(splash_->Handle(), &r);
        const TDisplayScale scale = WindowScale(splash_->Handle());
        return {scale.ToLogical(r.right), scale.ToLogical(r.bottom)};
    }
    int SplashBlend() override { return splash_->AlphaBlendValue(); }
    bool SplashFramed() override {
        // WS_CAPTION is made of two style bits, WS_BORDER among them, so a nonzero result means
        // that at least one kind of frame is there, not that the window has a full caption.
        return (GetWindowLongW(splash_->Handle(), GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME | WS_BORDER)) != 0;
    }
    bool SplashTextShown() override { return splash_->Label1Shown(); }
    bool SplashShownDuringGame() override { return splashShownDuringGame_; }
    int SplashEnds() override { return splashEnds_; }

private:
    // A pointer message on the field at the first device pixel of a field pixel.
    void FieldMouse(UINT message, WPARAM buttons, int x, int y) {
        HWND field = game_->Label1->Handle();
        const TDisplayScale scale = WindowScale(field);
        SendMessageW(field, message, buttons, MAKELPARAM(scale.FirstDevicePixel(x), scale.FirstDevicePixel(y)));
    }

    // A picture's pixels as 0x00RRGGBB, top row first.
    struct TPixels {
        int Width = 0, Height = 0;
        std::vector<uint32_t> Bits;
        uint32_t At(int x, int y) const { return Bits[static_cast<size_t>(y) * static_cast<size_t>(Width) + x]; }
    };
    static TPixels Pixels(HBITMAP picture) {
        TPixels p;
        BITMAP bm{};
        // An empty result, recognisable by its zero width, stands for a missing or unreadable
        // bitmap, here and after a short read below. Callers test the width before they call At,
        // which does not check its place.
        if (picture == nullptr || GetObjectW(picture, sizeof bm, &bm) == 0) return p;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = bm.bmWidth;
        // A negative height asks GetDIBits for the top row first, as At expects; a positive one
        // would give the picture upside down. At 32 bits a pixel the rows need no padding, so
        // width times height entries hold it exactly.
        info.bmiHeader.biHeight = -std::abs(bm.bmHeight);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        std::vector<uint32_t> bits(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(std::abs(bm.bmHeight)));
        HDC dc = GetDC(nullptr);
        const int rows = GetDIBits(dc, picture, 0, static_cast<UINT>(std::abs(bm.bmHeight)), bits.data(), &info,
                                   DIB_RGB_COLORS);
        ReleaseDC(nullptr, dc);
        if (rows != std::abs(bm.bmHeight)) return p;
        p.Width = bm.bmWidth;
        p.Height = std::abs(bm.bmHeight);
        p.Bits = std::move(bits);
        return p;
    }
    bool splashShownDuringGame_ = false;
    int splashEnds_ = 0;
    // A key down and up on the window's focus, through its dialog keys.
    void KeyOn(HWND window, int virtualKey) {
        // A focus outside the window is not used; the key then goes to the window itself. Unlike
        // Key and PromptKey, this leaves the thread's keyboard state alone, so whatever is set as
        // held there still counts.
        HWND focus = GetFocus() != nullptr && (GetFocus() == window || IsChild(window, GetFocus())) ? GetFocus()
                                                                                                   : window;
        const UINT scan = MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC);
        PostMessageW(focus, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1 | (scan << 16));
        PostMessageW(focus, WM_KEYUP, static_cast<WPARAM>(virtualKey), 1 | (scan << 16) | (3u << 30));
        Drain(window);
    }
    HWND AboutControl(TAboutKind kind, TAboutAction action) {
        // The window's controls are taken to stand in the same order as the model's items, so the
        // index of a matching item finds its handle. The first match wins, and null means there is
        // none.
        const auto& items = about_->Model().Items();
        for (size_t k = 0; k < items.size(); ++k)
            if (items[k].Kind == kind && items[k].Action == action) return about_->Controls()[k];
        return nullptr;
    }

    // A window's box in its parent's client pixels, logical.
    static TRect ClientRect(HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        // The rectangle is passed as two points, so both corners move from screen to parent
        // coordinates in one call. The scale used afterwards is that of the window itself.
        MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
        return Logical(WindowScale(window), TRect{r.left, r.top, r.right - r.left, r.bottom - r.top});
    }

    // One message as the loop of the window in front handles it: the game
    // window's accelerators, a dialog's keys.
    void Handle(MSG& msg, HWND dialog = nullptr) {
        // The game's accelerators apply when no dialog was named and the game window is shown and
        // enabled. A modal window disables its owner, so a function key pressed over one does not
        // start a game command.
        if (dialog == nullptr && game_ && game_->IsShown() && IsWindowEnabled(game_->Handle()) &&
            TranslateAcceleratorW(game_->Handle(), game_->Accelerators(), &msg))
            return;
        // When IsDialogMessageW returns true it has already dispatched the message, so going on
        // would handle it twice. The same holds for a translated accelerator above.
        if (dialog != nullptr && IsDialogMessageW(dialog, &msg)) return;
        // Makes the WM_CHAR for a key press and puts it in the queue, where the calling loop picks
        // it up as a message of its own.
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // Handles every message waiting now, and what they bring at once.
    void Drain(HWND dialog = nullptr) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) Handle(msg, dialog);
    }

    void AnswerBoxes() {
        // The program's own windows, which must not be pressed "OK" as if they were message boxes.
        // Those not made yet are null here, and null matches no window the enumeration offers.
        HWND known[] = {form3_ ? form3_->Handle() : nullptr, form4_ ? form4_->Handle() : nullptr,
                        stats_ ? stats_->Handle() : nullptr,
                        InputDialogForm() != nullptr ? InputDialogForm()->Handle() : nullptr, author_,
                        about_ ? about_->Handle() : nullptr};
        struct TFind {
            HWND* known;
            size_t count;
            HWND found;
        } find{known, std::size(known), nullptr};
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND w, LPARAM p) -> BOOL {
                auto& f = *reinterpret_cast<TFind*>(p);
                wchar_t cls[16] = {};
                GetClassNameW(w, cls, 16);
                // "#32770" is the system's class for dialogs, message boxes included, so the class
                // by itself does not tell a box from the program's dialogs; the list of known
                // windows does.
                if (!IsWindowVisible(w) || std::wstring(cls) != L"#32770") return TRUE;
                for (size_t i = 0; i < f.count; ++i)
                    if (f.known[i] == w) return TRUE;
                f.found = w;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&find));
        if (find.found == nullptr) return;
        HWND text = GetDlgItem(find.found, 0xFFFF);
        // The text is recorded before the box is closed, as it cannot be read afterwards. A dialog
        // without the text control still adds an entry, an empty one, so the number of boxes stays
        // right.
        boxes_.push_back(text != nullptr ? FromWide(WindowText(text)) : std::string());
        // Posted, so the box closes from its own loop after this timer callback is done. Posted
        // messages come before timer ones, so the box is normally gone before the next tick could
        // record it again.
        PostMessageW(find.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(find.found, IDOK)));
    }

    fs::path dir_;
    TSystemFileSystem fileSystem_;
    TRandom fileRandom_;
    std::optional<TTextFiles> files_;
    // Declared after files_ because it refers to it: members are destroyed in reverse order, so
    // the parts go before the store they use. The windows below go earlier still, before the parts
    // that the parameters dialog was built on.
    std::optional<TGameParts<TForm2>> parts_;
    // Points into parts_, as form3_ and form4_ point to what dialog_ and help_ own. StartGame sets
    // them anew, and before the first start they are null, which AnswerBoxes allows for.
    TForm2* game_ = nullptr;
    std::unique_ptr<TForm3> dialog_;
    std::unique_ptr<TForm4> help_;
    TForm3* form3_ = nullptr;
    TForm4* form4_ = nullptr;
    std::unique_ptr<TStatsForm> stats_;
    std::optional<std::wstring> chosen_;
    std::unique_ptr<TAboutWindow> about_;
    std::vector<std::string> opened_;
    bool folderOpens_ = true;
    std::vector<std::string> boxes_;
    UINT_PTR boxTimer_ = 0;
    std::unique_ptr<TForm1> splash_;
    int gamesShown_ = 0;
    HWND author_ = nullptr;
    TInputDialogs inputs_{InputDialog()};
    TGdiTextMeasure measure_;
};

} // namespace

std::unique_ptr<TWindowDriver> MakeDriver() { return std::make_unique<TWin32Driver>(); }

} // namespace zk::test
