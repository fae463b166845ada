#pragma once
#include <QDialog>

#include <string>

#include "common/WindowTexts.h"
#include "ui/qt/Forms.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zk {

// The help window: the goal and the rules of the game beside a small
// picture, and one button that closes it. Created once at start-up, after
// the program title is set; shown modally with exec() (or ShowModal()).
class TForm4 : public TFormDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    int ShowModal() { return exec(); }

    // Sets the caption and the memo's text from the program title.
    void FormCreate();
    void Button1Click();

    // The memo's text as stored (Windows-1251, CR LF between lines).
    std::string MemoText() const;

    QLabel* Image1;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace zk
