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

// The playing field, Label1: it shows the in-memory picture of the field and
// reports pointer movement and presses (any button) in field pixels. The
// picture outlives the window system's repaints; it is cleared by the game
// and whenever the field takes a new size.
class TFieldLabel : public QWidget {
    Q_OBJECT
public:
    explicit TFieldLabel(QWidget* parent = nullptr);

    // The field view the game paints through.
    TPixelField& View() { return field_; }
    // New bounds in the parent; a new size gives a white picture.
    void SetFieldBounds(int left, int top, int width, int height);
    // Paints what has been recorded and shows on the screen the part that
    // changed since the last call. The window calls it once per handler.
    void Flush();
    // The picture as the screen shows it after the last Flush(); it shares
    // the field's pixels.
    const QImage& Picture() const { return image_; }

Q_SIGNALS:
    void PointerMoved(int x, int y);
    void PointerPressed(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void WrapPixels();

    TQtFieldText text_;
    TPixelField field_;
    QImage image_;
};

} // namespace zk
