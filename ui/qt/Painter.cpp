/*
 * Draws a display list in a fixed order: filled rectangles, pictures, lines, then texts. Later
 * kinds therefore cover earlier ones, and within a kind the order of the list decides. The
 * smoothing hints are on only for the pictures and the lines and are off afterwards, whatever the
 * caller had set, while the pen and the font stay as last used.
 */
#include "ui/qt/Painter.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include "common/DisplayList.h"
#include "ui/qt/Fonts.h"
#include "ui/qt/Pictures.h"
#include "ui/qt/QtText.h"

namespace zk {

namespace {
QRect ToRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width, r.Height); }
// Colours are 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0. The top byte is ignored and the
// result is opaque.
QColor ToColour(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
} // namespace

void PaintDisplayList(QPainter& painter, const TDisplayList& list) {
    for (const TScreenRect& r : list.Rects) painter.fillRect(ToRect(r.Rect), ToColour(r.Colour));
    if (!list.Pictures.empty()) {
        InitPictures();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        for (const TScreenPicture& p : list.Pictures) {
            // The name comes without its extension. A picture that cannot be loaded is left out,
            // and the rest is still drawn.
            const QPixmap pixmap(QStringLiteral(":/%1.bmp").arg(QString::fromStdString(p.Name)));
            if (!pixmap.isNull()) painter.drawPixmap(ToRect(p.Rect), pixmap);
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const TScreenLine& line : list.Lines) {
        QPolygon points;
        for (const TPoint& p : line.Points) points << QPoint(p.X, p.Y);
        painter.setPen(QPen(ToColour(line.Colour), line.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(points);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const TScreenText& t : list.Texts) {
        painter.setFont(SansSerifFont(t.Pixels, t.Bold));
        painter.setPen(ToColour(t.Colour));
        const QRect box = ToRect(t.Box);
        const Qt::Alignment align = (t.Align == TTextAlign::Left    ? Qt::AlignLeft
                                     : t.Align == TTextAlign::Right ? Qt::AlignRight
                                                                    : Qt::AlignHCenter) |
                                    Qt::AlignVCenter;
        // Measured only after setFont, since the metrics are those of the painter's current font;
        // text wider than its box ends in an ellipsis.
        const QString text = painter.fontMetrics().elidedText(ToQ(t.Text), Qt::ElideRight, box.width());
        painter.drawText(box, static_cast<int>(align), text);
    }
}

} // namespace zk
