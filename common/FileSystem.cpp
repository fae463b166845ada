/*
 * Hands out the file system set last, or the platform's when that is null.
 */
#include "common/FileSystem.h"

namespace zk {

namespace {
TFileSystem* installed = nullptr;
} // namespace

TFileSystem& FileSystem() { return installed ? *installed : PlatformFileSystem(); }

void SetFileSystem(TFileSystem* fs) { installed = fs; }

} // namespace zk
