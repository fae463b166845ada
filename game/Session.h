#pragma once
#include <cstdint>
#include <string>

#include "common/Clock.h"
#include "game/FieldView.h"
#include "game/SessionHost.h"
#include "settings/Settings.h"

namespace zk {

// The six states of the game (Windows-1251), compared by exact equality.
const std::string& StateIdle();   // "0": welcome screen, name prompt
const std::string& StatePlay();   // "игра": cubes, then noise
const std::string& StateSearch(); // "ищи": the player places a cube
const std::string& StateAnswer(); // "ответ": the answer animation
const std::string& StateWon();    // "победа": banner of a won round
const std::string& StateLost();   // "поражение": banner of a lost round

// The game's rounds: one state machine driven by the window's 100 ms tick,
// pointer events on the field and the menu commands. It paints only through
// the field view and reaches everything else through the host. The settings
// it is given are read at every use; any 32-bit value is accepted.
class TGameSession {
public:
    TGameSession(TSessionHost& host, TFieldView& field, const TGameSettings& settings);

    std::string State;      // one of the six states above
    std::string PlayerName; // empty until the first idle tick asks for it
    int32_t CubeX = 0;      // column of the current cube; banner x after judging
    int32_t CubeY = 0;      // row of the current cube; banner y after judging
    int32_t PointX = 0;     // the player's point in field pixels
    int32_t PointY = 0;
    int32_t Counter = 0;    // cubes and noise frames so far; the animation's inset
    TDateTime NextStep = 0; // when the cube phase next advances

    // Runs the state machine once; does nothing while the window is not shown.
    void Tick();
    // Starts a round at once, abandoning any round in progress.
    void NewGame();
    // Back to the welcome screen; nothing else.
    void GoIdle();
    // Pointer movement and button press over the field, in field pixels;
    // only the search reacts to them.
    void PointerMoved(int32_t x, int32_t y);
    void PointerPressed(int32_t x, int32_t y);
    // Shows one more cube at a random cell.
    void ShowNextCube();
    // The field was cleared or given a new size: the next tick draws on it
    // again.
    void FieldChanged();
    // A tick has left the screen still: the welcome screen or a round's
    // banner, which no further tick changes until an event (a new round, a
    // return to the welcome screen, the field laid out anew). The host is
    // told each change of it.
    bool Resting() const { return resting_; }

private:
    void DrawNoiseFrame();
    void Judge();
    void Rest(bool resting);

    TSessionHost& host_;
    TFieldView& field_;
    const TGameSettings& settings_;
    bool resting_ = false;
};

} // namespace zk
