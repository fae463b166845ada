/*
 * Turns Qt key events into virtual-key codes and keeps a bit set of the keys that are down. The
 * application-wide filter translates a press through VirtualKeyOf and a release through
 * PhysicalKeyOf, then passes a changed copy of the set to Set, which stores it and emits Changed
 * only if it differs. Native key codes come first, and the Qt key serves where the platform gives
 * none. The filter goes in with the first Instance call made while an application object exists,
 * so earlier key presses are not known.
 */
#include "ui/qt/KeyState.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

#include "common/KeyWatcher.h"

namespace zk {

namespace {

// Linux input (evdev) codes of the keys the program knows, by virtual key.
struct EvdevKey {
    quint32 code;
    int virtualKey;
};

constexpr EvdevKey kEvdevKeys[] = {
    // each Shift key on its own, so that letting one go leaves the other down
    {1, vk::Escape}, {42, vk::LShift}, {54, vk::RShift},
    // the digit row: 1..9 then 0
    {2, '1'}, {3, '2'}, {4, '3'}, {5, '4'}, {6, '5'}, {7, '6'}, {8, '7'}, {9, '8'}, {10, '9'}, {11, '0'},
    // the letters, row by row
    {16, 'Q'}, {17, 'W'}, {18, 'E'}, {19, 'R'}, {20, 'T'}, {21, 'Y'}, {22, 'U'}, {23, 'I'}, {24, 'O'},
    {25, 'P'}, {30, 'A'}, {31, 'S'}, {32, 'D'}, {33, 'F'}, {34, 'G'}, {35, 'H'}, {36, 'J'}, {37, 'K'},
    {38, 'L'}, {44, 'Z'}, {45, 'X'}, {46, 'C'}, {47, 'V'}, {48, 'B'}, {49, 'N'}, {50, 'M'},
    // the keypad digits
    {71, vk::Numpad0 + 7}, {72, vk::Numpad0 + 8}, {73, vk::Numpad0 + 9}, {75, vk::Numpad0 + 4},
    {76, vk::Numpad0 + 5}, {77, vk::Numpad0 + 6}, {79, vk::Numpad0 + 1}, {80, vk::Numpad0 + 2},
    {81, vk::Numpad0 + 3}, {82, vk::Numpad0 + 0},
};

// Under both platforms Qt's native scan code is the evdev code plus 8, so one table serves both.
bool NativeCodesAreX11() {
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("xcb") || p == QLatin1String("wayland");
}

} // namespace

int VirtualKeyFromX11(quint32 keycode) {
    // Smaller codes would wrap round in the unsigned subtraction below. Keycode 38 becomes evdev
    // 30, the letter A.
    if (keycode < 8) return 0;
    for (const EvdevKey& k : kEvdevKeys)
        if (k.code == keycode - 8) return k.virtualKey;
    return 0;
}

int VirtualKeyFromX11Press(quint32 keycode, int qtKey) {
    const int code = VirtualKeyFromX11(keycode);
    const bool keypadDigit = code >= vk::Numpad0 && code <= vk::Numpad0 + 9;
    // With NumLock off, keycode 79 (evdev 71) still maps to Numpad0 + 7, but Qt reports Key_Home,
    // so the press gives 0.
    if (keypadDigit && !(qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return 0;
    return code;
}

int VirtualKeyFromQtKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (modifiers & Qt::KeypadModifier) ? vk::Numpad0 + (key - Qt::Key_0) : vk::Digit0 + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return vk::LetterA + (key - Qt::Key_A);
    // Qt's key does not tell left from right, so the general code is recorded; IsDown tests it
    // beside the two separate ones.
    if (key == Qt::Key_Shift) return vk::Shift;
    if (key == Qt::Key_Escape) return vk::Escape;
    return 0;
}

int VirtualKeyOf(const QKeyEvent& event) {
    // Codes of 256 and above give 0, because the key state has only 256 bits.
    if (QGuiApplication::platformName() == QLatin1String("windows") && event.nativeVirtualKey() != 0)
        return event.nativeVirtualKey() < 256 ? static_cast<int>(event.nativeVirtualKey()) : 0;
    if (event.nativeScanCode() != 0 && NativeCodesAreX11())
        return VirtualKeyFromX11Press(event.nativeScanCode(), event.key());
    return VirtualKeyFromQtKey(event.key(), event.modifiers());
}

int PhysicalKeyOf(const QKeyEvent& event) {
    if (event.nativeScanCode() != 0 && NativeCodesAreX11()) return VirtualKeyFromX11(event.nativeScanCode());
    return VirtualKeyOf(event);
}

TKeyState::TKeyState() = default;

TKeyState& TKeyState::Instance() {
    // Never destroyed: it must outlive every window that asks it.
    static TKeyState* const state = new TKeyState;
    // Becomes null when its application is destroyed, so a later application gets the filter too
    // and starts with no key down.
    static QPointer<QCoreApplication> installedOn;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && installedOn != app) {
        app->installEventFilter(state);
        installedOn = app;
        state->Clear();
    }
    return *state;
}

bool TKeyState::IsDown(int virtualKey) const {
    if (virtualKey == vk::Shift) return down_.test(vk::Shift) || down_.test(vk::LShift) || down_.test(vk::RShift);
    return virtualKey > 0 && virtualKey < static_cast<int>(down_.size()) && down_.test(static_cast<size_t>(virtualKey));
}

void TKeyState::Clear() { Set({}); }

void TKeyState::Set(const std::bitset<256>& down) {
    // Auto-repeated presses set a bit that is already set, so they end here without a signal.
    if (down == down_) return;
    // Stored before the signal, so that a slot asking IsDown sees the new state.
    down_ = down;
    Q_EMIT Changed();
}

bool TKeyState::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool press = event->type() == QEvent::KeyPress;
        const int code = press ? VirtualKeyOf(*key) : PhysicalKeyOf(*key);
        // Auto-repeat sends release and press pairs while the key stays down.
        if (code != 0 && !(!press && key->isAutoRepeat())) Set(std::bitset<256>(down_).set(static_cast<size_t>(code), press));
        break;
    }
    case QEvent::ApplicationDeactivate:
        // Later releases go to another application, and without this the keys would stay down
        // here.
        Clear();
        break;
    default:
        break;
    }
    // The filter only watches: the base class returns false, so the event still reaches its
    // receiver.
    return QObject::eventFilter(watched, event);
}

bool KeyIsDown(int virtualKey) { return TKeyState::Instance().IsDown(virtualKey); }

} // namespace zk
