#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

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
using test::Soon;

class AboutWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        SetApplicationTitle(W("Зоркубик"));
    }
    std::vector<QUrl> opened;
    TAboutWindow::TOpenUrl Recorder() {
        return [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
    }
};

TEST_F(AboutWindowTest, DrawsTheModelsTextsAndThePlayersFolder) {
    // A folder with a space, Russian letters and a character Windows-1251 lacks.
    const std::string systemDir = "/home/игрок/мои игры/日本";
    TAboutWindow about{TAboutModel(PathFromSystem(systemDir)), Recorder()};
    EXPECT_EQ(Utf8FromCp1251(FromQ(about.windowTitle())), "О программе \"Зоркубик\"");
    EXPECT_EQ(about.size(), QSize(440, 282));
    const auto& items = about.Model().Items();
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
    EXPECT_EQ(folder->text(), QString::fromUtf8(systemDir.c_str()));
    EXPECT_TRUE(folder->isReadOnly());
    auto* close = qobject_cast<QPushButton*>(about.Controls()[6]);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isDefault());
    EXPECT_EQ(Utf8FromCp1251(FromQ(close->text())), "Закрыть");
}

TEST_F(AboutWindowTest, OpenTheFolderThenClose) {
    const std::string systemDir = "/srv/папка игры";
    TAboutWindow about{TAboutModel(PathFromSystem(systemDir)), Recorder()};
    auto* open = qobject_cast<QPushButton*>(about.Controls()[5]);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(Utf8FromCp1251(FromQ(open->text())), "Открыть папку");
    bool ran = false;
    bool openAfterOpening = false;
    bool openAfterEsc = false;
    Soon([&] {
        ran = true;
        EXPECT_EQ(about.focusWidget(), about.Controls()[6]) << "the default button has the focus";
        open->click();
        openAfterOpening = about.isVisible();
        QTest::keyClick(&about, Qt::Key_Escape);
        openAfterEsc = about.isVisible();
        // Enter presses the default button, "Закрыть".
        QTest::keyClick(about.focusWidget(), Qt::Key_Return);
        if (about.isVisible()) about.reject(); // never hang the test
    });
    about.exec();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(openAfterOpening);
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(about.result(), QDialog::Accepted) << "Enter did not close the window";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromUtf8(systemDir.c_str())));
    EXPECT_EQ(opened[0].toString(), QString::fromUtf8("file:///srv/папка игры"));
}

} // namespace
} // namespace zk
