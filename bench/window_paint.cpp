// The noise frame at the largest field the parameters allow (100 x 100 cells
// of 30 pixels: 3000 x 3000), from the tick to the pixels on the screen,
// beside the floor of writing that picture once with memset; and the tick at
// the default settings with the real game window as the session's host,
// beside its own floor.
//
// Offscreen by default. With --xvfb the benchmarks run on an X server of
// their own: an Xvfb started here on a free display, as QT_QPA_PLATFORM=xcb.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <memory>
#include <vector>

#include "common/App.h"
#include "common/Clock.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "game/GameWindow.h"
#include "platform/posix/LocalClock.h"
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
    zk::TSystemFileSystem fileSystem;
    zk::TRandom random;
    zk::TMonotonicClock clock;
    zk::TPosixLocalClock localClock;
    zk::TTextFiles files{fileSystem, random, dir.path().toStdString()};
    zk::TGameSettings settings;
};

// A shown game window in the middle of the noise: every tick is due and
// draws one more frame without reaching the search.
struct TNoiseWindow {
    TServices services;
    zk::TSettingsFile settingsFile{services.files, services.settings};
    zk::TForm2* form;
    std::unique_ptr<zk::TGameWindowModel> model;

    explicit TNoiseWindow(zk::TGameSettings settings = {100, 100, 30, 1, 4}) {
        form = new zk::TForm2(services.settings);
        model = std::make_unique<zk::TGameWindowModel>(form->Screen(), services.files, settingsFile, services.settings,
                                                       services.clock, services.localClock, services.random);
        form->Attach(*model);
        services.settings = settings;
        model->LayOut();
        form->Timer1->stop();
        Session().PlayerName = zk::W("Игрок");
        form->show();
        QApplication::processEvents();
        Session().State = zk::StatePlay();
    }
    ~TNoiseWindow() {
        model.reset();
        delete form;
    }
    zk::TGameSession& Session() { return model->Session(); }
    int32_t Count() const { return services.settings.count; }
    void Tick() {
        Session().Counter = Count() + 1;
        Session().NextStep = 0;
        zk::RunHandler(form, [this] { model->Tick(); });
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
    zk::TGameSession& session = w.Session();
    for (auto _ : state) {
        session.Counter = w.Count() + 1;
        session.NextStep = 0;
        session.Tick();
        w.form->Label1->View().TakeDirty();
    }
    benchmark::DoNotOptimize(w.form->Label1->Picture().constBits());
}
BENCHMARK(BM_NoiseFrameInMemory)->Unit(benchmark::kMillisecond);

// The tick of a noise frame at the default settings (50 x 45 cells of 10
// pixels), the game window's model the session's host (the window's status
// and key-help lines included), and the dirty rectangle its handler takes.
void BM_DefaultsTick(benchmark::State& state) {
    TNoiseWindow w(zk::TGameSettings{50, 45, 10, 1, 4});
    zk::TGameSession& session = w.Session();
    for (auto _ : state) {
        session.Counter = w.Count() + 1;
        session.NextStep = 0;
        session.Tick();
        benchmark::DoNotOptimize(w.form->Label1->View().TakeDirty());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DefaultsTick)->Unit(benchmark::kMicrosecond);

// The welcome screen's tick at the default settings, as the window's timer
// runs it, once the texts are on the screen: it changes no pixel and no
// line, so it is to cost about what its floor costs.
void BM_WelcomeTick(benchmark::State& state) {
    TNoiseWindow w(zk::TGameSettings{50, 45, 10, 1, 4});
    w.Session().State = zk::StateIdle();
    zk::RunHandler(w.form, [&w] { w.model->Tick(); });
    for (auto _ : state) zk::RunHandler(w.form, [&w] { w.model->Tick(); });
}
BENCHMARK(BM_WelcomeTick)->Unit(benchmark::kMicrosecond);

// Its floor: the window's handler with nothing to do.
void BM_EmptyHandlerFloor(benchmark::State& state) {
    TNoiseWindow w(zk::TGameSettings{50, 45, 10, 1, 4});
    int calls = 0;
    for (auto _ : state) zk::RunHandler(w.form, [&calls] { benchmark::DoNotOptimize(++calls); });
}
BENCHMARK(BM_EmptyHandlerFloor)->Unit(benchmark::kMicrosecond);

// Creating the game window with the default settings, its files included.
void BM_WindowCreation(benchmark::State& state) {
    TServices services;
    for (auto _ : state) {
        zk::TSettingsFile settingsFile(services.files, services.settings);
        zk::TForm2 form(services.settings);
        zk::TGameWindowModel model(form.Screen(), services.files, settingsFile, services.settings, services.clock,
                                   services.localClock, services.random);
        form.Attach(model);
        benchmark::DoNotOptimize(form.Label1);
    }
}
BENCHMARK(BM_WindowCreation)->Unit(benchmark::kMillisecond);

// The floor: every byte of a picture of 32-bit pixels, once.
void MemsetFloor(benchmark::State& state, size_t width, size_t height) {
    std::vector<uint32_t> pixels(width * height);
    int value = 0;
    for (auto _ : state) {
        std::memset(pixels.data(), value++ & 0xFF, pixels.size() * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(pixels.data());
}
void BM_MemsetFloor(benchmark::State& state) { MemsetFloor(state, kSide, kSide); }
BENCHMARK(BM_MemsetFloor)->Unit(benchmark::kMillisecond);
void BM_MemsetFloor_500x450(benchmark::State& state) { MemsetFloor(state, 500, 450); }
BENCHMARK(BM_MemsetFloor_500x450)->Unit(benchmark::kMicrosecond);

// An X server for the run: Xvfb on a display it picks itself, stopped when
// the run ends.
class TXvfb {
public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "3400x3100x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return false;
        }
        std::string display;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') display += c;
        close(fds[0]);
        if (display.empty()) return false;
        setenv("DISPLAY", (":" + display).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        return true;
    }
    ~TXvfb() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
};

} // namespace

int main(int argc, char** argv) {
    TXvfb xvfb;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) != "--xvfb") {
            args.push_back(argv[i]);
        } else if (!xvfb.Start()) {
            std::fprintf(stderr, "Xvfb could not be started\n");
            return 1;
        }
    }
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zk::SetApplicationTitle(zk::W("Зоркубик"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
