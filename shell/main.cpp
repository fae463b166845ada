// The program entry: the common library's start-up, the title, the four
// windows in their order, then the event loop with the splash on the screen.

#include <QTimer>
#include <memory>

#include "common/App.h"
#include "common/Cp1251.h"
#include "ui/qt/AuthorWindow.h"
#include "ui/qt/LibraryInit.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/Application.h"
#include "ui/qt/QtText.h"
#include "ui/qt/Unit3.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/Unit4.h"

int main(int, char** argv) {
    using namespace zk;
    // Qt needs its application object before any timer or window, so it comes
    // first; the common library's start-up follows at once. The program takes
    // no command line: Qt sees the program's name alone, so no argument can
    // change its platform, style or layout.
    int qtArgc = 1;
    TApplication app(qtArgc, argv);
    // The program ends when the fade is over, not when the game window, the
    // last window on the screen at that moment, closes.
    QApplication::setQuitOnLastWindowClosed(false);
    static tFotoAutor* const watcher = InitCommonLibrary(); // kept until the end
    (void)watcher;

    SetApplicationTitle(W("Зоркубик"));
    // Only the application name: a display name would be appended to every
    // window caption by the window system integration.
    QCoreApplication::setApplicationName(ToQ(ApplicationTitle()));

    // Each form's creation handler shows its own errors in the error box and
    // start-up goes on.
    auto form1 = std::make_unique<TForm1>();
    auto form2 = std::make_unique<TForm2>();
    form1->SetGameWindow(form2.get());
    form1->Timer1->start();
    auto form3 = std::make_unique<TForm3>();
    Form3 = form3.get();
    auto form4 = std::make_unique<TForm4>();
    Form4 = form4.get();
    form2->SetParametersDialog(form3.get());
    form2->SetHelpWindow(form4.get());

    form1->show();
    const int result = app.exec();
    Form4 = nullptr;
    Form3 = nullptr;
    return result;
}
