#pragma once
#include <QApplication>
#include <QTranslator>

namespace zk {

// The application object. Its notify() catches any exception that escapes an
// event handler and shows it in the default error box, so that the program
// goes on; it also shows every widget's tool tip (hint) for HintHidePause().
// It names the program's desktop entry (so that task bars group its windows
// under it), puts Qt's own texts into Russian and, once asked, gives every
// window the program's icon.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The icon at every size a desktop asks for, on every window from now on
    // and on those already made. Reading its eight pictures and handing them
    // to each window system window takes longer than the first frame of a
    // bare window, so the program does it once its splash is on the screen.
    // Only the first call does anything.
    void SetProgramIcon();

private:
    QTranslator qtTexts_;
    bool iconSet_ = false;
};

// Qt's warning that XDG_RUNTIME_DIR is not set (a session without a login
// manager, a start through su or cron), printed on every start though Qt
// makes its own folder then and the program needs none, is left out; every
// other message goes where it went. Called before the application object.
void IgnoreMissingRuntimeDirWarning();

// The name of the program's desktop entry, without ".desktop".
QString DesktopFileName();

// How long a hint stays on the screen, in milliseconds, for the whole
// application (2500 until set). A widget with its own toolTipDuration keeps it.
int HintHidePause();
void SetHintHidePause(int ms);

} // namespace zk
