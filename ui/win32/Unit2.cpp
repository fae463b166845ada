/*
 * Connects a game session to a window: timer ticks, pointer events and menu commands go in, and
 * the session calls back through the host methods at the end for captions, pointer, clock, random
 * numbers and history. Handlers that reach the session run through HandleAndShow, which flushes
 * the field afterwards. The constructor builds the menu and the controls before the session,
 * because the session draws on the field's view, and reads the settings last. Closing only hides
 * the window, so one object can be shown modally again.
 */
#include "ui/win32/Unit2.h"

#include <algorithm>

#include "common/App.h"
#include "common/Clock.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "common/TextHelpers.h"
#include "game/Layout.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "ui/win32/Controls.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/InputDialog.h"
#include "ui/win32/MessageBoxes.h"
#include "ui/win32/WinText.h"

namespace zk {

namespace {

// The layout the window has before the settings lay it out.
constexpr int kDesignClientWidth = 862;
constexpr int kDesignClientHeight = 577;
constexpr int kDesignFieldWidth = 593;
constexpr int kDesignFieldHeight = 505;
constexpr int kDesignLinesLeft = 600;
constexpr int kStatusTop = 8;
constexpr int kKeysTop = 64;
constexpr int kLinesFontPixels = 19;
constexpr UINT kTickMs = 100;
constexpr UINT_PTR kTimer1 = 1;

constexpr COLORREF kStatusColour = RGB(0, 128, 0);
constexpr COLORREF kKeysColour = RGB(255, 0, 0);

// There is no sizing border, so the user cannot resize the window; its size comes from the layout.
// WS_CLIPCHILDREN keeps the window's own painting off the field and the labels.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

std::unique_ptr<TLabel> MakeLine(HWND parent, int top, COLORREF colour) {
    return std::make_unique<TLabel>(parent, kDesignLinesLeft, top, SansSerifFont(kLinesFontPixels), colour);
}

// The tab moves the shortcut into the menu's second column. That text is only a label: the key
// works through the accelerator table, so the two must be kept in step.
void AddItem(HMENU menu, int id, const char* utf8Text, const wchar_t* shortcut) {
    const std::wstring text = ToWide(W(utf8Text)) + L"\t" + shortcut;
    AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(id), text.c_str());
}

} // namespace

TForm2::TForm2(TTextFiles& files, TSettingsFile& settingsFile, TClock& clock, TRandom& random,
               std::function<TDateTime()> localNow)
    : files_(files), settingsFile_(settingsFile), clock_(clock), random_(random),
      localNow_(std::move(localNow)) {
    CreateHandle(0, kFormClass, L"", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr);
    BuildMenu();
    Label1 = std::make_unique<TFieldPane>(
        Handle(), [this](int x, int y) { Label1MouseMove(x, y); },
        [this](int x, int y) { Label1MouseDown(x, y); });
    Label2 = MakeLine(Handle(), kStatusTop, kStatusColour);
    Label3 = MakeLine(Handle(), kKeysTop, kKeysColour);
    Label1->SetFieldBounds(0, 0, kDesignFieldWidth, kDesignFieldHeight);
    SetWindowClientSize(Handle(), kDesignClientWidth, kDesignClientHeight);
    StartTicks();
    // The session must exist before FormCreate: an error box there runs a message loop, which can
    // deliver WM_TIMER, and the tick handler uses session_ without a null check.
    session_ = std::make_unique<TGameSession>(*this, Label1->View());
    FormCreate();
}

TForm2::~TForm2() {
    // The menu set on the window is destroyed with it; the accelerator table belongs to no window
    // and must be freed here.
    if (accelerators_ != nullptr) DestroyAcceleratorTable(accelerators_);
}

void TForm2::BuildMenu() {
    MainMenu1 = CreateMenu();
    N1 = CreatePopupMenu();
    AddItem(N1, N2, "Новая игра", L"F2");
    AppendMenuW(N1, MF_SEPARATOR, 0, nullptr); // N4
    AddItem(N1, N5, "Параметры...", L"F5");
    AppendMenuW(N1, MF_SEPARATOR, 0, nullptr); // N6
    AddItem(N1, N14, "Выход", L"Alt+F4");
    N15 = CreatePopupMenu();
    AddItem(N15, N16, "Вызов справки...", L"F1");
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(N1), ToWide(W("Игра")).c_str());
    AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(N15), ToWide(W("Справка")).c_str());
    SetMenu(Handle(), MainMenu1);

    // Each key sends the same command id as its menu item, so both arrive in the WM_COMMAND branch
    // of WndProc.
    ACCEL keys[] = {
        {FVIRTKEY, VK_F2, N2},
        {FVIRTKEY, VK_F5, N5},
        {FVIRTKEY | FALT, VK_F4, N14},
        {FVIRTKEY, VK_F1, N16},
    };
    accelerators_ = CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
}

void TForm2::FormCreate() {
    // A conversion error in the settings ends the creation where it arises
    // and is shown in the error box; the window keeps its design layout.
    RunHandler([this] {
        SetWindowTextW(Handle(), ToWide(ApplicationTitle()).c_str());
        // Set before the settings are read, so that AppendHistory has its path even when reading
        // them throws.
        HistoryPath = files_.HistoryPath();
        files_.CreateFileIfMissing(HistoryPath);
        SetStatus(W("Нет имени игрока!"));
        SetKeys("");
        settingsFile_.ReadSettings();
        const TGameSettings& s = GameSettings();
        LayoutField(s.delta, s.dlinax, s.dlinay);
    });
}

// A nested call returns at once. closed_ is still true from the previous closing and must be
// cleared before the loop starts. Centring happens on the first showing only, so later ones keep
// the place the user gave the window.
void TForm2::ShowModal() {
    if (inModal_) return;
    inModal_ = true;
    closed_ = false;
    if (!centred_) {
        centred_ = true;
        CentreOnScreen(Handle());
    }
    RunModal(closed_, Handle(), accelerators_, false);
    inModal_ = false;
}

// The flush sits in a destructor so that it also runs on an early return or when an exception
// unwinds out of the handler.
void TForm2::HandleAndShow(const std::function<void()>& handler) {
    struct TShow {
        TFieldPane& field;
        ~TShow() { field.Flush(); }
    } show{*Label1};
    handler();
}

void TForm2::Timer1Timer() {
    HandleAndShow([this] { session_->Tick(); });
}

void TForm2::Label1MouseMove(int x, int y) {
    HandleAndShow([this, x, y] { session_->PointerMoved(x, y); });
}

void TForm2::Label1MouseDown(int x, int y) {
    HandleAndShow([this, x, y] { session_->PointerPressed(x, y); });
}

void TForm2::N2Click() {
    HandleAndShow([this] { session_->NewGame(); });
}

void TForm2::N5Click() {
    // The session goes idle, and the field is flushed, before the dialog starts its own modal
    // loop.
    HandleAndShow([this] { session_->GoIdle(); });
    RunDialog(parametersDialog_);
    const TGameSettings& s = GameSettings();
    // The layout is applied again however the dialog ended, since its outcome is not looked at
    // here.
    LayoutField(s.delta, s.dlinax, s.dlinay);
}

// Sent rather than posted, so the menu item takes the same path as the close box and is finished
// on return.
void TForm2::N14Click() { SendMessageW(Handle(), WM_CLOSE, 0, 0); }

void TForm2::N16Click() {
    HandleAndShow([this] { session_->GoIdle(); });
    RunDialog(helpWindow_);
}

void TForm2::RunDialog(TDialogWindow* dialog) {
    if (dialog != nullptr) dialog->ShowModal();
}

// The zk:: prefix is needed because this member hides the free function of the same name. The
// labels change only their left edge; their tops are fixed.
void TForm2::LayoutField(int32_t delta, int32_t dlinax, int32_t dlinay) {
    // Settings from a hand-edited file may ask for any size; the field
    // applied is bounded.
    const TLayoutBoxes<int32_t> box = zk::LayoutField(delta, dlinax, dlinay).Applied;
    Label1->SetFieldBounds(box.FieldLeft, box.FieldTop, box.FieldWidth, box.FieldHeight);
    Label2->Move(box.LinesLeft, kStatusTop);
    Label3->Move(box.LinesLeft, kKeysTop);
    SetWindowClientSize(Handle(), box.ClientWidth, box.ClientHeight);
}

// `shown` holds the label's last text (status_ or keys_), so an unchanged text costs no repaint.
// UpdateWindow paints a new one at once instead of waiting for the queue to empty.
void TForm2::SetCaption(TLabel& label, std::string& shown, const std::string& text) {
    if (text == shown) return;
    shown = text;
    // A CR shows as a line break.
    label.SetText(ToWideLines(text));
    UpdateWindow(label.Handle());
}

LRESULT TForm2::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam == kTimer1) {
            Timer1Timer();
            return 0;
        }
        break;
    case WM_COMMAND:
        // Messages from controls carry the control's handle in lParam and go on to the base class.
        if (lParam == 0) { // a menu item or its shortcut
            switch (LOWORD(wParam)) {
            case N2: N2Click(); return 0;
            case N5: N5Click(); return 0;
            case N14: N14Click(); return 0;
            case N16: N16Click(); return 0;
            default: break;
            }
        }
        break;
    case WM_CLOSE:
        // Closing hides the window for good: the modal showing ends, and
        // nothing is asked or written.
        closed_ = true;
        // Without a modal run nothing watches closed_, so the window is hidden here. Returning 0
        // keeps the default handling from destroying it.
        if (!inModal_) ShowWindow(Handle(), SW_HIDE);
        return 0;
    default:
        break;
    }
    return TWindow::WndProc(message, wParam, lParam);
}

bool TForm2::IsShown() { return IsWindowVisible(Handle()) != FALSE; }

void TForm2::StopTicks() {
    KillTimer(Handle(), kTimer1);
}

void TForm2::StartTicks() {
    // Setting a timer with an id already in use replaces it, so repeated calls do not add timers
    // but restart the 100 ms wait.
    SetTimer(Handle(), kTimer1, kTickMs, nullptr);
}

std::string TForm2::AskName() { return AskPlayerName(); }
void TForm2::AppendHistory(const std::string& line) { files_.AppendLine(HistoryPath, line); }
// Stamps use the local wall clock, while CurrentTime below reads the separate clock_ that times
// the rounds.
std::string TForm2::TimeStamp() { return FormatStamp(localNow_()); }
TDateTime TForm2::CurrentTime() { return clock_.Now(); }
int32_t TForm2::RandomBelow(int32_t n) { return random_.Below(n); }
void TForm2::RandomBelowMany(int32_t n, int32_t* out, int32_t count) { random_.BelowMany(n, out, count); }
void TForm2::SetStatus(const std::string& text) { SetCaption(*Label2, status_, text); }
void TForm2::SetKeys(const std::string& text) { SetCaption(*Label3, keys_, text); }
void TForm2::HidePointer() { Label1->SetPointerHidden(true); }
void TForm2::ShowPointer() { Label1->SetPointerHidden(false); }

// Both calls use screen coordinates. The corner belongs to the window's frame, so the pointer ends
// up off the field.
void TForm2::ParkPointer() {
    RECT r{};
    GetWindowRect(Handle(), &r);
    SetCursorPos(r.left, r.top);
}

std::string TForm2::Title() { return ApplicationTitle(); }

} // namespace zk
