#pragma once
// Shared by the window tests: the application object, a recorder that stands
// in for the modal message box, and a way to act inside a modal loop.
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "ui/qt/Application.h"
#include "ui/qt/MessageBoxes.h"

namespace zk::test {

inline TApplication& App() {
    static int argc = 1;
    static char name[] = "zk_ui_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own globals are gone by the time static
    // objects are, and a QApplication must not outlive them.
    static TApplication* app = new TApplication(argc, argv);
    return *app;
}

// Records every message box instead of showing it; the box counts as closed
// at once. onBox, when set, runs while the "box" is up.
class TBoxRecorder {
public:
    std::vector<TBoxContent> boxes;
    std::function<void()> onBox;

    TBoxRecorder() {
        old_ = SetMessageBoxRunner([this](const TBoxContent& box) {
            boxes.push_back(box);
            if (onBox) onBox();
        });
    }
    ~TBoxRecorder() { SetMessageBoxRunner(std::move(old_)); }
    TBoxRecorder(const TBoxRecorder&) = delete;
    TBoxRecorder& operator=(const TBoxRecorder&) = delete;

private:
    TBoxRunner old_;
};

// Runs an action once the event loop (a modal window's one included) runs.
inline void Soon(std::function<void()> action) { QTimer::singleShot(0, &App(), std::move(action)); }

// Makes a shown window the active one, so that focus and default buttons
// behave as for a player.
inline bool Activate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window, 2000);
}

// Types a text key by key, letters outside ASCII included (QTest's own
// keyClicks takes ASCII only).
inline void Type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

} // namespace zk::test
