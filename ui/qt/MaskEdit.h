#pragma once
#include <QLineEdit>
#include <QString>
#include <string>

#include "common/MaskEditModel.h"

namespace zk {

// A one-line edit with an optional input mask (the grammar and the rules of
// TMaskEditModel, which holds the positions). With a mask the line edit only
// shows the model's text and moves the cursor and the selection; every change
// goes through the model. Without a mask it is a plain edit.
class TMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMaskEdit(QWidget* parent = nullptr);

    // Windows-1251 texts.
    void SetEditMask(const std::string& mask);
    const std::string& EditMask() const { return model_.EditMask(); }
    // 0 means none.
    void SetPasswordChar(char c);
    void SetText(const std::string& text);
    std::string Text() const;

    bool IsMasked() const { return model_.IsMasked(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Shows the model's text with the cursor at that position.
    void ShowSlots(int cursor);
    TEditCaret Caret() const;
    void TypeText(const QString& text);
    void EraseBack();
    void EraseForward();
    void CutSelection();
    void RevertForeignEdit();

    TMaskEditModel model_;
    bool showing_ = false;
};

} // namespace zk
