#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/Rect.h"

namespace zk {

// A dialog described as data, for a front-end to build: its caption, client
// size and font, and its controls. Edits, memos and buttons take the keyboard
// focus in the order they are listed; when the dialog opens the focus goes to
// the default button, or to the first of them when there is none. Labels and
// pictures lie under them. Enter presses the button that has the focus, and
// elsewhere the default button. Texts are Windows-1251.
enum class TControlKind {
    Label,
    Edit,
    Button,
    Picture, // a picture of the program's, at its own size, its corner at the bounds' corner
    Memo,    // read-only lines, wrapped at its width, with a vertical scroll bar
    MaskEdit, // an edit with an input mask (the masked edit's grammar) and a password character
};

// What a button does; the dialog's model carries out the steps.
enum class TDialogAction {
    None,
    Apply,         // the model's apply step, the dialog staying open
    ApplyAndClose, // the apply step, then closing once it has completed
    Close,         // closing without applying
    OpenFolder,    // showing a folder in the system's file manager
    NextPicture,   // the model's next picture for the picture clicked, the dialog staying open
};

struct TDialogControl {
    TControlKind Kind = TControlKind::Label;
    std::string Name; // "Label1", "Edit3", "Button2"
    // Labels take the size of their text: only the top-left corner counts.
    TRect Bounds;
    std::string Text;
    bool Bold = false;
    // A label's text colour as 0xRRGGBB; -1: the system's text colour.
    int32_t Colour = -1;
    std::string Hint;    // shown when the pointer rests on the control
    bool Default = false; // the button that Enter presses
    TDialogAction Action = TDialogAction::None;
    // The control's font size in pixels; 0: the dialog's.
    int FontPixels = 0;
    // A label that keeps its bounds and wraps its text at their width.
    bool Wrap = false;
    // An edit whose text can be selected but not changed.
    bool ReadOnly = false;
    // A picture's name among the program's pictures: "help", "splash".
    std::string Picture;
    // A memo drawn without a frame.
    bool Frameless = false;
    // A picture whose Action is not None carries it out when it is clicked
    // (pressed and let go over it; a double click counts once).

    // A masked edit's mask (empty: a plain edit) and password character (0:
    // none); its Text is the default text, formatted by the mask.
    std::string Mask;
    char PasswordChar = 0;
};

struct TDialogPlan {
    std::string Caption;
    TSize Client;
    // The dialog's font size in pixels; 0: the platform's default font.
    int FontPixels = 11;
    std::vector<TDialogControl> Controls;
    // What the close box does.
    TDialogAction CloseBox = TDialogAction::Close;
    // The window's own name ("Form4"), for finding it.
    std::string Name;
    // What Esc does, wherever the focus is.
    TDialogAction EscKey = TDialogAction::None;
    // The control that takes the focus when the dialog opens; empty: the
    // default button, or the first control that takes the focus.
    std::string Focus;
};

// What a planned dialog's window does for its model: the texts of its
// edits, in plan order, and its closing.
class TDialogScreen {
public:
    virtual ~TDialogScreen() = default;
    virtual std::vector<std::string> EditTexts() const = 0;
    virtual void SetEditTexts(const std::vector<std::string>& texts) = 0;
    // Ends the dialog's modal showing.
    virtual void CloseDialog() = 0;
};

} // namespace zk
