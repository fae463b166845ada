// A second program for the POSIX file tests: it writes the folder it finds
// itself in (the executable's, as the file system reports it) to standard
// output, in the system's bytes.
#include <cstdio>

#include "common/TextFiles.h"
#include "platform/posix/PathCodec.h"
#include "platform/posix/PosixFileSystem.h"

int main() {
    zk::TSystemFileSystem fs;
    const std::string dir = zk::SystemPath(zk::ExeDir(fs));
    return std::fwrite(dir.data(), 1, dir.size(), stdout) == dir.size() ? 0 : 1;
}
