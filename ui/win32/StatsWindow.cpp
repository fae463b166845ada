/*
 * Puts the statistics window on the screen and leaves its contents and decisions to a
 * TStatsWindowModel. Open hands the model a TPort, through which the model sets texts, fills
 * lists, sizes the window, runs it and closes it; in the other direction the window passes on
 * buttons, list choices, keys, wheel, scrolling and timer ticks. model_ is set only while Open
 * runs, so handlers that can be reached outside it check for null. The model works in logical
 * pixels: sizes and mouse positions are converted on the way in, and its layout is scaled on the
 * way out. kept_ holds the client size in logical pixels, and scaling_ marks the time in which
 * size changes come from a new scale.
 */
#include "ui/win32/StatsWindow.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>

#include "common/App.h"
#include "stats/StatsWindow.h"
#include "stats/StatsWindowPort.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/MessageBoxes.h"
#include "ui/win32/Painter.h"
#include "ui/win32/WinText.h"

namespace zk {

namespace {

constexpr UINT_PTR kReadTimer = 1;
// Posted when the window was held to its least size against the size the
// X window was given: the X window is sized again to match.
constexpr UINT kHeldToLeast = WM_APP + 1;
// The room a drop-down list opens below its box.
constexpr int kDroppedList = 200;
constexpr int kControlPixels = 12;

// Looked up by TableKey, for keys pressed in the window itself as well as those handed on by its
// buttons.
constexpr TCode<ETableKey> kTableKeys[] = {{VK_UP, ETableKey::Up},       {VK_DOWN, ETableKey::Down},
                                           {VK_PRIOR, ETableKey::PageUp}, {VK_NEXT, ETableKey::PageDown},
                                           {VK_HOME, ETableKey::Home},    {VK_END, ETableKey::End}};
// Both thumb codes lead to a position: SB_THUMBTRACK comes again and again while the box is
// dragged, SB_THUMBPOSITION when it is let go, and the flag tells the two apart.
constexpr TCode<TScrollMove> kScrollMoves[] = {
    {SB_LINEUP, {ETableScroll::LineUp}},  {SB_LINEDOWN, {ETableScroll::LineDown}},
    {SB_PAGEUP, {ETableScroll::PageUp}},  {SB_PAGEDOWN, {ETableScroll::PageDown}},
    {SB_TOP, {ETableScroll::Top}},        {SB_BOTTOM, {ETableScroll::Bottom}},
    {SB_THUMBTRACK, {ETableScroll::To, true}}, {SB_THUMBPOSITION, {ETableScroll::To}}};

std::optional<std::wstring> SystemChooser(HWND owner, const std::wstring& caption, const std::wstring& suggested) {
    std::wstring file = suggested;
    // The same buffer carries the suggested name in and the chosen path out. The zeros added here
    // end the name and give the dialog room for a long path.
    file.resize(32768, L'\0');
    // Each description and each pattern ends with a null, and one more null ends the list.
    static const wchar_t kFilter[] = L"CSV (*.csv)\0*.csv\0\0";
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = caption.c_str();
    ofn.lpstrDefExt = L"csv";
    // OFN_NOCHANGEDIR keeps the process's current directory as it was although the player browses
    // elsewhere.
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    // The call returns false when the player cancels and also when the dialog fails; both count as
    // no file chosen.
    if (!GetSaveFileNameW(&ofn)) return std::nullopt;
    // The string is still 32768 characters long here, so it is cut at the null that ends the path.
    file.resize(wcslen(file.c_str()));
    return file;
}

// The save dialog's path as the core takes it, in UTF-8; a lone surrogate
// comes out as U+FFFD, which the core refuses like any name it cannot hold.
std::string Utf8(const std::wstring& text) {
    // WideCharToMultiByte treats a length of zero as an error, so empty text is answered
    // beforehand.
    if (text.empty()) return {};
    // The first call only measures. As the length is given, no terminating null is counted: a
    // single U+00E9 yields a size of 2.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                            nullptr);
    return out;
}

// The least client size as the window's outer size, for its styles, at the
// window's scale.
POINT LeastWindowSize(HWND window) {
    const TDisplayScale scale = WindowScale(window);
    RECT least{0, 0, scale.ToDevice(TStatsWindowModel::kLeastSize.Width),
               scale.ToDevice(TStatsWindowModel::kLeastSize.Height)};
    AdjustWindowRectEx(&least, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    // AdjustWindowRectEx moves the left and top edges below zero, hence the differences: a width
    // of 400 with borders of 8 runs from -8 to 408, which makes 416.
    return {least.right - least.left, least.bottom - least.top};
}

void FillList(HWND list, const std::vector<std::string>& items, int chosen) {
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(item).c_str()));
    // An index of -1 leaves nothing chosen. CB_SETCURSEL sends no CBN_SELCHANGE, so filling a list
    // does not come back to the model as a choice by the player.
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

} // namespace

// An empty chooser is replaced by the system's save dialog, so ChooseSaveFile can call chooser_
// without a check.
TStatsForm::TStatsForm(TFileChooser chooser) : chooser_(chooser ? std::move(chooser) : TFileChooser(SystemChooser)) {
    CreateDialogHandle(L"", TStatsWindowModel::kInitialSize.Width, TStatsWindowModel::kInitialSize.Height);
    // A window the player can size: the model lays it out for any size.
    const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    // WS_CLIPCHILDREN keeps the controls out of the window's own painting, which copies a picture
    // over the whole client area and would otherwise wipe them out until they redraw.
    SetWindowLongPtrW(Handle(), GWL_STYLE, (style & ~static_cast<LONG_PTR>(DS_MODALFRAME)) | WS_THICKFRAME |
                                               WS_MAXIMIZEBOX | WS_CLIPCHILDREN);
    // Windows keeps the old frame until it is told of the change; SWP_FRAMECHANGED makes it work
    // out the frame from the new styles.
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // The new frame takes another share of the outer size, so the client size is set once more.
    SetClientSize(kept_.Width, kept_.Height);
    // A change of scale is seen before the dialog's own handling of it.
    SetWindowSubclass(Handle(), ScaleProc, 2, reinterpret_cast<DWORD_PTR>(this));
    HFONT font = SansSerifFont(kControlPixels);
    const DWORD list = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    // The boxes given here are provisional: Relayout places the controls as soon as there is a
    // model.
    PlayerList = AddControl(L"COMBOBOX", PlayerListId, L"", list, 0, 0, 10, 10, font);
    SpanList = AddControl(L"COMBOBOX", SpanListId, L"", list, 0, 0, 10, 10, font);
    LineList = AddControl(L"COMBOBOX", LineListId, L"", list, 0, 0, 10, 10, font);
    SaveButton = AddControl(L"BUTTON", SaveButtonId, L"", WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 10, 10, font);
    CloseButton = AddControl(L"BUTTON", CloseButtonId, L"", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 10, 10, font);
    CancelButton = AddControl(L"BUTTON", CancelButtonId, L"", WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 10, 10, font);
    ProgressBar = AddControl(PROGRESS_CLASSW, ProgressBarId, L"", 0, 0, 0, 10, 10, font);
    // The range matches the layout's ProgressPermille, which Relayout sends unchanged: 250 fills a
    // quarter of the bar.
    SendMessageW(ProgressBar, PBM_SETRANGE32, 0, 1000);
    TableScroll = AddControl(L"SCROLLBAR", TableScrollId, L"", SBS_VERT, 0, 0, 10, 10, font);
    ShowWindow(TableScroll, SW_HIDE);
    // The order has to be that of EStatsControl, because Relayout and the WM_COMMAND case use the
    // enumeration's value as the index.
    controls_ = {PlayerList, SpanList, LineList, SaveButton, CloseButton, CancelButton, ProgressBar, TableScroll};
    // The wheel goes to the control with the focus: it is handed on to the
    // window when it turns elsewhere; the buttons hand on the table's keys.
    for (HWND control : controls_)
        if (control != ProgressBar) SetWindowSubclass(control, ControlProc, 1, reinterpret_cast<DWORD_PTR>(this));
    // Makes Enter press the close button unless another button has the focus.
    SetDefaultButton(CloseButtonId);
}

// What the model asks of the window while it shows.
class TStatsForm::TPort final : public TStatsWindowPort {
public:
    explicit TPort(TStatsForm& form) : form_(form) {}
    void SetTexts(const std::string& caption, const std::string& save, const std::string& close,
                  const std::string& cancel) override {
        SetWindowTextW(form_.Handle(), ToWide(caption).c_str());
        SetWindowTextW(form_.SaveButton, ToWide(save).c_str());
        SetWindowTextW(form_.CloseButton, ToWide(close).c_str());
        SetWindowTextW(form_.CancelButton, ToWide(cancel).c_str());
    }
    void SizeClient(TSize client) override {
        // Set before the window is resized: the WM_SIZE that follows then finds the kept size on
        // the screen, and KeepPlayersSize does not take it for a size the player chose.
        form_.kept_ = client;
        form_.SetClientSize(client.Width, client.Height);
    }
    void RunModal() override { form_.ShowModal(); }
    void SetReadTimer(bool on) override {
        // SetTimer with the same id would start the interval afresh, so the timer is touched only
        // when reading_ really changes.
        if (on && !form_.reading_) SetTimer(form_.Handle(), kReadTimer, USER_TIMER_MINIMUM, nullptr);
        if (!on && form_.reading_) KillTimer(form_.Handle(), kReadTimer);
        form_.reading_ = on;
    }
    void FillLists(const std::vector<std::string>& players, int player, const std::vector<std::string>& spans,
                   int span) override {
        FillList(form_.PlayerList, players, player);
        FillList(form_.SpanList, spans, span);
    }
    void FillLineList(const std::vector<std::string>& items, int chosen) override {
        FillList(form_.LineList, items, chosen);
    }
    void Relayout() override { form_.Relayout(); }
    std::optional<std::string> ChooseSaveFile(const std::string& caption, const std::string& suggested) override {
        const std::optional<std::wstring> chosen = form_.chooser_(form_.Handle(), ToWide(caption), ToWide(suggested));
        if (!chosen) return std::nullopt;
        return Utf8(*chosen);
    }
    void ShowError(const std::string& text) override { SystemMessageBox(ApplicationTitle(), text, true); }
    void EndModal() override { form_.CloseModal(); }

private:
    TStatsForm& form_;
};

void TStatsForm::Open(TStatsWindowModel& model) {
    // Set before Show, since the model calls back through the port while Show runs, and Relayout
    // does nothing without a model.
    model_ = &model;
    // No larger than the work area of the monitor it opens on, its frame
    // counted for the window's styles.
    HWND over = GetActiveWindow();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // Stands in when neither of the two queries below supplies a work area.
    RECT work{0, 0, 10000, 10000};
    // The active window decides the monitor, and without one this window does; if that lies on no
    // monitor, the primary one is taken.
    if (GetMonitorInfoW(MonitorFromWindow(over != nullptr ? over : Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor))
        work = monitor.rcWork;
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT frame{0, 0, 0, 0};
    // Started from an empty client rectangle, so what comes out is the frame alone.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE)));
    // The model sizes in logical pixels: the work area rounded down to them,
    // the frame up.
    const TDisplayScale scale = WindowScale(Handle());
    TPort port(*this);
    // The subtraction and the + 1 turn rounding down into rounding up: at a factor of 1.5 a frame
    // of 15 gives 14 / 1.5 = 9, plus 1 = 10, and one of 16 gives 10 + 1 = 11. The port lives on
    // this stack frame, so the model must not use it once Show has returned.
    model.Show(port, {scale.ToLogical(work.right - work.left), scale.ToLogical(work.bottom - work.top)},
               {scale.ToLogical(frame.right - frame.left - 1) + 1, scale.ToLogical(frame.bottom - frame.top - 1) + 1});
    // From here on the handlers find no model, so a late message cannot reach one the caller may
    // already have destroyed.
    model_ = nullptr;
}

void TStatsForm::Relayout() {
    if (model_ == nullptr) return;
    RECT client{};
    GetClientRect(Handle(), &client);
    const TDisplayScale scale = WindowScale(Handle()); // the model lays out in logical pixels
    const TSize logical{scale.ToLogical(client.right), scale.ToLogical(client.bottom)};
    // The model hears of the new size before it is asked for a layout, so that the layout starts
    // from what it has adjusted.
    model_->Resized(logical);
    const TStatsScreen s = model_->Layout(logical);
    const TStatsScreen::TScrollBar& bar = s.TableScroll;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // Positions count from 0, so 100 rows give a maximum of 99. With a page of 20 the box then
    // stops at 99 - 20 + 1 = 80, where the last row is just in view. No rows at all still give a
    // valid range.
    info.nMax = std::max(0, bar.Rows - 1);
    info.nPage = static_cast<UINT>(std::max(1, bar.Page));
    info.nPos = bar.Position;
    SetScrollInfo(TableScroll, SB_CTL, &info, TRUE);
    SendMessageW(ProgressBar, PBM_SETPOS, static_cast<WPARAM>(s.ProgressPermille), 0);
    for (int i = 0; i < kStatsControls; ++i) {
        const auto which = static_cast<EStatsControl>(i);
        const TControlPlace place = s.Control(which);
        HWND control = controls_[static_cast<size_t>(i)];
        const TRect& r = place.Box;
        // A drop-down list's box takes in the room it opens below it.
        const bool list = which == EStatsControl::PlayerList || which == EStatsControl::SpanList ||
                          which == EStatsControl::LineList;
        PlaceControl(control, r.Left, r.Top, r.Width, r.Height + (list ? kDroppedList : 0));
        ShowWindow(control, place.Shown ? SW_SHOW : SW_HIDE);
    }
    // Without erasing, as Paint fills the whole area anyway.
    InvalidateRect(Handle(), nullptr, FALSE);
}

void TStatsForm::TableScrolled(int code) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // The scroll message itself has only 16 bits for the position; asking the bar gives the full
    // 32 bits.
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(TableScroll, SB_CTL, &info);
    // model_ is used unchecked: the WM_VSCROLL case calls this only when there is one.
    model_->ScrollBarMoved(FromCode(kScrollMoves, code), info.nTrackPos);
}

bool TStatsForm::Wheel(POINT screen, int delta) {
    if (model_ == nullptr) return false;
    POINT at = screen;
    // Wheel messages give the pointer in screen coordinates, while the model expects places inside
    // the client area, in logical pixels.
    ScreenToClient(Handle(), &at);
    const TDisplayScale scale = WindowScale(Handle());
    return model_->TableWheel({scale.ToLogical(at.x), scale.ToLogical(at.y)}, delta);
}

bool TStatsForm::TableKey(WPARAM virtualKey) {
    // GetKeyState sets the top bit of its result while a key is down, which makes the value
    // negative; joined by OR, the three are negative as soon as one of the keys is held.
    const bool held = (GetKeyState(VK_CONTROL) | GetKeyState(VK_MENU) | GetKeyState(VK_SHIFT)) < 0;
    return model_ != nullptr && model_->KeyPressed(FromCode(kTableKeys, static_cast<int>(virtualKey)), held);
}

void TStatsForm::KeepPlayersSize() {
    // The sizes a change of scale passes through are not the player's; nor
    // is the kept size itself, shown at the window's scale.
    if (scaling_) return;
    RECT client{};
    GetClientRect(Handle(), &client);
    const TDisplayScale scale = WindowScale(Handle());
    // Compared in device pixels, because the way back to logical ones rounds down, and a kept size
    // converted again at every WM_SIZE could shrink bit by bit.
    if (scale.ToDevice(kept_) == TSize{client.right, client.bottom}) return;
    kept_ = {scale.ToLogical(client.right), scale.ToLogical(client.bottom)};
    KeepWindowClientSize(Handle(), kept_.Width, kept_.Height);
}

LRESULT CALLBACK TStatsForm::ScaleProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR self) {
    auto* form = reinterpret_cast<TStatsForm*>(self);
    // A subclass has to be removed before its window is gone, and this is the last message the
    // window gets; it is still passed down the chain below.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, ScaleProc, 2);
    if (message != WM_DPICHANGED) return DefSubclassProc(hwnd, message, wParam, lParam);
    // The sizes are changed inside the call below, so the WM_SIZE messages it causes reach
    // KeepPlayersSize while the mark is set.
    form->scaling_ = true;
    const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    form->scaling_ = false;
    return result;
}

LRESULT CALLBACK TStatsForm::ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR self) {
    auto* form = reinterpret_cast<TStatsForm*>(self);
    const bool button = hwnd == form->SaveButton || hwnd == form->CloseButton || hwnd == form->CancelButton;
    switch (message) {
    case WM_MOUSEWHEEL: {
        // A list keeps the wheel turned over it; elsewhere it is the window's.
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        RECT box{};
        GetWindowRect(hwnd, &box);
        // The scroll bar hands on the wheel wherever the pointer is. Returning 0 ends the message
        // here; the default handling would pass it to the parent window as well and scroll the
        // table twice.
        if (hwnd == form->TableScroll || !PtInRect(&box, at)) {
            form->Wheel(at, GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        }
        break;
    }
    case WM_GETDLGCODE:
        // A button takes the arrows while they move the table, not the focus.
        if (button && lParam != 0) {
            // The dialog's key handling puts the message in question into lParam; a general query
            // has null there and gets the button's usual answer. Asking for the arrows makes Up
            // and Down arrive as WM_KEYDOWN, where TableKey can take them.
            const auto* msg = reinterpret_cast<const MSG*>(lParam);
            if (msg->message == WM_KEYDOWN && (msg->wParam == VK_UP || msg->wParam == VK_DOWN) &&
                form->model_ != nullptr && form->model_->TableScrolls())
                return DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTARROWS;
        }
        break;
    case WM_KEYDOWN:
        // A key the model does not take goes on to the button, so the space bar still presses it.
        if (button && form->TableKey(wParam)) return 0;
        break;
    default: break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

void TStatsForm::Paint(HDC dc, int width, int height) {
    RECT all{0, 0, width, height};
    // Filled before PaintDisplayList sets its transform, so width and height are device pixels
    // here.
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    if (model_ == nullptr) return;
    // Drawn in logical pixels, which the system scales, lines and letters alike.
    const TDisplayScale scale = WindowScale(Handle());
    // The layout is asked for at the same logical size that Relayout uses for the controls, so the
    // drawn parts and the controls fit together.
    PaintDisplayList(dc, model_->Layout({scale.ToLogical(width), scale.ToLogical(height)}), scale);
}

// Gives the drawn part of the client area as pixels, row by row, and its size in width and height.
// The controls are missing from it, as Paint draws only the background and the model's display
// list.
std::vector<uint32_t> TStatsForm::Picture(int& width, int& height) {
    RECT client{};
    GetClientRect(Handle(), &client);
    width = client.right;
    height = client.bottom;
    HDC screen = GetDC(Handle());
    HDC dc = CreateCompatibleDC(screen);
    const BITMAPINFO info = TopDownInfo(width, height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    Paint(dc, width, height);
    // GDI may hold drawing calls back in a batch; they must be carried out before the bitmap's
    // memory is read directly.
    GdiFlush();
    // The pixels are copied here because their memory belongs to the bitmap and goes with it
    // below.
    std::vector<uint32_t> picture(static_cast<const uint32_t*>(bits),
                                  static_cast<const uint32_t*>(bits) + static_cast<size_t>(width) * height);
    // The top byte of a 32-bit pixel carries no colour and GDI may leave anything in it:
    // 0xFF336699 becomes 0x00336699, so pictures can be compared pixel by pixel.
    for (uint32_t& p : picture) p &= 0xFFFFFFu;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(Handle(), screen);
    return picture;
}

void TStatsForm::ButtonClick(int id) {
    if (model_ == nullptr) return;
    switch (id) {
    case SaveButtonId: model_->SavePressed(); break;
    case CloseButtonId: CloseModal(); break;
    case CancelButtonId: model_->CancelPressed(); break;
    default: break;
    }
}

bool TStatsForm::Message(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    switch (message) {
    case WM_TIMER:
        // Ticks of other timers are left to the base class, as is one that arrives when there is
        // no model.
        if (wParam != kReadTimer || model_ == nullptr) return false;
        model_->TimerTick();
        return true;
    case WM_SIZE:
        // Maximizing and minimizing come with other codes, so their sizes never replace the one
        // the player gave the window.
        if (wParam == SIZE_RESTORED) KeepPlayersSize();
        Relayout();
        return true;
    case WM_VSCROLL:
        // lParam names the scroll bar that sent the message.
        if (reinterpret_cast<HWND>(lParam) != TableScroll || model_ == nullptr) return false;
        TableScrolled(LOWORD(wParam));
        return true;
    case WM_MOUSEWHEEL:
        // The casts to short keep the sign: on a monitor to the left of the primary one a low word
        // of 0xFFF6 means x = -10, not 65526.
        Wheel({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}, GET_WHEEL_DELTA_WPARAM(wParam));
        return true;
    case WM_KEYDOWN:
        return TableKey(wParam);
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = LeastWindowSize(Handle());
        return true;
    }
    case WM_WINDOWPOSCHANGING: {
        // A size the window system asks for is held to the least one too:
        // Wine turns no least size into hints for the X window manager, which
        // then sizes the window as it is dragged.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // With SWP_NOSIZE cx and cy carry no size, and a minimized or maximized window has a size
        // that is not the player's to set.
        if ((pos->flags & SWP_NOSIZE) == 0 && !IsIconic(Handle()) && !IsZoomed(Handle())) {
            const POINT least = LeastWindowSize(Handle());
            // Posted rather than sent, so that it is handled after the present size change is
            // complete.
            if (pos->cx < least.x || pos->cy < least.y) PostMessageW(Handle(), kHeldToLeast, 0, 0);
            pos->cx = std::max(pos->cx, static_cast<int>(least.x));
            pos->cy = std::max(pos->cy, static_cast<int>(least.y));
        }
        // The size is corrected in the structure itself; false lets the usual handling go on with
        // the corrected values.
        return false;
    }
    case kHeldToLeast: {
        RECT now{};
        GetWindowRect(Handle(), &now);
        const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
        // Setting the size the window already has would change nothing, so the height goes up by
        // one pixel and back. Growing rather than shrinking keeps both calls from falling below
        // the least size and posting this message again.
        SetWindowPos(Handle(), nullptr, 0, 0, now.right - now.left, now.bottom - now.top + 1, flags);
        SetWindowPos(Handle(), nullptr, 0, 0, now.right - now.left, now.bottom - now.top, flags);
        return true;
    }
    case WM_ERASEBKGND:
        result = 1; // the whole client area is painted by WM_PAINT
        return true;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Handle(), &ps);
        RECT client{};
        GetClientRect(Handle(), &client);
        // Drawn off the screen first, so that a resize does not flicker.
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
        HGDIOBJ old = SelectObject(memory, bitmap);
        Paint(memory, client.right, client.bottom);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        // The bitmap has to be out of the memory context before it can be deleted.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        EndPaint(Handle(), &ps);
        return true;
    }
    case WM_COMMAND: {
        // Button clicks arrive as WM_COMMAND too, with another notification code; false leaves
        // them to the base class.
        if (HIWORD(wParam) != CBN_SELCHANGE || model_ == nullptr) return false;
        const auto list = reinterpret_cast<HWND>(lParam);
        for (const EStatsControl which : {EStatsControl::PlayerList, EStatsControl::SpanList, EStatsControl::LineList})
            if (controls_[static_cast<size_t>(which)] == list) {
                model_->ListChosen(which, static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)));
                return true;
            }
        return false;
    }
    default:
        return false;
    }
}

} // namespace zk
