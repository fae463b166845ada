// Writes the hostile history of bench/HostileHistory.h:
//   bench_hostile_history FILE MEGABYTES
#include <cstdio>
#include <cstdlib>

#include "bench/HostileHistory.h"

// The arguments are checked before the file is opened, so wrong usage truncates nothing.
int main(int argc, char** argv) {
    if (argc != 3 || std::atol(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: %s FILE MEGABYTES\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool ok = zk::bench::WriteHostileHistory(out, static_cast<uint64_t>(std::atol(argv[2])) << 20);
    // fclose stands first so that the file is closed even after a failed write; its last flush can
    // fail too.
    if (std::fclose(out) != 0 || !ok) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
