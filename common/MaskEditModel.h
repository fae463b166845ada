#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zk {

// Where an edit's cursor stands and what is selected, in positions
// 0..Length(); the selection is [SelStart, SelEnd), none when they are equal.
struct TEditCaret {
    int Cursor = 0;
    int SelStart = 0;
    int SelEnd = 0;
    bool HasSelection() const { return SelEnd > SelStart; }
};

// How the keyboard focus comes to or leaves an edit: by a mouse click, for a
// popup menu or another window (and back from it), or any other way (Tab, the
// window opening).
enum class TFocusWay { Mouse, PopupOrWindow, Other };

// The masked edit without its window: an input mask in the classic edit-mask
// grammar "mask;keepLiterals;blank", the characters in its positions, and the
// rules for typing, erasing and focus. Texts are Windows-1251.
//   c C  any character (C nominally required)
//   a A  letter or digit    l L  letter    9 0  digit    #  digit, + or -
//   >    following positions in capitals   <  in small letters   <>  as typed
//   \    the next mask character is a literal    !  no position of its own
//   _    a literal blank
// Every other mask character is a literal shown as it stands. Required
// positions are not enforced. The field after the first ';' is honoured: "0"
// leaves the literals out of Text(), and the character after the second ';'
// replaces the blank '_'.
// With a mask the edit overwrites positions (it never inserts), free positions
// show the blank, and Text() keeps every position, a free one (or a typed
// blank character) given as a space. Case follows the code page's letters.
//
// A front-end keeps the cursor and the selection (its edit moves them), shows
// Display() with the cursor that each change gives, and routes the typed
// characters, pastes, Backspace, Delete and cuts here. Without a mask its
// own plain edit holds the text, and the model is not used for editing.
class TMaskEditModel {
public:
    void SetEditMask(const std::string& mask);
    const std::string& EditMask() const { return mask_; }
    bool IsMasked() const { return !slots_.empty(); }
    // The number of positions, literals included.
    int Length() const { return static_cast<int>(slots_.size()); }

    // Characters fill the positions in order (the mask formats them); a
    // literal in the text is taken as the literal of its position.
    void SetText(std::string_view text);
    // What the edit gives: every position, a free one as a space.
    std::string Text() const;
    // What the edit shows: literals, the characters, the blank in free positions.
    std::string Display() const;

    // Each change gives the cursor after it; the selection is then gone.
    // Typing (and pasting) replaces the selection's positions and then fills
    // the editable positions from the cursor on; characters a position does
    // not accept, and control characters, are skipped.
    int Type(std::string_view chars, const TEditCaret& at);
    // Frees the selection's positions, or the editable position before the cursor.
    int Backspace(const TEditCaret& at);
    // Frees the selection's positions, or the editable position at the cursor.
    // A cut is this, after the front-end has copied the selected text.
    int Delete(const TEditCaret& at);

    // The focus leaves the edit.
    void FocusOut(TFocusWay way);
    // The focus comes to the edit. Gives true when the whole text is to be
    // selected, so that typing starts over at the first position: a masked
    // edit entered by the keyboard or on opening, but not by a click, nor
    // when the focus only comes back from a popup menu or another window.
    bool FocusIn(TFocusWay way);

private:
    enum class TKind { Literal, Any, AlphaNum, Letter, Digit, DigitSign };
    enum class TCase { Keep, Upper, Lower };
    struct TSlot {
        TKind Kind = TKind::Any;
        TCase Case = TCase::Keep;
        char Literal = 0;
        bool Filled = false;
        char Value = 0;
    };

    bool Accepts(const TSlot& slot, char c) const;
    char Shaped(const TSlot& slot, char c) const;
    int NextEditable(int pos) const;
    int PrevEditable(int pos) const;
    void ClearRange(int from, int to);
    int Clamped(int pos) const;

    std::string mask_;
    std::vector<TSlot> slots_;
    bool keepLiterals_ = true;
    char blank_ = '_';
    bool away_ = false;
};

} // namespace zk
