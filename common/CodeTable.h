#pragma once
#include <cstddef>
#include <optional>

namespace zk {

// A system's code (a key, a scroll bar's request) and what it stands for in
// the core; a front-end lists those it hands on in a table of them.
template <class T>
struct TCode {
    int Code = 0;
    T Value{};
};

// What `code` stands for in the table, or nothing for a code it leaves out.
template <class T, size_t N>
constexpr std::optional<T> FromCode(const TCode<T> (&table)[N], int code) {
    for (const TCode<T>& entry : table)
        if (entry.Code == code) return entry.Value;
    return std::nullopt;
}

} // namespace zk
