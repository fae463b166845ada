#include "ui/qt/FieldWidget.h"

#include <QBackingStore>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QWindow>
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

TFieldLabel::TFieldLabel(const TGameSettings& settings, QWidget* parent)
    : QWidget(parent), field_(settings, &text_) {
    field_.SetPlacer(this);
    // The widget is exactly the picture's size, and paintEvent covers every
    // pixel it is asked for from it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void TFieldLabel::SetFieldBounds(int left, int top, int width, int height) {
    if (width != field_.Width() || height != field_.Height()) {
        field_.Resize(width, height);
        field_.TakeDirty(); // a resized widget is repainted whole anyway
        update();
    }
    setGeometry(left, top, field_.Width(), field_.Height());
}

// The field's place in the window's backing store: 32-bit pixels at one
// device pixel a pixel, holding the whole field. An opaque pixel is the same
// in RGB32 and in premultiplied ARGB32 (which X11's backing store uses for
// speed on windows without alpha); on a window with alpha the backing store
// is cleared before every repaint, so the picture could not live there.
// Anything else leaves the pixels the field's own.
TPixelPlace TFieldLabel::Place() {
    QWidget* top = window();
    QBackingStore* store = top->backingStore();
    if (store == nullptr) return {};
    auto* image = dynamic_cast<QImage*>(store->paintDevice());
    if (image == nullptr || image->isNull() || image->devicePixelRatio() != 1.0 || image->bytesPerLine() % 4 != 0)
        return {};
    const bool opaqueWindow = !top->testAttribute(Qt::WA_TranslucentBackground) && top->windowHandle() != nullptr &&
                              !top->windowHandle()->format().hasAlpha();
    if (image->format() != QImage::Format_RGB32 &&
        !(image->format() == QImage::Format_ARGB32_Premultiplied && opaqueWindow))
        return {};
    const QRect bounds(mapTo(top, QPoint(0, 0)), QSize(field_.Width(), field_.Height()));
    if (size() != bounds.size() || !image->rect().contains(bounds)) return {};
    uchar* bits = image->bits();
    TPixelPlace place;
    place.Pixels = reinterpret_cast<uint32_t*>(bits + static_cast<qsizetype>(bounds.top()) * image->bytesPerLine()) +
                   bounds.left();
    place.Stride = image->bytesPerLine() / 4;
    // The serial number of the image's data: a new image has a new one.
    place.Identity = static_cast<uint64_t>(image->cacheKey()) >> 32;
    return place;
}

const QImage& TFieldLabel::Picture() {
    uint32_t* pixels = field_.Data();
    const qsizetype bytesPerLine = field_.BytesPerLine();
    if (pixels == nullptr)
        image_ = QImage();
    else if (image_.constBits() != reinterpret_cast<const uchar*>(pixels) || image_.bytesPerLine() != bytesPerLine ||
             image_.width() != field_.Width() || image_.height() != field_.Height())
        image_ = QImage(reinterpret_cast<uchar*>(pixels), field_.Width(), field_.Height(), bytesPerLine,
                        QImage::Format_RGB32);
    return image_;
}

void TFieldLabel::Flush() {
    const TFieldRect dirty = field_.TakeDirty();
    if (!dirty.Empty()) repaint(ToQRect(dirty));
}

void TFieldLabel::paintEvent(QPaintEvent* event) {
    // Placing the field first moves its picture into the window's image
    // when it can live there; then there is nothing left to paint.
    const QImage& picture = Picture();
    QPainter painter(this);
    // Unless the widget is drawn somewhere else (grabbed into a picture).
    const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (field_.PaintsStraight() && target == window()->backingStore()->paintDevice()) return;
    for (const QRect& r : event->region()) {
        const QRect inside = r & picture.rect();
        if (!inside.isEmpty()) painter.drawImage(inside.topLeft(), picture, inside);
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
