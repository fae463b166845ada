#include "stats/NameOrder.h"

#include <algorithm>
#include <cstdint>

namespace zk {

namespace {

constexpr unsigned char kYoUpper = 0xA8, kYoLower = 0xB8, kYeLower = 0xE5;

// A byte's place with case set aside: twice its code, Ё and ё at Е's, one
// more than it when they are told apart from it.
uint32_t Weight(char c, bool yoApart) {
    auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF)) b = static_cast<unsigned char>(b + 0x20);
    if (b == kYoUpper || b == kYoLower) return uint32_t{kYeLower} * 2 + (yoApart ? 1 : 0);
    return uint32_t{b} * 2;
}

// -1, 0 or 1 as a comes before, with or after b by their weights.
int CompareWeights(std::string_view a, std::string_view b, bool yoApart) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const uint32_t wa = Weight(a[i], yoApart), wb = Weight(b[i], yoApart);
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

bool NameBefore(std::string_view a, std::string_view b) {
    for (const bool yoApart : {false, true})
        if (const int c = CompareWeights(a, b, yoApart); c != 0) return c < 0;
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

} // namespace zk
