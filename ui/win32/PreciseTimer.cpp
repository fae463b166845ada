#include "ui/win32/PreciseTimer.h"

#include <mmsystem.h>

#include <algorithm>

namespace zk {

namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

int64_t Ticks() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

int64_t TicksPerSecond() {
    static const int64_t f = [] {
        LARGE_INTEGER q;
        QueryPerformanceFrequency(&q);
        return q.QuadPart;
    }();
    return f;
}

} // namespace

TPreciseTimer::~TPreciseTimer() { Stop(); }

void TPreciseTimer::SetInterval(int ms) {
    interval_ = std::max(ms, 1);
    if (running_) Start();
}

void TPreciseTimer::Start() {
    Stop();
    running_ = true;
    const unsigned run = ++run_;
    posted_ = false;
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this, run, ms = interval_, stop = stop_] { Run(run, ms, stop); });
}

void TPreciseTimer::Stop() {
    running_ = false;
    ++run_; // ticks already posted are refused from now on
    if (thread_.joinable()) {
        SetEvent(stop_);
        thread_.join();
    }
    if (stop_ != nullptr) {
        CloseHandle(stop_);
        stop_ = nullptr;
    }
}

bool TPreciseTimer::Accept(WPARAM wParam) {
    if (static_cast<unsigned>(wParam) != run_.load()) return false;
    posted_ = false;
    return running_;
}

void TPreciseTimer::Run(unsigned run, int intervalMs, HANDLE stop) {
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                          TIMER_ALL_ACCESS);
    const bool coarse = timer == nullptr;
    if (coarse) {
        timer = CreateWaitableTimerW(nullptr, FALSE, nullptr);
        timeBeginPeriod(1);
    }
    const int64_t perSecond = TicksPerSecond();
    const int64_t step = perSecond * intervalMs / 1000;
    int64_t next = Ticks() + step;
    HANDLE handles[2] = {stop, timer};
    // Waits until `until` (in counter ticks) or the stop; false on the stop.
    auto waitUntil = [&](int64_t until) {
        const int64_t now = Ticks();
        if (until <= now || timer == nullptr) return WaitForSingleObject(stop, 0) != WAIT_OBJECT_0;
        LARGE_INTEGER due; // relative, in units of 100 ns
        due.QuadPart = -std::max<int64_t>((until - now) * 10000000 / perSecond, 1);
        SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
        return WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0;
    };
    while (waitUntil(next) && run == run_.load()) {
        // A tick still waiting in the queue: this one follows as soon as
        // the window has taken it, so that late ticks are made up for.
        if (posted_.load()) {
            if (!waitUntil(Ticks() + perSecond / 1000)) break;
            continue;
        }
        posted_ = true;
        // A tick that cannot be posted (a full queue) is tried again later.
        if (!PostMessageW(window_, message_, static_cast<WPARAM>(run), 0)) {
            posted_ = false;
            if (!waitUntil(Ticks() + perSecond / 1000)) break;
            continue;
        }
        next += step;
        // After a long stall (a suspended machine) the schedule starts anew
        // instead of making up for every tick that was missed.
        if (Ticks() - next > perSecond / 10) next = Ticks() + step;
    }
    if (timer != nullptr) CloseHandle(timer);
    if (coarse) timeEndPeriod(1);
}

} // namespace zk
