// The program as a desktop sees it: its icon on every window, Qt's own texts
// in Russian, and a splash whose closing text stays clear of the title.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <memory>

#include "tests/ui/platform_test_app.h"
#include "ui/qt/Unit1.h"
#include "ui/qt/Unit4.h"

using namespace zk;
using zk::test::App;

// The icon comes just after the splash's first frame, which does not need
// it: on the windows made before, and on those made after.
TEST(Desktop, EveryWindowHasTheIconAtTheThemeSizes) {
    App();
    TForm1 splash;
    TForm4 help;
    EXPECT_TRUE(splash.windowIcon().isNull()) << "not read before the first frame";
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    QTRY_VERIFY(!splash.windowIcon().isNull());
    TForm1 later;
    for (QWidget* window : {static_cast<QWidget*>(&splash), static_cast<QWidget*>(&help),
                            static_cast<QWidget*>(&later)}) {
        const QList<QSize> sizes = window->windowIcon().availableSizes();
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
    splash.hide();
    // The smallest size is still a red cube on blue and white cells.
    const QImage small = splash.windowIcon().pixmap(16, 16).toImage();
    ASSERT_EQ(small.size(), QSize(16, 16));
    int red = 0, blue = 0, white = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QColor c = small.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 80 && c.blue() < 80) ++red;
            if (c.blue() > 180 && c.red() < 80 && c.green() < 100) ++blue;
            if (c.red() > 220 && c.green() > 220 && c.blue() > 220) ++white;
        }
    EXPECT_GE(red, 25);
    EXPECT_GE(blue, 20);
    EXPECT_GE(white, 20);
}

TEST(Desktop, QtsOwnTextsAreRussian) {
    App();
    QLineEdit edit;
    edit.setText(QStringLiteral("abc"));
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    int named = 0;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << text.toStdString();
        ++named;
    }
    EXPECT_GE(named, 7);
}

// The closing text is written over the splash picture; the rows it takes
// must show nothing of the title there, only the white band.
TEST(Desktop, SplashClosingTextStaysClearOfTheTitle) {
    App();
    TForm1 form;
    const QImage picture = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    form.Label1->show();
    const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect label = form.Label1->geometry();
    int textRows = 0;
    for (int y = 0; y < picture.height(); ++y) {
        bool text = false;
        for (int x = 0; x < picture.width(); ++x) text = text || picture.pixel(x, y) != shown.pixel(x, y);
        if (!text) continue;
        ++textRows;
        for (int x = label.left(); x <= label.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            EXPECT_GE(std::min({c.red(), c.green(), c.blue()}), 185) << "title at " << x << "," << y;
            if (std::min({c.red(), c.green(), c.blue()}) < 185) return;
        }
    }
    EXPECT_GE(textRows, 20);
}
