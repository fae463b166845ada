#include <gtest/gtest.h>

#include <QBackingStore>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "common/App.h"
#include "common/Clock.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "game/GameWindow.h"
#include "platform/posix/LocalClock.h"
#include "platform/posix/PosixFileSystem.h"
#include "settings/ParamsDialog.h"
#include "settings/SettingsFile.h"
#include "ui/qt/InputDialog.h"
#include "game/Session.h"
#include "ui/qt/FieldWidget.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/QtText.h"
#include "platform_test_app.h"
#include "settings/Settings.h"
#include "ui/qt/Unit3.h"

namespace zk {
namespace {

using test::App;
using test::Soon;

// The time of the monotonic clock, or of a script while one is put in.
struct TTestClock final : TClock {
    TClock* script = nullptr;
    TDateTime Now() override { return script ? script->Now() : MonotonicNow(); }
};

// The program's directory for one test: a temporary one, with the settings
// file the test asks for.
class GameWindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TSystemFileSystem fileSystem;
    TRandom random;
    TTestClock clock;
    TTextFiles files{fileSystem, random, dir.path().toStdString()};
    TGameSettings settings;
    TPosixLocalClock localClock;
    // The session's draws: the generator, or the test's script once set.
    struct TScriptedRandom final : TRandomSource {
        TRandom* generator = nullptr;
        std::function<int32_t(int32_t)> below;
        int32_t Below(int32_t n) override { return below ? below(n) : generator->Below(n); }
    } draws;
    std::optional<TSettingsFile> settingsFile;
    std::optional<TParamsDialog> parameters;
    std::optional<TForm2> window;
    std::optional<TGameWindowModel> model;

    void SetUp() override {
        App();
        ASSERT_TRUE(dir.isValid());
        SetApplicationTitle(W("Зоркубик"));
        draws.generator = &random;
    }
    void TearDown() override {
        clock.script = nullptr;
        model.reset();
        window.reset();
    }

    // The game window as the start-up makes it, after the settings file.
    TForm2& NewForm() {
        settingsFile.emplace(files, settings);
        parameters.emplace(*settingsFile, files, settings);
        TForm2& form = window.emplace(settings);
        form.Attach(model.emplace(form.Screen(), files, *settingsFile, settings, clock, localClock, draws));
        return form;
    }
    // The field laid out for these settings, as after the dialog.
    void LayoutField(int32_t delta, int32_t dlinax, int32_t dlinay) {
        settings.delta = delta;
        settings.dlinax = dlinax;
        settings.dlinay = dlinay;
        model->LayOut();
    }

    std::string FilePath(const char* utf8Name) const {
        return dir.path().toStdString() + "/" + utf8Name;
    }
    void WriteSettings(const std::string& cp1251Text) const {
        std::ofstream(FilePath("Программа.ini"), std::ios::binary) << cp1251Text;
    }
    bool Exists(const char* utf8Name) const { return std::filesystem::is_regular_file(FilePath(utf8Name)); }
    std::string History() const {
        std::ifstream in(FilePath("История.txt"), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// One tick of the window's timer, run as the timer runs it.
void Tick(TForm2& form) {
    RunHandler(&form, [&] { form.Model().Tick(); });
}

QSize ClientSize(const TForm2& form) { return form.ClientArea()->size(); }
TColor PixelAt(const TForm2& form, int x, int y) {
    return form.Label1->Picture().pixel(x, y) & 0xFFFFFFu;
}
int Count(const QImage& img, const QRect& r, TColor c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += (img.pixel(x, y) & 0xFFFFFFu) == c;
    return n;
}
void Show(TForm2& form) {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

TEST_F(GameWindowTest, DefaultStartLaysTheWindowOutAndPreparesTheFiles) {
    TForm2& form = NewForm();
    EXPECT_EQ(FromQ(form.windowTitle()), W("Зоркубик"));
    EXPECT_EQ(ClientSize(form), QSize(800, 450));
    EXPECT_EQ(form.Label1->geometry(), QRect(0, 0, 500, 450));
    EXPECT_EQ(form.Label2->pos(), QPoint(504, 8));
    EXPECT_EQ(form.Label3->pos(), QPoint(504, 64));
    EXPECT_EQ(form.minimumSize(), form.maximumSize()); // not resizable
    EXPECT_EQ(form.size(), QSize(800, 450 + form.MainMenu1->height()));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(FromQ(form.Label2->text()), W("Нет имени игрока!"));
    EXPECT_TRUE(form.Label3->text().isEmpty());
    EXPECT_EQ(form.Timer1->interval(), 100);
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_FALSE(form.IsShown());
    EXPECT_EQ(form.Model().Session().State, StateIdle());
    EXPECT_TRUE(form.Model().Session().PlayerName.empty());
    // The settings file is rewritten, the history file exists and is empty.
    EXPECT_TRUE(Exists("Программа.ini"));
    EXPECT_TRUE(Exists("История.txt"));
    EXPECT_EQ(History(), "");
    EXPECT_EQ(settings.count, 4);
    // Nothing is drawn during creation.
    EXPECT_EQ(Count(form.Label1->Picture(), QRect(0, 0, 500, 450), clWhite), 500 * 450);
}

TEST_F(GameWindowTest, MenuItemsAndShortcuts) {
    TForm2& form = NewForm();
    struct Item {
        QAction* action;
        const char* text;
        QKeySequence keys;
    };
    const Item items[] = {
        {form.Item("N2"), "Новая игра", QKeySequence(Qt::Key_F2)},
        {form.Item("N18"), "Тренировка", QKeySequence(Qt::Key_F3)},
        {form.Item("N5"), "Параметры...", QKeySequence(Qt::Key_F5)},
        {form.Item("N7"), "Статистика...", QKeySequence(Qt::Key_F4)},
        {form.Item("N14"), "Выход", QKeySequence(Qt::ALT | Qt::Key_F4)},
        {form.Item("N16"), "Вызов справки...", QKeySequence(Qt::Key_F1)},
        {form.Item("N17"), "О программе...", QKeySequence()},
    };
    for (const Item& item : items) {
        EXPECT_EQ(FromQ(item.action->text()), W(item.text));
        EXPECT_EQ(item.action->shortcut(), item.keys) << item.text;
    }
    const QList<QAction*> game = form.Menu("N1")->actions();
    ASSERT_EQ(game.size(), 7);
    EXPECT_EQ(game, (QList<QAction*>{form.Item("N2"), form.Item("N18"), form.Item("N4"), form.Item("N5"),
                                     form.Item("N7"), form.Item("N6"), form.Item("N14")}));
    // The training is a check item, off at the start.
    EXPECT_TRUE(form.Item("N18")->isCheckable());
    EXPECT_FALSE(form.Item("N18")->isChecked());
    EXPECT_TRUE(form.Item("N4")->isSeparator());
    EXPECT_TRUE(form.Item("N6")->isSeparator());
    const QList<QAction*> bar = form.MainMenu1->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(FromQ(bar[0]->text()), W("Игра"));
    EXPECT_EQ(FromQ(bar[1]->text()), W("Справка"));
    EXPECT_EQ(form.Menu("N15")->actions(), (QList<QAction*>{form.Item("N16"), form.Item("N17")}));
}

// Qt's windows may be larger than the screen: the window laid out for
// fields wider than the dialog allows, and 16 Mi pixels at most.
TEST_F(GameWindowTest, LayoutBeyondTheScreenWithinBounds) {
    TForm2& form = NewForm();
    form.move(120, 70);
    struct Case {
        int32_t delta, dlinax, dlinay;
        QSize field;
        int lines;
        QSize client;
    };
    const Case cases[] = {
        {30, 100, 100, {3000, 3000}, 3004, {3300, 3000}},
        {10, 500, 45, {5000, 450}, 5004, {5300, 450}},      // wider than the dialog allows
        {30, 1000, 1000, {30000, 559}, 30004, {30300, 559}}, // 16 Mi pixels at most
    };
    for (const Case& c : cases) {
        LayoutField(c.delta, c.dlinax, c.dlinay);
        EXPECT_EQ(form.Label1->geometry(), QRect(QPoint(0, 0), c.field)) << c.dlinax;
        EXPECT_EQ(form.Label1->View().FieldWidth(), c.field.width());
        EXPECT_EQ(form.Label2->x(), c.lines);
        EXPECT_EQ(form.Label3->x(), c.lines);
        EXPECT_EQ(ClientSize(form), c.client) << c.dlinax;
        EXPECT_EQ(form.pos(), QPoint(120, 70)); // the top-left corner stays
    }
}

TEST_F(GameWindowTest, ConversionErrorLeavesTheDesignLayout) {
    WriteSettings(W("dlinax=60\r\ndlinay=5\r\ndelta=99999999999999999999\r\n"));
    test::TBoxRecorder boxes;
    TForm2& form = NewForm();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "'99999999999999999999' is not a valid integer value.");
    EXPECT_EQ(boxes.boxes[0].caption, W("Зоркубик"));
    EXPECT_EQ(boxes.boxes[0].icon, TBoxIcon::Error);
    EXPECT_EQ(ClientSize(form), QSize(862, 577));
    EXPECT_EQ(form.Label1->geometry(), QRect(0, 0, 593, 505));
    EXPECT_EQ(form.Label2->pos(), QPoint(600, 8));
    EXPECT_EQ(form.Label3->pos(), QPoint(600, 64));
    const TGameSettings& s = settings;
    EXPECT_EQ(std::vector<int32_t>({s.dlinax, s.dlinay, s.delta, s.zazor, s.count}),
              std::vector<int32_t>({60, 5, 0, 0, 0}));
    // The steps before the settings ran all the same.
    EXPECT_EQ(FromQ(form.windowTitle()), W("Зоркубик"));
    EXPECT_EQ(FromQ(form.Label2->text()), W("Нет имени игрока!"));
    EXPECT_TRUE(Exists("История.txt"));
}

TEST_F(GameWindowTest, FieldShowsCubesAndOpaqueText) {
    TForm2& form = NewForm();
    Show(form);
    TPixelField& view = form.Label1->View();
    view.DrawCube(49, 44, clRed, true, 0);
    view.DrawCube(3, 4, clBlue, true, -200); // clipped to the field
    view.DrawCube(100, 200, clFuchsia, false, 1);
    view.WriteText(20, 300, W("Добро пожаловать"), clBlue, clLime, 18);
    view.WriteText(450, 400, W("Край поля"), clBlack, clRed, 18);
    form.Label1->Flush();
    const QImage& img = form.Label1->Picture();

    EXPECT_EQ(Count(img, QRect(490, 440, 10, 10), clRed), 100);
    EXPECT_EQ(Count(img, QRect(100, 200, 8, 8), clFuchsia), 64);
    EXPECT_EQ(PixelAt(form, 108, 200), clBlue);
    EXPECT_EQ(Count(img, QRect(0, 0, 240, 250), clBlue) + Count(img, QRect(100, 200, 8, 8), clFuchsia),
              240 * 250);
    EXPECT_EQ(PixelAt(form, 240, 100), clWhite);
    EXPECT_EQ(PixelAt(form, 100, 250), clWhite);

    // A lime band of one line of 24-pixel letters, the letters in blue, and
    // nothing painted around it.
    const QRect band(20, 300, 60, 24);
    const int lime = Count(img, band, clLime), blue = Count(img, band, clBlue);
    EXPECT_GT(lime, band.width() * band.height() / 2);
    EXPECT_GT(blue, 50);
    EXPECT_EQ(lime + blue, band.width() * band.height()); // two colours only
    EXPECT_EQ(PixelAt(form, 19, 310), clWhite);
    EXPECT_EQ(Count(img, QRect(20, 340, 200, 5), clWhite), 200 * 5);
    // Text that reaches past the edge is cut off there.
    EXPECT_GT(Count(img, QRect(450, 400, 50, 20), clRed), 0);

    // The screen shows the picture.
    EXPECT_EQ(form.Label1->grab().toImage().convertToFormat(QImage::Format_RGB32), img);
}

// Once the window is on the screen the field paints straight into the
// window's own image of it, which keeps the picture when the whole window
// is repainted.
TEST_F(GameWindowTest, TheFieldPaintsStraightIntoTheWindowsImage) {
    TForm2& form = NewForm();
    TPixelField& view = form.Label1->View();
    view.DrawCube(3, 4, clRed, true, 0);
    form.Label1->Flush();
    EXPECT_FALSE(view.PaintsStraight()) << "not shown yet";
    Show(form);
    QApplication::processEvents();
    view.DrawCube(5, 4, clBlue, true, 0);
    form.Label1->Flush();
    ASSERT_TRUE(view.PaintsStraight());
    const auto* screen = dynamic_cast<const QImage*>(form.backingStore()->paintDevice());
    ASSERT_NE(screen, nullptr);
    const QPoint at = form.Label1->mapTo(&form, QPoint(0, 0));
    EXPECT_EQ(form.Label1->Picture().constBits(),
              screen->constBits() + at.y() * screen->bytesPerLine() + at.x() * 4);
    form.repaint();
    EXPECT_EQ(PixelAt(form, 35, 45), clRed);
    EXPECT_EQ(PixelAt(form, 55, 45), clBlue);
    EXPECT_EQ(PixelAt(form, 45, 45), clWhite);
    EXPECT_EQ(form.Label1->grab().toImage().convertToFormat(QImage::Format_RGB32), form.Label1->Picture());
}

TEST_F(GameWindowTest, WhiteTextOnTheWhiteFieldShowsOnlyTheLetters) {
    TForm2& form = NewForm();
    TPixelField& view = form.Label1->View();
    view.WriteText(10, 10, W("Зоркубик"), clRed, clWhite, 40);
    form.Label1->Flush();
    const QImage& img = form.Label1->Picture();
    const QRect box(10, 10, 150, 50);
    EXPECT_GT(Count(img, box, clRed), 100);
    EXPECT_EQ(Count(img, box, clRed) + Count(img, box, clWhite), box.width() * box.height());
}

// A scripted generator: the cells in order for any n above 2, alternating
// noise otherwise, and a clock that the test moves on.
struct TScript final : TClock {
    std::deque<int32_t> cells;
    int32_t noise = 0;
    TDateTime now = 500.0;

    TDateTime Now() override { return now; }
    void Install(std::function<int32_t(int32_t)>& below, TTestClock& clock) {
        below = ([this](int32_t n) {
            if (n <= 2) return (noise++) % 2;
            const int32_t v = cells.empty() ? 0 : cells.front();
            if (!cells.empty()) cells.pop_front();
            return v;
        });
        clock.script = this;
    }
    void Wait(double seconds) { now += seconds * OneSecond; }
};

// Plays from "Новая игра" to the search: four cubes, one per second, then
// the six noise frames.
void PlayToSearch(TForm2& form, TScript& script) {
    QTest::keyClick(&form, Qt::Key_F2);
    ASSERT_EQ(form.Model().Session().State, StatePlay());
    for (int cube = 2; cube <= 5; ++cube) { // the fifth second brings the first frame
        script.Wait(1.01);
        Tick(form);
    }
    for (int frame = 2; frame <= 6; ++frame) {
        script.Wait(0.1);
        Tick(form);
    }
    ASSERT_EQ(form.Model().Session().State, StateSearch());
}

// The system's pointer during the search: blank over the field, the arrow
// over the lines, parked at the window's corner; the arrow again once the
// player has answered.
TEST_F(GameWindowTest, TheSearchsPointerShapesAndPlace) {
    TForm2& form = NewForm();
    TScript script;
    script.Install(draws.below, clock);
    form.Model().Session().PlayerName = W("Игрок");
    Show(form);
    form.Timer1->stop(); // the test ticks by hand
    script.cells = {3, 4, 10, 10, 20, 5, 7, 3};
    PlayToSearch(form, script);
    EXPECT_EQ(form.Label1->cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor); // over the lines: an arrow
    EXPECT_EQ(QCursor::pos(), form.frameGeometry().topLeft());
    QTest::mouseMove(form.Label1, QPoint(71, 31));
    QTest::mouseClick(form.Label1, Qt::LeftButton, {}, QPoint(71, 31));
    EXPECT_EQ(form.Model().Session().State, StateAnswer());
    EXPECT_EQ(form.Label1->cursor().shape(), Qt::ArrowCursor);
}

// Presses the key of a command that opens a modal window and runs `inside`
// while it is open, over the welcome state that the command went back to.
void PressWhileOpen(TForm2& form, Qt::Key key, QDialog& modal, std::function<void()> inside) {
    bool ran = false;
    Soon([&] {
        ran = true;
        EXPECT_TRUE(modal.isVisible());
        EXPECT_EQ(form.Model().Session().State, StateIdle());
        inside();
        if (modal.isVisible()) modal.reject(); // never hang the test
    });
    QTest::keyClick(&form, key);
    EXPECT_TRUE(ran);
}

// The fields that the dialog's conversion error leaves behind, larger than
// the screen as only Qt's windows may be: laid out exactly while they fit in
// 16 Mi pixels, and cut at the bottom beyond.
TEST_F(GameWindowTest, FieldsLeftByTheDialogsConversionErrorBeyondTheScreen) {
    const QString nines(20, QLatin1Char('9'));
    const struct {
        QString edit1, edit2, edit3;
        QSize field;
        QSize client;
    } cases[] = {
        {"500", "45", nines, {5000, 450}, {5300, 450}},
        {"3000", "45", nines, {30000, 450}, {30300, 450}},
        {"2000", nines, "10", {20000, 450}, {20300, 450}}, // stops at Edit2
        {"4000", "500", nines, {40000, 419}, {40300, 419}}, // 16 777 216 / 40 000 rows
    };
    TForm2& form = NewForm();
    TForm3 dialog(*parameters);
    form.SetParametersDialog(&dialog);
    form.Timer1->stop(); // no name prompt in between
    Show(form);
    form.move(10, 10);
    for (const auto& c : cases) {
        settings = TGameSettings{50, 45, 10, 1, 4};
        test::TBoxRecorder boxes;
        ASSERT_TRUE(test::Activate(&form));
        PressWhileOpen(form, Qt::Key_F5, dialog, [&] {
            dialog.Edit1->setText(c.edit1);
            dialog.Edit2->setText(c.edit2);
            dialog.Edit3->setText(c.edit3);
            QTest::mouseClick(dialog.Button3, Qt::LeftButton); // "Применить"
            QTest::mouseClick(dialog.Button2, Qt::LeftButton); // "Отмена"
        });
        SCOPED_TRACE(c.edit1.toStdString());
        EXPECT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(form.Label1->geometry(), QRect(QPoint(0, 0), c.field));
        EXPECT_EQ(form.Label1->Picture().size(), c.field.isEmpty() ? QSize(0, 0) : c.field);
        EXPECT_EQ(form.Label2->x(), c.field.width() + 4);
        EXPECT_EQ(ClientSize(form), c.client);
        EXPECT_EQ(form.pos(), QPoint(10, 10));
    }
}

} // namespace
} // namespace zk
