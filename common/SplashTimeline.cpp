#include "common/SplashTimeline.h"

#include "common/Cp1251.h"

namespace zk {

bool TSplashTimeline::Timer1Tick(bool gameVisible) {
    if (!gameShown_ && !gameVisible) {
        timer1Enabled_ = false;
        return true;
    }
    FadeStep();
    return false;
}

void TSplashTimeline::GameClosed() {
    timer1Enabled_ = true;
    timer1Interval_ = FadeStepMs;
    timer2Enabled_ = true;
    gameShown_ = true;
    // The first fade step comes in the same tick that returns from the game.
    FadeStep();
}

void TSplashTimeline::FadeStep() {
    // A tick that still arrives after the end changes nothing.
    if (blend_ == 0) return;
    --blend_;
    if (blend_ == 0) {
        timer1Enabled_ = false;
        timer2Enabled_ = false;
    }
}

std::string ClosingText() { return W("Программа закрывается..."); }

} // namespace zk
