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
// Changed is emitted after every change of a key's state, in the event that
// brought it, so that whoever looks at the keys is woken only then.
class TKeyState : public QObject {
    Q_OBJECT
public:
    // The one key state, installed on the application on first use.
    static TKeyState& Instance();

    // Shift counts as down while either Shift key is.
    bool IsDown(int virtualKey) const;
    void Clear();

Q_SIGNALS:
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TKeyState();
    void Set(const std::bitset<256>& down);
    std::bitset<256> down_;
};

// GetKeyState's question: is the key down?
bool KeyIsDown(int virtualKey);

// The virtual-key code that a key press gives, or 0 for a key the program
// does not know. From the native key code where the platform gives one, else
// from the Qt key (Latin letters, digits, the keypad through
// Qt::KeypadModifier). A keypad digit key gives its digit's code only while
// it types the digit (NumLock on); otherwise it is a cursor key.
int VirtualKeyOf(const QKeyEvent& event);
// The virtual-key code of the physical key of an event, whatever NumLock
// says: a release lets go of the key its press took, even when NumLock
// changed in between.
int PhysicalKeyOf(const QKeyEvent& event);
// An X11 key code (evdev code + 8) to the virtual-key code of its physical
// key, or 0.
int VirtualKeyFromX11(quint32 keycode);
// What a press of that X11 key code gives, with the Qt key it typed: the
// physical key's code, except that a keypad digit key counts only when it
// typed a digit.
int VirtualKeyFromX11Press(quint32 keycode, int qtKey);
int VirtualKeyFromQtKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace zk
