#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace zk {

// The one boundary between the core's Windows-1251 texts and Qt's strings.
QString ToQ(std::string_view cp1251);
std::string FromQ(const QString& text);

} // namespace zk
