#pragma once
#include <QObject>
#include <bitset>

class QKeyEvent;

namespace zk {

// The state of each key as the program has received it, by the Windows
// virtual-key code of the physical key: letters and digits keep their codes
// whatever keyboard layout is active, and the keypad digits have codes of
// their own. An application-wide event filter records key presses and
// releases; when the application loses the keyboard, every key counts as up.
class TKeyState : public QObject {
    Q_OBJECT
public:
    // The one key state, installed on the application on first use.
    static TKeyState& Instance();

    // Shift counts as down while either Shift key is.
    bool IsDown(int virtualKey) const;
    void Clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TKeyState();
    std::bitset<256> down_;
};

// GetKeyState's question: is the key down?
bool KeyIsDown(int virtualKey);

// The virtual-key code of a key event, or 0 for a key the program does not
// know. From the native key code where the platform gives one, else from the
// Qt key (Latin letters, digits, the keypad through Qt::KeypadModifier).
int VirtualKeyOf(const QKeyEvent& event);
// An X11 key code (evdev code + 8) to its virtual-key code, or 0.
int VirtualKeyFromX11(quint32 keycode);
int VirtualKeyFromQtKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace zk
