/*
 * Builds the about window on a model and a folder path, then checks what its Qt controls show and
 * do. The fixture readies the application before each test and lends the window a callback that
 * records URLs in place of opening them. The controls are reached by index, in step with the
 * model's items, so a change in the item order breaks these tests.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/Version.h"
#include "platform/posix/PathCodec.h"
#include "platform_test_app.h"
#include "ui/qt/AboutWindow.h"
#include "ui/qt/QtText.h"

namespace zk {
namespace {

using test::App;

class AboutWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is made.
        App();
        SetApplicationTitle(W("Зоркубик"));
    }
    std::vector<QUrl> opened;
    TAboutWindow::TOpenUrl Recorder() {
        // The callback holds the fixture's this, so the window must not outlive the fixture; a
        // local of the test body is destroyed first.
        return [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
    }
};

TEST_F(AboutWindowTest, DrawsTheModelsTextsAndThePlayersFolder) {
    // A folder with a space, Russian letters and a character Windows-1251 lacks.
    const std::string systemDir = "/home/игрок/мои игры/日本";
    TAboutWindow about{TAboutModel(PathFromSystem(systemDir)), QString::fromUtf8(systemDir.c_str()), Recorder()};
    EXPECT_EQ(Utf8FromCp1251(FromQ(about.windowTitle())), "О программе \"Зоркубик\"");
    EXPECT_EQ(about.size(), QSize(440, 282));
    const auto& items = about.Model().Items();
    // The loop indexes both lists with one i, so unequal lengths must stop the test here.
    ASSERT_EQ(about.Controls().size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(about.Controls()[i]->geometry(), QtRect(items[i].Place));
        if (auto* label = qobject_cast<QLabel*>(about.Controls()[i])) {
            EXPECT_EQ(FromQ(label->text()), items[i].Text);
        }
    }
    auto* heading = qobject_cast<QLabel*>(about.Controls()[0]);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), QString::fromUtf8("Зоркубик, версия ") + QString::fromStdString(ProgramVersion()));
    EXPECT_TRUE(heading->font().bold());
    auto* folder = qobject_cast<QLineEdit*>(about.Controls()[4]);
    ASSERT_NE(folder, nullptr);
    // Compared as Unicode: a trip through Windows-1251 would lose 日本.
    EXPECT_EQ(folder->text(), QString::fromUtf8(systemDir.c_str()));
    EXPECT_TRUE(folder->isReadOnly());
    auto* close = qobject_cast<QPushButton*>(about.Controls()[6]);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isDefault());
    EXPECT_EQ(Utf8FromCp1251(FromQ(close->text())), "Закрыть");
}

// The folder goes to the desktop's file manager as a file URL, a space and
// Russian letters included.
TEST_F(AboutWindowTest, TheFolderGoesToTheFileManagerAsAFileUrl) {
    const std::string systemDir = "/srv/папка игры";
    TAboutWindow about{TAboutModel(PathFromSystem(systemDir)), QString::fromUtf8(systemDir.c_str()), Recorder()};
    auto* open = qobject_cast<QPushButton*>(about.Controls()[5]);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(Utf8FromCp1251(FromQ(open->text())), "Открыть папку");
    open->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromUtf8(systemDir.c_str())));
    EXPECT_EQ(opened[0].toString(), QString::fromUtf8("file:///srv/папка игры"));
}

} // namespace
} // namespace zk
