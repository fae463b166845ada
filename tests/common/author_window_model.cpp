/*
 * Tests the rules behind a window that shows a photo beside a text: which photo a click brings
 * next, which held keys close it, and where its parts go for a given photo size. Plain values go
 * in, so no window is opened.
 */
#include "common/AuthorWindowModel.h"

#include <gtest/gtest.h>

#include <set>

using namespace zk;

TEST(AuthorWindowModel, ClicksCycleThePhotosSevenOneSix) {
    uint8_t shown = FirstPhotoNumber;
    EXPECT_EQ(shown, 7) << "each opening starts with Image7";
    // The assignment inside the check feeds each result into the next call, so the cycle runs
    // twice.
    for (int expected : {1, 6, 7, 1, 6, 7}) EXPECT_EQ(shown = NextPhotoNumber(shown), expected);
    for (uint8_t other : {0, 2, 5, 8, 255}) EXPECT_EQ(NextPhotoNumber(other), 1) << int{other};
}

TEST(AuthorWindowModel, ShiftAndEscTogetherClose) {
    const struct {
        std::set<int> down;
        bool closes;
    } cases[] = {
        {{vk::Shift, vk::Escape}, true},
        {{vk::Shift, vk::Escape, 'A'}, true},
        {{vk::Escape}, false},
        {{vk::Shift}, false},
        {{}, false},
        {{vk::Shift, 'Q'}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloseKeysDown([&](int key) { return c.down.count(key) > 0; }), c.closes)
            << c.down.size();
}

TEST(AuthorWindowModel, LayoutFromThePhotoSize) {
    const struct {
        TSize photo;
        TAuthorLayout expected;
    } cases[] = {
        {{205, 256}, {{0, 0, 205, 256}, {207, 0, 250, 256}, {178, 265, 100, 25}, {457, 300}}},
        {{0, 0}, {{0, 0, 0, 0}, {2, 0, 250, 0}, {76, 9, 100, 25}, {252, 44}}},
        {{101, 40}, {{0, 0, 101, 40}, {103, 0, 250, 40}, {126, 49, 100, 25}, {353, 84}}},
    };
    // For 205 by 256 the memo starts 2 pixels right of the photo, the client is 207 + 250 = 457
    // wide and 256 + 44 = 300 high, and the button is centred at (457 - 100) / 2 = 178, rounded
    // down.
    for (const auto& c : cases) {
        const TAuthorLayout l = LayoutAuthorWindow(c.photo);
        EXPECT_EQ(l.Photo, c.expected.Photo) << c.photo.Width;
        EXPECT_EQ(l.BioMemo, c.expected.BioMemo) << c.photo.Width;
        EXPECT_EQ(l.CloseButton, c.expected.CloseButton) << c.photo.Width;
        EXPECT_EQ(l.Client, c.expected.Client) << c.photo.Width;
    }
}
