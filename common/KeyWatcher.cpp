/*
 * Recognises a fixed key sequence by polling which keys are down. StartWatch resets the shared
 * TKeyWatch, then each WatchTimerTick adds flags to it, a later step counting only once all those
 * before it are set. A wrong key does not undo progress; a long enough pause does.
 */
#include "common/KeyWatcher.h"

#include <algorithm>

namespace zk {

const std::array<char, KeyStepCount>& KeySequence() {
    static const std::array<char, KeyStepCount> keys{'Z', 'O', 'R', 'K', 'U', 'B', 'I', '1',
                                                     '7', '0', '4', '2', '0', '1', '3'};
    return keys;
}

bool StepKeyDown(int step, const TKeyDown& down) {
    if (step < 0 || step >= KeyStepCount) return false;
    const char key = KeySequence()[static_cast<size_t>(step)];
    if (step < FirstDigitStep) return down(key); // letter codes are the capitals
    const int digit = key - '0';
    return down(vk::Digit0 + digit) || down(vk::Numpad0 + digit);
}

bool AllFlagsSet(const bool* flags, int count, int from, int to) {
    from = std::max(from, 0);
    to = std::min(to, count - 1);
    for (int i = from; i <= to; ++i)
        if (!flags[i]) return false;
    return true;
}

void StartWatch(TKeyWatch& watch, TDateTime now) {
    watch.KeyFlags.fill(false);
    watch.LastKeyTime = now;
}

bool WatchTimerTick(TKeyWatch& watch, const TKeyDown& down, const std::function<TDateTime()>& now) {
    auto& flags = watch.KeyFlags;
    // The start step has no precondition.
    if (down(vk::Shift) && StepKeyDown(0, down)) {
        flags[0] = true;
        watch.LastKeyTime = now();
    }
    // Comes after the start step, whose fresh time keeps a first press after a long idle spell
    // from being cleared at once.
    if (now() - watch.LastKeyTime >= KeyTimeOut) {
        flags.fill(false);
        return false;
    }
    // A flag set earlier in this loop already counts for the next step.
    for (int k = 1; k < KeyStepCount; ++k) {
        // A key still held passes again on later ticks and renews the time, so the pause is
        // measured from the last tick that saw it down.
        if (StepKeyDown(k, down) && AllFlagsSet(flags, 0, k - 1)) {
            flags[static_cast<size_t>(k)] = true;
            watch.LastKeyTime = now();
        }
    }
    if (!AllFlagsSet(flags, 0, KeyStepCount - 1)) return false;
    // Otherwise the next tick could find every flag still set and report the sequence again.
    flags.fill(false);
    return true;
}

} // namespace zk
