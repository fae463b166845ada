// One noise frame of the cube phase, painted on the in-memory field, beside
// the floor for painting that many pixels: a memset of the same buffer.
#include <benchmark/benchmark.h>

#include <cstring>

#include "common/Random.h"
#include "game/Layout.h"
#include "game/PixelField.h"
#include "game/Session.h"
#include "settings/Settings.h"

namespace {

using namespace zk;

// The host a window gives the session, minus the window: texts are kept,
// numbers come from the program's generator, and every tick is due.
class TBenchHost : public TSessionHost {
public:
    TRandom random;
    std::string status, keys;
    bool IsShown() override { return true; }
    void StopTicks() override {}
    void StartTicks() override {}
    void RestTicks(bool) override {}
    std::string AskName() override { return "bench"; }
    void AppendHistory(const std::string&) override {}
    std::string TimeStamp() override { return {}; }
    TDateTime CurrentTime() override { return 1000.0; }
    int32_t RandomBelow(int32_t n) override { return random.Below(n); }
    void RandomBelowMany(int32_t n, int32_t* out, int32_t count) override { random.BelowMany(n, out, count); }
    void SetStatus(const std::string& text) override { status = text; }
    void SetKeys(const std::string& text) override { keys = text; }
    void HidePointer() override {}
    void ShowPointer() override {}
    void ParkPointer() override {}
    std::string Title() override { return {}; }
};

// The settings of the benchmarks' fields and sessions.
TGameSettings settings;

void SetUp(TPixelField& field, int32_t dlinax, int32_t dlinay, int32_t delta) {
    settings = TGameSettings{dlinax, dlinay, delta, 1, 4};
    const TFieldLayout layout = LayoutField(delta, dlinax, dlinay);
    field.Resize(layout.Applied.FieldWidth, layout.Applied.FieldHeight);
}

// The tick of one noise frame, and the flush and dirty rectangle that the
// window's handler takes after it.
void Noise(benchmark::State& state, int32_t dlinax, int32_t dlinay, int32_t delta) {
    TPixelField field(settings);
    SetUp(field, dlinax, dlinay, delta);
    TBenchHost host;
    TGameSession session(host, field, settings);
    session.NewGame();
    for (auto _ : state) {
        session.State = StatePlay();
        session.Counter = settings.count; // the first noise frame, again and again
        session.NextStep = 0;
        session.Tick();
        benchmark::DoNotOptimize(field.TakeDirty());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * field.BytesPerLine() * field.Height());
}

void Memset(benchmark::State& state, int32_t dlinax, int32_t dlinay, int32_t delta) {
    TPixelField field(settings);
    SetUp(field, dlinax, dlinay, delta);
    const size_t bytes = static_cast<size_t>(field.BytesPerLine()) * static_cast<size_t>(field.Height());
    uint32_t* data = field.Data();
    int value = 0;
    for (auto _ : state) {
        std::memset(data, value++ & 0xFF, bytes);
        benchmark::DoNotOptimize(data);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void BM_Noise_3000x3000(benchmark::State& s) { Noise(s, 100, 100, 30); }
void BM_Memset_3000x3000(benchmark::State& s) { Memset(s, 100, 100, 30); }
void BM_Noise_500x450(benchmark::State& s) { Noise(s, 50, 45, 10); }
void BM_Memset_500x450(benchmark::State& s) { Memset(s, 50, 45, 10); }
// The largest frame any settings can ask for: one-pixel cells over the
// largest field.
void BM_Noise_4096x4096_OnePixelCells(benchmark::State& s) { Noise(s, INT32_MAX, INT32_MAX, 1); }
void BM_Memset_4096x4096(benchmark::State& s) { Memset(s, INT32_MAX, INT32_MAX, 1); }

BENCHMARK(BM_Noise_3000x3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memset_3000x3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Noise_500x450)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memset_500x450)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Noise_4096x4096_OnePixelCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memset_4096x4096)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
