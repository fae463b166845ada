#include "common/SplashTimeline.h"

#include "common/App.h"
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

TSplashPlan SplashPlan() {
    TSplashPlan plan;
    plan.Caption = ApplicationTitle();
    plan.Client = {400, 300};
    plan.Picture.Kind = TControlKind::Picture;
    plan.Picture.Name = "Image1";
    plan.Picture.Bounds = {0, 0, plan.Client.Width, plan.Client.Height};
    plan.Picture.Picture = "splash";
    plan.Closing.Kind = TControlKind::Label;
    plan.Closing.Name = "Label1";
    plan.Closing.Bounds = {8, 160, 0, 0};
    plan.Closing.Text = ClosingText();
    plan.Closing.FontPixels = 32;
    plan.Closing.Colour = 0xFF0000;
    return plan;
}

} // namespace zk
