#pragma once
#include <string>

#include "common/LineList.h"

namespace zk::test {

// A list of numbered lines of 60 fill characters each.
inline TLineList BigList(char fill, int lines) {
    TLineList list;
    for (int i = 0; i < lines; ++i) list.Add(std::to_string(i) + std::string(60, fill));
    return list;
}

} // namespace zk::test
