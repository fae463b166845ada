#include "common/KeyWatcher.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

void TKeyWatcher::Sample(const TKeyDown& down) {
    keys_.reset();
    const auto take = [&](int key) {
        if (key > 0 && key < static_cast<int>(keys_.size()) && down(key)) keys_.set(static_cast<size_t>(key));
    };
    take(vk::Shift);
    for (int k = 0; k < KeyStepCount; ++k) {
        const char key = KeySequence()[static_cast<size_t>(k)];
        if (k < FirstDigitStep) {
            take(key);
        } else {
            take(vk::Digit0 + (key - '0'));
            take(vk::Numpad0 + (key - '0'));
        }
    }
}

namespace {

// True when a look at the keys now would accept a step, so that every look
// of the stretch before renewed LastKeyTime.
bool AnyStepAccepted(const TKeyFlags& flags, const TKeyDown& down) {
    if (down(vk::Shift) && StepKeyDown(0, down)) return true;
    for (int k = 1; k < KeyStepCount; ++k)
        if (StepKeyDown(k, down) && AllFlagsSet(flags, 0, k - 1)) return true;
    return false;
}

} // namespace

bool TKeyWatcher::Look(const TKeyDown& down, TDateTime now) {
    return WatchTimerTick(watch_, down, [now] { return now; });
}

void TKeyWatcher::Start(TDateTime now, const TKeyDown& down) {
    StartWatch(watch_, now);
    paused_ = false;
    Sample(down);
}

bool TKeyWatcher::Wake(TDateTime now, const TKeyDown& down) {
    if (paused_) return false;
    // The keys as they were held until now: a held key of an accepted step
    // renews the time-out up to this moment, and a time-out that ran out
    // meanwhile clears the progress before the new keys count.
    const auto before = [this](int key) {
        return key > 0 && key < static_cast<int>(keys_.size()) && keys_.test(static_cast<size_t>(key));
    };
    if (AnyStepAccepted(watch_.KeyFlags, before)) watch_.LastKeyTime = now;
    if (Look(before, now)) {
        paused_ = true;
        return true;
    }
    Sample(down);
    paused_ = Look(before, now);
    return paused_;
}

bool TKeyWatcher::Resume(TDateTime now, const TKeyDown& down) {
    paused_ = false;
    Sample(down);
    // The stretch of the window's showing is not watched: only the keys as
    // they are now count.
    return Wake(now, down);
}

std::optional<TDateTime> TKeyWatcher::NextDeadline() const {
    if (paused_ || !std::any_of(watch_.KeyFlags.begin(), watch_.KeyFlags.end(), [](bool f) { return f; }))
        return std::nullopt;
    return watch_.LastKeyTime + KeyTimeOut;
}

int MillisecondsUntil(TDateTime deadline, TDateTime now) {
    const double ms = std::ceil((deadline - now) / OneSecond * 1000.0);
    // At least 1: a deadline that rounding puts a hair after the time-out
    // must not make a timer spin.
    if (!(ms > 1)) return 1;
    return ms >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(ms);
}

} // namespace zk
