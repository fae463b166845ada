#pragma once
#include <QDialog>
#include <array>

#include "ui/qt/Forms.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zk {

class TSettingsFile;
class TTextFiles;

// The parameters dialog: shows the five game settings and, on "Применить"
// or "OK", limits them, saves the settings file and writes a history line.
// Created once at start-up, shown modally with exec() (or ShowModal()).
class TForm3 : public TFormDialog {
    Q_OBJECT
public:
    TForm3(TSettingsFile& settingsFile, TTextFiles& files, QWidget* parent = nullptr);

    int ShowModal() { return exec(); }

    // Puts the current settings into the edits.
    void FormShow();
    // The apply step; may throw EConvertError (an edit with too many digits).
    void Button3Click();
    // Apply, then close.
    void Button1Click();
    // Close.
    void Button2Click();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Edit1 to Edit5.
    std::array<QLineEdit*, 5> Edits() const;

    TSettingsFile& settingsFile_;
    TTextFiles& files_;
};

} // namespace zk
