#pragma once
#include <QLineEdit>
#include <QString>
#include <string>
#include <vector>

namespace zk {

// A one-line edit with an optional input mask in the classic edit-mask
// grammar "mask;keepLiterals;blank":
//   c C  any character (C nominally required)
//   a A  letter or digit    l L  letter    9 0  digit    #  digit, + or -
//   >    following positions in capitals   <  in small letters   <>  as typed
//   \    the next mask character is a literal
// Every other mask character is a literal shown as it stands. Required
// positions are not enforced when the edit is left. The field part after the
// first ';' is honoured: "0" leaves the literals out of Text(), and the
// character after the second ';' replaces the blank '_'.
// With a mask the edit overwrites positions (it never inserts), free
// positions show the blank, and Text() keeps every position, a free one (or a
// typed blank character) given as a space. Without a mask it is a plain edit.
// Case follows the Windows-1251 letters (Latin, Russian with Ё and ё, and
// the other Cyrillic letters of the code page).
class TMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMaskEdit(QWidget* parent = nullptr);

    // Windows-1251 texts.
    void SetEditMask(const std::string& mask);
    const std::string& EditMask() const { return mask_; }
    // 0 means none.
    void SetPasswordChar(char c);
    void SetText(const std::string& text);
    std::string Text() const;

    bool IsMasked() const { return !slots_.empty(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class TKind { Literal, Any, AlphaNum, Letter, Digit, DigitSign };
    enum class TCase { Keep, Upper, Lower };
    struct TSlot {
        TKind kind = TKind::Any;
        TCase caseMode = TCase::Keep;
        QChar literal;
        QChar value; // null: free
    };

    void ShowSlots(int cursor);
    void TypeText(const QString& text);
    void ClearRange(int from, int to);
    void EraseBack();
    void EraseForward();
    void PasteText(const QString& text);
    void CutSelection();
    bool Accepts(const TSlot& slot, QChar c) const;
    QChar Shaped(const TSlot& slot, QChar c) const;
    int NextEditable(int pos) const;
    int PrevEditable(int pos) const;
    void RevertForeignEdit();
    // A focus change that leaves the edit the focus of its window.
    static bool Returning(Qt::FocusReason reason);

    std::string mask_;
    std::vector<TSlot> slots_;
    bool keepLiterals_ = true;
    QChar blank_ = QLatin1Char('_');
    bool showing_ = false;
    // The focus went to a popup menu or another window.
    bool away_ = false;
};

} // namespace zk
