#include "game/Session.h"

#include <algorithm>
#include <climits>
#include <initializer_list>

#include "common/Cp1251.h"
#include "common/TextHelpers.h"
#include "game/Layout.h"
#include "settings/Settings.h"

namespace zk {

namespace {

// The session's texts in Windows-1251, converted once.
struct TTexts {
    std::string idle = "0";
    std::string play = W("игра");
    std::string search = W("ищи");
    std::string answer = W("ответ");
    std::string won = W("победа");
    std::string lost = W("поражение");

    std::string arrival = W("%s :> %s");
    std::string defaultName = W("Игрок");
    std::string welcome = W("Добро пожаловать в игру");
    std::string chooseStatus = W("%s!%sВыберите действие!");
    std::string keys = W("F2 - новая игра") + '\r' + W("F5 - параметры игры");
    std::string rememberStatus = W("%s!%sЗапомни положение кубика!");
    std::string searchStatus = W("%s!%sНаходи положение кубика!");
    std::string answerStatus = W("А теперь правильный ответ...");
    std::string wonLine = W("   Победа!");
    std::string lostLine = W("   Поражение!");
    std::string wonBanner1 = W("УРА! %s,");
    std::string wonBanner2 = W("Вы угадали положение кубика!!!");
    std::string wonStatus = W("%s!%sУгадали положение кубика! УРА!");
    std::string lostBanner = W("Увы! %s, Вы проиграли!");
    std::string lostStatus = W("%s!%sВы проиграли!");
};

const TTexts& Texts() {
    static const TTexts texts;
    return texts;
}

// A status text of the form "%s!%s...": the name, "!", a CR, the message.
std::string NameStatus(const std::string& format, const std::string& name) {
    static const std::string cr = "\r";
    return Fill(format, {name, cr});
}

// Settings from a hand-edited file can be any 32-bit value, so the arithmetic
// on them is done in 64 bits, and a result kept in a 32-bit field saturates.
int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

} // namespace

const std::string& StateIdle() { return Texts().idle; }
const std::string& StatePlay() { return Texts().play; }
const std::string& StateSearch() { return Texts().search; }
const std::string& StateAnswer() { return Texts().answer; }
const std::string& StateWon() { return Texts().won; }
const std::string& StateLost() { return Texts().lost; }

TGameSession::TGameSession(TSessionHost& host, TFieldView& field, const TGameSettings& settings)
    : State(StateIdle()), host_(host), field_(field), settings_(settings) {}

void TGameSession::NewGame() {
    Rest(false);
    State = StatePlay();
    field_.ClearField();
    Counter = 0;
    ShowNextCube();
}

void TGameSession::GoIdle() {
    Rest(false);
    State = StateIdle();
}

void TGameSession::FieldChanged() { Rest(false); }

void TGameSession::Rest(bool resting) {
    if (resting == resting_) return;
    resting_ = resting;
    host_.RestTicks(resting);
}

void TGameSession::ShowNextCube() {
    NextStep = host_.CurrentTime() + OneSecond;
    Counter = Saturate(static_cast<int64_t>(Counter) + 1);
    CubeX = host_.RandomBelow(settings_.dlinax);
    CubeY = host_.RandomBelow(settings_.dlinay);
    field_.DrawCube(CubeX, CubeY, clRed, true, 0);
}

void TGameSession::PointerMoved(int32_t x, int32_t y) {
    if (State != StateSearch()) return;
    field_.DrawCube(PointX, PointY, field_.FieldColour(), false, settings_.zazor);
    PointX = x;
    PointY = y;
    field_.DrawCube(PointX, PointY, clFuchsia, false, settings_.zazor);
}

void TGameSession::PointerPressed(int32_t x, int32_t y) {
    if (State != StateSearch()) return;
    State = StateAnswer();
    PointX = x;
    PointY = y;
    Counter = Saturate(-20 * static_cast<int64_t>(settings_.delta));
    host_.ShowPointer();
}

// One frame of noise, column by column, each cell blue or white by one
// random draw. Only the cells that can touch the field are visited, so that
// no setting makes a frame last longer than the field is large: on a field
// within the largest the parameters dialog's limits give (100 cells of 30
// pixels a side), every cell up to that size, in the same order, whatever
// size the window gave the field; on a larger field, the cells that cover
// it. A cell of a size of 0 or less paints nothing at all.
void TGameSession::DrawNoiseFrame() {
    const int64_t d = settings_.delta;
    if (d <= 0) return;
    constexpr int64_t kDialogFieldSide = 3000;
    const bool withinDialog = field_.FieldWidth() <= kDialogFieldSide && field_.FieldHeight() <= kDialogFieldSide;
    const auto reach = [d, withinDialog](int32_t cells, int32_t pixels) {
        const int64_t span = withinDialog ? kDialogFieldSide : pixels;
        return static_cast<int32_t>(std::clamp<int64_t>((span + d - 1) / d, 0, std::max(cells, 0)));
    };
    const int32_t columns = reach(settings_.dlinax, field_.FieldWidth());
    const int32_t rows = reach(settings_.dlinay, field_.FieldHeight());
    if (columns == 0 || rows == 0) return;
    // The draws for a block of cells are asked for together and its cells
    // painted together, each in the colour its draw picks: as many whole
    // columns as a block holds, or a column a stretch of rows at a time.
    const TColor colours[2] = {clBlue, field_.FieldColour()};
    constexpr int32_t kBlock = 1024;
    int32_t draws[kBlock];
    const int32_t stretch = std::min(rows, kBlock);
    const int32_t across = kBlock / stretch;
    for (int32_t i = 0; i < columns;) {
        const int32_t n = std::min(across, columns - i);
        for (int32_t j = 0; j < rows;) {
            const int32_t m = std::min(stretch, rows - j);
            host_.RandomBelowMany(2, draws, n * m);
            field_.DrawCubeBlock(i, j, n, m, draws, colours);
            j += m;
        }
        i += n;
    }
}

void TGameSession::Judge() {
    const int64_t d = settings_.delta;
    const int64_t twoZazor = 2 * static_cast<int64_t>(settings_.zazor);
    // The cube's top-left corner in pixels, compared exactly in 64 bits.
    const int64_t left = CubeX * d;
    const int64_t top = CubeY * d;
    const bool won = left <= PointX && PointX <= left + twoZazor && top <= PointY && PointY <= top + twoZazor;
    if (won) {
        State = StateWon();
        CubeY = top <= 60 ? 60 : 0;
        host_.AppendHistory(Texts().wonLine);
        host_.Judged(true);
    } else {
        State = StateLost();
        CubeY = top <= 30 ? 30 : 0;
        host_.AppendHistory(Texts().lostLine);
        host_.Judged(false);
    }
    CubeX = 5;
}

void TGameSession::Tick() {
    if (!host_.IsShown()) return;
    const TTexts& t = Texts();

    if (State == StateIdle()) {
        host_.StopTicks();
        if (PlayerName.empty()) {
            PlayerName = host_.AskName();
            if (PlayerName.empty()) PlayerName = t.defaultName;
            const std::string stamp = host_.TimeStamp();
            host_.AppendHistory(Fill(t.arrival, {PlayerName, stamp}));
        }
        host_.StartTicks();
        const int64_t w = field_.FieldWidth();
        const int64_t h = field_.FieldHeight();
        field_.WriteText(Saturate(std::max<int64_t>(0, w / 2 - 145)), 5, t.welcome, clBlue,
                         field_.FieldColour(), 18);
        field_.WriteText(Saturate(std::max<int64_t>(0, w / 2 - 135)), Saturate(std::max<int64_t>(40, h / 2 - 30)),
                         host_.Title(), clRed, clLime, 40);
        host_.SetStatus(NameStatus(t.chooseStatus, PlayerName));
        host_.SetKeys(t.keys);
    }

    if (State == StatePlay()) {
        if (host_.CurrentTime() >= NextStep) {
            field_.DrawCube(CubeX, CubeY, field_.FieldColour(), true, 0);
            if (Counter < settings_.count) {
                ShowNextCube();
            } else {
                Counter = Saturate(static_cast<int64_t>(Counter) + 1);
                DrawNoiseFrame();
                // A count near the 32-bit limit would let Counter stop at its
                // largest value short of count + 5; the search begins then.
                if (Counter > static_cast<int64_t>(settings_.count) + 5 || Counter == INT32_MAX) {
                    State = StateSearch();
                    field_.ClearField();
                    host_.HidePointer();
                    PointX = 0;
                    PointY = 0;
                    host_.ParkPointer();
                }
            }
        }
        host_.SetStatus(NameStatus(t.rememberStatus, PlayerName));
        host_.SetKeys(t.keys);
    }

    if (State == StateSearch()) host_.SetStatus(NameStatus(t.searchStatus, PlayerName));

    if (State == StateAnswer()) {
        const int32_t delta = settings_.delta;
        field_.DrawCube(CubeX, CubeY, field_.FieldColour(), true, Counter);
        const int64_t step = Counter < -20 ? delta : Counter < -10 ? 2 : 1;
        Counter = Saturate(Counter + step);
        field_.DrawCube(CubeX, CubeY, clRed, true, Counter);
        field_.DrawCube(PointX, PointY, clGreen, false, settings_.zazor);
        host_.SetStatus(t.answerStatus);
        if (Counter >= 0) Judge();
    }

    if (State == StateWon()) {
        field_.WriteText(CubeX, CubeY, Fill(t.wonBanner1, {PlayerName}), clBlue, clLime, 20);
        field_.WriteText(CubeX, Saturate(static_cast<int64_t>(CubeY) + 35), t.wonBanner2, clBlue, clLime, 20);
        host_.SetStatus(NameStatus(t.wonStatus, PlayerName));
    }

    if (State == StateLost()) {
        field_.WriteText(CubeX, CubeY, Fill(t.lostBanner, {PlayerName}), clBlack, clRed, 18);
        host_.SetStatus(NameStatus(t.lostStatus, PlayerName));
    }

    // The welcome screen and the banners are drawn whole by one tick, from
    // what only an event changes; the next tick would draw the same pixels
    // and texts again.
    if (State == StateIdle() || State == StateWon() || State == StateLost()) Rest(true);
}

} // namespace zk
