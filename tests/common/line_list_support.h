#pragma once
#include <string>
#include <vector>

#include "common/LineList.h"

namespace zk::test {

// The lines of a list, for comparing with an expected table.
inline std::vector<std::string> LinesOf(const TLineList& list) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(list.Count()));
    for (int32_t i = 0; i < list.Count(); ++i) lines.emplace_back(list.Line(i));
    return lines;
}

// A list of exactly those lines.
inline TLineList ListOf(const std::vector<std::string>& lines) {
    TLineList list;
    for (const std::string& line : lines) list.Add(line);
    return list;
}

} // namespace zk::test
