#pragma once
#include <string_view>

namespace zk {

// The order in which players' names are listed (Windows-1251): Russian
// alphabetical order with letter case set aside, Ё beside Е (a name with Ё
// right after the same name with Е), then by the bytes, so that names that
// differ only in case keep one order. Latin letters, digits and signs come
// before the Cyrillic letters, by their codes.
bool NameBefore(std::string_view a, std::string_view b);

} // namespace zk
