// What is Windows' own in the front-end, on real windows under an X server:
// the splash's layered window and its fade on the fast timer, the masked
// edit's keys through the system's edit control, the dialog keys, and the
// about window drawn from its model.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/AboutModel.h"
#include "common/App.h"
#include "common/Clock.h"
#include "common/Cp1251.h"
#include "common/DisplayList.h"
#include "common/HelpWindowPlan.h"
#include "common/InputDialogModel.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "game/GameParts.h"
#include "game/Layout.h"
#include "platform/win32/PathCodec.h"
#include "platform/win32/Win32Clock.h"
#include "platform/win32/Win32FileSystem.h"
#include "ui/win32/AboutWindow.h"
#include "ui/win32/AuthorWindow.h"
#include "ui/win32/Controls.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/InputDialog.h"
#include "ui/win32/MaskEdit.h"
#include "ui/win32/MessageBoxes.h"
#include "ui/win32/Painter.h"
#include "ui/win32/Resources.h"
#include "ui/win32/StatsWindow.h"
#include "ui/win32/Unit1.h"
#include "ui/win32/Unit2.h"
#include "ui/win32/Unit3.h"
#include "ui/win32/Unit4.h"
#include "ui/win32/WinText.h"
#include "ui/win32/Window.h"

namespace zk {
namespace {

// Read from the steady clock, so a change of the system's time cannot stretch or shrink a measured
// span. The start of the count means nothing; use differences only.
double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Runs the thread's messages until `done` gives true or `limitMs` have
// passed, calling `after` after every message.
void Pump(const std::function<bool()>& done, double limitMs, const std::function<void()>& after = {}) {
    const double end = NowMs() + limitMs;
    MSG msg;
    while (!done() && NowMs() < end) {
        // An empty queue: wait for a message, but at most 1 ms, so that done and the time limit
        // are looked at again even when nothing arrives. The callback is left out on such a turn.
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        // Called after each single message, not once the queue is empty, so a caller that samples
        // a value sees it between two timer ticks.
        if (after) after();
    }
}

// The game's parts on the real text files in a new folder of the temporary
// folder, which goes with them.
class TScratchGame {
public:
    // The folder comes first, since the text files are opened on it, and the parts come last,
    // since they take the files, both clocks and the generator.
    explicit TScratchGame(const std::wstring& stem)
        : dir_(NewFolder(stem)), files_(fileSystem_, random_, FromWide(dir_.wstring())),
          parts_(files_, "", clock_, localClock_, random_) {}
    ~TScratchGame() {
        // The form with an error code does not throw for a folder that cannot be removed; an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    TGameParts<TForm2>& Parts() { return parts_; }
    TTextFiles& Files() { return files_; }
    const std::filesystem::path& Dir() const { return dir_; }

private:
    static std::filesystem::path NewFolder(const std::wstring& stem) {
        wchar_t temp[MAX_PATH + 1];
        GetTempPathW(MAX_PATH + 1, temp);
        // CreateDirectoryW fails on a name already there, so a success means that the folder is
        // new and belongs to this object alone. If the number 5000 is taken, 5001 is tried next.
        for (unsigned n = GetTickCount();; ++n) {
            std::filesystem::path dir = std::filesystem::path(temp) / (stem + std::to_wstring(n));
            if (CreateDirectoryW(dir.c_str(), nullptr)) return dir;
        }
    }
    // Members are built in this order whatever the constructor's list says: the folder, file
    // system and generator must stay above files_, and parts_ below them all.
    std::filesystem::path dir_;
    TSystemFileSystem fileSystem_;
    TRandom random_;
    TMonotonicClock clock_;
    TWin32LocalClock localClock_;
    TTextFiles files_;
    TGameParts<TForm2> parts_;
};

// The groups of tests below use this class under other names. Each name is a suite of its own to
// GoogleTest, so the set-up runs once for each and must bear being repeated in one process.
class Win32Windows : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Common controls and the program's window classes must be registered before the first
        // window that uses them is made.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        SetApplicationTitle(W("Зоркубик"));
        RegisterWindowClasses();
    }
};

using SplashWindow = Win32Windows;

TEST_F(SplashWindow, BorderlessLayeredOpaqueAndCentred) {
    TForm1 form;
    const auto exStyle = GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE);
    const auto style = GetWindowLongPtrW(form.Handle(), GWL_STYLE);
    EXPECT_TRUE(exStyle & WS_EX_LAYERED);
    EXPECT_TRUE(style & WS_POPUP);
    // None of the bits that would give the window a caption or an edge may be set.
    EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER), 0);
    BYTE alpha = 0;
    DWORD flags = 0;
    // Windows gives these attributes only for a window whose blend was set through
    // SetLayeredWindowAttributes, so the call's success is itself part of the check.
    ASSERT_TRUE(GetLayeredWindowAttributes(form.Handle(), nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 255);
    EXPECT_TRUE(flags & LWA_ALPHA);
    RECT r{};
    GetWindowRect(form.Handle(), &r);
    EXPECT_EQ(r.right - r.left, 400);
    EXPECT_EQ(r.bottom - r.top, 300);
    // Centred on the whole screen, not on the area beside the taskbar: a screen 1920 wide puts the
    // left edge at 760.
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 400) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 300) / 2);
    // Making the form starts nothing; the wait begins with StartTimeline, and the text's timer
    // stays off even then.
    EXPECT_FALSE(form.Timer1.Enabled());
    form.StartTimeline();
    EXPECT_TRUE(form.Timer1.Enabled());
    EXPECT_EQ(form.Timer1.Interval(), 3000);
    EXPECT_FALSE(form.Timer2.Enabled());
}

TEST_F(SplashWindow, FadesIn255StepsOfFiveMillisecondsOnTheFastTimer) {
    TForm1 form;
    int games = 0;
    double ended = 0;
    double closed = 0;
    form.GameVisible = [] { return false; };
    form.ShowGameModal = [&] {
        ++games;
        // The mock returns at once, so this moment stands for the closing of the game, and the
        // later times are measured from it.
        closed = NowMs(); // the player closes the game window: time 0
    };
    form.Terminate = [&] { ended = NowMs(); };
    form.Show();

    // The tick 3000 ms after start: the game, then time 0 and the first step.
    form.Timer1Timer();
    // Timer1Timer has already made the first step when it returns, so the list begins with 254 and
    // the loop adds the other values.
    std::vector<int> values{form.AlphaBlendValue()};
    double textShownAt = -1, textHiddenAgainAt = -1;
    Pump([&] { return ended > 0; }, 5000, [&] {
        // Most kinds of message leave the blend alone, so only a change is noted. A step that
        // skipped a value would leave a gap in the list, found below.
        if (form.AlphaBlendValue() != values.back()) values.push_back(form.AlphaBlendValue());
        const bool shown = form.Timeline().TextShown();
        if (shown && textShownAt < 0) textShownAt = NowMs() - closed;
        // Noted only after the text has been seen once; otherwise the hidden state at the start
        // would count as the second hiding.
        if (!shown && textShownAt >= 0 && textHiddenAgainAt < 0) textHiddenAgainAt = NowMs() - closed;
    });

    EXPECT_EQ(games, 1);
    ASSERT_GT(ended, 0) << "the fade did not end";
    // Every blend value from 254 down to 0 reached the window, one by one.
    ASSERT_EQ(values.size(), 255u);
    // Index 0 holds 254, index 1 holds 253, and index 254 holds 0.
    for (size_t i = 0; i < values.size(); ++i) ASSERT_EQ(values[i], 254 - static_cast<int>(i));
    // 254 more ticks of 5 ms: never sooner, and not much later.
    const double span = ended - closed;
    // 254 * 5 = 1270 is the least the ticks can take; the upper bound leaves 130 ms over the whole
    // fade for a busy machine.
    EXPECT_GE(span, 1270);
    EXPECT_LE(span, 1400);
    // The text comes on at 500 ms and goes off at 1000. The first has an upper bound as well, to
    // catch a timer started late.
    EXPECT_GE(textShownAt, 500);
    EXPECT_LT(textShownAt, 600);
    EXPECT_GE(textHiddenAgainAt, 1000);
    EXPECT_FALSE(form.Timer1.Enabled());
    EXPECT_FALSE(form.Timer2.Enabled());
}

// --- The masked edit through the system's edit control ----------------------

// One thing done to the edit: characters typed, a key pressed, a selection
// made, or the clipboard's text pasted.
struct TStep {
    // Type, Paste and SetText use Text; Key takes its virtual key code from From; Select uses From
    // and To as the two ends; Cut and Undo need none of them.
    enum TKind { Type, Key, Select, Paste, Cut, SetText, Undo } Kind;
    std::wstring Text;
    int From = 0;
    int To = 0;
};

std::wstring EditText(HWND edit) {
    // Room for the closing zero, which GetWindowTextW writes but leaves out of the count it
    // returns; the second resize cuts the text to that count.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring Clipboard() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    // The handle stays the clipboard's, so it is unlocked but not freed, and the text is copied
    // before the clipboard is closed. A clipboard that holds no text gives an empty string.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void SetClipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    // Emptied first, so that no other format of the old contents remains beside the new text.
    EmptyClipboard();
    // SetClipboardData needs movable memory. The size counts bytes and takes in the closing zero,
    // which is how a reader finds the end of the text.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    memcpy(GlobalLock(data), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(data);
    // From here on the system owns the memory, so it must not be freed here.
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
}

void Apply(HWND edit, const TStep& step) {
    switch (step.Kind) {
    case TStep::Type:
        // Characters go straight to the edit as WM_CHAR, so the keyboard layout in use does not
        // matter and Russian letters need no key of their own.
        for (wchar_t c : step.Text) SendMessageW(edit, WM_CHAR, c, 1);
        break;
    case TStep::Key:
        SendMessageW(edit, WM_KEYDOWN, static_cast<WPARAM>(step.From), 1);
        // The upper bits say that the key was down before and is now released, as in a real key-up
        // message.
        SendMessageW(edit, WM_KEYUP, static_cast<WPARAM>(step.From), 0xC0000001);
        break;
    case TStep::Select:
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(step.From), step.To);
        break;
    case TStep::Paste:
        // The text goes through the system's real clipboard, whose earlier contents are lost.
        SetClipboard(step.Text);
        SendMessageW(edit, WM_PASTE, 0, 0);
        break;
    case TStep::Cut:
        SendMessageW(edit, WM_CUT, 0, 0);
        break;
    case TStep::SetText:
        SetWindowTextW(edit, step.Text.c_str());
        break;
    case TStep::Undo:
        // Undo is asked for both ways, by the key's character and by the message a menu would
        // send, and neither may change the edit.
        SendMessageW(edit, WM_CHAR, 0x1A, 1); // Ctrl+Z
        SendMessageW(edit, WM_UNDO, 0, 0);
        break;
    }
}

using MaskedEdit = Win32Windows;

TEST_F(MaskedEdit, KeysThroughTheSystemsEditControl) {
    // One capital position after >, then seventeen small ones after <, eighteen in all.
    const std::string name = ">c<ccccccccccccccccc";
    const std::wstring blanks18(18, L'_');
    struct TCase {
        const char* what;
        std::string mask;
        std::vector<TStep> steps;
        std::string text;   // what the edit gives (UTF-8 here)
        std::wstring shown; // what it shows, blanks as '_'
        int caret;
    };
    // A free position reads back as a space and shows as an underscore. Typing over a selection,
    // traced: "ivan" shows Ivan, positions 1 to 3 are freed to give I__n, then x fills position 1,
    // which leaves Ix_n with the cursor at 2.
    const std::vector<TCase> cases = {
        {"first letter capital, the rest small", name, {{TStep::Type, L"иВАН"}}, "Иван              ",
         L"Иван" + std::wstring(14, L'_'), 4},
        {"eighteen positions at most", name, {{TStep::Type, L"abcdefghijklmnopqrs"}},
         "Abcdefghijklmnopqr", L"Abcdefghijklmnopqr", 18},
        {"a typed underscore is a free position", name, {{TStep::Type, L"a_b"}}, "A b               ",
         L"A_b" + std::wstring(15, L'_'), 3},
        {"a space first: the letter at position 2 is small", name, {{TStep::Type, L" анна"}},
         " анна             ", L" анна" + std::wstring(13, L'_'), 5},
        {"Backspace frees the position before the cursor", name,
         {{TStep::Type, L"ivan"}, {TStep::Type, L"\b"}}, "Iva               ",
         L"Iva" + std::wstring(15, L'_'), 3},
        {"Delete frees the position at the cursor", name,
         {{TStep::Type, L"ivan"}, {TStep::Select, L"", 0, 0}, {TStep::Key, L"", VK_DELETE}},
         " van              ", L"_van" + std::wstring(14, L'_'), 0},
        {"typing over a selection frees it first", name,
         {{TStep::Type, L"ivan"}, {TStep::Select, L"", 1, 3}, {TStep::Type, L"x"}}, "Ix n              ",
         L"Ix_n" + std::wstring(14, L'_'), 2},
        {"a paste is typed", name, {{TStep::Paste, L"пеТРОВ"}}, "Петров            ",
         L"Петров" + std::wstring(12, L'_'), 6},
        {"a cut frees the positions", name,
         {{TStep::Type, L"ivan"}, {TStep::Select, L"", 0, 2}, {TStep::Cut, L""}}, "  an              ",
         L"__an" + std::wstring(14, L'_'), 0},
        {"nothing to undo", name, {{TStep::Type, L"ivan"}, {TStep::Undo, L""}}, "Ivan              ",
         L"Ivan" + std::wstring(14, L'_'), 4},
        {"a text set from outside goes through the mask", name, {{TStep::SetText, L"иВАН"}},
         "Иван              ", L"Иван" + std::wstring(14, L'_'), 0},
        {"without a mask a plain edit", "", {{TStep::Type, L"a_b"}, {TStep::Type, L"\b"}}, "a_", L"a_", 2},
    };
    // The parent is there because an edit is a child window; it is never shown, as the messages
    // are sent to the edit directly.
    HWND parent = CreateWindowExW(0, kFormClass, L"", WS_POPUP, 0, 0, 300, 60, nullptr, nullptr,
                                  ProgramInstance(), nullptr);
    for (const TCase& c : cases) {
        // A new edit for each case, so that no text, selection or undo state passes from one to
        // the next.
        TMaskEdit edit(parent, 1, 8, 8, 200, 21, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
        edit.SetEditMask(c.mask);
        // Puts the edit in its empty state under the mask before the first step, with the free
        // positions in place.
        edit.SetText("");
        for (const TStep& step : c.steps) Apply(edit.Handle(), step);
        // The edit works in Windows-1251 and the table is written in UTF-8, so the text is turned
        // before it is compared.
        EXPECT_EQ(Utf8FromCp1251(edit.Text()), c.text) << c.what;
        EXPECT_EQ(EditText(edit.Handle()), c.shown) << c.what;
        DWORD from = 0, to = 0;
        SendMessageW(edit.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        // Both ends are compared with one number, so the check also says that nothing is left
        // selected.
        EXPECT_EQ(static_cast<int>(from), c.caret) << c.what;
        EXPECT_EQ(static_cast<int>(to), c.caret) << c.what;
        DestroyWindow(edit.Handle());
    }
    DestroyWindow(parent);
}

TEST_F(MaskedEdit, ACutKeepsAPasswordOffTheClipboard) {
    HWND parent = CreateWindowExW(0, kFormClass, L"", WS_POPUP, 0, 0, 300, 60, nullptr, nullptr,
                                  ProgramInstance(), nullptr);
    TMaskEdit edit(parent, 1, 8, 8, 200, 21, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    edit.SetPasswordChar('*');
    edit.SetEditMask("cccc");
    Apply(edit.Handle(), {TStep::Type, L"abcd"});
    // Put there after the typing and before the cut, so finding it again proves that the cut did
    // not write to the clipboard.
    SetClipboard(L"keep");
    Apply(edit.Handle(), {TStep::Select, L"", 0, 4});
    Apply(edit.Handle(), {TStep::Cut, L""});
    // The cut still frees the positions: four of them in the mask give four spaces, not an empty
    // text.
    EXPECT_EQ(edit.Text(), "    ");
    EXPECT_EQ(Clipboard(), L"keep");
    DestroyWindow(parent);
}

// --- About window -----------------------------------------------------------------

std::wstring WindowText(HWND hwnd) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

struct TAboutSteps {
    TAboutWindow* about = nullptr;
    int step = 0;
    bool closeFocused = false;
    bool openAfterOpening = false;
};
// Set by the test while its timer runs, as a timer procedure is given no pointer of its own.
TAboutSteps* aboutSteps = nullptr;

// The first tick looks at the focus, opens the folder and posts Enter; later ticks only count, and
// close the window if Enter did not. The controls stand in the order of the model's items, with
// the folder's button at 5 and the default button at 6.
void CALLBACK AboutStep(HWND, UINT, UINT_PTR, DWORD) {
    TAboutSteps& s = *aboutSteps;
    HWND open = s.about->Controls()[5];
    switch (s.step++) {
    case 0:
        s.closeFocused = GetFocus() == s.about->Controls()[6];
        SendMessageW(open, BM_CLICK, 0, 0);
        // The click was sent, so its handler has finished by now and this tells whether opening
        // the folder left the window up. Enter is posted instead, because only a queued key passes
        // through the modal loop, where dialog keys are handled.
        s.openAfterOpening = s.about->InModal();
        // Enter on the default button closes.
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
        break;
    default:
        // The switch has already raised step, and a tick comes every 100 ms, so the window is
        // closed after about four seconds at the latest.
        if (s.step > 40) SendMessageW(s.about->Handle(), WM_CLOSE, 0, 0); // give up
        break;
    }
}

using AboutWindow = Win32Windows;

TEST_F(AboutWindow, DrawsTheModelAndOpensThePlayersFolder) {
    // A folder with a space, Russian letters and characters Windows-1251 lacks.
    const std::wstring systemDir = L"C:\\Users\\\u0438\u0433\u0440\u043e\u043a\\\u043c\u043e\u0438 \u0438\u0433\u0440\u044b\\\u65e5\u672c";
    std::vector<std::wstring> opened;
    // The path is turned into the program's own text and back again; the checks below want the
    // same wide string at the end, the characters outside Windows-1251 included.
    const std::string coreDir = PathFromSystem(systemDir);
    TAboutWindow about{TAboutModel(coreDir), SystemPath(coreDir), [&](const std::wstring& folder) {
                           opened.push_back(folder);
                           return true;
                       }};
    EXPECT_EQ(WindowText(about.Handle()), ToWide(W("О программе \"Зоркубик\"")));
    RECT client{};
    GetClientRect(about.Handle(), &client);
    EXPECT_EQ(client.right, about.Model().Client().Width);
    EXPECT_EQ(client.bottom, about.Model().Client().Height);
    const auto& items = about.Model().Items();
    // An assertion rather than an expectation, since the loop reads both lists by the same index.
    ASSERT_EQ(about.Controls().size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        HWND control = about.Controls()[i];
        RECT r{};
        GetWindowRect(control, &r);
        // GetWindowRect gives screen coordinates; mapping both corners into the client area makes
        // them comparable with the model's places.
        MapWindowPoints(nullptr, about.Handle(), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, items[i].Place.Left);
        EXPECT_EQ(r.top, items[i].Place.Top);
        EXPECT_EQ(r.right - r.left, items[i].Place.Width);
        EXPECT_EQ(r.bottom - r.top, items[i].Place.Height);
        // The folder's line is held against the system's own path, not against the model's text
        // for it.
        const std::wstring expected = items[i].Kind == TAboutKind::Folder ? systemDir : ToWide(items[i].Text);
        EXPECT_EQ(WindowText(control), expected);
    }
    EXPECT_EQ(about.FolderPath(), systemDir);

    TAboutSteps steps;
    steps.about = &about;
    aboutSteps = &steps;
    // The timer has no window, so the modal loop calls AboutStep as it dispatches messages;
    // ShowModal comes back once a step has closed the window.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, AboutStep);
    about.ShowModal();
    KillTimer(nullptr, timer);
    aboutSteps = nullptr;
    EXPECT_TRUE(steps.closeFocused) << "the default button has the focus on opening";
    EXPECT_TRUE(steps.openAfterOpening);
    // The first tick makes step 1 and posts Enter. The bound leaves two more ticks for the
    // closing, far below the forty after which the timer would close the window itself.
    EXPECT_LE(steps.step, 3) << "Enter did not close the window";
    EXPECT_EQ(opened, std::vector<std::wstring>{systemDir});
    EXPECT_FALSE(IsWindowVisible(about.Handle()));
}

// --- Version resource ---------------------------------------------------------------

// The version Windows shows in zorkubik.exe's properties is the build's.
TEST(VersionResource, TheProgramCarriesTheBuildsVersion) {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    // The program is looked for beside the test's own executable, so both must be built into one
    // folder.
    path = path.substr(0, path.find_last_of(L'\\') + 1) + L"zorkubik.exe";
    DWORD ignored = 0;
    // Zero is how the call reports a file that is missing or has no version resource.
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version resource";
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
    const auto text = [&](const wchar_t* name) {
        // The value found points into block, so it is not freed and is copied into a string before
        // it is returned. A missing entry gives an empty string, which then fails the comparison.
        void* value = nullptr;
        UINT length = 0;
        // The table's name is its language, 0419 for Russian, followed by its code page, 04B0 for
        // Unicode; strings stored under another pair would not be found.
        const std::wstring key = std::wstring(L"\\StringFileInfo\\041904B0\\") + name;
        if (!VerQueryValueW(block.data(), key.c_str(), &value, &length) || length == 0) return std::wstring();
        return std::wstring(static_cast<const wchar_t*>(value));
    };
    const std::wstring version = ToWide(ZK_VERSION);
    EXPECT_EQ(text(L"ProductVersion"), version);
    EXPECT_EQ(text(L"FileVersion"), version);
    EXPECT_EQ(text(L"ProductName"), ToWide(W("Зоркубик")));
    EXPECT_NE(text(L"LegalCopyright").find(L"GPL-3.0-or-later"), std::wstring::npos);
    void* fixed = nullptr;
    UINT length = 0;
    // The root block holds the numbers as binary, apart from the strings above, so the two could
    // disagree and both are checked.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &fixed, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto& info = *static_cast<const VS_FIXEDFILEINFO*>(fixed);
    // MAKELONG takes the low half first. A version 2.5.7 would give 0x00020005 here and 0x00070000
    // in the next line.
    EXPECT_EQ(info.dwFileVersionMS, MAKELONG(ZK_VERSION_MINOR, ZK_VERSION_MAJOR));
    EXPECT_EQ(info.dwFileVersionLS, MAKELONG(0, ZK_VERSION_PATCH));
    EXPECT_EQ(info.dwProductVersionMS, info.dwFileVersionMS);
}

// --- The program's icon -------------------------------------------------------------

// The icons a top-level window shows in its caption and in the task
// switcher: its own, else its class's.
struct TShownIcons {
    HICON big = nullptr;
    HICON small = nullptr;
};

TShownIcons ShownIcons(HWND hwnd) {
    TShownIcons icons;
    // These handles belong to the window or its class and must not be destroyed by the caller.
    icons.big = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0));
    if (icons.big == nullptr) icons.big = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICON));
    icons.small = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0));
    if (icons.small == nullptr) icons.small = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICONSM));
    return icons;
}

SIZE IconSize(HICON icon) {
    ICONINFO info{};
    // GetIconInfo makes new bitmaps for each call, which is why both are deleted below. An icon
    // that cannot be read counts as 0 by 0.
    if (!GetIconInfo(icon, &info)) return {0, 0};
    BITMAP bitmap{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    // An icon without a colour bitmap keeps its two masks one above the other in a single bitmap,
    // so 64 rows mean an icon 32 high.
    const SIZE size{bitmap.bmWidth, info.hbmColor != nullptr ? bitmap.bmHeight : bitmap.bmHeight / 2};
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    return size;
}

// The windows shown modally by the routine that makes them: each is seen
// from a timer while it is open, then closed with its close box.
struct TModalSeen {
    HWND window = nullptr;
    TShownIcons icons;
};
TModalSeen* modalSeen = nullptr;

void CALLBACK SeeModal(HWND, UINT, UINT_PTR, DWORD) {
    // Only the first window is recorded. Later ticks do nothing, so the closing is posted once.
    if (modalSeen == nullptr || modalSeen->window != nullptr) return;
    HWND active = GetActiveWindow();
    // The window may not be up yet at this tick; the next one looks again.
    if (active == nullptr || !IsWindowVisible(active)) return;
    modalSeen->window = active;
    // Read here and not after show returns, because by then the window may no longer exist.
    modalSeen->icons = ShownIcons(active);
    // Posted, so this procedure returns before the window begins to close.
    PostMessageW(active, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Runs show, which must block in a modal loop of this thread for the timer to get its turn. If no
// window came up, the result holds a null window, and callers check that before they use the
// icons.
TModalSeen WhileShown(const std::function<void()>& show) {
    TModalSeen seen;
    modalSeen = &seen;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, SeeModal);
    show();
    KillTimer(nullptr, timer);
    modalSeen = nullptr;
    return seen;
}

using ProgramIcon = Win32Windows;

TEST_F(ProgramIcon, EveryTopLevelWindowShowsTheGamesIconBigAndSmall) {
    // The program's own icon from the resources, at the system's two sizes.
    const HICON big = zk::ProgramIcon();
    const HICON small = ProgramSmallIcon();
    ASSERT_NE(big, nullptr);
    ASSERT_NE(big, LoadIconW(nullptr, MAKEINTRESOURCEW(32512))) << "the system's default icon";
    // Two sizes must be two handles; one icon scaled for both uses would fail here.
    ASSERT_NE(small, big);
    EXPECT_EQ(IconSize(big).cx, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(IconSize(small).cx, GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(IconSize(small).cy, GetSystemMetrics(SM_CYSMICON));

    {
        // Declared before the windows made from its parts, so it outlives them.
        TScratchGame scratch(L"zk_icons_");
        TGameParts<TForm2>& parts = scratch.Parts();
        TForm1 splash;
        TForm3 parameters(parts.Parameters());
        TForm4 help;
        TStatsForm stats;
        TAboutWindow about{TAboutModel(scratch.Files().ProgramDir()), scratch.Dir().wstring()};

        // These two windows are made and closed inside their own routines, which leaves no handle
        // to ask afterwards, so the timer looks at them while they are open.
        const TModalSeen prompt = WhileShown([] {
            TInputRequest request;
            request.Prompts = {"?"};
            request.Defaults = {""};
            TLineList result;
            TInputDialogs(InputDialog()).InputFields(request, result);
        });
        const TModalSeen author = WhileShown([] { tFotoAutor::CreateAuthorWindow(); });
        ASSERT_NE(prompt.window, nullptr) << "the name prompt did not show";
        ASSERT_NE(author.window, nullptr) << "the author window did not show";

        const struct {
            const char* window;
            TShownIcons icons;
        } rows[] = {
            {"splash", ShownIcons(splash.Handle())},
            {"game window", ShownIcons(parts.Game().Handle())},
            {"parameters dialog", ShownIcons(parameters.Handle())},
            {"help window", ShownIcons(help.Handle())},
            {"statistics window", ShownIcons(stats.Handle())},
            {"about window", ShownIcons(about.Handle())},
            {"name prompt", prompt.icons},
            {"author window", author.icons},
        };
        for (const auto& r : rows) {
            SCOPED_TRACE(r.window);
            // The handles are compared, not the pictures: a window with its own copy of the same
            // icon would not pass.
            EXPECT_EQ(r.icons.big, big);
            EXPECT_EQ(r.icons.small, small);
        }
    }
}

TEST_F(ProgramIcon, MessageBoxesShowTheGamesIconBigAndSmall) {
    // The system's box has none of its own; without the program's the window
    // manager and the task switcher show the system's default.
    const struct {
        const char* box;
        bool errorIcon;
    } rows[] = {{"message box", false}, {"error box", true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.box);
        const TModalSeen box = WhileShown([&] { SystemMessageBox(W("Зоркубик"), "?", r.errorIcon); });
        ASSERT_NE(box.window, nullptr) << "the box did not show";
        // The name is qualified because the fixture's alias in the inner namespace is called the
        // same.
        EXPECT_EQ(box.icons.big, zk::ProgramIcon());
        EXPECT_EQ(box.icons.small, ProgramSmallIcon());
    }
}

// --- The display scale --------------------------------------------------------------

// Run at 96 dots per inch, and again in Wine prefixes whose LogPixels is 120
// and 144, the scale they expect given in ZK_TEST_DPI.
int ExpectedDpi() {
    // The expected scale comes from outside, because taking it from the system would compare the
    // windows with the very value under test.
    const char* dpi = std::getenv("ZK_TEST_DPI");
    return dpi != nullptr ? std::atoi(dpi) : TDisplayScale::kLogicalDpi;
}

TSize ClientOf(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// The outer size, borders and caption included, unlike the client size above.
TSize FrameOf(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// A child's rectangle in its parent's client area.
TRect PlaceOf(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    // Maps both corners at once, which is why the rectangle is passed as two points.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

int FontPixels(HWND control) {
    LOGFONTW lf{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    // A negative lfHeight gives the height of the characters in pixels, so -11 reads as 11. A
    // positive one would mean the line's height instead and come out negative here.
    return -lf.lfHeight;
}

using DisplayScale = Win32Windows;

TEST_F(DisplayScale, EveryWindowLaidOutAtTheScreensScale) {
    const TDisplayScale scale{ExpectedDpi()};
    {
        TScratchGame scratch(L"zk_scale_");
        TGameParts<TForm2>& parts = scratch.Parts();
        TForm2& game = parts.Game();
        // Checked first: if the system runs at another scale than the test was told, the failures
        // below say nothing about the layout.
        EXPECT_EQ(WindowScale(game.Handle()), scale) << "the system reports another scale";
        EXPECT_EQ(ScreenScale(), scale);

        // The game window: the field, the lines and the client area.
        TPixelField& field = game.Label1->View();
        // With no field there would be no layout to compare.
        ASSERT_GT(field.Width(), 0);
        // The layout is worked out again in logical pixels from the field's size; the windows must
        // stand at these numbers turned into device pixels.
        const TLayoutBoxes<int32_t> boxes = LayoutField(1, field.Width(), field.Height()).Applied;
        EXPECT_EQ(ClientOf(game.Handle()), scale.ToDevice(TSize{boxes.ClientWidth, boxes.ClientHeight}));
        EXPECT_EQ(PlaceOf(game.Label1->Handle()),
                  scale.ToDevice(TRect{boxes.FieldLeft, boxes.FieldTop, boxes.FieldWidth, boxes.FieldHeight}));
        EXPECT_EQ(PlaceOf(game.Label2->Handle()).Left, scale.ToDevice(boxes.LinesLeft));
        // The lines' texts at the scaled font: a line as tall as a logical one
        // scaled, within two pixels.
        game.Screen().ShowStatus("W");
        const int oneLine = PlaceOf(game.Label2->Handle()).Height;
        const int logicalLine = LabelSize(SansSerifFont(TGameWindowDesign::LinesFontPixels), L"W").Height;
        // The font is scaled before the line is measured, so rounding can move the result a
        // little. A logical line of 13 at 120 dots per inch gives 16.25, and heights from 15 to 18
        // pass.
        EXPECT_NEAR(oneLine, logicalLine * scale.Dpi / 96.0, 2.0);

        // The parameters dialog: its client area, its controls and their font.
        TForm3 parameters(parts.Parameters());
        const TDialogPlan& plan = TParamsDialog::Plan();
        EXPECT_EQ(ClientOf(parameters.Handle()), scale.ToDevice(plan.Client));
        for (const TDialogControl& c : plan.Controls) {
            SCOPED_TRACE(c.Name);
            HWND control = parameters.Control(c.Name);
            ASSERT_NE(control, nullptr);
            const TRect at = PlaceOf(control), want = scale.ToDevice(c.Bounds);
            EXPECT_EQ(at.Left, want.Left);
            EXPECT_EQ(at.Top, want.Top);
            // Only the left and top edges are fixed by the plan for such a control, so its size
            // and font are left out.
            if (c.Kind == TControlKind::Label) continue; // a label takes its text's size
            EXPECT_EQ(at, want);
            EXPECT_EQ(FontPixels(control), scale.ToDevice(plan.FontPixels));
        }

        // The splash and the help window's picture, smoothly scaled.
        TForm1 splash;
        EXPECT_EQ(FrameOf(splash.Handle()), scale.ToDevice(SplashPlan().Client));
        TForm4 help;
        // Loaded once more only to learn its unscaled size, then deleted, since this copy is the
        // test's own.
        const HBITMAP picture = LoadPicture(ZK_PICTURE_HELP);
        const TSize pictureSize = PictureSize(picture);
        DeleteObject(picture);
        EXPECT_EQ(ClientOf(help.Image1), scale.ToDevice(pictureSize));
        // Asks the control for the bitmap it holds, so the picture itself must have been scaled
        // and not just the control around it. The handle stays the control's and is not deleted.
        const auto* shown = reinterpret_cast<HBITMAP>(SendMessageW(help.Image1, STM_GETIMAGE, IMAGE_BITMAP, 0));
        EXPECT_EQ(PictureSize(const_cast<HBITMAP>(shown)), scale.ToDevice(pictureSize));
    }
}

// The field pane shows each field pixel as the device pixels over it and
// hands the pointer's device pixel back as the field pixel shown there.
TEST_F(DisplayScale, TheFieldShownAtTheScaleAndThePointerTurnedBack) {
    const TDisplayScale scale{ExpectedDpi()};
    RegisterWindowClasses();
    HWND parent = CreateWindowExW(0, kFormClass, L"", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                  ProgramInstance(), nullptr);
    ASSERT_NE(parent, nullptr);
    TGameSettings settings;
    // The positions tried below lie on either side of this number, as well as at both ends of the
    // field: 49 and 39 are the last pixels of 50 by 40.
    settings.delta = 10;
    std::vector<POINT> pressed;
    {
        // The inner block destroys the pane before its parent window is destroyed below.
        TFieldPane pane(parent, settings, nullptr, [&](int x, int y) { pressed.push_back({x, y}); });
        pane.SetFieldBounds(3, 5, 50, 40);
        EXPECT_EQ(PlaceOf(pane.Handle()), scale.ToDevice(TRect{3, 5, 50, 40}));
        for (int x : {0, 1, 9, 10, 11, 49})
            for (int y : {0, 1, 39}) {
                // Sent, so the callback has run by the next line. Trying the first and then the
                // last device pixel of the same field pixel shows a rounding error in either
                // direction.
                SendMessageW(pane.Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                             MAKELPARAM(scale.FirstDevicePixel(x), scale.FirstDevicePixel(y)));
                // Reading the last element of an empty list is undefined, so a click that brought
                // no callback must stop the test here.
                ASSERT_FALSE(pressed.empty());
                EXPECT_EQ(pressed.back().x, x);
                EXPECT_EQ(pressed.back().y, y);
                // The last device pixel of the field pixel is still it.
                SendMessageW(pane.Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                             MAKELPARAM(scale.FirstDevicePixel(x + 1) - 1, scale.FirstDevicePixel(y + 1) - 1));
                EXPECT_EQ(pressed.back().x, x);
                EXPECT_EQ(pressed.back().y, y);
            }
    }
    DestroyWindow(parent);
}

// WM_DPICHANGED: the window takes the suggested frame, then its controls,
// fonts and client size are made again from their logical places.
TEST_F(DisplayScale, AChangeOfScaleLaysTheWindowOutAgain) {
    const TDisplayScale scale{ExpectedDpi()};
    const TDialogPlan plan = HelpWindowPlan();
    // The button's logical place from the plan, the measure for what the change of scale must
    // restore.
    TRect button{};
    for (const TDialogControl& c : plan.Controls)
        if (c.Name == "Button1") button = c.Bounds;
    TForm4 help;
    const int fontPixels = FontPixels(help.Button1);
    // Place, font and window size are spoiled on purpose. The message below names the scale
    // already in use, so without this a window that ignored it would pass as well.
    SetWindowPos(help.Button1, nullptr, 1, 2, 3, 4, SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(help.Button1, WM_SETFONT, 0, FALSE);
    SetWindowPos(help.Handle(), nullptr, 0, 0, 50, 50, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    // Only the left and top edges survive to the end. The size suggested here gives way to the
    // client size of the plan, which is checked below.
    RECT suggested{10, 20, 700, 600};
    // The message carries the new scale twice, across and down, and a pointer to the suggested
    // frame, which must stay valid until the call returns.
    SendMessageW(help.Handle(), WM_DPICHANGED, MAKEWPARAM(scale.Dpi, scale.Dpi), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(PlaceOf(help.Button1), scale.ToDevice(button));
    EXPECT_EQ(FontPixels(help.Button1), fontPixels);
    EXPECT_EQ(ClientOf(help.Handle()), scale.ToDevice(plan.Client));
    RECT frame{};
    GetWindowRect(help.Handle(), &frame);
    EXPECT_EQ(frame.left, 10);
    EXPECT_EQ(frame.top, 20);

    TGameSettings settings;
    TForm2 game(settings);
    // These calls give logical places, which the controls must keep, since the device places are
    // overwritten next.
    game.Label1->SetFieldBounds(0, 0, 120, 80);
    game.Label2->Move(130, 5);
    // Moved through the system and not through the control's own method, so its logical place
    // still holds the old numbers.
    SetWindowPos(game.Label1->Handle(), nullptr, 7, 7, 7, 7, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(game.Label2->Handle(), nullptr, 9, 9, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    SendMessageW(game.Handle(), WM_DPICHANGED, MAKEWPARAM(scale.Dpi, scale.Dpi), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(PlaceOf(game.Label1->Handle()), scale.ToDevice(TRect{0, 0, 120, 80}));
    // The label's size follows its text, so only its corner is compared.
    EXPECT_EQ(PlaceOf(game.Label2->Handle()).Left, scale.ToDevice(130));
    EXPECT_EQ(PlaceOf(game.Label2->Handle()).Top, scale.ToDevice(5));
}


// A display list painted at the screen's scale: each logical rectangle
// covers its device pixels, a picture is scaled once to its rectangle's
// device pixels (not again by the transform the shapes are drawn through),
// and the context is left untransformed.
TEST_F(DisplayScale, TheDisplayListPaintedInDevicePixels) {
    const TDisplayScale scale{ExpectedDpi()};
    // The background has equal red, green and blue, so it reads the same in either byte order.
    constexpr uint32_t kBack = 0xF0F0F0, kBox = 0x123456, kLine = 0xC00000;
    const TSize logical{120, 90};
    const TSize device = scale.ToDevice(logical);
    HDC screen = GetDC(nullptr);
    // Draws on a new bitmap of the device size with a plain background and gives back its pixels,
    // row by row. Both the list and the plain picture go through it, so they can be compared pixel
    // by pixel.
    auto paint = [&](const std::function<void(HDC)>& draw) {
        HDC dc = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        // The negative height puts the top row first, so pixel (x, y) is found at y * width + x;
        // at 32 bits a row needs no padding.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), device.Width, -device.Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bitmap);
        HBRUSH back = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
        const RECT all{0, 0, device.Width, device.Height};
        FillRect(dc, &all, back);
        DeleteObject(back);
        draw(dc);
        // GDI may hold drawing back in a batch; it must be carried out before the memory is read
        // directly.
        GdiFlush();
        std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                                     static_cast<const uint32_t*>(bits) + static_cast<size_t>(device.Width) * device.Height);
        // The fourth byte of a pixel has no meaning in this format and could differ between two
        // equal pictures.
        for (uint32_t& p : pixels) p &= 0xFFFFFFu;
        // A bitmap still selected into a context cannot be deleted, so the old one is put back
        // first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return pixels;
    };
    auto at = [&](const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<size_t>(y) * device.Width + x];
    };
    TDisplayList list;
    // From 10 to 30 both ways; the right and bottom edges are no longer part of the box.
    list.Rects.push_back({{10, 10, 20, 20}, kBox});
    const TRect pictureBox{40, 0, 70, 50};
    list.Pictures.push_back({pictureBox, "help"});
    // A name without a picture must be passed over: the background has to show at (10, 70), inside
    // this rectangle.
    list.Pictures.push_back({{0, 60, 20, 20}, "nothing"});
    // Three pixels thick around y = 35, so the point tested at (15, 35) lies well inside it at
    // each scale.
    list.Lines.push_back({{{0, 35}, {30, 35}}, kLine, 3});
    XFORM after{};
    const std::vector<uint32_t> painted = paint([&](HDC dc) {
        PaintDisplayList(dc, list, scale);
        // Read inside the callback, as the context is deleted before paint returns.
        GetWorldTransform(dc, &after);
    });
    EXPECT_EQ(after.eM11, 1.0f);
    EXPECT_EQ(after.eM22, 1.0f);
    const TRect box = scale.ToDevice(TRect{10, 10, 20, 20});
    // The two pixels just outside opposite corners and the two just inside them fix the box to the
    // exact device pixel.
    EXPECT_EQ(at(painted, box.Left - 1, box.Top - 1), kBack);
    EXPECT_EQ(at(painted, box.Left, box.Top), kBox);
    EXPECT_EQ(at(painted, box.Right() - 1, box.Bottom() - 1), kBox);
    EXPECT_EQ(at(painted, box.Right(), box.Bottom()), kBack);
    EXPECT_EQ(at(painted, scale.ToDevice(15), scale.ToDevice(35)), kLine);
    EXPECT_EQ(at(painted, scale.ToDevice(10), scale.ToDevice(70)), kBack);
    // The picture as drawn straight at its device rectangle.
    HBITMAP help = LoadNamedPicture("help");
    ASSERT_NE(help, nullptr);
    const TRect shown = scale.ToDevice(pictureBox);
    const std::vector<uint32_t> straight =
        paint([&](HDC dc) { DrawPicture(dc, shown.Left, shown.Top, shown.Width, shown.Height, help); });
    DeleteObject(help);
    int differing = 0;
    // Only columns from the picture's left edge, 40, are compared. The box, the line and the
    // nameless picture end at 30 or before, so this part holds nothing but the picture and the
    // background.
    for (int y = 0; y < device.Height; ++y)
        for (int x = shown.Left; x < device.Width; ++x)
            if (at(painted, x, y) != at(straight, x, y)) ++differing;
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(LoadNamedPicture("nothing"), nullptr);
    ReleaseDC(nullptr, screen);
}


// A change of scale keeps the size the player gave the statistics window,
// in logical pixels, rather than the size it opened at.
TEST_F(DisplayScale, AChangeOfScaleKeepsTheStatisticsWindowsSizeThePlayerGaveIt) {
    const TDisplayScale scale{ExpectedDpi()};
    TStatsForm stats;
    // Sets the client size, as the scale is applied to that: AdjustWindowRectEx adds the frame
    // that this window's own styles ask for.
    const auto sizeTo = [&](TSize client) {
        RECT r{0, 0, client.Width, client.Height};
        AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(stats.Handle(), GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(stats.Handle(), GWL_EXSTYLE)));
        SetWindowPos(stats.Handle(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // A frame of 890 by 780, larger than the sizes set below, so a window that simply took it
    // would be found out.
    RECT suggested{10, 20, 900, 800};
    const auto changeScale = [&] {
        SendMessageW(stats.Handle(), WM_DPICHANGED, MAKEWPARAM(scale.Dpi, scale.Dpi),
                     reinterpret_cast<LPARAM>(&suggested));
    };
    const TSize players{700, 520};
    sizeTo(scale.ToDevice(players));
    // Makes sure that the system accepted the size before the change of scale is judged by it.
    ASSERT_EQ(ClientOf(stats.Handle()), scale.ToDevice(players));
    changeScale();
    EXPECT_EQ(ClientOf(stats.Handle()), scale.ToDevice(players));
    changeScale(); // and again, without creeping
    EXPECT_EQ(ClientOf(stats.Handle()), scale.ToDevice(players));
    // A device size between logical pixels: the logical pixel it shows.
    sizeTo({scale.ToDevice(650) + 1, scale.ToDevice(500) + 1});
    // At 144 dots per inch 650 becomes 975, and 976 is 650.67 logical pixels. The window can keep
    // only a whole logical size, so it settles at that size turned back into device pixels. At 96
    // the two are the same.
    const TSize logical{scale.ToLogical(scale.ToDevice(650) + 1), scale.ToLogical(scale.ToDevice(500) + 1)};
    changeScale();
    EXPECT_EQ(ClientOf(stats.Handle()), scale.ToDevice(logical));
}

} // namespace
} // namespace zk
