#pragma once
#include <cstdint>
#include <string>

#include "common/Clock.h"

namespace zk {

// What the game session needs of the window that runs it. All texts are
// Windows-1251.
class TSessionHost {
public:
    virtual ~TSessionHost() = default;
    virtual bool IsShown() = 0;
    virtual void StopTicks() = 0;
    virtual void StartTicks() = 0;
    // Whether the ticks may rest: true once a tick has left the screen as
    // no further tick would change it, false at the first event that may
    // (the ticks are wanted again). Whether started or stopped is kept
    // apart: a rest ends in the state StopTicks and StartTicks left.
    virtual void RestTicks(bool resting) = 0;
    virtual std::string AskName() = 0;
    virtual void AppendHistory(const std::string& line) = 0;
    virtual std::string TimeStamp() = 0;
    virtual TDateTime CurrentTime() = 0;
    virtual int32_t RandomBelow(int32_t n) = 0;
    // count draws of RandomBelow(n) in turn, into out.
    virtual void RandomBelowMany(int32_t n, int32_t* out, int32_t count) {
        for (int32_t i = 0; i < count; ++i) out[i] = RandomBelow(n);
    }
    virtual void SetStatus(const std::string& text) = 0;
    virtual void SetKeys(const std::string& text) = 0;
    virtual void HidePointer() = 0;
    virtual void ShowPointer() = 0;
    virtual void ParkPointer() = 0;
    virtual std::string Title() = 0;
    // A round was judged, its result line handed to AppendHistory just now.
    virtual void Judged(bool /*won*/) {}
};

} // namespace zk
