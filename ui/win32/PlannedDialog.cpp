/*
 * Turns a dialog plan into child windows in the constructor and afterwards finds them by name, by
 * window or by control id. Two passes over the plan build them: the first makes everything but the
 * unwrapped labels, the second adds those as TLabel objects. A masked edit is kept twice, as a
 * window in edits_ and as an object in maskEdits_, so that its text goes through the object while
 * its place among the edits stays that of the plan. Button and picture clicks, the close box and
 * Esc end in Act, which a derived class supplies. The constructor also settles the focus that
 * FormShow later applies.
 */
#include "ui/win32/PlannedDialog.h"

#include "ui/win32/Fonts.h"
#include "ui/win32/MaskEdit.h"
#include "ui/win32/WinText.h"

namespace zk {

namespace {
// Control ids: the first control of the plan has this one, the next one the
// next id.
constexpr int kFirstId = 100;
} // namespace

TPlannedDialog::TPlannedDialog(const TDialogPlan& plan) : closeBox_(plan.CloseBox), escKey_(plan.EscKey) {
    CreateDialogHandle(ToWide(plan.Caption), plan.Client.Width, plan.Client.Height);
    // The platform's default font: 8 points.
    const int fontPixels = plan.FontPixels > 0 ? plan.FontPixels : PointsToPixels(8);
    HFONT dialogFont = SansSerifFont(fontPixels);
    // Edits, memos, buttons, wrapped labels and pictures first, in plan (and
    // tab) order: a child made earlier lies above the ones made later, so the
    // other labels lie under them.
    int id = kFirstId;
    for (const TDialogControl& c : plan.Controls) {
        // Counted before the switch, so a label skipped in this pass uses up its id too: the third
        // control of the plan has id 102 whatever stands before it.
        const int controlId = id++;
        HWND window = nullptr;
        // A control with neither a size nor bold of its own shares the dialog's font; a bold one
        // without a size is made at the dialog's size.
        HFONT font = c.FontPixels > 0 || c.Bold ? SansSerifFont(c.FontPixels > 0 ? c.FontPixels : fontPixels, c.Bold)
                                                : dialogFont;
        const TRect& r = c.Bounds;
        switch (c.Kind) {
        case TControlKind::Label:
            // This goes on with the next control of the plan, past the bookkeeping below the
            // switch: an unwrapped label never enters controls_ and is found through labels_
            // instead.
            if (!c.Wrap) continue;
            // A static control wraps its text at its width.
            window = AddControl(L"STATIC", controlId, ToWide(c.Text), SS_LEFT | SS_NOPREFIX, r.Left, r.Top, r.Width,
                                r.Height, font);
            break;
        case TControlKind::Edit:
            window = AddControl(L"EDIT", controlId, ToWide(c.Text),
                                WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT | (c.ReadOnly ? ES_READONLY : 0), r.Left,
                                r.Top, r.Width, r.Height, font, WS_EX_CLIENTEDGE);
            SendMessageW(window, EM_SETLIMITTEXT, 0, 0); // no length limit
            edits_.push_back(window);
            break;
        case TControlKind::MaskEdit: {
            auto edit = std::make_unique<TMaskEdit>(Handle(), controlId, r.Left, r.Top, r.Width, r.Height, font);
            edit->SetPasswordChar(c.PasswordChar);
            edit->SetEditMask(c.Mask);
            edit->SetText(c.Text);
            window = edit->Handle();
            edits_.push_back(window);
            maskEdits_.push_back(std::move(edit));
            // The plain pointer stays valid while maskEdits_ grows, because only the unique_ptr
            // moves and the edit itself stays where it is.
            maskEditList_.push_back(maskEdits_.back().get());
            break;
        }
        case TControlKind::Button:
            window = AddControl(L"BUTTON", controlId, ToWide(c.Text),
                                WS_TABSTOP | (c.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), r.Left, r.Top, r.Width,
                                r.Height, font);
            if (c.Default) {
                SetDefaultButton(controlId);
                defaultButton_ = window;
            }
            break;
        case TControlKind::Memo:
            window = MakeMemo(Handle(), controlId, r.Left, r.Top, r.Width, r.Height, font, !c.Frameless);
            SetWindowTextW(window, ToWideLines(c.Text).c_str());
            memos_.push_back(window);
            break;
        case TControlKind::Picture: {
            // The picture control takes the size of its picture.
            HBITMAP picture = LoadPicture(c.Picture);
            // The dialog owns this bitmap and deletes it in its destructor; a picture that failed
            // to load leaves nothing to delete.
            if (picture != nullptr) pictures_.push_back(picture);
            const TSize size = PictureSize(picture);
            // A picture with an action reports its clicks as a button does.
            const DWORD notify = c.Action != TDialogAction::None ? SS_NOTIFY : 0;
            window = AddControl(L"STATIC", controlId, L"", SS_BITMAP | notify, r.Left, r.Top, size.Width, size.Height,
                                font);
            SetControlPicture(window, picture); // smoothly scaled to the window's scale
            break;
        }
        }
        if (!c.Hint.empty()) AddHint(window, ToWide(c.Hint));
        controls_.push_back({c.Name, c.Kind, c.Action, window});
        // The first edit, masked edit, memo or button in plan order; a read-only edit counts too.
        if (firstFocus_ == nullptr && c.Kind != TControlKind::Label && c.Kind != TControlKind::Picture)
            firstFocus_ = window;
        // Checked for every control built in this pass, so where two share the name the later one
        // gets the focus.
        if (!plan.Focus.empty() && c.Name == plan.Focus) opening_ = window;
    }
    // A Focus that matches nothing built above, such as the name of an unwrapped label, falls back
    // to the first control. With an empty Focus opening_ stays null, which sends FormShow to the
    // default button.
    if (!plan.Focus.empty() && opening_ == nullptr) opening_ = firstFocus_;
    for (const TDialogControl& c : plan.Controls) {
        if (c.Kind != TControlKind::Label || c.Wrap) continue;
        // A negative colour selects the system's button text colour; any other is taken apart as
        // 0xRRGGBB.
        const COLORREF colour =
            c.Colour < 0 ? GetSysColor(COLOR_BTNTEXT)
                         : RGB((c.Colour >> 16) & 0xFF, (c.Colour >> 8) & 0xFF, c.Colour & 0xFF);
        auto label = std::make_unique<TLabel>(Handle(), c.Bounds.Left, c.Bounds.Top,
                                              SansSerifFont(c.FontPixels > 0 ? c.FontPixels : fontPixels, c.Bold),
                                              colour);
        label->SetText(ToWideLines(c.Text));
        if (!c.Hint.empty()) AddHint(label->Handle(), ToWide(c.Hint));
        labels_.emplace_back(c.Name, std::move(label));
    }
}

TPlannedDialog::~TPlannedDialog() {
    for (HBITMAP picture : pictures_) DeleteObject(picture);
}

std::vector<std::string> TPlannedDialog::EditTexts() const {
    std::vector<std::string> texts;
    for (HWND edit : edits_) {
        if (const TMaskEdit* masked = MaskEditOf(edit)) {
            texts.push_back(masked->Text()); // the model's text
            continue;
        }
        // One character more than the length, for the null that GetWindowTextW writes; the resize
        // then cuts the string to the count really copied. An empty edit gets a buffer of one
        // character and ends as an empty string.
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
        texts.push_back(FromWide(text));
    }
    return texts;
}

void TPlannedDialog::SetEditTexts(const std::vector<std::string>& texts) {
    // Stops at the end of the shorter list: two texts for three edits leave the third edit as it
    // was, and surplus texts are ignored.
    for (size_t i = 0; i < texts.size() && i < edits_.size(); ++i) {
        if (TMaskEdit* masked = MaskEditOf(edits_[i]))
            masked->SetText(texts[i]);
        else
            SetWindowTextW(edits_[i], ToWide(texts[i]).c_str());
    }
}

// Null means a plain edit, whose text EditTexts and SetEditTexts then read and write through the
// window itself.
TMaskEdit* TPlannedDialog::MaskEditOf(HWND edit) const {
    for (const auto& masked : maskEdits_)
        if (masked->Handle() == edit) return masked.get();
    return nullptr;
}

HWND TPlannedDialog::Control(const std::string& name) const {
    // The controls of the first pass are searched before the unwrapped labels, and the first match
    // wins.
    for (const TBuilt& c : controls_)
        if (c.Name == name) return c.Window;
    if (TLabel* label = Label(name)) return label->Handle();
    return nullptr;
}

TLabel* TPlannedDialog::Label(const std::string& name) const {
    for (const auto& [labelName, label] : labels_)
        if (labelName == name) return label.get();
    return nullptr;
}

void TPlannedDialog::SetPicture(const std::string& name, const std::string& picture) {
    HWND control = Control(name);
    HBITMAP loaded = LoadPicture(picture);
    // Both the control and the picture must be found, or the control keeps what it shows; a bitmap
    // already loaded has no other owner and is deleted here.
    if (control == nullptr || loaded == nullptr) {
        if (loaded != nullptr) DeleteObject(loaded);
        return;
    }
    SetControlPicture(control, loaded); // the control keeps a copy of its own
    DeleteObject(loaded);
}

void TPlannedDialog::EscKey() {
    if (escKey_ != TDialogAction::None) Act(escKey_);
}

void TPlannedDialog::FormShow() {
    // After the showing has given the focus to the first control: to the
    // plan's opening control where it is another one, otherwise to the
    // default button, so that Enter and space press it.
    if (opening_ != nullptr) {
        // With TRUE as the last argument the message carries the window to focus. Going through
        // WM_NEXTDLGCTL rather than SetFocus also keeps the default button's border in step with
        // the focus.
        if (opening_ != firstFocus_) PostMessageW(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(opening_), TRUE);
        return;
    }
    if (defaultButton_ != nullptr)
        PostMessageW(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(defaultButton_), TRUE);
}

bool TPlannedDialog::Message(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    // A read-only edit control asks its parent for colours with this message, as a static control
    // does, so each memo is tried in turn before the message is left to the base class.
    if (message != WM_CTLCOLORSTATIC) return false;
    for (HWND memo : memos_)
        if (MemoColours(memo, wParam, lParam, result)) return true;
    return false;
}

void TPlannedDialog::ButtonClick(int id) {
    // Edits and labels have ids from the same range, hence the check of the kind. The loop still
    // reads controls_ after Act returns, so Act must not destroy the dialog.
    for (const TBuilt& c : controls_)
        if (GetDlgCtrlID(c.Window) == id && (c.Kind == TControlKind::Button || c.Kind == TControlKind::Picture))
            Act(c.Action);
}

} // namespace zk
