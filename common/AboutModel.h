#pragma once
#include <string>
#include <vector>

#include "common/DialogPlan.h"
#include "common/Rect.h"

namespace zk {

// The about window, «О программе...», without its window: what it says (the
// version, the copyright and licence, the keys and the options, and the
// folder that holds the program's two files), where each control goes, and what its two buttons
// do. A front-end builds the controls from the items in their order (which
// is the tab order), draws them, and hands each press to Press.
enum class TAboutKind {
    Heading, // the program's name and version, bold
    Text,    // a line of text, wrapped to its width
    Folder,  // the folder's path: read-only, selectable, scrolled when long
    Button,
};

enum class TAboutAction {
    None,
    OpenFolder, // show FilesDir in the system's file manager
    Close,
};

struct TAboutItem {
    TAboutKind Kind;
    std::string Text; // Windows-1251; for Folder the core's path
    TRect Place;
    TAboutAction Action = TAboutAction::None; // for a Button
    bool Default = false;                     // the button Enter presses
};

// What the about window's window does for its model besides closing.
class TAboutScreen {
public:
    virtual ~TAboutScreen() = default;
    // Shows the folder in the system's file manager; true when it could.
    virtual bool ShowFolder() = 0;
    // The system's error box, captioned with the program's title.
    virtual void ShowError(const std::string& text) = 0;
};

class TAboutModel {
public:
    // filesDir: the folder of «Программа.ini» and «История.txt», as the
    // program chose it at start (the core's Windows-1251 form).
    explicit TAboutModel(std::string filesDir);

    std::string Caption() const;
    const std::vector<TAboutItem>& Items() const { return items_; }
    TSize Client() const { return {440, 282}; }
    const std::string& FilesDir() const { return filesDir_; }
    // The window as a dialog's plan: control i is item i, named "Label1"...
    // for the texts, "Edit1" for the folder and "Button1", "Button2" for the
    // buttons; the headline in 10 points, the rest in 8. The folder's edit
    // holds FilesDir, which a front-end shows in its system's form. A button
    // that Press would leave doing nothing has no action.
    TDialogPlan Plan() const;

    // What a press of the item's button (an index into Items) asks for.
    // The close box closes the window too.
    TAboutAction Press(size_t item) const;
    // What Esc asks for, wherever the focus is: the window closes.
    TAboutAction Escape() const { return TAboutAction::Close; }
    // What the window says when the system could not show the folder.
    std::string OpenFailedText() const;
    // Carries out a button's, Esc's or the close box's action of Plan(): the
    // folder shown, or the failure told; the window closed.
    void Act(TDialogAction action, TAboutScreen& about, TDialogScreen& dialog) const;

private:
    std::string filesDir_;
    std::vector<TAboutItem> items_;
};

} // namespace zk
