/*
 * Checks the Qt front-end's small services on real widgets: error texts and boxes, fonts, the
 * pointer and hints. The fixture makes the application object and sets its title before each test,
 * since a box without a caption of its own shows that title. Errors start as exceptions thrown in
 * a handler and end as a box given to a replaceable runner, which lets one test read a recorder
 * instead of the screen. The test with real boxes queues each closing action first, because the
 * call that shows a box returns only once it is closed.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/TextHelpers.h"
#include "ui/qt/InputDialog.h"
#include "ui/qt/Fonts.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/Pointer.h"
#include "ui/qt/QtText.h"
#include "platform_test_app.h"

namespace zk {
namespace {

using test::App;
using test::Soon;

// Throws from its event handler, as a failing window handler would.
class TThrower : public QObject {
public:
    std::function<void()> onEvent;
    int handled = 0;

protected:
    // Counts and fails on User events alone; the rest keep QObject's handling. The count rises
    // before the callback and the throw, so it tells that an event arrived even though the call
    // does not end normally.
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        ++handled;
        if (onEvent) onEvent();
        throw EConvertError("'99999999999999999999' is not a valid integer value");
    }
};

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        SetApplicationTitle(W("Зоркубик"));
    }
};

// A message too long for any screen keeps its start and its end.
TEST_F(PlatformTest, ErrorBoxAddsAFullStopAndShortensAHugeMessage) {
    const std::string tail = "' is not a valid integer value";
    // Exactly kErrorBoxMost characters: one quote, the nines, then the tail. That is the longest
    // text kept whole, and its full stop comes on top of the limit.
    const std::string whole = "'" + std::string(kErrorBoxMost - 1 - tail.size(), '9') + tail;
    const std::string huge = "'" + std::string(1 << 20, '9') + tail;
    // With L for the limit, a longer text keeps (L - 3) / 2 characters from its start, three dots,
    // and L - 3 - head from its end: L in all before the full stop. For whole + "x", of L + 1
    // characters, that end begins at head + 4.
    const size_t head = (kErrorBoxMost - 3) / 2;
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "abc."},
        {"abc.", "abc."},
        {"", ""},
        {W("Ошибка!"), W("Ошибка!")}, // ends in punctuation already
        {W("нет файла"), W("нет файла.")},
        {whole, whole + "."},
        {whole + "x", whole.substr(0, head) + "..." + (whole + "x").substr(head + 4) + "."},
        {huge, huge.substr(0, head) + "..." + huge.substr(huge.size() - (kErrorBoxMost - 3 - head)) + "."},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ErrorBoxText(in), out) << in;
}

TEST_F(PlatformTest, ExceptionInAHandlerShowsOneErrorBoxAndGoesOn) {
    test::TBoxRecorder boxes;
    TThrower thrower;
    QEvent event(QEvent::User);
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&thrower, &event));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "'99999999999999999999' is not a valid integer value.");
    EXPECT_EQ(boxes.boxes[0].caption, W("Зоркубик"));
    EXPECT_EQ(boxes.boxes[0].icon, TBoxIcon::Error);

    // While the box is up, a second failing handler adds no second box.
    TThrower nested;
    boxes.onBox = [&] {
        QEvent again(QEvent::User);
        QCoreApplication::sendEvent(&nested, &again);
    };
    // This time the event goes through the queue, which owns and deletes it, hence the heap
    // object. The handler throws, the box opens, and onBox makes the second object fail while it
    // is up.
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // The nested handler did run; its error is the one left without a box: 1 from before plus 1
    // now makes 2.
    EXPECT_EQ(nested.handled, 1);
    EXPECT_EQ(boxes.boxes.size(), 2u);
    // Once it is closed, the next error is shown again.
    boxes.onBox = nullptr;
    QCoreApplication::sendEvent(&nested, &event);
    EXPECT_EQ(boxes.boxes.size(), 3u);
}

TEST_F(PlatformTest, RealMessageBoxes) {
    struct Shown {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
    };
    std::vector<Shown> shown;
    auto closeBox = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown.push_back({box->windowTitle(), box->text(), box->icon(),
                         static_cast<int>(box->buttons().size())});
        box->button(QMessageBox::Ok)->click();
    };
    Soon(closeBox);
    ShowMessageBox("", W("Пожалуйста, введите требуемые данные!"));
    Soon(closeBox);
    ShowMessageBox(W("Своё"), "x");
    Soon(closeBox);
    RunHandler(nullptr, [] { throw EConvertError("bad"); });
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(FromQ(shown[0].title), W("Зоркубик"));
    EXPECT_EQ(FromQ(shown[0].text), W("Пожалуйста, введите требуемые данные!"));
    EXPECT_EQ(shown[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(shown[0].buttons, 1);
    EXPECT_EQ(FromQ(shown[1].title), W("Своё"));
    EXPECT_EQ(shown[2].text, QStringLiteral("bad."));
    EXPECT_EQ(shown[2].icon, QMessageBox::Critical);
}

TEST_F(PlatformTest, FontsInPixels) {
    // Points become pixels at 96 to the inch, rounded to the nearest: 8 * 96 / 72 = 10.67 gives
    // 11, and 10 gives 13.33 and so 13.
    const std::pair<int, int> sizes[] = {{8, 11}, {18, 24}, {12, 16}, {10, 13}, {0, 0}};
    for (auto [pt, px] : sizes) EXPECT_EQ(PointsToPixels(pt), px) << pt;

    const QFont font = SansSerifFont(11, true);
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_TRUE(font.bold());
    const QString family = QFontInfo(font).family();
    EXPECT_TRUE(family == "MS Sans Serif" || family == "Liberation Sans" || family == "DejaVu Sans")
        << family.toStdString();
    EXPECT_TRUE(QFontMetrics(font).inFont(QChar(0x0416))); // Ж
    // Any font that asks for the name alone finds the same stand-in.
    QFont byName(QStringLiteral("MS Sans Serif"));
    byName.setPixelSize(11);
    EXPECT_EQ(QFontInfo(byName).family(), family);
}

TEST_F(PlatformTest, PointerShapeAndParking) {
    QWidget window;
    window.setGeometry(100, 120, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    HidePointer(&window);
    EXPECT_EQ(window.cursor().shape(), Qt::BlankCursor);
    ShowPointer(&window);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    ParkPointer(&window);
    // The pointer goes to the corner of the frame, title bar included, not to that of the client
    // area.
    EXPECT_EQ(QCursor::pos(), window.frameGeometry().topLeft());
}

TEST_F(PlatformTest, HintsStayForTheApplicationPause) {
    QWidget window;
    window.setToolTip(QStringLiteral("hint"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    SetHintHidePause(1000000);
    // Sent by hand, so the hint comes without a resting pointer or a delay; the event needs the
    // point in the window's and in the screen's coordinates.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), window.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&window, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("hint"));
    QTest::qWait(50);
    EXPECT_TRUE(QToolTip::isVisible());
    QToolTip::hideText();
}

} // namespace
} // namespace zk
