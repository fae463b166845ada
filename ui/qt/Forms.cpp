/*
 * Decides what Esc and Enter do in a dialog before QDialog's own handling, which would close it on
 * Esc.
 */
#include "ui/qt/Forms.h"

#include <QKeyEvent>
#include <QPushButton>

namespace zk {

void TFormDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        bool hasDefault = false;
        for (const QPushButton* button : findChildren<QPushButton*>())
            hasDefault = hasDefault || button->isDefault();
        if (hasDefault) break; // the dialog's own handling presses it
        // Keypad Enter carries KeypadModifier, so it counts like plain Enter; with Ctrl, Alt or
        // Shift held no button is pressed.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)
            if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled())
                button->click();
        event->accept();
        return;
    }
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

} // namespace zk
