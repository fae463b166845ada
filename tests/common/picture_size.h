#pragma once
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/Rect.h"

namespace zk::test {

// The size of one of the program's pictures, read from its bitmap file's
// header in the source tree; {-1, -1} when it is not a bitmap file.
inline TSize PictureFileSize(const std::string& picture) {
    std::ifstream in(std::string(ZK_SOURCE_DIR) + "/resources/" + picture + ".bmp", std::ios::binary);
    unsigned char header[26] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[0] != 'B' || header[1] != 'M')
        return {-1, -1};
    auto le32 = [&](int at) {
        return static_cast<int32_t>(header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
                                    static_cast<uint32_t>(header[at + 3]) << 24);
    };
    // A top-down bitmap gives its height as a negative number.
    return {le32(18), std::abs(le32(22))};
}

} // namespace zk::test
