#pragma once
#include <windows.h>

#include <atomic>
#include <thread>

namespace zk {

// A timer that can tick every few milliseconds: the system's window timers
// fire at most every 10 ms and usually every 15.6 ms. A thread of its own
// waits on a high-resolution waitable timer (or, where the system has none,
// on a waitable timer with the system's timer resolution raised to 1 ms for
// as long as the timer runs) and posts `message` to the window at every
// tick, so that the tick runs on the window's thread like any other message,
// also inside modal loops. The ticks keep to a schedule of whole intervals
// from the start: no tick comes before its time, a tick is never posted while
// the last one is still waiting in the queue, and one that had to wait for
// the queue follows as soon as the window has taken the last.
class TPreciseTimer {
public:
    // Ticks are posted as `message` to the window given by SetWindow.
    explicit TPreciseTimer(UINT message) : message_(message) {}
    ~TPreciseTimer();
    TPreciseTimer(const TPreciseTimer&) = delete;
    TPreciseTimer& operator=(const TPreciseTimer&) = delete;

    void SetWindow(HWND window) { window_ = window; }
    void SetInterval(int ms);
    int Interval() const { return interval_; }
    // Starts (or restarts) the schedule at the current interval.
    void Start();
    void Start(int ms) {
        SetInterval(ms);
        Start();
    }
    void Stop();
    bool Enabled() const { return running_; }

    // The window calls this for every `message` it receives: true when the
    // message is a tick of the timer as it runs now (not one posted before
    // it was stopped or restarted).
    bool Accept(WPARAM wParam);

private:
    void Run(unsigned run, int intervalMs, HANDLE stop);

    HWND window_ = nullptr;
    UINT message_;
    int interval_ = 1000;
    bool running_ = false;
    std::atomic<unsigned> run_{0};
    std::atomic<bool> posted_{false};
    HANDLE stop_ = nullptr;
    std::thread thread_;
};

} // namespace zk
