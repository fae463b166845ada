/*
 * Puts an editor with fixed positions on top of QLineEdit. With a mask, model_ holds the text and
 * the line edit displays it: keys, input-method commits, pastes and menu commands become Type,
 * Backspace or Delete calls on the model with the current Caret, and ShowSlots writes the outcome
 * back. Changes that the line edit makes by itself are overwritten from the model by
 * RevertForeignEdit. Without a mask the line edit keeps the text and does the editing, while focus
 * changes still go through the model.
 */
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
#include <algorithm>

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

// Typed text as the model takes it: a character the code page lacks is '?',
// what the program would read anyway; the halves of a character beyond the
// 16-bit range are no characters of their own and are dropped.
std::string Typed(const QString& text) {
    std::string out;
    for (QChar c : text) {
        if (c.isSurrogate()) continue;
        const int b = UnicodeToCp1251(c.unicode());
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

// Enter, Tab and Esc carry control characters as their event text; this keeps them from being
// typed into the positions.
bool Printable(QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7F && !c.isSurrogate(); }

// Tab, shortcut and programmatic focus all come out as Other.
TFocusWay Way(Qt::FocusReason reason) {
    if (reason == Qt::MouseFocusReason) return TFocusWay::Mouse;
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return TFocusWay::PopupOrWindow;
    return TFocusWay::Other;
}

} // namespace

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent) {
    // Any change made by the line edit's own machinery (drops, shortcuts we
    // do not handle) is taken back, so that the positions stay as we keep them.
    connect(this, &QLineEdit::textEdited, this, [this] { RevertForeignEdit(); });
}

void TMaskEdit::SetEditMask(const std::string& mask) {
    model_.SetEditMask(mask);
    // A drop would change the displayed text without the model knowing.
    setAcceptDrops(!IsMasked());
    if (IsMasked()) ShowSlots(0);
}

void TMaskEdit::SetPasswordChar(char c) {
    if (c == 0) {
        setEchoMode(QLineEdit::Normal);
        return;
    }
    // The cast to unsigned char keeps Cyrillic bytes, which lie above 0x7F, from turning negative.
    const QChar q(static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(c))));
    auto* style = new TPasswordStyle(q);
    // setStyle does not take ownership, so the edit becomes the parent and deletes the style along
    // with itself.
    style->setParent(this);
    setStyle(style);
    setEchoMode(QLineEdit::Password);
}

void TMaskEdit::SetText(const std::string& text) {
    if (!IsMasked()) {
        setText(ToQ(text));
        return;
    }
    model_.SetText(text);
    ShowSlots(0);
}

// With a mask the answer comes from the model, not from the slots on display.
std::string TMaskEdit::Text() const { return IsMasked() ? model_.Text() : FromQ(text()); }

void TMaskEdit::ShowSlots(int cursor) {
    // Keeps RevertForeignEdit from calling back into this method while the text is being replaced.
    showing_ = true;
    setText(ToQ(model_.Display()));
    // Has to follow setText, which moves the cursor to the end.
    setCursorPosition(std::clamp(cursor, 0, model_.Length()));
    showing_ = false;
}

// Equal start and end mean no selection. With the second and third characters selected from left
// to right, the result is {3, 1, 3}.
TEditCaret TMaskEdit::Caret() const {
    if (!hasSelectedText()) return {cursorPosition(), 0, 0};
    return {cursorPosition(), selectionStart(), selectionEnd()};
}

// Caret is read before ShowSlots replaces the text, since setText drops the selection that the
// model needs to know.
void TMaskEdit::TypeText(const QString& text) { ShowSlots(model_.Type(Typed(text), Caret())); }

void TMaskEdit::EraseBack() { ShowSlots(model_.Backspace(Caret())); }

void TMaskEdit::EraseForward() { ShowSlots(model_.Delete(Caret())); }

void TMaskEdit::CutSelection() {
    if (!hasSelectedText()) return;
    // In password mode nothing is copied to the clipboard, but the selection is erased all the
    // same.
    if (echoMode() == QLineEdit::Normal) QApplication::clipboard()->setText(selectedText());
    EraseForward();
}

void TMaskEdit::RevertForeignEdit() {
    if (!IsMasked() || showing_) return;
    // The text goes back to the model's, while the cursor stays where the foreign edit left it, as
    // far as the length allows.
    ShowSlots(cursorPosition());
}

void TMaskEdit::keyPressEvent(QKeyEvent* event) {
    if (!IsMasked() || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The editing shortcuts are tested before the plain text, so that none of them reaches the
    // line edit's own editing.
    if (event->matches(QKeySequence::Paste)) {
        TypeText(QApplication::clipboard()->text());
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
        // Combinations with Ctrl, Meta or Alt fall through to the line edit instead, which keeps
        // shortcuts such as copy working.
        TypeText(event->text());
    } else {
        // Navigation, selection, copying, Enter and the like.
        const QString before = text();
        QLineEdit::keyPressEvent(event);
        // If textEdited has already led to a revert, the texts are equal again and nothing more
        // happens.
        if (text() != before) RevertForeignEdit();
        // The event is not accepted here, so the line edit's decision stands and an Enter it
        // ignores still reaches the dialog.
        return;
    }
    event->accept();
}

void TMaskEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!IsMasked() || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Only committed text is typed; a composition in progress is not shown, because it would
    // disturb the positions.
    if (!event->commitString().isEmpty()) TypeText(event->commitString());
    event->accept();
}

void TMaskEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Comes after the base class, which makes a selection of its own when focus arrives by Tab.
    if (model_.FocusIn(Way(event->reason()))) selectAll();
}

void TMaskEdit::focusOutEvent(QFocusEvent* event) {
    model_.FocusOut(Way(event->reason()));
    QLineEdit::focusOutEvent(event);
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (IsMasked() && event->button() == Qt::MiddleButton && !isReadOnly()) {
        const QClipboard* clip = QApplication::clipboard();
        if (clip->supportsSelection()) {
            // The pasted text goes in at the pointer; with the selection still there, Caret would
            // report it and the model would act on it.
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            TypeText(clip->text(QClipboard::Selection));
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
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's editing commands go through the positions; the others
    // (copy, select all) are the line edit's own.
    // The line edit names its actions only by their (translated) texts.
    auto is = [](const QAction* action, const char* text) {
        // A shortcut may follow the name after a tab, so a text like "Cu&t", tab, "Ctrl+X" is cut
        // down to "Cu&t" before comparing.
        return action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr(text);
    };
    for (QAction* action : menu->actions()) {
        auto reroute = [&](auto handler) {
            // Without this the line edit's own command would run as well as the new handler.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, handler);
        };
        if (is(action, "&Undo") || is(action, "&Redo")) {
            // Matches keyPressEvent, where undo and redo are swallowed.
            action->setEnabled(false);
        } else if (is(action, "Cu&t")) {
            reroute([this] { CutSelection(); });
        } else if (is(action, "&Paste")) {
            reroute([this] { TypeText(QApplication::clipboard()->text()); });
        } else if (is(action, "Delete")) {
            reroute([this] { EraseForward(); });
        }
    }
    menu->popup(event->globalPos());
    event->accept();
}

} // namespace zk
