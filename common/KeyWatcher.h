#pragma once
#include <array>
#include <cstdint>
#include <functional>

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

// One poll of the keys (every 10 ms). Gives true when the whole sequence has
// been typed: the flags are then already cleared, and the caller opens the
// author window. `now` is read whenever the time is needed.
bool WatchTimerTick(TKeyWatch& watch, const TKeyDown& down, const std::function<TDateTime()>& now);

} // namespace zk
