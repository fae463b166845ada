#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/Rect.h"

namespace zk {

// A dialog described as data, for a front-end to build: its caption, client
// size and font, and its controls. Edits and buttons take the keyboard focus
// in the order they are listed, the first of them when the dialog opens;
// labels lie under them. Texts are Windows-1251.
enum class TControlKind { Label, Edit, Button };

// What a button does; the dialog's model carries out the steps.
enum class TDialogAction {
    None,
    Apply,         // the model's apply step, the dialog staying open
    ApplyAndClose, // the apply step, then closing once it has completed
    Close,         // closing without applying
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
};

struct TDialogPlan {
    std::string Caption;
    TSize Client;
    int FontPixels = 11;
    std::vector<TDialogControl> Controls;
    // What the close box does.
    TDialogAction CloseBox = TDialogAction::Close;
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
