// A bare Qt window with one label, the floor that the game's start-up to its
// first frame is measured against (bench/first_frame.sh). The label fills
// the 400 x 300 window, centred on the screen, in a colour of its own, so
// that its first frame can be seen from outside.
#include <QApplication>
#include <QLabel>
#include <QScreen>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(400, 300);
    auto* label = new QLabel(QStringLiteral("Зоркубик"), &window);
    label->setGeometry(0, 0, 400, 300);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(40, 120, 200));
    label->setPalette(palette);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.move(screen.center() - window.rect().center());
    window.show();
    return app.exec();
}
