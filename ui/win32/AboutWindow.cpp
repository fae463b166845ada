#include "ui/win32/AboutWindow.h"

#include <shellapi.h>

#include "common/App.h"
#include "ui/win32/Fonts.h"
#include "ui/win32/MessageBoxes.h"
#include "ui/win32/WinText.h"

namespace zk {

namespace {

// Explorer shows the folder; the path goes as the file to open, never
// through a command line, so no character in it can do anything else.
bool OpenInExplorer(const std::wstring& folder) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"explore", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

} // namespace

TAboutWindow::TAboutWindow(TAboutModel model, std::wstring folder, TOpenFolder openFolder)
    : model_(std::move(model)), folder_(std::move(folder)), openFolder_(std::move(openFolder)) {
    if (!openFolder_) openFolder_ = OpenInExplorer;
    CreateDialogHandle(ToWide(model_.Caption()), model_.Client().Width, model_.Client().Height);
    HFONT font = SansSerifFont(PointsToPixels(8));
    const auto& items = model_.Items();
    for (size_t i = 0; i < items.size(); ++i) {
        const TAboutItem& item = items[i];
        const int id = FirstId + static_cast<int>(i);
        const TRect& r = item.Place;
        HWND control = nullptr;
        switch (item.Kind) {
        case TAboutKind::Heading:
            control = AddControl(L"STATIC", id, ToWide(item.Text), SS_LEFT | SS_NOPREFIX, r.Left, r.Top, r.Width,
                                 r.Height, SansSerifFont(PointsToPixels(10), true));
            break;
        case TAboutKind::Text:
            // A static control wraps its text at its width.
            control = AddControl(L"STATIC", id, ToWide(item.Text), SS_LEFT | SS_NOPREFIX, r.Left, r.Top, r.Width,
                                 r.Height, font);
            break;
        case TAboutKind::Folder:
            control = AddControl(L"EDIT", id, folder_, WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY,
                                 r.Left, r.Top, r.Width, r.Height, font, WS_EX_CLIENTEDGE);
            break;
        case TAboutKind::Button:
            control = AddControl(L"BUTTON", id, ToWide(item.Text),
                                 WS_TABSTOP | (item.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), r.Left, r.Top,
                                 r.Width, r.Height, font);
            if (item.Default) SetDefaultButton(id);
            break;
        }
        controls_.push_back(control);
    }
}

std::wstring TAboutWindow::FolderPath() const { return folder_; }

void TAboutWindow::FormShow() {
    // The default button takes the focus, once the showing has given it to
    // the first control, so that Enter and space close.
    for (size_t i = 0; i < controls_.size(); ++i)
        if (model_.Items()[i].Default)
            PostMessageW(Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(controls_[i]), TRUE);
}

void TAboutWindow::ButtonClick(int id) {
    if (id < FirstId) return;
    Act(model_.Press(static_cast<size_t>(id - FirstId)));
}

void TAboutWindow::EscKey() { Act(model_.Escape()); }

void TAboutWindow::Act(TAboutAction action) {
    switch (action) {
    case TAboutAction::OpenFolder:
        if (!openFolder_(FolderPath())) SystemMessageBox(ApplicationTitle(), model_.OpenFailedText(), true);
        break;
    case TAboutAction::Close:
        CloseModal();
        break;
    case TAboutAction::None:
        break;
    }
}

} // namespace zk
