#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/Clock.h"

namespace zk {

// The most bytes of a message that is kept whole. A longer one is carried
// and shown as its first and last bytes with "..." between them, this many
// bytes in all: a message is read by a person, and a megabyte of digits
// from a damaged file would otherwise be copied along every step of the
// error's way and laid out by the box for far more than any screen shows.
constexpr size_t kMessageMost = 120;
// The message, shortened that way when it is longer than kMessageMost.
std::string ShortMessage(std::string_view message);

// The one integer conversion error: "'%s' is not a valid integer value",
// carried as ShortMessage gives it.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const std::string& message) : std::runtime_error(message) {}
};

// The format with each "%s" replaced by the next value, in order; a "%s"
// beyond the last value stays as it is, and the values are not scanned again.
std::string Fill(std::string_view format, std::initializer_list<std::string_view> values);

int32_t MaxOf(std::initializer_list<int32_t> values);
int32_t MinOf(std::initializer_list<int32_t> values);
std::string FilterChars(std::string_view text, std::string_view allowed);
// FilterChars with "0123456789-" and the decimal value of what is kept,
// in one pass over the text without a copy of it. Throws EConvertError
// when the value is outside the 64-bit range.
int64_t StrToIntFiltered(std::string_view text);

// A date and time of day as a date-time: days since 30.12.1899 00:00. The
// platforms' local clocks give theirs through it.
TDateTime DateTimeOf(int64_t year, unsigned month, unsigned day, int hour, int minute, int second,
                     int millisecond);
std::string FormatStamp(TDateTime t); // "dd.mm.yyyy hh:nn:ss"
// The local clock's date-time as a stamp.
std::string NowStamp(TLocalClock& clock);

struct TPathParts {
    std::string dir;
    std::string name;
    std::string ext;
};
TPathParts SplitPath(std::string_view path);
bool TextInList(std::string_view text, const std::vector<std::string>& list);
std::string ExtractDir(std::string_view path);
std::string ExtractFileNameExt(std::string_view path, bool withExt);
std::string LowerCaseRu(std::string_view text);
std::string TrimSpaces(std::string_view text);
// Every line break (CR, LF or CR LF) made a CR LF.
std::string WithCrLf(std::string_view text);

} // namespace zk
