/*
 * Puts the game's window on Win32: a frame with a menu, a field pane and three text lines. Menu
 * commands, timer ticks and pointer events go through Forward to the attached model, while the
 * core's game screen changes the window through TPort, which turns each request into calls on the
 * child windows or the form. Attach has to come before input counts, as Forward drops events until
 * then. ShowModal runs the window's message loop until WM_CLOSE sets the flag they share, and the
 * window itself outlives each showing.
 */
#include "ui/win32/Unit2.h"

#include <vector>

#include "ui/win32/Fonts.h"
#include "ui/win32/InputDialog.h"
#include "ui/win32/MessageBoxes.h"
#include "ui/win32/StatsWindow.h"
#include "ui/win32/WinText.h"

namespace zk {

namespace {

using TDesign = TGameWindowDesign;

constexpr UINT_PTR kTimer1 = 1;
// The command id of the menu's first entry; each further entry of any menu
// has the next one.
constexpr int kFirstItemId = 1000;

// With no sizing border and no maximize box, the player cannot resize the window; its client size
// changes through SizeClient. WS_CLIPCHILDREN keeps the frame's own painting off the field and the
// lines.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

// TColor holds red in its high byte, COLORREF in its low one: 0xFF8000 gives RGB(255, 128, 0),
// which is 0x0080FF as a number.
COLORREF ColourOf(TColor c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

std::unique_ptr<TLabel> MakeLine(HWND parent, int top, TColor colour, int fontPixels = TDesign::LinesFontPixels) {
    return std::make_unique<TLabel>(parent, TDesign::LinesLeft, top, SansSerifFont(fontPixels), ColourOf(colour));
}

// The menu's entries in order, each with its command id.
struct TEntry {
    // Points into GameMenu()'s own items, so an entry is good only as long as that menu stays in
    // place.
    const TMenuItem* Item;
    int Id;
};
// Separators take an id too: if the second entry is a separator, it uses up 1001 and the third
// still gets 1002. BuildMenu, ItemId and WM_COMMAND agree on the ids because all of them number
// the entries here.
std::vector<TEntry> Entries() {
    std::vector<TEntry> entries;
    int id = kFirstItemId;
    for (const TMenu& menu : GameMenu())
        for (const TMenuItem& item : menu.Items) entries.push_back({&item, id++});
    return entries;
}

} // namespace

// The window's child windows as the core's game screen drives them; the
// system's calls that each primitive comes to.
class TForm2::TPort final : public TGameWindowPort {
public:
    explicit TPort(TForm2& form) : form_(form) {}

    void FlushField() override { form_.Label1->Flush(); }
    bool IsShown() override { return form_.IsShown(); }
    void RunTimer(bool on) override { form_.RunTimer(on); }
    void CheckItem(const std::string& item, bool checked) override {
        CheckMenuItem(form_.MainMenu1, static_cast<UINT>(ItemId(item)),
                      MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    }
    void SetText(const std::string& part, const std::string& text) override {
        if (part == GamePart::Window) {
            SetWindowTextW(form_.Handle(), ToWide(text).c_str());
        } else if (TLabel* label = Line(part)) {
            // A CR shows as a line break.
            label->SetText(ToWideLines(text));
            // Paints the line at once, so that the new text shows even if the running handler does
            // not return to the message loop for a while.
            UpdateWindow(label->Handle());
        }
    }
    void ShowPart(const std::string& part, bool shown) override {
        // SW_SHOWNA shows the line without activating it.
        if (TLabel* label = Line(part)) ShowWindow(label->Handle(), shown ? SW_SHOWNA : SW_HIDE);
    }
    void MovePart(const std::string& part, int left, int top) override {
        if (TLabel* label = Line(part)) label->Move(left, top);
    }
    void PlaceField(int left, int top, int width, int height) override {
        form_.Label1->SetFieldBounds(left, top, width, height);
    }
    void SizeClient(int width, int height) override { SetWindowClientSize(form_.Handle(), width, height); }
    // The window system sets no bound of its own below the layout's.
    TClientBounds LayoutBounds() override { return {}; }
    void SetPointerHidden(bool hidden) override { form_.Label1->SetPointerHidden(hidden); }
    void ParkPointer() override {
        // The window's corner in screen coordinates, as SetCursorPos wants them; it lies on the
        // frame, outside the client area and so off the field.
        RECT r{};
        GetWindowRect(form_.Handle(), &r);
        SetCursorPos(r.left, r.top);
    }
    void ShowModal(TGameModal which, TStatsWindowModel* stats) override {
        if (which == TGameModal::Statistics) {
            if (form_.statsWindow_ != nullptr && stats != nullptr) form_.statsWindow_->Open(*stats);
            return;
        }
        // Any value other than the three tested ones opens the about window.
        TDialogWindow* dialog = which == TGameModal::Parameters ? form_.parametersDialog_
                                : which == TGameModal::Help     ? form_.helpWindow_
                                                                : form_.aboutWindow_;
        if (dialog != nullptr) dialog->ShowModal();
    }
    // Sent, not posted: closed_ is already set when this returns, though the modal loop ends only
    // after the running handler has unwound.
    void CloseWindow() override { SendMessageW(form_.Handle(), WM_CLOSE, 0, 0); }
    void InputFields(const TInputRequest& request, TLineList& result) override {
        // The zk:: is needed: inside the class the bare name would find this method, not the free
        // function.
        zk::InputFields(request.Caption, request.Prompts, request.Defaults, request.Masks, request.PasswordChars,
                        result);
    }

private:
    // Null for any part other than the three lines; the callers test for it, so a request for
    // another part does nothing.
    TLabel* Line(const std::string& part) const {
        if (part == GamePart::Status) return form_.Label2.get();
        if (part == GamePart::Keys) return form_.Label3.get();
        if (part == GamePart::Training) return form_.Label4.get();
        return nullptr;
    }

    TForm2& form_;
};

TForm2::TForm2(const TGameSettings& settings) {
    // The window is made with its menu and at its design size, so that
    // neither makes the window system lay its frame out a second time.
    BuildMenu();
    RECT frame{0, 0, ScreenScale().ToDevice(TDesign::ClientWidth), ScreenScale().ToDevice(TDesign::ClientHeight)};
    AdjustWindowRectEx(&frame, kStyle, TRUE, 0);
    // The adjusted rectangle starts left of and above zero, so the outer size is the difference of
    // its edges, not right and bottom alone.
    CreateHandle(0, kFormClass, L"", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                 frame.bottom - frame.top, nullptr, MainMenu1);
    Label1 = std::make_unique<TFieldPane>(
        Handle(), settings, [this](int x, int y) { Forward([&] { model_->PointerMoved(x, y); }); },
        [this](int x, int y) { Forward([&] { model_->PointerPressed(x, y); }); });
    Label2 = MakeLine(Handle(), TDesign::StatusTop, TDesign::StatusColour);
    Label3 = MakeLine(Handle(), TDesign::KeysTop, TDesign::KeysColour);
    Label4 = MakeLine(Handle(), TDesign::TrainingTop, TDesign::TrainingColour, TDesign::WindowFontPixels);
    port_ = std::make_unique<TPort>(*this);
    // The screen works through the port and draws on the field's view, so Label1 and port_ must
    // exist before it.
    screen_ = std::make_unique<TGameWindowScreen>(*port_, Label1->View());
    screen_->ShowDesign();
}

TForm2::~TForm2() {
    // The menu goes with the window it is attached to; an accelerator table belongs to no window
    // and has to be freed by hand.
    if (accelerators_ != nullptr) DestroyAcceleratorTable(accelerators_);
}

void TForm2::Attach(TGameWindowModel& model) {
    // Set before FormCreate runs, so that events it sets off already pass Forward. The model is
    // not owned and must outlive its use here.
    model_ = &model;
    RunHandler([this] { model_->FormCreate(); });
}

int TForm2::ItemId(const std::string& name) {
    for (const TEntry& e : Entries())
        if (e.Item->Name == name) return e.Id;
    // Below kFirstItemId, so it is never an entry's id.
    return 0;
}

void TForm2::BuildMenu() {
    MainMenu1 = CreateMenu();
    std::vector<ACCEL> keys;
    const std::vector<TEntry> entries = Entries();
    size_t next = 0;
    for (const TMenu& menu : GameMenu()) {
        HMENU popup = CreatePopupMenu();
        // next runs on across the menus and advances in the loop header, so that the continue for
        // a separator counts too; otherwise every later item would get the id of the entry before
        // it.
        for (size_t i = 0; i < menu.Items.size(); ++i, ++next) {
            const TEntry& e = entries[next];
            if (e.Item->Separator()) {
                AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
                continue;
            }
            std::wstring text = ToWide(e.Item->Caption);
            if (e.Item->FunctionKey != 0) {
                text += L"\t" + ToWide(ShortcutText(*e.Item));
                const BYTE flags = FVIRTKEY | (e.Item->Alt ? FALT : 0);
                // The function keys' codes are consecutive: FunctionKey 9 gives VK_F1 + 8, which
                // is VK_F9.
                keys.push_back({flags, static_cast<WORD>(VK_F1 + e.Item->FunctionKey - 1),
                                static_cast<WORD>(e.Id)});
            }
            AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(e.Id), text.c_str());
        }
        AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), ToWide(menu.Caption).c_str());
    }
    accelerators_ = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

void TForm2::ShowModal() {
    if (inModal_) return;
    inModal_ = true;
    // Still true from the last closing; left so, it would tell the new loop to end at once.
    closed_ = false;
    // Centred for the first showing only, so that later ones keep the place the player moved it
    // to.
    if (!centred_) {
        centred_ = true;
        CentreOnScreen(Handle());
    }
    RunModal(closed_, Handle(), accelerators_, false);
    inModal_ = false;
}

void TForm2::Forward(const std::function<void()>& handler) {
    if (model_ == nullptr) return;
    // What the handler painted reaches the screen even when it throws.
    struct TShow {
        TFieldPane& field;
        ~TShow() { field.Flush(); }
    } show{*Label1};
    handler();
}

LRESULT TForm2::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        if (wParam == kTimer1) {
            Forward([this] { model_->Tick(); });
            return 0;
        }
        break;
    case WM_COMMAND:
        if (lParam == 0) { // a menu item or its shortcut
            for (const TEntry& e : Entries()) {
                // An id that matches no command falls through to the base class.
                if (e.Id != LOWORD(wParam) || e.Item->Separator()) continue;
                const TGameCommand command = e.Item->Command;
                Forward([this, command] { model_->Command(command); });
                return 0;
            }
        }
        break;
    case WM_CLOSE:
        // Closing hides the window for good: the modal showing ends, and
        // nothing is asked or written.
        closed_ = true;
        // Outside ShowModal no loop watches closed_, so the window is hidden here.
        if (!inModal_) ShowWindow(Handle(), SW_HIDE);
        // Returning without the default handling keeps the window from being destroyed, so
        // ShowModal can show it again.
        return 0;
    default:
        break;
    }
    return TWindow::WndProc(message, wParam, lParam);
}

void TForm2::RunTimer(bool on) {
    // SetTimer on a running timer starts its wait anew, so repeated requests would keep putting
    // off the next tick.
    if (on == timerRunning_) return;
    if (on)
        SetTimer(Handle(), kTimer1, TDesign::TickMs, nullptr);
    else
        KillTimer(Handle(), kTimer1);
    timerRunning_ = on;
}

TGameScreen& TForm2::Screen() { return *screen_; }

} // namespace zk
