// The statistics of a 100 MB history beside the floor of reading it: the
// same file read through the same file system in pieces of the same size,
// and nothing done with the bytes. The history is made once, of sittings of
// four players over three years, each an arrival, now and then a parameters
// line, and a few dozen results. The memory a pass holds at its peak is
// counted by the program's own allocation functions; ZK_BENCH_HISTORY_MB
// makes the history another size (1024 for the gigabyte), made once in the
// temporary folder. Beside them: the read with each line's end visited once
// (what a pass that looks at the lines one by one cannot do without), and
// the pass from memory (its work without the read).
#include <benchmark/benchmark.h>
#include <emmintrin.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/HostileHistory.h"
#include "common/Cp1251.h"
#include "common/Random.h"
#include "common/TextFiles.h"
#include "platform/posix/PosixFileSystem.h"
#include "stats/HistoryPass.h"
#include "stats/Stats.h"

using namespace zk;

namespace {

std::atomic<int64_t> liveBytes{0}, peakBytes{0};

void* Allocate(size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr) throw std::bad_alloc();
    const int64_t live = liveBytes += static_cast<int64_t>(malloc_usable_size(p));
    for (int64_t peak = peakBytes; live > peak && !peakBytes.compare_exchange_weak(peak, live);) {
    }
    return p;
}

void Release(void* p) {
    if (p == nullptr) return;
    liveBytes -= static_cast<int64_t>(malloc_usable_size(p));
    std::free(p);
}

} // namespace

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }

namespace {

size_t HistoryBytes() {
    const char* mb = std::getenv("ZK_BENCH_HISTORY_MB");
    const long n = mb != nullptr ? std::strtol(mb, nullptr, 10) : 0;
    return (n > 0 ? static_cast<size_t>(n) : size_t{100}) << 20;
}

const std::filesystem::path& Dir() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path d = std::filesystem::temp_directory_path() / "zk-bench-stats";
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// A history of about `bytes` bytes, made once.
std::string History(size_t bytes) {
    const std::filesystem::path path = Dir() / ("history-" + std::to_string(bytes >> 20) + ".txt");
    if (!std::filesystem::exists(path) || std::filesystem::file_size(path) < bytes) {
        TRandom random;
        random.Seed(18);
        const std::vector<std::string> names = {W("Маша"), W("Петя"), W("Оля"), W("Игрок")};
        std::string text;
        std::ofstream out(path, std::ios::binary);
        size_t written = 0;
        for (int sitting = 0; written < bytes; ++sitting) {
            const int day = sitting / 40 % 1095;
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, " :> %02d.%02d.%04d %02d:%02d:00\r\n", day % 28 + 1, day / 28 % 12 + 1,
                          2022 + day / 336, sitting % 24, sitting % 60);
            text = names[random.Below(4)] + stamp;
            if (random.Below(10) == 0)
                text += W("   Параметры: dlinax = 50; dlinay = 45; delta = 10; zazor = ") +
                        std::to_string(random.Below(5)) + "; count = " + std::to_string(1 + random.Below(10)) + "\r\n";
            for (int r = random.Below(60); r > 0; --r) text += random.Below(2) ? W("   Победа!\r\n") : W("   Поражение!\r\n");
            out << text;
            written += text.size();
        }
    }
    return path.string();
}

// The file read through the program's file system in pieces of the pass's
// size, each handed to `take`.
template <class TTake>
void ReadPieces(const std::string& path, std::vector<char>& buffer, TTake take) {
    TSystemFileSystem fs;
    const TFileSystem::THandle h = fs.OpenRead(Cp1251FromUtf8(path));
    for (int64_t n; (n = fs.Read(h, buffer.data(), buffer.size())) > 0;) take(static_cast<size_t>(n));
    fs.Close(h);
}

void ReadPlain(benchmark::State& state) {
    const std::string path = History(HistoryBytes());
    std::vector<char> buffer(THistoryPass::kPiece);
    for (auto _ : state) {
        size_t total = 0;
        ReadPieces(path, buffer, [&](size_t size) { total += size; });
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(ReadPlain)->Unit(benchmark::kMillisecond);

// The read, and each line's end visited once after it: the least that any
// pass which takes the lines one at a time adds to the read.
void ReadAndVisitLines(benchmark::State& state) {
    const std::string path = History(HistoryBytes());
    std::vector<char> buffer(THistoryPass::kPiece);
    for (auto _ : state) {
        uint64_t sum = 0;
        ReadPieces(path, buffer, [&](size_t size) {
            size_t base = 0;
            for (; base + 16 <= size; base += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(buffer.data() + base));
                for (unsigned feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
                     feeds != 0; feeds &= feeds - 1)
                    sum += base + static_cast<unsigned>(__builtin_ctz(feeds));
            }
            for (; base < size; ++base) sum += buffer[base] == '\n' ? base : 0;
        });
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(ReadAndVisitLines)->Unit(benchmark::kMillisecond);

void Statistics(benchmark::State& state) {
    const std::string path = History(HistoryBytes());
    TSystemFileSystem fs;
    TRandom random;
    TTextFiles files(fs, random, Cp1251FromUtf8(Dir().string()));
    int64_t most = 0;
    for (auto _ : state) {
        const int64_t before = liveBytes;
        peakBytes = before;
        {
            TStatsBuilder stats;
            THistoryPass pass(files, {Cp1251FromUtf8(path)}, stats);
            pass.Run();
            benchmark::DoNotOptimize(stats.All().Total.Rounds);
        }
        most = std::max<int64_t>(most, peakBytes - before);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
    // The most the pass held at once, whatever the length of the file.
    state.counters["peak_heap_MB"] = static_cast<double>(most) / (1 << 20);
    state.counters["history_MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
}
BENCHMARK(Statistics)->Unit(benchmark::kMillisecond);

// The same history's statistics from memory, in pieces of the pass's size:
// the work of the pass without the reading.
void StatisticsFromMemory(benchmark::State& state) {
    const std::string path = History(HistoryBytes());
    std::string text(std::filesystem::file_size(path), '\0');
    std::ifstream(path, std::ios::binary).read(text.data(), static_cast<std::streamsize>(text.size()));
    for (auto _ : state) {
        TStatsBuilder stats;
        THistoryScanner scanner(stats);
        for (size_t at = 0; at < text.size(); at += THistoryPass::kPiece)
            scanner.Feed(text.data() + at, std::min(THistoryPass::kPiece, text.size() - at));
        scanner.FinishFile();
        benchmark::DoNotOptimize(stats.All().Total.Rounds);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(StatisticsFromMemory)->Unit(benchmark::kMillisecond);

// The hostile history of bench/HostileHistory.h (5,000 players, 534,600
// combinations of settings, days that go back) of the same size, made once:
// the pass whose time and memory must not grow faster than the file.
// bench/stats_vs_awk.sh sets it beside an awk count from outside.
std::string HostileHistory(size_t bytes) {
    const std::filesystem::path path = Dir() / ("hostile-" + std::to_string(bytes >> 20) + ".txt");
    if (!std::filesystem::exists(path) || std::filesystem::file_size(path) < bytes) {
        std::FILE* out = std::fopen(path.string().c_str(), "wb");
        const bool written = out != nullptr && bench::WriteHostileHistory(out, bytes);
        if (out == nullptr || std::fclose(out) != 0 || !written) std::abort();
    }
    return path.string();
}

void StatisticsHostile(benchmark::State& state) {
    const std::string path = HostileHistory(HistoryBytes());
    TSystemFileSystem fs;
    TRandom random;
    TTextFiles files(fs, random, Cp1251FromUtf8(Dir().string()));
    int64_t most = 0;
    size_t players = 0, days = 0, rows = 0;
    for (auto _ : state) {
        const int64_t before = liveBytes;
        peakBytes = before;
        {
            TStatsBuilder stats;
            THistoryPass pass(files, {Cp1251FromUtf8(path)}, stats);
            pass.Run();
            players = stats.Players().size();
            days = rows = 0;
            for (const TPlayerStats& p : stats.Players()) {
                days += p.Days.size();
                rows += p.Settings.size();
            }
        }
        most = std::max<int64_t>(most, peakBytes - before);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
    state.counters["peak_heap_MB"] = static_cast<double>(most) / (1 << 20);
    state.counters["history_MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    state.counters["players"] = static_cast<double>(players);
    state.counters["player_days"] = static_cast<double>(days);
    state.counters["player_settings"] = static_cast<double>(rows);
}
BENCHMARK(StatisticsHostile)->Unit(benchmark::kMillisecond);

// A hand-made history where every round comes after parameters of its own:
// each run's settings are found by their hash, not by a search through the
// rows met (which took 23 s for 200 000).
void StatisticsManySettings(benchmark::State& state) {
    std::string text = W("Маша :> 01.03.2024 10:00:00\r\n");
    const int64_t rows = state.range(0);
    for (int64_t i = 1; i <= rows; ++i)
        text += W("   Параметры: dlinax = ") + std::to_string(i) +
                "; dlinay = 45; delta = 10; zazor = 1; count = 4\r\n" + W("   Победа!\r\n");
    for (auto _ : state) {
        TStatsBuilder stats;
        THistoryScanner scanner(stats);
        scanner.Feed(text.data(), text.size());
        scanner.FinishFile();
        benchmark::DoNotOptimize(stats.All().Settings.size());
    }
}
BENCHMARK(StatisticsManySettings)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
