// The file routines beside plain system calls on the same file system:
// AppendLine on a history file of 1 and 10 MB beside copying that file with
// read and write (with and without an fsync of the copy), and LoadLines of
// 10 MB beside reading the file raw.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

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

void BM_LoadLines(benchmark::State& state) {
    const std::string path = PathFromSystem(Files().Get(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        TLineList list;
        Routines().LoadLines(list, path);
        benchmark::DoNotOptimize(list.Line(list.Count() - 1).data());
    }
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}

void BM_RawRead(benchmark::State& state) {
    const std::string& path = Files().Get(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(THistoryFiles::ReadAll(path));
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}

} // namespace

BENCHMARK(BM_AppendLine)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFile)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFileFsync)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLines)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead)->Arg(10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
