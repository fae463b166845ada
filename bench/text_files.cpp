// The file routines beside plain system calls on the same file system:
// AppendLine on a history file of 1 and 10 MB beside copying that file with
// read and write (with and without an fsync of the copy), and LoadLines of
// 10 MB beside the floor of reading it: one read into a buffer that exists
// already.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "platform/posix/PathCodec.h"
#include "platform/posix/PosixFileSystem.h"

using namespace zk;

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
        std::string text;
        for (size_t i = 0; text.size() < static_cast<size_t>(mb) << 20; ++i) text += lines[i % 4] + "\r\n";
        const std::string path = dir_ + "/history-" + std::to_string(mb) + ".txt";
        Write(path, text, false);
        return files_.emplace(mb, path).first->second;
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
    static void Write(const std::string& path, const std::string& text, bool sync) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        for (size_t at = 0; at < text.size();) {
            const ssize_t n = write(fd, text.data() + at, std::min<size_t>(61440, text.size() - at));
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        if (sync) fsync(fd);
        close(fd);
    }

private:
    std::string dir_;
    std::map<int, std::string> files_;
};

// The text-file routines on the platform's file system.
struct TRoutines {
    TPosixFileSystem fs;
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

void BM_AppendLine(benchmark::State& state) {
    const std::string path = PathFromSystem(Files().Get(static_cast<int>(state.range(0))));
    const std::string line = W("   Победа!");
    for (auto _ : state) Routines().AppendLine(path, line);
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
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

} // namespace

BENCHMARK(BM_AppendLine)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFile)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFileFsync)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLines)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFloor)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
