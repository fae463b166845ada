// The Qt painter of the core's display lists, into an image.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "common/DisplayList.h"
#include "platform_test_app.h"
#include "ui/qt/Painter.h"
#include "ui/qt/Pictures.h"

namespace zk {
namespace {

// Colours are 0xRRGGBB without alpha, the form At() returns. kBack must match the fill colour in
// Painted().
constexpr uint32_t kBack = 0xF0F0F0, kBox = 0x123456, kLine = 0xC00000;

QImage Painted(const TDisplayList& list, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter painter(&image);
    PaintDisplayList(painter, list);
    // Painting has to be finished before the image is handed back, since the painter still refers
    // to it.
    painter.end();
    return image;
}

// RGB32 pixels read back with 0xFF in the top byte; the mask drops it so that they compare with
// the constants.
uint32_t At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

TEST(QtPainter, RectanglesPicturesLinesAndTextsInTheirPlaces) {
    test::App();
    InitPictures();
    const QPixmap help(QStringLiteral(":/help.bmp"));
    ASSERT_FALSE(help.isNull());
    const QImage picture = help.toImage().convertToFormat(QImage::Format_RGB32);
    const int w = picture.width(), h = picture.height();

    TDisplayList list;
    // A box at 10 with a size of 20 covers pixels 10 to 29, so the checks below take 9 and 30 as
    // just outside.
    list.Rects.push_back({{10, 10, 20, 20}, kBox});
    // The picture at its own size beside the box, and a name no picture has.
    list.Pictures.push_back({{40, 0, w, h}, "help"});
    // An unknown name must paint nothing: the point (10, 50) inside this rectangle is expected to
    // keep the background.
    list.Pictures.push_back({{0, 40, 20, 20}, "nothing"});
    list.Lines.push_back({{{0, 35}, {30, 35}}, kLine, 3});
    // Far too long for its box: cut short within it.
    list.Texts.push_back({{0, 62, 30, 16}, std::string(40, 'W'), 0x000000, 12, true, TTextAlign::Left});
    // At least 80 rows, so the text box, rows 62 to 77, fits even when the picture is lower.
    const QImage image = Painted(list, 40 + w, std::max(h, 80));

    EXPECT_EQ(At(image, 9, 9), kBack);
    EXPECT_EQ(At(image, 10, 10), kBox);
    EXPECT_EQ(At(image, 29, 29), kBox);
    EXPECT_EQ(At(image, 30, 30), kBack);
    for (const QPoint p : {QPoint(0, 0), QPoint(w / 2, h / 2), QPoint(w - 1, h - 1)})
        EXPECT_EQ(At(image, 40 + p.x(), p.y()), picture.pixel(p) & 0xFFFFFFu) << p.x() << "," << p.y();
    EXPECT_EQ(At(image, 10, 50), kBack);
    EXPECT_EQ(At(image, 15, 35), kLine);
    bool inked = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 40; ++x) {
            // Only pure black counts as text, so softened glyph edges are ignored. The scan stops
            // at column 40 because the picture beyond may have black of its own.
            if (At(image, x, y) != 0x000000) continue;
            EXPECT_TRUE(x < 30 && y >= 62 && y < 78) << x << "," << y;
            inked = true;
        }
    EXPECT_TRUE(inked);
}

// A picture in a rectangle of another size fills it, smoothly scaled.
TEST(QtPainter, APictureFillsItsRectangle) {
    test::App();
    TDisplayList list;
    list.Pictures.push_back({{5, 5, 30, 20}, "splash"});
    const QImage image = Painted(list, 40, 30);
    int changed = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 5 && x < 35 && y >= 5 && y < 25;
            if (inside) {
                if (At(image, x, y) != kBack) ++changed;
            } else {
                EXPECT_EQ(At(image, x, y), kBack) << x << "," << y;
            }
        }
    // More than 300 of the 600 pixels inside must differ from the background, which leaves room
    // for picture pixels that happen to have its colour.
    EXPECT_GT(changed, 30 * 20 / 2);
}

} // namespace
} // namespace zk
