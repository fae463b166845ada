#include "ui/win32/PlannedDialog.h"

#include "ui/win32/Fonts.h"
#include "ui/win32/WinText.h"

namespace zk {

namespace {
// Control ids: the first control of the plan has this one, the next one the
// next id.
constexpr int kFirstId = 100;
} // namespace

TPlannedDialog::TPlannedDialog(const TDialogPlan& plan) : closeBox_(plan.CloseBox) {
    CreateDialogHandle(ToWide(plan.Caption), plan.Client.Width, plan.Client.Height);
    HFONT font = SansSerifFont(plan.FontPixels);
    // Edits and buttons first, in tab order: a child made earlier lies above
    // the ones made later, so the labels lie under them.
    int id = kFirstId;
    for (const TDialogControl& c : plan.Controls) {
        const int controlId = id++;
        HWND window = nullptr;
        switch (c.Kind) {
        case TControlKind::Label: continue;
        case TControlKind::Edit:
            window = AddControl(L"EDIT", controlId, ToWide(c.Text), WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT,
                                c.Bounds.Left, c.Bounds.Top, c.Bounds.Width, c.Bounds.Height, font,
                                WS_EX_CLIENTEDGE);
            SendMessageW(window, EM_SETLIMITTEXT, 0, 0); // no length limit
            edits_.push_back(window);
            break;
        case TControlKind::Button:
            window = AddControl(L"BUTTON", controlId, ToWide(c.Text),
                                WS_TABSTOP | (c.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), c.Bounds.Left,
                                c.Bounds.Top, c.Bounds.Width, c.Bounds.Height, font);
            if (c.Default) SetDefaultButton(controlId);
            break;
        }
        if (!c.Hint.empty()) AddHint(window, ToWide(c.Hint));
        controls_.push_back({c.Name, c.Kind, c.Action, window});
    }
    for (const TDialogControl& c : plan.Controls) {
        if (c.Kind != TControlKind::Label) continue;
        const COLORREF colour =
            c.Colour < 0 ? GetSysColor(COLOR_BTNTEXT)
                         : RGB((c.Colour >> 16) & 0xFF, (c.Colour >> 8) & 0xFF, c.Colour & 0xFF);
        auto label = std::make_unique<TLabel>(Handle(), c.Bounds.Left, c.Bounds.Top,
                                              SansSerifFont(plan.FontPixels, c.Bold), colour);
        label->SetText(ToWide(c.Text));
        if (!c.Hint.empty()) AddHint(label->Handle(), ToWide(c.Hint));
        labels_.emplace_back(c.Name, std::move(label));
    }
}

std::vector<std::string> TPlannedDialog::EditTexts() const {
    std::vector<std::string> texts;
    for (HWND edit : edits_) {
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
        texts.push_back(FromWide(text));
    }
    return texts;
}

void TPlannedDialog::SetEditTexts(const std::vector<std::string>& texts) {
    for (size_t i = 0; i < texts.size() && i < edits_.size(); ++i)
        SetWindowTextW(edits_[i], ToWide(texts[i]).c_str());
}

HWND TPlannedDialog::Control(const std::string& name) const {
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

void TPlannedDialog::ButtonClick(int id) {
    for (const TBuilt& c : controls_)
        if (GetDlgCtrlID(c.Window) == id && c.Kind == TControlKind::Button) Act(c.Action);
}

} // namespace zk
