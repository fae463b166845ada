#pragma once
#include <QImage>
#include <QWidget>

#include "game/PixelField.h"

namespace zk {

// Writes the field's texts into its pixels with the window's typeface,
// "MS Sans Serif" (or its stand-in), at a size in points at 96 dpi.
class TQtFieldText : public TFieldTextRenderer {
public:
    TFieldRect RenderText(TPixelField& field, int32_t x, int32_t y, const std::string& text,
                          TColor fontColour, TColor backColour, int32_t size) override;
};

// The playing field, Label1: it shows the picture of the field and reports
// pointer movement and presses (any button) in field pixels. Once the window
// is on the screen, the field paints straight into the window's own image of
// what it shows (its backing store), which keeps the picture across the
// window system's repaints; until then, and where that image is not plain
// 32-bit pixels, the picture is the field's own and is copied there. The
// picture is cleared by the game and whenever the field takes a new size.
class TFieldLabel : public QWidget, private TPixelPlacer {
    Q_OBJECT
public:
    // The cell size is the settings' delta.
    explicit TFieldLabel(const TGameSettings& settings, QWidget* parent = nullptr);

    // The field view the game paints through.
    TPixelField& View() { return field_; }
    // New bounds in the parent; a new size gives a white picture.
    void SetFieldBounds(int left, int top, int width, int height);
    // Paints what has been recorded and shows on the screen the part that
    // changed since the last call. The window calls it once per handler.
    void Flush();
    // The picture, with what has been recorded painted; it shares the
    // field's pixels and is valid until the next paint.
    const QImage& Picture();

Q_SIGNALS:
    void PointerMoved(int x, int y);
    void PointerPressed(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TPixelPlace Place() override;

    TQtFieldText text_;
    TPixelField field_;
    QImage image_;
};

} // namespace zk
