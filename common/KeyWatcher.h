#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>

#include "common/Clock.h"

namespace zk {

// Windows virtual-key codes of the physical keys the program looks at.
namespace vk {
constexpr int Shift = 0x10; // either Shift key
constexpr int LShift = 0xA0;
constexpr int RShift = 0xA1;
constexpr int Escape = 0x1B;
constexpr int Digit0 = 0x30;  // '0'..'9' of the digit row: 0x30..0x39
constexpr int LetterA = 0x41; // 'A'..'Z': 0x41..0x5A
constexpr int Numpad0 = 0x60; // keypad digits: 0x60..0x69
} // namespace vk

// The hidden key sequence: step 0 is a letter typed with Shift, steps 1..6
// letters, steps 7..14 digits from the digit row or the keypad.
constexpr int KeyStepCount = 15;
constexpr int FirstDigitStep = 7;

// The letter (its capital) or the digit character of each step.
const std::array<char, KeyStepCount>& KeySequence();
// True when the step's key is down: for a digit step, either of its two keys.
using TKeyDown = std::function<bool(int virtualKey)>;
bool StepKeyDown(int step, const TKeyDown& down);

using TKeyFlags = std::array<bool, KeyStepCount>;

// True when every flag from `from` to `to`, both included, is set. A `from`
// below 0 counts as 0, a `to` beyond the last index as the last index, and an
// empty range gives true.
bool AllFlagsSet(const bool* flags, int count, int from, int to);
inline bool AllFlagsSet(const TKeyFlags& flags, int from, int to) {
    return AllFlagsSet(flags.data(), KeyStepCount, from, to);
}

// A pause of this length or more after the last accepted step clears the
// progress.
constexpr TDateTime KeyTimeOut = 5 * OneSecond;

// The watcher's progress.
struct TKeyWatch {
    TKeyFlags KeyFlags{};
    TDateTime LastKeyTime = 0; // on a monotonic clock
};

// Clears the flags and starts the time-out from `now`.
void StartWatch(TKeyWatch& watch, TDateTime now);

// One look at the keys: the acceptance rules of the sequence. Gives true when
// the whole sequence has been typed: the flags are then already cleared, and
// the caller opens the author window. `now` is read whenever the time is
// needed. Looking again while no key changes sets no further flag; it only
// renews LastKeyTime while the key of an accepted step stays down, and clears
// the progress once the time-out has run out.
bool WatchTimerTick(TKeyWatch& watch, const TKeyDown& down, const std::function<TDateTime()>& now);

// The watcher of the hidden sequence, woken only when something can change:
// a key going down or up, and the one deadline it names. Between two wakes
// the keys stand still, so looking at them every few milliseconds would give
// what one look at the end of the stretch gives; each wake therefore first
// finishes the stretch that ends now with the keys as they were, then looks
// at the keys as they are. A front-end calls Wake for every change of its key
// state and when the deadline comes, and keeps its one timer set to
// NextDeadline.
class TKeyWatcher {
public:
    // The start: no step accepted, the time-out counted from now, the keys
    // as they are.
    void Start(TDateTime now, const TKeyDown& down);
    // A key changed, or the deadline came. True when the whole sequence has
    // been typed: the watcher then pauses (Wake does nothing, no deadline)
    // until Resume, and the caller opens the author window.
    bool Wake(TDateTime now, const TKeyDown& down);
    // The author window has closed: the watcher goes on from the keys as they
    // are now, which may complete the sequence again at once.
    bool Resume(TDateTime now, const TKeyDown& down);
    // When the watcher must be woken if no key changes first: the end of the
    // time-out while any step is accepted, none otherwise or while paused.
    std::optional<TDateTime> NextDeadline() const;
    bool Paused() const { return paused_; }
    const TKeyWatch& Watch() const { return watch_; }

private:
    bool Look(const TKeyDown& down, TDateTime now);
    void Sample(const TKeyDown& down);

    TKeyWatch watch_;
    std::bitset<256> keys_; // the keys the sequence uses, as last seen
    bool paused_ = false;
};

// Milliseconds from `now` until `deadline`, rounded up so that a timer set
// for them never fires early; 1 for a deadline already past.
int MillisecondsUntil(TDateTime deadline, TDateTime now);

} // namespace zk
