#include "platform/posix/PathCodec.h"

#include <filesystem>
#include <system_error>

#include "common/Cp1251.h"
#include "platform/PathEscape.h"

namespace zk {

namespace {

// Length of the UTF-8 sequence a lead byte announces; 0 for a byte that
// cannot begin one.
size_t SequenceLength(unsigned char b) {
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

} // namespace

std::string PathFromSystem(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        const size_t len = SequenceLength(lead);
        if (len == 0 || i + len > utf8.size()) {
            EscapeByte(out, lead);
            ++i;
            continue;
        }
        // The codec gives one byte for a well-formed character (a '?' when the
        // code page lacks it) and one '?' per byte for a malformed sequence.
        const std::string_view sequence = utf8.substr(i, len);
        const std::string byte = Cp1251FromUtf8(sequence);
        if (byte.size() != 1) {
            EscapeByte(out, lead);
            ++i;
        } else if (byte[0] == '?' || byte[0] == kPathEscape) {
            for (unsigned char b : sequence) EscapeByte(out, b);
            i += len;
        } else {
            out += byte;
            i += len;
        }
    }
    return out;
}

std::string SystemPath(std::string_view cp1251) {
    std::string out;
    out.reserve(cp1251.size() * 2);
    for (size_t i = 0; i < cp1251.size(); ++i) {
        const char c = cp1251[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            out.push_back(c);
            continue;
        }
        if (const int raw = EscapedByteAt(cp1251, i); raw >= 0) {
            out.push_back(static_cast<char>(raw));
            i += kEscapeLength - 1;
            continue;
        }
        out += Utf8FromCp1251(std::string_view(&c, 1));
    }
    return out;
}

std::string FullPathOf(const std::string& cp1251) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(SystemPath(cp1251), ec);
    return ec ? cp1251 : PathFromSystem(full.string());
}

} // namespace zk
