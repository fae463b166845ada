// The noise frame at the largest field the parameters allow (100 x 100 cells
// of 30 pixels: 3000 x 3000), from the tick to the pixels on the screen,
// beside the floor of writing that picture once with memset.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <vector>

#include "common/App.h"
#include "common/Clock.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "platform/posix/PosixFileSystem.h"
#include "settings/SettingsFile.h"
#include "game/Session.h"
#include "ui/qt/FieldWidget.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/Unit2.h"
#include "settings/Settings.h"

namespace {

constexpr int kSide = 3000;

// The services a game window is made with, its files in a temporary directory.
struct TServices {
    QTemporaryDir dir;
    zk::TPosixFileSystem fileSystem;
    zk::TRandom random;
    zk::TMonotonicClock clock;
    zk::TTextFiles files{fileSystem, random, dir.path().toStdString()};
};

// A shown game window in the middle of the noise: every tick is due and
// draws one more frame without reaching the search.
struct TNoiseWindow {
    TServices services;
    zk::TSettingsFile settingsFile{services.files, zk::GameSettings()};
    zk::TForm2* form;

    TNoiseWindow() {
        form = new zk::TForm2(services.files, settingsFile, services.clock, services.random);
        zk::GameSettings() = zk::TGameSettings{100, 100, 30, 1, 4};
        form->LayoutField(30, 100, 100);
        form->Timer1->stop();
        form->Session().PlayerName = zk::W("Игрок");
        form->show();
        QApplication::processEvents();
        form->Session().State = zk::StatePlay();
    }
    ~TNoiseWindow() { delete form; }
    void Tick() {
        form->Session().Counter = zk::GameSettings().count + 1;
        form->Session().NextStep = 0;
        zk::RunHandler(form, [this] { form->Timer1Timer(); });
    }
};

void BM_NoiseTickToScreen(benchmark::State& state) {
    TNoiseWindow w;
    for (auto _ : state) w.Tick();
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(w.form->Label1->Picture().constBits());
}
BENCHMARK(BM_NoiseTickToScreen)->Unit(benchmark::kMillisecond);

// The same frame painted into the field's pixels only, without the screen.
void BM_NoiseFrameInMemory(benchmark::State& state) {
    TNoiseWindow w;
    zk::TGameSession& session = w.form->Session();
    for (auto _ : state) {
        session.Counter = zk::GameSettings().count + 1;
        session.NextStep = 0;
        session.Tick();
        w.form->Label1->View().TakeDirty();
    }
    benchmark::DoNotOptimize(w.form->Label1->Picture().constBits());
}
BENCHMARK(BM_NoiseFrameInMemory)->Unit(benchmark::kMillisecond);

// Creating the game window with the default settings, its files included.
void BM_WindowCreation(benchmark::State& state) {
    TServices services;
    for (auto _ : state) {
        zk::TSettingsFile settingsFile(services.files, zk::GameSettings());
        zk::TForm2 form(services.files, settingsFile, services.clock, services.random);
        benchmark::DoNotOptimize(form.Label1);
    }
}
BENCHMARK(BM_WindowCreation)->Unit(benchmark::kMillisecond);

// The floor: every byte of a 3000 x 3000 picture of 32-bit pixels, once.
void BM_MemsetFloor(benchmark::State& state) {
    std::vector<uint32_t> pixels(static_cast<size_t>(kSide) * kSide);
    int value = 0;
    for (auto _ : state) {
        std::memset(pixels.data(), value++ & 0xFF, pixels.size() * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(pixels.data());
}
BENCHMARK(BM_MemsetFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zk::SetApplicationTitle(zk::W("Зоркубик"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
