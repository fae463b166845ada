#include "ui/qt/MaskEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProxyStyle>

#include "common/Cp1251.h"
#include "ui/qt/QtText.h"

namespace zk {

namespace {

// Shows a chosen password character instead of the style's own.
class TPasswordStyle : public QProxyStyle {
public:
    explicit TPasswordStyle(QChar c) : c_(c) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return c_.unicode();
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }

private:
    QChar c_;
};

bool InCodePage(char32_t cp) { return UnicodeToCp1251(cp) >= 0; }

bool Printable(QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7F && !c.isSurrogate(); }

} // namespace

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent) {
    // Any change made by the line edit's own machinery (drops, shortcuts we
    // do not handle) is taken back, so that the positions stay as we keep them.
    connect(this, &QLineEdit::textEdited, this, [this] { RevertForeignEdit(); });
}

void TMaskEdit::SetEditMask(const std::string& mask) {
    mask_ = mask;
    slots_.clear();
    keepLiterals_ = true;
    blank_ = QLatin1Char('_');
    const QString m = ToQ(mask);
    TCase mode = TCase::Keep;
    qsizetype i = 0;
    for (; i < m.size(); ++i) {
        const QChar c = m[i];
        if (c == QLatin1Char(';')) break;
        TSlot slot;
        slot.caseMode = mode;
        switch (c.unicode()) {
        case '\\':
            if (i + 1 < m.size()) {
                slot.kind = TKind::Literal;
                slot.literal = m[++i];
                slots_.push_back(slot);
            }
            continue;
        case '>':
            if (i + 1 < m.size() && m[i + 1] == QLatin1Char('<')) {
                mode = TCase::Keep;
                ++i;
            } else {
                mode = TCase::Upper;
            }
            continue;
        case '<':
            if (i + 1 < m.size() && m[i + 1] == QLatin1Char('>')) {
                mode = TCase::Keep;
                ++i;
            } else {
                mode = TCase::Lower;
            }
            continue;
        case '!': // leading or trailing blanks: no position of its own
            continue;
        case 'c': case 'C': slot.kind = TKind::Any; break;
        case 'a': case 'A': slot.kind = TKind::AlphaNum; break;
        case 'l': case 'L': slot.kind = TKind::Letter; break;
        case '9': case '0': slot.kind = TKind::Digit; break;
        case '#': slot.kind = TKind::DigitSign; break;
        case '_':
            slot.kind = TKind::Literal;
            slot.literal = QLatin1Char(' ');
            break;
        default:
            slot.kind = TKind::Literal;
            slot.literal = c;
            break;
        }
        slots_.push_back(slot);
    }
    // The fields after the mask: keep literals ("0" drops them), blank.
    if (i < m.size()) {
        const QString rest = m.mid(i + 1);
        const qsizetype semi = rest.indexOf(QLatin1Char(';'));
        const QString keep = semi < 0 ? rest : rest.left(semi);
        if (keep.startsWith(QLatin1Char('0'))) keepLiterals_ = false;
        if (semi >= 0 && semi + 1 < rest.size()) blank_ = rest[semi + 1];
    }
    setAcceptDrops(!IsMasked());
    if (IsMasked()) ShowSlots(0);
}

void TMaskEdit::SetPasswordChar(char c) {
    if (c == 0) {
        setEchoMode(QLineEdit::Normal);
        return;
    }
    const QChar q(static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(c))));
    auto* style = new TPasswordStyle(q);
    style->setParent(this);
    setStyle(style);
    setEchoMode(QLineEdit::Password);
}

void TMaskEdit::SetText(const std::string& text) {
    if (!IsMasked()) {
        setText(ToQ(text));
        return;
    }
    // Characters fill the positions in order; a literal in the text is taken
    // as the literal of its position.
    for (auto& s : slots_) s.value = QChar();
    const QString t = ToQ(text);
    size_t pos = 0;
    for (QChar c : t) {
        while (pos < slots_.size() && slots_[pos].kind == TKind::Literal) {
            if (keepLiterals_ && c == slots_[pos].literal) break;
            ++pos;
        }
        if (pos >= slots_.size()) break;
        TSlot& slot = slots_[pos++];
        if (slot.kind == TKind::Literal) continue;
        if (c != blank_ && Accepts(slot, c)) slot.value = Shaped(slot, c);
    }
    ShowSlots(0);
}

std::string TMaskEdit::Text() const {
    if (!IsMasked()) return FromQ(text());
    QString out;
    for (const auto& s : slots_) {
        if (s.kind == TKind::Literal) {
            if (keepLiterals_) out.append(s.literal);
        } else {
            out.append(s.value.isNull() ? QChar(QLatin1Char(' ')) : s.value);
        }
    }
    return FromQ(out);
}

bool TMaskEdit::Accepts(const TSlot& slot, QChar c) const {
    if (!Printable(c)) return false;
    switch (slot.kind) {
    case TKind::Literal: return false;
    case TKind::Any: return true;
    case TKind::AlphaNum: return c.isLetterOrNumber();
    case TKind::Letter: return c.isLetter();
    case TKind::Digit: return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    case TKind::DigitSign:
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
               c == QLatin1Char('-');
    }
    return false;
}

QChar TMaskEdit::Shaped(const TSlot& slot, QChar c) const {
    // A character the code page lacks is what the program would read anyway.
    if (!InCodePage(c.unicode())) return QLatin1Char('?');
    QChar shaped = c;
    if (slot.caseMode == TCase::Upper) shaped = c.toUpper();
    if (slot.caseMode == TCase::Lower) shaped = c.toLower();
    return InCodePage(shaped.unicode()) ? shaped : c;
}

int TMaskEdit::NextEditable(int pos) const {
    for (int i = std::max(pos, 0); i < static_cast<int>(slots_.size()); ++i)
        if (slots_[i].kind != TKind::Literal) return i;
    return -1;
}

int TMaskEdit::PrevEditable(int pos) const {
    for (int i = std::min(pos, static_cast<int>(slots_.size()) - 1); i >= 0; --i)
        if (slots_[i].kind != TKind::Literal) return i;
    return -1;
}

void TMaskEdit::ShowSlots(int cursor) {
    QString display;
    display.reserve(static_cast<qsizetype>(slots_.size()));
    for (const auto& s : slots_) {
        if (s.kind == TKind::Literal) display.append(s.literal);
        else display.append(s.value.isNull() ? blank_ : s.value);
    }
    showing_ = true;
    setText(display);
    setCursorPosition(std::clamp(cursor, 0, static_cast<int>(slots_.size())));
    showing_ = false;
}

void TMaskEdit::ClearRange(int from, int to) {
    for (int i = std::max(from, 0); i < to && i < static_cast<int>(slots_.size()); ++i)
        slots_[i].value = QChar();
}

void TMaskEdit::TypeText(const QString& text) {
    int cursor = cursorPosition();
    if (hasSelectedText()) {
        cursor = selectionStart();
        ClearRange(cursor, selectionEnd());
    }
    for (QChar c : text) {
        if (!Printable(c)) continue;
        const int pos = NextEditable(cursor);
        if (pos < 0) break;
        TSlot& slot = slots_[static_cast<size_t>(pos)];
        if (!Accepts(slot, c)) continue;
        slot.value = c == blank_ ? QChar() : Shaped(slot, c);
        const int next = NextEditable(pos + 1);
        cursor = next < 0 ? static_cast<int>(slots_.size()) : next;
    }
    ShowSlots(cursor);
}

void TMaskEdit::PasteText(const QString& text) { TypeText(text); }

void TMaskEdit::EraseBack() {
    if (hasSelectedText()) {
        const int from = selectionStart();
        ClearRange(from, selectionEnd());
        ShowSlots(from);
        return;
    }
    const int pos = PrevEditable(cursorPosition() - 1);
    if (pos < 0) return;
    slots_[static_cast<size_t>(pos)].value = QChar();
    ShowSlots(pos);
}

void TMaskEdit::EraseForward() {
    const int cursor = hasSelectedText() ? selectionStart() : cursorPosition();
    if (hasSelectedText()) {
        ClearRange(cursor, selectionEnd());
    } else {
        const int pos = NextEditable(cursor);
        if (pos < 0) return;
        slots_[static_cast<size_t>(pos)].value = QChar();
    }
    ShowSlots(cursor);
}

void TMaskEdit::CutSelection() {
    if (!hasSelectedText()) return;
    if (echoMode() == QLineEdit::Normal) QApplication::clipboard()->setText(selectedText());
    EraseForward();
}

void TMaskEdit::RevertForeignEdit() {
    if (!IsMasked() || showing_) return;
    ShowSlots(cursorPosition());
}

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
    if (!IsMasked() || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteText(QApplication::clipboard()->text());
    } else if (event->matches(QKeySequence::Cut)) {
        CutSelection();
    } else if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        // Positions are overwritten in place; there is nothing to undo to.
    } else if (event->key() == Qt::Key_Backspace || event->matches(QKeySequence::DeleteStartOfWord)) {
        EraseBack();
    } else if (event->key() == Qt::Key_Delete || event->matches(QKeySequence::DeleteEndOfWord)) {
        EraseForward();
    } else if (!event->text().isEmpty() && Printable(event->text().front()) &&
               !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))) {
        TypeText(event->text());
    } else {
        // Navigation, selection, copying, Enter and the like.
        const QString before = text();
        QLineEdit::keyPressEvent(event);
        if (text() != before) RevertForeignEdit();
        return;
    }
    event->accept();
}

void TMaskEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!IsMasked() || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    if (!event->commitString().isEmpty()) TypeText(event->commitString());
    event->accept();
}

bool TMaskEdit::Returning(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

void TMaskEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A masked edit entered from the keyboard or on opening selects its
    // text, so that typing starts over at the first position. Focus that
    // comes back from a popup menu or another window does not enter it anew.
    const bool back = away_ && Returning(event->reason());
    away_ = false;
    if (IsMasked() && event->reason() != Qt::MouseFocusReason && !back) selectAll();
}

void TMaskEdit::focusOutEvent(QFocusEvent* event) {
    away_ = Returning(event->reason());
    QLineEdit::focusOutEvent(event);
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (IsMasked() && event->button() == Qt::MiddleButton && !isReadOnly()) {
        const QClipboard* clip = QApplication::clipboard();
        if (clip->supportsSelection()) {
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            PasteText(clip->text(QClipboard::Selection));
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TMaskEdit::contextMenuEvent(QContextMenuEvent* event) {
    if (!IsMasked()) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's editing commands go through the positions; the others
    // (copy, select all) are the line edit's own.
    // The line edit names its actions only by their (translated) texts.
    auto is = [](const QAction* action, const char* text) {
        return action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr(text);
    };
    for (QAction* action : menu->actions()) {
        auto reroute = [&](auto handler) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, handler);
        };
        if (is(action, "&Undo") || is(action, "&Redo")) {
            action->setEnabled(false);
        } else if (is(action, "Cu&t")) {
            reroute([this] { CutSelection(); });
        } else if (is(action, "&Paste")) {
            reroute([this] { PasteText(QApplication::clipboard()->text()); });
        } else if (is(action, "Delete")) {
            reroute([this] { EraseForward(); });
        }
    }
    menu->popup(event->globalPos());
    event->accept();
}

} // namespace zk
