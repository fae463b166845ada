// The file routines beside plain system calls on the same file system:
// AppendLine on a history file of 1 and 10 MB that grows in place, beside
// copying that file with read and write (with and without an fsync of the
// copy) and beside its own floor, one small write and an fsync; AppendLine
// on an empty history and on one of a gigabyte once start-up has learned
// them, and on that gigabyte unknown; AppendLine on a 10 MB history that
// needs the rewrite; LoadLines of 10 MB beside the
// floor of reading it, one read into a buffer that exists already; and the
// start-up's rewrite of a 100 MB settings file with the high-water marks of
// its memory; a settings value of a megabyte of digits on its way to the
// error box beside the floor of reading that file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "common/TextHelpers.h"
#include "common/WindowTexts.h"
#include "platform/posix/PathCodec.h"
#include "platform/posix/PosixFileSystem.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

using namespace zk;

// Every allocation through new is counted, so that a benchmark can read the
// high-water mark of what its code held at once.
namespace {
std::atomic<size_t> liveBytes{0};
std::atomic<size_t> peakBytes{0};

void* Counted(void* p) {
    if (p == nullptr) throw std::bad_alloc();
    const size_t now = liveBytes += malloc_usable_size(p);
    for (size_t peak = peakBytes; now > peak && !peakBytes.compare_exchange_weak(peak, now);) {
    }
    return p;
}

// The replaced operator new takes its memory from malloc, so free is the
// matching release, whatever the compiler infers from the names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void Uncounted(void* p) noexcept {
    if (p == nullptr) return;
    liveBytes -= malloc_usable_size(p);
    std::free(p);
}
#pragma GCC diagnostic pop
} // namespace

void* operator new(size_t size) { return Counted(std::malloc(size == 0 ? 1 : size)); }
void* operator new[](size_t size) { return Counted(std::malloc(size == 0 ? 1 : size)); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, size_t) noexcept { Uncounted(p); }

namespace {

// History files of a given size in MB, made once in a directory of their own.
class THistoryFiles {
public:
    THistoryFiles() {
        std::string pattern = "/tmp/zk-bench-XXXXXX";
        if (mkdtemp(pattern.data())) dir_ = pattern;
    }
    ~THistoryFiles() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // The system path of a history file of that size.
    const std::string& Get(int mb) {
        auto it = files_.find(mb);
        if (it != files_.end()) return it->second;
        const std::string lines[] = {W("Иван Петров :> 05.03.2014 09:07:02"), W("   Победа!"),
                                     W("   Поражение!"), W("Параметры: 50 x 45, кубик 10, зазор 1, кубиков 4")};
        // A block of whole lines written again and again, so that a file of
        // a gigabyte never stands in memory.
        std::string block;
        for (size_t i = 0; block.size() < std::min<size_t>(static_cast<size_t>(mb) << 20, 1 << 20); ++i)
            block += lines[i % 4] + "\r\n";
        const std::string path = dir_ + "/history-" + std::to_string(mb) + ".txt";
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        for (size_t written = 0; written < static_cast<size_t>(mb) << 20; written += block.size())
            if (!WriteAll(fd, block)) break;
        // On disk before any benchmark, or the first append's flush would
        // write all of it.
        fsync(fd);
        close(fd);
        return files_.emplace(mb, path).first->second;
    }
    // An empty history of its own.
    std::string Empty() const {
        const std::string path = dir_ + "/empty.txt";
        Write(path, "", false);
        return path;
    }
    // True when the directory's file system has room for that many MB and
    // a gigabyte more.
    bool RoomFor(int mb) const {
        std::error_code ec;
        const auto space = std::filesystem::space(dir_, ec);
        return !ec && space.available > (static_cast<uintmax_t>(mb) + 1024) << 20;
    }
    std::string Scratch() const { return dir_ + "/copy.txt"; }

    static std::string ReadAll(const std::string& path) {
        std::string text;
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::vector<char> piece(61440);
        for (ssize_t n; (n = read(fd, piece.data(), piece.size())) > 0;) text.append(piece.data(), n);
        close(fd);
        return text;
    }
    static bool WriteAll(int fd, const std::string& text) {
        for (size_t at = 0; at < text.size();) {
            const ssize_t n = write(fd, text.data() + at, std::min<size_t>(61440, text.size() - at));
            if (n <= 0) return false;
            at += static_cast<size_t>(n);
        }
        return true;
    }
    static void Write(const std::string& path, const std::string& text, bool sync) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        WriteAll(fd, text);
        if (sync) fsync(fd);
        close(fd);
    }

private:
    std::string dir_;
    std::map<int, std::string> files_;
};

// The text-file routines on the platform's file system.
struct TRoutines {
    TSystemFileSystem fs;
    TRandom random;
    TTextFiles files{fs, random, ExeDir(fs)};
};

TTextFiles& Routines() {
    static TRoutines routines;
    return routines.files;
}

THistoryFiles& Files() {
    static THistoryFiles files;
    return files;
}

// The median time of a few runs of the body, measured once per key, for the
// ratios that the benchmarks report beside their own time.
template <class Body>
double MedianSeconds(const std::string& key, Body body) {
    static std::map<std::string, double> measured;
    auto it = measured.find(key);
    if (it != measured.end()) return it->second;
    for (int i = 0; i < 3; ++i) body(); // the file in the page cache, the code warm
    std::vector<double> times;
    for (int i = 0; i < 15; ++i) {
        const auto start = std::chrono::steady_clock::now();
        body();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return measured.emplace(key, times[times.size() / 2]).first->second;
}

// A plain copy of the file: read whole, written to another file.
double CopySeconds(const std::string& path) {
    return MedianSeconds("copy " + path,
                         [&] { THistoryFiles::Write(Files().Scratch(), THistoryFiles::ReadAll(path), false); });
}

// A history already in the rewrite's form grows in place. Beside it, the
// time of one append in plain copies of the file (the goal is at most 0.5)
// and in floors (one write of the line and an fsync).
void BM_AppendLine(benchmark::State& state) {
    const std::string& systemPath = Files().Get(static_cast<int>(state.range(0)));
    const double copy = CopySeconds(systemPath);
    const std::string path = PathFromSystem(systemPath);
    const std::string line = W("   Победа!");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) Routines().AppendLine(path, line);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                           static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
    state.counters["copies"] = seconds / copy;
}

// The floor of growing in place: the line written at the end of a file and
// flushed to disk.
void BM_AppendFloor(benchmark::State& state) {
    const std::string path = Files().Scratch() + ".floor";
    const std::string line = W("   Победа!") + "\r\n";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    for (auto _ : state) {
        benchmark::DoNotOptimize(write(fd, line.data(), line.size()));
        fsync(fd);
    }
    close(fd);
    unlink(path.c_str());
}

// The mean seconds of one append to a history that was empty, measured
// once for the ratios of the appends below (whose times are means too).
double EmptyAppendSeconds() {
    static const double seconds = [] {
        TRoutines routines;
        const std::string path = PathFromSystem(Files().Empty());
        const std::string line = W("   Победа!");
        for (int i = 0; i < 20; ++i) routines.files.AppendLine(path, line);
        constexpr int kAppends = 1000;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kAppends; ++i) routines.files.AppendLine(path, line);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kAppends;
    }();
    return seconds;
}

// One append to a history of range(0) MB, the first of a run (routines that
// have seen nothing of the file) and every later one alike, beside one
// append to an empty history in the same run: the goal is at most 1.5 of
// them at any size. A file that cannot have room is skipped.
void BM_AppendLineAnySize(benchmark::State& state) {
    const int mb = static_cast<int>(state.range(0));
    if (!Files().RoomFor(mb)) {
        state.SkipWithError("no room for the history");
        return;
    }
    const double empty = EmptyAppendSeconds();
    const std::string path = PathFromSystem(mb == 0 ? Files().Empty() : Files().Get(mb));
    const std::string line = W("   Победа!");
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto routines = std::make_unique<TRoutines>();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        routines->files.AppendLine(path, line);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["empties"] = seconds / static_cast<double>(state.iterations()) / empty;
}

// A history with lone LF breaks grows in place as it is, like any other;
// each round starts from such a file again.
void BM_AppendLineLoneBreaks(benchmark::State& state) {
    const std::string& inForm = Files().Get(static_cast<int>(state.range(0)));
    std::string text = THistoryFiles::ReadAll(inForm);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    const std::string systemPath = Files().Scratch() + ".lf";
    const double copy = CopySeconds(inForm);
    const std::string path = PathFromSystem(systemPath);
    const std::string line = W("   Победа!");
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        THistoryFiles::Write(systemPath, text, false);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        Routines().AppendLine(path, line);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    unlink(systemPath.c_str());
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
    state.counters["copies"] = seconds / static_cast<double>(state.iterations()) / copy;
}

// The process's resident high-water mark in bytes, after it was set back to
// what is resident now.
void ResetResidentPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

size_t ResidentPeak() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtoull(line.c_str() + 6, nullptr, 10) << 10;
    return 0;
}

// Start-up's rewrite of a settings file of 100 MB, nearly all of it bare
// line feeds, the five keys near its end. The high-water marks of the heap
// and of resident memory during the rewrite (the goal is under 64 MB) are
// reported beside its time.
void BM_RewriteSettings(benchmark::State& state) {
    const std::string dir = Files().Scratch() + ".settings";
    std::filesystem::create_directory(dir);
    const std::string ini = dir + "/Программа.ini";
    std::string text(static_cast<size_t>(state.range(0)) << 20, '\n');
    text += "dlinax=33\r\ndlinay=22\r\ndelta=11\r\nzazor=2\r\ncount=3\r\n";
    TSystemFileSystem fs;
    TRandom random;
    TTextFiles files(fs, random, PathFromSystem(dir));
    TGameSettings settings;
    size_t heap = 0, resident = 0;
    for (auto _ : state) {
        state.PauseTiming();
        THistoryFiles::Write(ini, text, false);
        peakBytes = liveBytes.load();
        const size_t before = liveBytes;
        ResetResidentPeak();
        const size_t residentBefore = ResidentPeak();
        state.ResumeTiming();
        TSettingsFile start(files, settings);
        benchmark::DoNotOptimize(start.SettingsList().Count());
        state.PauseTiming();
        heap = std::max(heap, peakBytes - before);
        resident = std::max(resident, ResidentPeak() - std::min(residentBefore, ResidentPeak()));
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
    state.counters["heap_peak_MB"] = static_cast<double>(heap) / (1 << 20);
    state.counters["resident_peak_MB"] = static_cast<double>(resident) / (1 << 20);
}

void BM_CopyFile(benchmark::State& state) {
    const std::string& path = Files().Get(static_cast<int>(state.range(0)));
    for (auto _ : state) THistoryFiles::Write(Files().Scratch(), THistoryFiles::ReadAll(path), false);
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}

void BM_CopyFileFsync(benchmark::State& state) {
    const std::string& path = Files().Get(static_cast<int>(state.range(0)));
    for (auto _ : state) THistoryFiles::Write(Files().Scratch(), THistoryFiles::ReadAll(path), true);
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}

// The floor of reading a file: read() of the whole file into a buffer that
// is there already, 64-byte aligned with its pages touched, so that neither
// the growth of a text nor its first page faults are counted.
class TReadFloor {
public:
    explicit TReadFloor(size_t size) : size_(size), capacity_((size + 64) / 64 * 64) {
        data_ = static_cast<char*>(std::aligned_alloc(64, capacity_));
        if (data_ != nullptr) std::memset(data_, 0, capacity_);
    }
    ~TReadFloor() { std::free(data_); }
    TReadFloor(const TReadFloor&) = delete;
    TReadFloor& operator=(const TReadFloor&) = delete;

    // The bytes read, all of the file when nothing failed.
    size_t Read(const std::string& path) {
        if (data_ == nullptr) return 0;
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return 0;
        size_t have = 0;
        for (ssize_t n; have < capacity_ && (n = read(fd, data_ + have, capacity_ - have)) > 0;)
            have += static_cast<size_t>(n);
        close(fd);
        return have;
    }
    const char* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    size_t size_;
    size_t capacity_;
    char* data_ = nullptr;
};

size_t FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<size_t>(size);
}

// The floor's time in seconds: the median of a few reads, measured once per
// file, for the ratio that LoadLines reports.
double FloorSeconds(const std::string& path) {
    static std::map<std::string, double> measured;
    auto it = measured.find(path);
    if (it != measured.end()) return it->second;
    TReadFloor floor(FileSize(path));
    for (int i = 0; i < 5; ++i) floor.Read(path); // the file in the page cache, the code warm
    std::vector<double> times;
    for (int i = 0; i < 31; ++i) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(floor.Read(path));
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return measured.emplace(path, times[times.size() / 2]).first->second;
}

void BM_LoadLines(benchmark::State& state) {
    const std::string& systemPath = Files().Get(static_cast<int>(state.range(0)));
    const double floor = FloorSeconds(systemPath);
    const std::string path = PathFromSystem(systemPath);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        TLineList list;
        Routines().LoadLines(list, path);
        benchmark::DoNotOptimize(list.Line(list.Count() - 1).data());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
    // The time of one load in floors: the goal is at most 2.
    state.counters["floors"] = seconds / static_cast<double>(state.iterations()) / floor;
}

void BM_ReadFloor(benchmark::State& state) {
    const std::string& path = Files().Get(static_cast<int>(state.range(0)));
    TReadFloor floor(FileSize(path));
    for (auto _ : state) {
        benchmark::DoNotOptimize(floor.Read(path));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}

// The text the default error box was last handed.
std::string boxText;

void ShowBoxText(const std::string& message) { boxText = ErrorBoxText(message); }

// The high-water marks of the heap in one way to the error box: the whole
// way, and the way after the file was read.
struct THeapPeaks {
    size_t whole = 0;
    size_t afterRead = 0;
};

// The way to the error box for a settings file whose "dlinax=" value is a
// long run of digits: start-up's rewrite of the file (read, written to a
// new file, flushed and renamed), then, with the file read, the conversion
// and the box's text as an event handler's error reaches them. The seconds
// of the way after the read are added to its counter.
std::string SettingsErrorBox(TTextFiles& files, double& afterRead, THeapPeaks& heap) {
    TGameSettings settings;
    const size_t before = liveBytes;
    peakBytes = before;
    boxText.clear();
    {
        TSettingsFile start(files, settings);
        const size_t wholePeak = peakBytes;
        const size_t read = liveBytes;
        peakBytes = read;
        const auto from = std::chrono::steady_clock::now();
        RunShowingErrors([&] { start.ReadSettings(); }, ShowBoxText);
        afterRead += std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
        heap.afterRead = std::max(heap.afterRead, peakBytes - read);
        peakBytes = std::max<size_t>(peakBytes, wholePeak);
    }
    heap.whole = std::max(heap.whole, peakBytes - before);
    return boxText;
}

// A settings value of a megabyte of digits (range(0) of them) on its way to
// the error box. The goal's ratio, box_after_read_per_read, is the way from
// the file read to the box's text against a plain read of the file, in the
// same run (at most 2); beside it the same way in the program's own loads
// of the file as a line list, the whole way (the rewrite included) in reads
// and in loads, the whole way against the same with a value of 20 digits,
// and the heap's high-water marks of the whole way and of the way after the
// read.
void BM_SettingsDigits(benchmark::State& state) {
    const std::string dir = Files().Scratch() + ".digits";
    std::filesystem::create_directory(dir);
    const std::string ini = dir + "/Программа.ini";
    const auto valueText = [](size_t digits) { return "dlinax=" + std::string(digits, '9') + "\r\n"; };
    const std::string text = valueText(static_cast<size_t>(state.range(0)));
    TSystemFileSystem fs;
    TRandom random;
    TTextFiles files(fs, random, PathFromSystem(dir));
    double afterRead = 0;
    THeapPeaks heap;
    const double shortWay = MedianSeconds("settings of 20 digits", [&] {
        THistoryFiles::Write(ini, valueText(20), false);
        SettingsErrorBox(files, afterRead, heap);
    });
    THistoryFiles::Write(ini, text, false);
    const double floor = FloorSeconds(ini);
    // The program's own reading of the file, a line list of it.
    const double load = MedianSeconds("load settings of digits", [&] {
        TLineList list;
        files.LoadLines(list, PathFromSystem(ini));
        benchmark::DoNotOptimize(list.Count());
    });
    afterRead = 0;
    heap = {};
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        THistoryFiles::Write(ini, text, false);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(SettingsErrorBox(files, afterRead, heap).size());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::filesystem::remove_all(dir);
    const double rounds = static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.counters["box_after_read_per_read"] = afterRead / rounds / floor;
    state.counters["box_after_read_per_load"] = afterRead / rounds / load;
    state.counters["reads"] = seconds / rounds / floor;
    state.counters["loads"] = seconds / rounds / load;
    state.counters["short_values"] = seconds / rounds / shortWay;
    state.counters["heap_peak_MB"] = static_cast<double>(heap.whole) / (1 << 20);
    state.counters["heap_after_read_MB"] = static_cast<double>(heap.afterRead) / (1 << 20);
}

} // namespace

BENCHMARK(BM_AppendLine)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AppendFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AppendLineAnySize)->Arg(0)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
BENCHMARK(BM_AppendLineLoneBreaks)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyFile)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFileFsync)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLines)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFloor)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SettingsDigits)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RewriteSettings)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
