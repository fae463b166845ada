// Whole rounds under every kind of setting a hand-edited settings file can
// hold. Each round runs on the in-memory field and, in lockstep, on a field
// that paints every square at once; the two pictures must agree.
#include <gtest/gtest.h>

#include <climits>

#include "GameHarness.h"
#include "game/Layout.h"

using namespace zk;
using namespace zk::test;

namespace {

// One case of the sweep, starting from the same defaults as the harness. Inside this namespace the
// name hides the harness's function, so the shared settings are reached as test::Settings().
struct Settings {
    int32_t dlinax = 50, dlinay = 45, delta = 10, zazor = 1, count = 4;
};

// gtest picks this up to print a failing case by its settings instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Settings& s) {
    return os << "dlinax=" << s.dlinax << " dlinay=" << s.dlinay << " delta=" << s.delta << " zazor=" << s.zazor
              << " count=" << s.count;
}

// Moves one field at a time away from the defaults, then adds combinations: five fields at six
// general values give 30 cases, their limits 16 more and the combinations 8, so 54 in all.
std::vector<Settings> SweepCases() {
    const int32_t anywhere[] = {0, 1, -1, -7, INT_MAX, INT_MIN};
    std::vector<Settings> cases;
    auto each = [&](int32_t Settings::*field, std::initializer_list<int32_t> limits) {
        for (int32_t v : anywhere) {
            Settings s;
            s.*field = v;
            cases.push_back(s);
        }
        for (int32_t v : limits) {
            Settings s;
            s.*field = v;
            cases.push_back(s);
        }
    };
    each(&Settings::dlinax, {9, 10, 100, 101});
    each(&Settings::dlinay, {9, 10, 100, 101});
    each(&Settings::delta, {4, 5, 30, 31});
    each(&Settings::zazor, {4, 5}); // delta div 2 - 1 and delta div 2
    each(&Settings::count, {10, 11});
    for (const Settings& s : {Settings{10, 10, 5, 0, 1}, Settings{100, 100, 30, 14, 10},
                              Settings{INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                              Settings{INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
                              Settings{INT_MAX, INT_MAX, 1, 0, 1}, Settings{-3, 7, -9, INT_MAX, 2},
                              Settings{101, 101, 31, 15, 11}, Settings{7, 3, 3000, -2000, 1}})
        cases.push_back(s);
    return cases;
}

class AnySettings : public ::testing::TestWithParam<Settings> {
protected:
    // The shared settings outlive a test, so without the reset the next one would start from this
    // case's values.
    void TearDown() override { DefaultSettings(); }
};

// Both sessions get the same events; the second paints on the reference.
struct TRun {
    // Declared before the session, which is built from it.
    TScriptHost host;
    TGameSession session;
    // Both runs get the same seed and so draw the same noise. The cell queue stays empty, so
    // RandomBelow(n) answers 0 for every n other than 2.
    explicit TRun(TFieldView& field) : session(host, field, test::Settings()) {
        host.nameAnswer = W("Вася");
        host.bits.Seed(5);
    }
};

TEST_P(AnySettings, RoundRunsToItsJudgementWithTheSamePicture) {
    const Settings s = GetParam();
    SetSettings(s.dlinax, s.dlinay, s.delta, s.zazor, s.count);

    const TFieldLayout layout = LayoutField(s.delta, s.dlinax, s.dlinay);
    ASSERT_GE(layout.Applied.FieldWidth, 0);
    ASSERT_GE(layout.Applied.FieldHeight, 0);
    // Checked before the two fields are sized; the product is taken in 64 bits so that it cannot
    // wrap round and pass.
    ASSERT_LE(int64_t{layout.Applied.FieldWidth} * layout.Applied.FieldHeight, MaxFieldPixels);

    TBoxRenderer renderer;
    TPixelField field(test::Settings(), &renderer);
    field.Resize(layout.Applied.FieldWidth, layout.Applied.FieldHeight);
    // Has to follow Resize, because the renderer keeps the buffer's address and stride from this
    // moment.
    renderer.Wrap(field);
    TReferenceField ref;
    ref.Resize(field.Width(), field.Height());
    TRun a(field), b(ref);
    // Comparing whole pictures every tick is cheap only for small fields.
    const bool everyTick = static_cast<int64_t>(field.Width()) * field.Height() <= (1 << 20);

    auto both = [&](auto&& event) {
        event(a.session);
        event(b.session);
    };
    auto tick = [&] {
        a.host.now += TickLength;
        b.host.now += TickLength;
        // Kept so that a large field is still compared whenever the tick changes the state.
        const std::string before = a.session.State;
        both([](TGameSession& x) { x.Tick(); });
        if (everyTick || a.session.State != before) {
            // The states are CP1251 bytes, so the message gives their length, which tells them
            // apart: 3 is the search, 4 the play, 5 the answer, 6 won, 9 lost.
            ASSERT_TRUE(SamePixels(field, ref)) << "state " << a.session.State.size();
        }
    };

    tick(); // the name and the welcome screen
    both([](TGameSession& x) { x.NewGame(); });
    // A round whose cube phase lasts longer than this cannot end here.
    const bool canEnd = s.count <= 11;
    bool judged = false;
    // 400 ticks are about 40 seconds of the scripted clock: enough for 11 cubes a second apart,
    // the noise and the answer, but far too few for INT_MAX cubes.
    for (int t = 0; t < 400 && !judged; ++t) {
        tick();
        if (a.session.State == StateSearch()) {
            // The corner of the hidden cube in pixels, formed in 64 bits and clamped because an
            // extreme delta can carry the product out of int32_t.
            const int64_t left = static_cast<int64_t>(a.session.CubeX) * s.delta;
            const int64_t top = static_cast<int64_t>(a.session.CubeY) * s.delta;
            const int32_t px = static_cast<int32_t>(std::clamp<int64_t>(left, INT_MIN, INT_MAX));
            const int32_t py = static_cast<int32_t>(std::clamp<int64_t>(top, INT_MIN, INT_MAX));
            // Positions off the field come first, so that erasing and drawing there is compared
            // too before the press ends the search.
            both([](TGameSession& x) { x.PointerMoved(INT_MIN, INT_MAX); });
            both([](TGameSession& x) { x.PointerMoved(-3, 7); });
            both([&](TGameSession& x) { x.PointerMoved(px, py); });
            both([&](TGameSession& x) { x.PointerPressed(px, py); });
        }
        if (a.session.State == StateWon() || a.session.State == StateLost()) judged = true;
    }
    EXPECT_EQ(judged, canEnd);
    if (judged) {
        // The banner is drawn again on later ticks. By then CubeX holds the banner's left edge, 5,
        // and the history holds the arrival and the result.
        tick();
        tick();
        EXPECT_EQ(a.session.CubeX, 5);
        EXPECT_EQ(a.host.history.size(), 2u);
    }
    EXPECT_TRUE(SamePixels(field, ref));
    EXPECT_EQ(a.host.history, b.host.history);
    EXPECT_EQ(a.host.statuses, b.host.statuses);
}

std::string CaseName(const ::testing::TestParamInfo<Settings>& info) {
    std::string name;
    auto add = [&name](char key, int32_t v) {
        name += key;
        // Test names may not contain a minus sign, so -7 becomes m7: the case with delta -7 is
        // x50y45dm7z1c4_23. The negation is done in 64 bits because INT_MIN has no positive
        // int32_t.
        name += v < 0 ? "m" + std::to_string(-static_cast<int64_t>(v)) : std::to_string(v);
    };
    const Settings& s = info.param;
    add('x', s.dlinax);
    add('y', s.dlinay);
    add('d', s.delta);
    add('z', s.zazor);
    add('c', s.count);
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Sweep, AnySettings, ::testing::ValuesIn(SweepCases()), CaseName);

} // namespace
