#pragma once
#include <QApplication>

namespace zk {

// The application object. Its notify() catches any exception that escapes an
// event handler and shows it in the default error box, so that the program
// goes on; it also shows every widget's tool tip (hint) for HintHidePause().
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// How long a hint stays on the screen, in milliseconds, for the whole
// application (2500 until set). A widget with its own toolTipDuration keeps it.
int HintHidePause();
void SetHintHidePause(int ms);

} // namespace zk
