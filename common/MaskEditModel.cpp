/*
 * Parses a mask into a row of slots, one per shown position, and keeps the text as a filled flag
 * and a character in each slot that is not a literal. SetEditMask builds the row, so it has to
 * come before SetText or typing; without slots there is nothing to fill. Type, Backspace and
 * Delete take the caret from the caller, change slots and return the new cursor, since no cursor
 * is stored here. Text and Display read the same slots.
 */
#include "common/MaskEditModel.h"

#include <algorithm>

#include "common/Cp1251.h"

namespace zk {

namespace {

bool Printable(char c) {
    // As a signed char, a Windows-1251 letter from 0x80 up would be negative and fail the test
    // below.
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x20 && b != 0x7F;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLetter(char c) { return Cp1251IsLetter(static_cast<unsigned char>(c)); }

} // namespace

// Rebuilding the slots drops the characters held so far, and both options return to their
// defaults, so nothing carries over from an earlier mask.
void TMaskEditModel::SetEditMask(const std::string& mask) {
    mask_ = mask;
    slots_.clear();
    keepLiterals_ = true;
    blank_ = '_';
    TCase mode = TCase::Keep;
    size_t i = 0;
    for (; i < mask.size(); ++i) {
        const char c = mask[i];
        if (c == ';') break;
        TSlot slot;
        slot.Case = mode;
        switch (c) {
        case '\\':
            // A backslash that ends the mask adds no position. An escaped ';' is taken here, so it
            // does not end the mask.
            if (i + 1 < mask.size()) {
                slot.Kind = TKind::Literal;
                slot.Literal = mask[++i];
                slots_.push_back(slot);
            }
            continue;
        case '>':
            if (i + 1 < mask.size() && mask[i + 1] == '<') {
                mode = TCase::Keep;
                ++i;
            } else {
                mode = TCase::Upper;
            }
            continue;
        case '<':
            if (i + 1 < mask.size() && mask[i + 1] == '>') {
                mode = TCase::Keep;
                ++i;
            } else {
                mode = TCase::Lower;
            }
            continue;
        case '!': continue;
        case 'c': case 'C': slot.Kind = TKind::Any; break;
        case 'a': case 'A': slot.Kind = TKind::AlphaNum; break;
        case 'l': case 'L': slot.Kind = TKind::Letter; break;
        case '9': case '0': slot.Kind = TKind::Digit; break;
        case '#': slot.Kind = TKind::DigitSign; break;
        case '_':
            slot.Kind = TKind::Literal;
            slot.Literal = ' ';
            break;
        default:
            slot.Kind = TKind::Literal;
            slot.Literal = c;
            break;
        }
        slots_.push_back(slot);
    }
    // The fields after the mask: keep literals ("0" drops them), blank.
    if (i < mask.size()) {
        // For "00/00;0;*" the rest is "0;*": literals are left out of Text() and the blank becomes
        // '*'. An empty field keeps its default.
        const std::string_view rest = std::string_view(mask).substr(i + 1);
        const size_t semi = rest.find(';');
        const std::string_view keep = rest.substr(0, semi);
        if (!keep.empty() && keep.front() == '0') keepLiterals_ = false;
        if (semi != std::string_view::npos && semi + 1 < rest.size()) blank_ = rest[semi + 1];
    }
}

// Each character uses up one position even when the slot refuses it, which keeps the rest aligned:
// with "00/00", " 2/34" leaves the first position free. "1234" fills the same mask too, because
// '3' does not match '/' and moves past it.
void TMaskEditModel::SetText(std::string_view text) {
    for (TSlot& s : slots_) s.Filled = false;
    size_t pos = 0;
    for (char c : text) {
        while (pos < slots_.size() && slots_[pos].Kind == TKind::Literal) {
            if (keepLiterals_ && c == slots_[pos].Literal) break;
            ++pos;
        }
        if (pos >= slots_.size()) break;
        TSlot& slot = slots_[pos++];
        if (slot.Kind == TKind::Literal) continue;
        if (c != blank_ && Accepts(slot, c)) {
            slot.Filled = true;
            slot.Value = Shaped(slot, c);
        }
    }
}

std::string TMaskEditModel::Text() const {
    std::string out;
    for (const TSlot& s : slots_) {
        if (s.Kind == TKind::Literal) {
            if (keepLiterals_) out.push_back(s.Literal);
        } else {
            out.push_back(s.Filled ? s.Value : ' ');
        }
    }
    return out;
}

std::string TMaskEditModel::Display() const {
    std::string out;
    for (const TSlot& s : slots_)
        out.push_back(s.Kind == TKind::Literal ? s.Literal : s.Filled ? s.Value : blank_);
    return out;
}

bool TMaskEditModel::Accepts(const TSlot& slot, char c) const {
    if (!Printable(c)) return false;
    switch (slot.Kind) {
    case TKind::Literal: return false;
    case TKind::Any: return true;
    case TKind::AlphaNum: return IsLetter(c) || IsDigit(c);
    case TKind::Letter: return IsLetter(c);
    case TKind::Digit: return IsDigit(c);
    case TKind::DigitSign: return IsDigit(c) || c == '+' || c == '-';
    }
    return false;
}

char TMaskEditModel::Shaped(const TSlot& slot, char c) const {
    const auto b = static_cast<unsigned char>(c);
    if (slot.Case == TCase::Upper) return static_cast<char>(Cp1251Upper(b));
    if (slot.Case == TCase::Lower) return static_cast<char>(Cp1251Lower(b));
    return c;
}

int TMaskEditModel::NextEditable(int pos) const {
    for (int i = std::max(pos, 0); i < Length(); ++i)
        if (slots_[static_cast<size_t>(i)].Kind != TKind::Literal) return i;
    return -1;
}

int TMaskEditModel::PrevEditable(int pos) const {
    for (int i = std::min(pos, Length() - 1); i >= 0; --i)
        if (slots_[static_cast<size_t>(i)].Kind != TKind::Literal) return i;
    return -1;
}

// Only the flag is reset; the old Value stays but is not read while Filled is false.
void TMaskEditModel::ClearRange(int from, int to) {
    for (int i = std::max(from, 0); i < to && i < Length(); ++i)
        slots_[static_cast<size_t>(i)].Filled = false;
}

int TMaskEditModel::Clamped(int pos) const { return std::clamp(pos, 0, Length()); }

int TMaskEditModel::Type(std::string_view chars, const TEditCaret& at) {
    int cursor = at.Cursor;
    if (at.HasSelection()) {
        cursor = at.SelStart;
        ClearRange(at.SelStart, at.SelEnd);
    }
    for (char c : chars) {
        if (!Printable(c)) continue;
        const int pos = NextEditable(cursor);
        if (pos < 0) break;
        TSlot& slot = slots_[static_cast<size_t>(pos)];
        // A refused character leaves the cursor where it is, so the next one tries the same slot:
        // "1a2" typed into "00" gives "12".
        if (!Accepts(slot, c)) continue;
        // The blank character, where the slot accepts it, frees the position and still moves the
        // cursor on.
        slot.Filled = c != blank_;
        slot.Value = Shaped(slot, c);
        // The cursor jumps over literals at once: in "00/00" a digit typed at 1 moves it to 3.
        // After the last editable slot it becomes Length(), which ends the loop on the next
        // character.
        const int next = NextEditable(pos + 1);
        cursor = next < 0 ? Length() : next;
    }
    return Clamped(cursor);
}

int TMaskEditModel::Backspace(const TEditCaret& at) {
    if (at.HasSelection()) {
        ClearRange(at.SelStart, at.SelEnd);
        return Clamped(at.SelStart);
    }
    // Literals are stepped over, not erased: in "00/00" with the cursor at 3, position 1 is freed
    // and becomes the cursor.
    const int pos = PrevEditable(at.Cursor - 1);
    if (pos < 0) return Clamped(at.Cursor);
    slots_[static_cast<size_t>(pos)].Filled = false;
    return pos;
}

int TMaskEditModel::Delete(const TEditCaret& at) {
    if (at.HasSelection()) {
        ClearRange(at.SelStart, at.SelEnd);
        return Clamped(at.SelStart);
    }
    const int pos = NextEditable(at.Cursor);
    if (pos >= 0) slots_[static_cast<size_t>(pos)].Filled = false;
    // The cursor stays put even when the freed slot lies beyond a literal, and later characters do
    // not shift left.
    return Clamped(at.Cursor);
}

void TMaskEditModel::FocusOut(TFocusWay way) { away_ = way == TFocusWay::PopupOrWindow; }

bool TMaskEditModel::FocusIn(TFocusWay way) {
    // The flag counts for one return only, and only if both the leaving and the coming back were
    // PopupOrWindow.
    const bool back = away_ && way == TFocusWay::PopupOrWindow;
    away_ = false;
    return IsMasked() && way != TFocusWay::Mouse && !back;
}

} // namespace zk
