/*
 * These tests build the model of the about window for a given folder and check its texts, layout
 * and button answers without showing a window. The texts of the items are joined and searched for
 * what a player must find there, and the places of the items are compared with the client area and
 * with each other. The buttons are tested by index through Press, so the order of the items is
 * part of what is checked.
 */
#include "common/AboutModel.h"

#include <gtest/gtest.h>

#include "common/App.h"
#include "common/Cp1251.h"
#include "common/Version.h"

using namespace zk;

TEST(AboutModel, SaysVersionLicenceAndFolder) {
    SetApplicationTitle(W("Зоркубик"));
    const std::string dir = W("/home/игрок/.local/share/zorkubik");
    const TAboutModel about(dir);
    EXPECT_EQ(about.Caption(), W("О программе \"Зоркубик\""));
    std::string all;
    for (const TAboutItem& item : about.Items()) all += item.Text + "\n";
    // The entries that end in a line break also prove that nothing follows the version or the
    // folder on its line, and the space after a key's name keeps "F1 " from matching F12.
    for (const std::string& needed :
         {W("Зоркубик, версия ") + ProgramVersion() + "\n", std::string("GPL-3.0-or-later"),
          W("«Программа.ini»"), W("«История.txt»"), dir + "\n", std::string("F1 "), std::string("F2 "),
          std::string("F4 "), std::string("F5 "), std::string("Alt+F4 "), std::string("--help"), std::string("/?"),
          std::string("--version"), std::string("--stats"), std::string("--csv")})
        EXPECT_NE(all.find(needed), std::string::npos) << Utf8FromCp1251(needed);

    // Every control inside the client area, none over another.
    const auto& items = about.Items();
    for (size_t i = 0; i < items.size(); ++i) {
        const TRect& r = items[i].Place;
        EXPECT_GE(r.Left, 0);
        EXPECT_GE(r.Top, 0);
        EXPECT_LE(r.Right(), about.Client().Width);
        EXPECT_LE(r.Bottom(), about.Client().Height);
        for (size_t j = 0; j < i; ++j) {
            const TRect& q = items[j].Place;
            // Two boxes are apart when one ends before or exactly where the other begins, on
            // either axis, so controls that touch at an edge pass.
            const bool apart = r.Left >= q.Right() || q.Left >= r.Right() || r.Top >= q.Bottom() || q.Top >= r.Bottom();
            EXPECT_TRUE(apart) << i << " over " << j;
        }
    }
}

TEST(AboutModel, ButtonsOpenTheFolderOrClose) {
    const TAboutModel about(W("/srv/игра"));
    const TAboutModel nowhere("");
    std::vector<TAboutAction> pressed, pressedNowhere;
    int defaults = 0;
    // The loop goes one past the last item on purpose: the ten answers expected are for items 0 to
    // 8 and for index 9, which must give None. This is why the index is tested before Items()[i]
    // is read.
    for (size_t i = 0; i <= about.Items().size(); ++i) {
        pressed.push_back(about.Press(i));
        pressedNowhere.push_back(nowhere.Press(i));
        if (i < about.Items().size() && about.Items()[i].Default) {
            ++defaults;
            EXPECT_EQ(about.Press(i), TAboutAction::Close) << "Enter closes the window";
        }
    }
    using A = TAboutAction;
    EXPECT_EQ(pressed, (std::vector<A>{A::None, A::None, A::None, A::None, A::None, A::OpenFolder, A::Close, A::None,
                                       A::None, A::None}));
    // The two lists differ only at index 5, where OpenFolder becomes None; Close keeps its index
    // 6.
    EXPECT_EQ(pressedNowhere,
              (std::vector<A>{A::None, A::None, A::None, A::None, A::None, A::None, A::Close, A::None, A::None, A::None}));
    EXPECT_EQ(defaults, 1);
}

TEST(AboutModel, EscClosesAndAFolderThatWouldNotOpenIsNamed) {
    const TAboutModel about(W("/srv/игра"));
    EXPECT_EQ(about.Escape(), TAboutAction::Close);
    EXPECT_EQ(Utf8FromCp1251(about.OpenFailedText()), "Не удалось открыть папку «/srv/игра».");
    // A folder whose name holds a placeholder is named as it is.
    EXPECT_EQ(Utf8FromCp1251(TAboutModel("/srv/%s %d").OpenFailedText()), "Не удалось открыть папку «/srv/%s %d».");
}
