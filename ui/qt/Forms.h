#pragma once
#include <QDialog>
#include <QRect>
#include <Qt>

#include "common/Rect.h"

class QKeyEvent;

namespace zk {

// The dialog border: a fixed frame and a caption bar with only the close box.
constexpr Qt::WindowFlags kDialogBorder = Qt::Dialog | Qt::CustomizeWindowHint |
                                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                          Qt::WindowCloseButtonHint |
                                          Qt::MSWindowsFixedSizeDialogHint;

// The keys of the program's dialogs. None of them has a cancel button, so Esc
// does nothing; Enter presses the default button where there is one, and
// otherwise only the button that has the keyboard focus.
class TFormDialog : public QDialog {
public:
    explicit TFormDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = kDialogBorder)
        : QDialog(parent, flags) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A place and size that a window model computed.
inline QRect QtRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width, r.Height); }

} // namespace zk
