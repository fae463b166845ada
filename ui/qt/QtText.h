#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace zk {

// The one boundary between the core's Windows-1251 texts and Qt's strings.
QString ToQ(std::string_view cp1251);
std::string FromQ(const QString& text);

// The same for texts of several lines: Qt's widgets break lines at LF alone,
// the core's texts at CR LF, a lone CR or a lone LF. ToQLines makes every
// break of the core's text a LF; FromQLines makes every break a CR LF.
QString ToQLines(std::string_view cp1251);
std::string FromQLines(const QString& text);

} // namespace zk
