#include "ui/qt/FieldWidget.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "ui/qt/Fonts.h"
#include "ui/qt/QtText.h"

namespace zk {

namespace {

QColor ToColour(TColor c) { return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | c)); }

QRect ToQRect(const TFieldRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

TFieldRect FromQRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QPoint FieldPoint(const QMouseEvent* event) {
    const QPointF p = event->position();
    return QPoint(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

} // namespace

TFieldRect TQtFieldText::RenderText(TPixelField& field, int32_t x, int32_t y,
                                    const std::string& text, TColor fontColour,
                                    TColor backColour, int32_t size) {
    uint32_t* pixels = field.Data();
    if (pixels == nullptr || text.empty()) return {};

    QFont font = SansSerifFont(PointsToPixels(size));
    // Two colours only, like the bitmap typeface the game was drawn with.
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    const QString line = ToQ(text);
    // The character boxes, with any glyph part that reaches outside them.
    const QRect box(0, 0, metrics.horizontalAdvance(line), metrics.height());
    const QRect ink = box.united(metrics.boundingRect(line).translated(0, metrics.ascent()));

    // Far outside the field nothing is touched, and the painter never sees
    // coordinates that could overflow.
    const int64_t left = int64_t{x} + ink.left(), top = int64_t{y} + ink.top();
    if (left >= field.Width() || top >= field.Height() || left + ink.width() <= 0 ||
        top + ink.height() <= 0)
        return {};

    QImage target(reinterpret_cast<uchar*>(pixels), field.Width(), field.Height(),
                  static_cast<qsizetype>(field.BytesPerLine()), QImage::Format_RGB32);
    QPainter painter(&target);
    painter.setFont(font);
    painter.fillRect(box.translated(x, y), ToColour(backColour));
    painter.setPen(ToColour(fontColour));
    painter.drawText(x, y + metrics.ascent(), line);
    return FromQRect(ink.translated(x, y));
}

TFieldLabel::TFieldLabel(QWidget* parent) : QWidget(parent), field_(&text_) {
    // The widget is exactly the picture's size, and paintEvent covers every
    // pixel it is asked for from it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void TFieldLabel::SetFieldBounds(int left, int top, int width, int height) {
    if (width != field_.Width() || height != field_.Height() || image_.isNull()) {
        field_.Resize(width, height);
        WrapPixels();
        field_.TakeDirty(); // a resized widget is repainted whole anyway
        update();
    }
    setGeometry(left, top, field_.Width(), field_.Height());
}

void TFieldLabel::WrapPixels() {
    uint32_t* pixels = field_.Data();
    image_ = pixels == nullptr
                 ? QImage()
                 : QImage(reinterpret_cast<uchar*>(pixels), field_.Width(), field_.Height(),
                          static_cast<qsizetype>(field_.BytesPerLine()), QImage::Format_RGB32);
}

void TFieldLabel::Flush() {
    const TFieldRect dirty = field_.TakeDirty();
    if (!dirty.Empty()) repaint(ToQRect(dirty));
}

void TFieldLabel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (const QRect& r : event->region()) {
        const QRect inside = r & image_.rect();
        if (!inside.isEmpty()) painter.drawImage(inside.topLeft(), image_, inside);
    }
}

void TFieldLabel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = FieldPoint(event);
    Q_EMIT PointerMoved(p.x(), p.y());
}

void TFieldLabel::mousePressEvent(QMouseEvent* event) {
    const QPoint p = FieldPoint(event);
    Q_EMIT PointerPressed(p.x(), p.y());
}

} // namespace zk
