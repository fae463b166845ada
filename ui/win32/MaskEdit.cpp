#include "ui/win32/MaskEdit.h"

#include <commctrl.h>
#include <imm.h>

#include "common/Cp1251.h"
#include "ui/win32/WinText.h"
#include "ui/win32/Window.h"

namespace zk {

namespace {

// Together with Proc this names the subclass, so setting and removing must use the same pair.
constexpr UINT_PTR kSubclassId = 1;

// Gives the empty text when the clipboard has no Unicode text or cannot be opened. The data handle
// stays the clipboard's, so it is unlocked but not freed.
std::wstring ClipboardText(HWND owner) {
    std::wstring text;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = p;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void SetClipboardText(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) return;
    EmptyClipboard();
    // One more unit for the closing zero: "AB" takes 3 units, 6 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* p = GlobalLock(data)) {
            memcpy(p, text.c_str(), bytes);
            GlobalUnlock(data);
            // On success the system owns the memory, so it is freed here only when the call fails.
            if (SetClipboardData(CF_UNICODETEXT, data) == nullptr) GlobalFree(data);
        } else {
            GlobalFree(data);
        }
    }
    CloseClipboard();
}

} // namespace

TMaskEdit::TMaskEdit(HWND parent, int id, int x, int y, int width, int height, HFONT font) {
    hwnd_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | ES_AUTOHSCROLL |
                                ES_LEFT,
                            0, 0, 0, 0, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                            GetModuleHandleW(nullptr), nullptr);
    PlaceControl(hwnd_, x, y, width, height);
    SetControlFont(hwnd_, font);
    SetWindowSubclass(hwnd_, Proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

// The parent may have destroyed the window already, hence the test. If the window lives on,
// removing the subclass keeps Proc from being called with a pointer to a dead object.
TMaskEdit::~TMaskEdit() {
    if (IsWindow(hwnd_)) RemoveWindowSubclass(hwnd_, Proc, kSubclassId);
}

// Shows the mask's display at once. Without a mask the control's text is left alone.
void TMaskEdit::SetEditMask(const std::string& mask) {
    model_.SetEditMask(mask);
    if (IsMasked()) Show(0);
}

void TMaskEdit::SetPasswordChar(char c) {
    const wchar_t shown =
        c == 0 ? 0 : static_cast<wchar_t>(Cp1251ToUnicode(static_cast<unsigned char>(c)));
    SendMessageW(hwnd_, EM_SETPASSWORDCHAR, shown, 0);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void TMaskEdit::SetText(const std::string& text) {
    if (!IsMasked()) {
        DefSubclassProc(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(ToWide(text).c_str()));
        return;
    }
    model_.SetText(text);
    Show(0);
}

std::string TMaskEdit::Text() const {
    if (IsMasked()) return model_.Text();
    // Room for the closing zero, which the returned length leaves out: "abc" is read into 4 units
    // and cut back to 3.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
    return FromWide(text);
}

// EM_GETSEL does not tell which end the caret is at, so the end of the selection stands for it.
// With nothing selected all three values are equal.
TEditCaret TMaskEdit::Caret() const {
    DWORD start = 0, end = 0;
    SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(end), static_cast<int>(start), static_cast<int>(end)};
}

void TMaskEdit::Show(int cursor) {
    // Goes past this object's own handler: a sent WM_SETTEXT would reach the case in OnMessage
    // that calls Show again, without end.
    DefSubclassProc(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(ToWide(model_.Display()).c_str()));
    SendMessageW(hwnd_, EM_SETSEL, static_cast<WPARAM>(cursor), cursor);
}

// The common way in for typed characters, pasted text and finished IME input. The model returns
// where the cursor goes next.
void TMaskEdit::TypeText(const std::wstring& text) { Show(model_.Type(FromWide(text), Caret())); }

void TMaskEdit::CopySelection() {
    const TEditCaret at = Caret();
    // A password is not given away.
    if (!at.HasSelection() || SendMessageW(hwnd_, EM_GETPASSWORDCHAR, 0, 0) != 0) return;
    // The control's positions serve directly as indexes into the display: a selection from 2 to 5
    // copies substr(2, 3).
    SetClipboardText(hwnd_, ToWide(model_.Display().substr(static_cast<size_t>(at.SelStart),
                                                            static_cast<size_t>(at.SelEnd - at.SelStart))));
}

// No window at all means that the focus goes to or comes from another program; otherwise the
// top-level windows of the two are compared.
bool TMaskEdit::OutsideWindow(HWND other) const {
    return other == nullptr || GetAncestor(other, GA_ROOT) != GetAncestor(hwnd_, GA_ROOT);
}

LRESULT CALLBACK TMaskEdit::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR self) {
    auto* edit = reinterpret_cast<TMaskEdit*>(self);
    if (edit == nullptr || edit->hwnd_ != hwnd) return DefSubclassProc(hwnd, message, wParam, lParam);
    return edit->OnMessage(message, wParam, lParam);
}

// The first switch serves every edit, and its breaks lead on to the test below it. The second is
// reached only by an edit that has a mask and is not read-only.
LRESULT TMaskEdit::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        // A click that gives the edit the focus does not select its text.
        clicking_ = true;
        // The control can take the focus inside this call, so WM_SETFOCUS arrives nested and finds
        // clicking_ still set.
        const LRESULT r = DefSubclassProc(hwnd_, message, wParam, lParam);
        clicking_ = false;
        return r;
    }
    case WM_SETFOCUS: {
        // The control handles the focus first, so that the selection made below is the last word.
        const LRESULT r = DefSubclassProc(hwnd_, message, wParam, lParam);
        const TFocusWay way = clicking_ ? TFocusWay::Mouse
                              : OutsideWindow(reinterpret_cast<HWND>(wParam)) ? TFocusWay::PopupOrWindow
                                                                              : TFocusWay::Other;
        if (model_.FocusIn(way)) SendMessageW(hwnd_, EM_SETSEL, 0, -1);
        return r;
    }
    case WM_KILLFOCUS:
        // Here wParam is the window that gets the focus; in WM_SETFOCUS it is the one that loses
        // it.
        model_.FocusOut(OutsideWindow(reinterpret_cast<HWND>(wParam)) ? TFocusWay::PopupOrWindow
                                                                      : TFocusWay::Other);
        break;
    case WM_GETDLGCODE:
        // The selection on entering is the model's to decide, not the dialog's.
        if (IsMasked()) return DefSubclassProc(hwnd_, message, wParam, lParam) & ~static_cast<LRESULT>(DLGC_HASSETSEL);
        break;
    default:
        break;
    }
    if (!IsMasked() || (GetWindowLongPtrW(hwnd_, GWL_STYLE) & ES_READONLY))
        return DefSubclassProc(hwnd_, message, wParam, lParam);

    switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR: {
        const auto c = static_cast<wchar_t>(wParam);
        switch (c) {
        case 0x08: // Backspace
        case 0x7F: // Ctrl+Backspace
            Show(model_.Backspace(Caret()));
            return 0;
        case 0x16: // Ctrl+V
            // Sent as a message, so that the key and the control's context menu end in the same
            // case below.
            SendMessageW(hwnd_, WM_PASTE, 0, 0);
            return 0;
        case 0x18: // Ctrl+X
            SendMessageW(hwnd_, WM_CUT, 0, 0);
            return 0;
        case 0x1A: // Ctrl+Z: positions are overwritten in place, nothing to undo
            return 0;
        default:
            break;
        }
        if (c >= 0x20 && !(c >= 0xD800 && c <= 0xDFFF)) {
            TypeText(std::wstring(1, c));
            return 0;
        }
        break; // Ctrl+C, Ctrl+A, Enter, Tab and the like
    }
    case WM_KEYDOWN:
        // Delete produces no WM_CHAR, so it is caught here. Returning 0 keeps the control from
        // deleting by itself, which would leave its text different from the model's.
        if (wParam == VK_DELETE) {
            if (GetKeyState(VK_SHIFT) < 0) {
                SendMessageW(hwnd_, WM_CUT, 0, 0);
            } else {
                Show(model_.Delete(Caret()));
            }
            return 0;
        }
        if (wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0) {
            SendMessageW(hwnd_, WM_PASTE, 0, 0);
            return 0;
        }
        break;
    case WM_PASTE:
        TypeText(ClipboardText(hwnd_));
        return 0;
    case WM_CUT:
        // The copy comes first, because the deletion changes the selection. In a password edit
        // nothing is copied, yet the deletion still takes place.
        CopySelection();
        Show(model_.Delete(Caret()));
        return 0;
    case WM_CLEAR:
        Show(model_.Delete(Caret()));
        return 0;
    // The control's own undo would bring back text that the model does not know of.
    case WM_UNDO:
    case EM_UNDO:
        return 0;
    case EM_CANUNDO:
        return FALSE;
    case WM_IME_COMPOSITION:
        // Taking the finished text here and returning 0 keeps the default handling from sending it
        // again as WM_IME_CHAR.
        if (lParam & GCS_RESULTSTR) {
            if (HIMC imc = ImmGetContext(hwnd_)) {
                // The length is in bytes, without a closing zero: 6 bytes are 3 units. A negative
                // value is an error and gives an empty text.
                const LONG bytes = ImmGetCompositionStringW(imc, GCS_RESULTSTR, nullptr, 0);
                std::wstring text(bytes > 0 ? static_cast<size_t>(bytes) / sizeof(wchar_t) : 0, L'\0');
                if (bytes > 0) ImmGetCompositionStringW(imc, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
                ImmReleaseContext(hwnd_, imc);
                TypeText(text);
            }
            return 0;
        }
        break;
    case WM_SETTEXT:
        // Text set from outside goes through the mask too.
        model_.SetText(FromWide(lParam != 0 ? reinterpret_cast<const wchar_t*>(lParam) : L""));
        Show(0);
        return TRUE;
    default:
        break;
    }
    return DefSubclassProc(hwnd_, message, wParam, lParam);
}

} // namespace zk
