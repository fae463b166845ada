#include "platform/posix/Console.h"

#include <cstdio>
#include <string>

#include "platform/posix/PathCodec.h"

namespace zk {

bool WriteToConsole(std::string_view text, bool toError) {
    // The path codec gives back the raw bytes of an argument quoted in the
    // text, whatever its encoding.
    const std::string bytes = SystemPath(text);
    std::FILE* out = toError ? stderr : stdout;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fflush(out) == 0 && written;
}

} // namespace zk
