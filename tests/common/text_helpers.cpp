/*
 * Runs the text, number, path and date-time helpers over tables of inputs and expected results. In
 * most tests a row holds one input and its answer, and the loop streams the input into the failure
 * message, so a broken rule names its row. Two tests over long texts work out the expected answer
 * by a second, plainer route and compare the two. The tests share no state, so a row can be added
 * or taken out without touching the others.
 */
#include "common/TextHelpers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "common/Cp1251.h"

using namespace zk;

// The single-element lists catch a search that starts from 0 instead of the first element: it
// would give 0 for the largest of {-5} and for the smallest of {42}. In the four-element lists
// both extremes stand in the middle, so looking at the ends only is not enough.
TEST(TextHelpers, MaxOfMinOf) {
    EXPECT_EQ(MaxOf({7, -3}), 7);
    EXPECT_EQ(MinOf({7, -3}), -3);
    EXPECT_EQ(MaxOf({-5}), -5);
    EXPECT_EQ(MinOf({42}), 42);
    EXPECT_EQ(MaxOf({1, INT32_MAX, INT32_MIN, 3}), INT32_MAX);
    EXPECT_EQ(MinOf({1, INT32_MAX, INT32_MIN, 3}), INT32_MIN);
}

// The rows fix the rules beyond plain filtering. A minus stays only as the first allowed
// character: "x-1-2," gives "-12" because x is not allowed, but ",-5" gives "5" because the comma
// before the minus is. A comma needs a digit before it and one after it, and only the first such
// comma stays, so "-5,3,2" gives "-5,32". A result with no digit becomes "0".
TEST(TextHelpers, FilterChars) {
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"-,5,", "-5"},   {",,5", "5"},   {"5,,", "5"},     {"-5,3,2", "-5,32"},
        {",", "0"},       {"-,", "0"},    {"", "0"},        {"-", "0"},
        {"--", "0"},      {"abc", "0"},   {" 1,5 ", "1,5"}, {"x-1-2,", "-12"},
        {"5-", "5"},      {",-5", "5"},   {"1,", "1"},      {"-,,", "0"},
    };
    for (const auto& r : rows) EXPECT_EQ(FilterChars(r.in, "0123456789-,"), r.out) << r.in;
    // Case matters: only the exact bytes of the allowed text are kept.
    EXPECT_EQ(FilterChars("aAbB", "ab"), "ab");
}

// Long runs of digits, with one byte of another kind at each place of them
// (the bytes next to the digits' range, bytes with the high bit, a minus),
// filter as the character and minus rules read byte by byte say.
TEST(TextHelpers, FilterCharsOfLongDigitRuns) {
    // The plain model to compare with: a minus counts only while nothing has been kept, so "12-3"
    // gives "123". It needs no comma rule, as the allowed text of this test has no comma.
    const auto byByte = [](const std::string& text) {
        std::string kept;
        for (const char c : text)
            if ((c >= '0' && c <= '9') || (c == '-' && kept.empty())) kept += c;
        return kept.empty() || kept == "-" ? std::string("0") : kept;
    };
    const std::string digits = "12345678901234567890123";
    for (const unsigned char odd : {0x2F, 0x3A, 0x2D, 0x00, 0x80, 0xAF, 0xB0, 0xB9, 0xBA, 0xC0, 0xFF}) {
        // The bound is inclusive so that the odd byte also lands after the last digit: 23 digits
        // give 24 places.
        for (size_t at = 0; at <= digits.size(); ++at) {
            std::string text = digits;
            // Inserting by count and character keeps the 0x00 byte as part of the text. Values
            // from 0x80 up turn negative where char is signed, which a careless range check on
            // digits would get wrong.
            text.insert(at, 1, static_cast<char>(odd));
            EXPECT_EQ(FilterChars(text, "0123456789-"), byByte(text)) << int{odd} << " at " << at;
            // The leading minus moves the whole digit run by one byte. It also means that an
            // inserted 0x2D is now dropped at each place, while without it the one at place 0 is
            // kept.
            text.insert(0, "-");
            EXPECT_EQ(FilterChars(text, "0123456789-"), byByte(text)) << int{odd} << " at " << at;
        }
    }
}

// Filtering comes before conversion, so digits join across whatever is dropped: "12,5" is 125,
// "4-2" is 42 and "- 60 cells" is -60. Leading zeros do not count towards the range, and a text
// with no digits is 0, not an error.
TEST(TextHelpers, StrToIntFiltered) {
    struct Row {
        const char* in;
        int64_t out;
    } rows[] = {
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"00000000000000000000009223372036854775807", INT64_MAX},
        {"12,5", 125},
        {"-0", 0},
        {"007", 7},
        {" 12 ", 12},
        {"1a2b3", 123},
        {"--5", -5},
        {"5-", 5},
        {"4-2", 42},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"- 60 cells", -60},
    };
    for (const auto& r : rows) EXPECT_EQ(StrToIntFiltered(r.in), r.out) << r.in;
}

// The first two rows are one past each end of int64_t. The last filters to 18446744073709551616,
// which is 2^64 and would wrap to 0 in unchecked 64-bit arithmetic. The message quotes the
// filtered text, not the input.
TEST(TextHelpers, StrToIntFilteredOutOfRangeRaisesWithFilteredText) {
    struct Row {
        const char* in;
        const char* message;
    } rows[] = {
        {"9223372036854775808", "'9223372036854775808' is not a valid integer value"},
        {"-9223372036854775809", "'-9223372036854775809' is not a valid integer value"},
        {"x 99999999999999999999 y", "'99999999999999999999' is not a valid integer value"},
        {"1-8446744073709551616", "'18446744073709551616' is not a valid integer value"},
    };
    for (const auto& r : rows) {
        // The exception is caught by hand because its message is checked too. ADD_FAILURE records
        // a call that did not raise, and the remaining rows still run.
        try {
            StrToIntFiltered(r.in);
            ADD_FAILURE() << "no error for " << r.in;
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), r.message);
        }
    }
    // A very long filtered text is carried as the error box shows it: the
    // message's first and last bytes around "...", kMessageMost in all.
    try {
        // The closing 1 differs from the nines, which shows that the tail comes from the real end
        // of the text. The message keeps 58 bytes at the front and 59 at the back around the three
        // dots, 120 in all.
        StrToIntFiltered("-" + std::string(100000, '9') + "1");
        ADD_FAILURE() << "no error for a long run";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.what(), "'-" + std::string(56, '9') + "..." + std::string(28, '9') +
                                "1' is not a valid integer value");
    }
}

// Long texts around the places where whole blocks of bytes are passed over
// (no digit, only zeros, the value already out of range) convert as the
// filter followed by a plain conversion says: the value, or the error with
// the filtered text's message, shortened when long.
TEST(TextHelpers, StrToIntFilteredOfLongTextsIsFilterThenConvert) {
    const auto expected = [](const std::string& text) -> std::string {
        // FilterChars never gives an empty text or a lone minus here, as both become "0". So
        // from_chars has a digit to read, and its only possible error is a value out of range.
        const std::string kept = FilterChars(text, "0123456789-");
        int64_t value = 0;
        const auto [end, error] = std::from_chars(kept.data(), kept.data() + kept.size(), value);
        if (error == std::errc()) return std::to_string(value);
        return ShortMessage("'" + kept + "' is not a valid integer value");
    };
    // Value and error are folded into one string so that a single comparison covers both. They
    // cannot be confused, as a message starts with a quote mark.
    const auto converted = [](const std::string& text) -> std::string {
        try {
            return std::to_string(StrToIntFiltered(text));
        } catch (const EConvertError& e) {
            return e.what();
        }
    };
    const char* const numbers[] = {"", "-", "5", "-5", "9223372036854775807", "-9223372036854775808",
                                   "9223372036854775808", "-9223372036854775809"};
    // The lengths lie on and just beside 64, 90 and 128, so that the number starts before, at and
    // after such places.
    const size_t lengths[] = {0, 1, 63, 64, 65, 88, 89, 90, 91, 127, 128, 129, 200};
    for (const char fill : {'0', '9', 'x', '-', '\x80'}) {
        for (const size_t before : lengths) {
            for (const char* number : numbers) {
                for (const size_t after : {size_t{0}, size_t{1}, size_t{40}, size_t{130}}) {
                    for (const char end : {'7', 'y'}) {
                        // The "a" is dropped, so the number joins the digits after it. With fill
                        // '0', one before "5", one after and the end '7', the text "05a07"
                        // converts to 507.
                        const std::string text =
                            std::string(before, fill) + number + "a" + std::string(after, fill) + end;
                        // ASSERT stops at the first mismatch, as the loops make 4160 texts and one
                        // fault could otherwise fail thousands of them.
                        ASSERT_EQ(converted(text), expected(text))
                            << "fill " << int{fill} << ", " << before << " before " << number << ", " << after
                            << " after, then " << end;
                    }
                }
            }
        }
    }
}

namespace {
// The date-time of a calendar date and time of day, built the way the
// clock builds it (days since 30.12.1899).
TDateTime At(int y, int mo, int d, int h, int mi, int s) {
    using namespace std::chrono;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // sys_days counts from 01.01.1970, which is day 25569 when counting from 30.12.1899. For
    // 29.02.2000 that is 11016 + 25569 = 36585.
    const double days = static_cast<double>(sys_days{date}.time_since_epoch().count()) + 25569;
    return days + ((h * 60 + mi) * 60 + s) / 86400.0;
}
} // namespace

// The value is rounded to the nearest millisecond first, and then the milliseconds are cut off. So
// 0.4 ms before 09:07:02 still shows :02, while 09:07:00.9994 becomes .999 and shows :00. Rounding
// can carry into the next day, as 23:59:59.9996 does.
TEST(TextHelpers, FormatStamp) {
    const TDateTime t = At(2014, 3, 5, 9, 7, 2);
    // In a negative value the whole part is the day and the fraction, without its sign, the time:
    // -1.25 is one day before 30.12.1899, at 06:00.
    struct Row {
        TDateTime t;
        const char* out;
    } rows[] = {
        {t, "05.03.2014 09:07:02"},
        {std::nextafter(t, 0.0), "05.03.2014 09:07:02"},
        {t - 0.4 / 86400e3, "05.03.2014 09:07:02"},
        {t - 0.6 / 86400e3 - 1.0 / 86400, "05.03.2014 09:07:00"},
        {At(2014, 3, 5, 23, 59, 59) + 0.9996 / 86400, "06.03.2014 00:00:00"},
        {0.0, "30.12.1899 00:00:00"},
        {1.5, "31.12.1899 12:00:00"},
        {-1.25, "29.12.1899 06:00:00"},
        {At(2000, 2, 29, 13, 0, 0), "29.02.2000 13:00:00"},
        {At(1, 1, 1, 0, 0, 0), "01.01.0001 00:00:00"},
        {At(9999, 12, 31, 23, 59, 59), "31.12.9999 23:59:59"},
        // Values no calendar of the stamp can show.
        {At(9999, 12, 31, 23, 59, 59) + 1.0, ""},
        {-1e300, ""},
        {NAN, ""},
        {INFINITY, ""},
    };
    for (const auto& r : rows) EXPECT_EQ(FormatStamp(r.t), r.out) << r.t;
}

// The time of day is added to the day count, before the epoch as well: 29.12.1899 06:00 is -1 +
// 0.25 = -0.75.
TEST(TextHelpers, DateTimeOfAndTheStampOfTheLocalClock) {
    struct Row {
        int64_t year;
        unsigned month, day;
        int hour, minute, second, ms;
        TDateTime t;
    } rows[] = {
        {1899, 12, 30, 0, 0, 0, 0, 0.0},
        {1970, 1, 1, 0, 0, 0, 0, 25569.0},
        {2026, 12, 25, 12, 0, 0, 0, 46381.5},
        {1899, 12, 29, 6, 0, 0, 0, -0.75},
        {2000, 2, 29, 23, 59, 59, 999, 36585.0 + 86399999.0 / 86400000.0},
    };
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(DateTimeOf(r.year, r.month, r.day, r.hour, r.minute, r.second, r.ms), r.t) << r.year;
    // A clock that stands still makes the stamp predictable. Its 400 ms must leave no trace in the
    // text.
    struct TFixed final : TLocalClock {
        TDateTime LocalNow() override { return DateTimeOf(2026, 12, 25, 9, 5, 7, 400); }
    } clock;
    EXPECT_EQ(NowStamp(clock), "25.12.2026 09:05:07");
}

// The path is cut at its last separator, of either kind, and the name at the last dot after that,
// so the dot in "C:\dir.old\memo" starts no extension. A colon is no separator, and the separator
// itself is not kept, which leaves "\memo.txt" with an empty directory.
TEST(TextHelpers, SplitPath) {
    struct Row {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
    } rows[] = {
        {"C:\\Games\\memo.txt", "C:\\Games", "memo", "txt"},
        {"memo.txt", "", "memo", "txt"},
        {"C:\\dir.old\\memo", "C:\\dir.old", "memo", ""},
        {"memo.", "", "memo", ""},
        {".ini", "", "", "ini"},
        {"a.b.c", "", "a.b", "c"},
        {"C:\\Games\\", "C:\\Games", "", ""},
        {"C:/a\\b", "C:/a", "b", ""},
        {"C:memo.txt", "", "C:memo", "txt"},
        {"", "", "", ""},
        {"\\memo.txt", "", "memo", "txt"},
        {"/", "", "", ""},
        {"/home/u/Zorkubik/x.ini", "/home/u/Zorkubik", "x", "ini"},
    };
    for (const auto& r : rows) {
        const TPathParts p = SplitPath(r.path);
        EXPECT_EQ(p.dir, r.dir) << r.path;
        EXPECT_EQ(p.name, r.name) << r.path;
        EXPECT_EQ(p.ext, r.ext) << r.path;
        EXPECT_EQ(ExtractDir(r.path), r.dir) << r.path;
    }
}

// Trailing dots go in both forms, so "memo.." is "memo" and "..." is empty. After that only the
// part from the last dot counts as the extension: "a..b" without it is "a.".
TEST(TextHelpers, ExtractFileNameExt) {
    struct Row {
        const char* path;
        const char* withExt;
        const char* withoutExt;
    } rows[] = {
        {"C:\\Games\\memo.txt", "memo.txt", "memo"},
        {"C:\\Games\\memo", "memo", "memo"},
        {"C:\\Games\\memo..", "memo", "memo"},
        {"C:\\Games\\", "", ""},
        {"C:\\Games\\.ini", ".ini", ""},
        {"a..b", "a..b", "a."},
        {"...", "", ""},
        {"", "", ""},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ExtractFileNameExt(r.path, true), r.withExt) << r.path;
        EXPECT_EQ(ExtractFileNameExt(r.path, false), r.withoutExt) << r.path;
    }
}

TEST(TextHelpers, TextInList) {
    EXPECT_TRUE(TextInList("/", {"\\", "/"}));
    EXPECT_FALSE(TextInList("a", {"A", "b"}));
    EXPECT_FALSE(TextInList("", {}));
    EXPECT_TRUE(TextInList("", {""}));
}

TEST(TextHelpers, LowerCaseRu) {
    // Ё stays a capital: in code page 1251 it lies at 0xA8, outside the range 0xC0 to 0xDF that
    // moves by 0x20.
    EXPECT_EQ(LowerCaseRu(W("ABCАБВЁ09.,-Я")), W("abcабвЁ09.,-я"));
    // Byte by byte over the whole code page: only the two capital ranges move.
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string lower = LowerCaseRu(all);
    // Asserted before the loop, which indexes up to byte 255. It also shows that the zero byte at
    // the front does not end the text.
    ASSERT_EQ(lower.size(), 256u);
    for (int b = 0; b < 256; ++b) {
        const bool capital = (b >= 0x41 && b <= 0x5A) || (b >= 0xC0 && b <= 0xDF);
        EXPECT_EQ(static_cast<unsigned char>(lower[b]), capital ? b + 0x20 : b) << b;
    }
}

// Only the space character is trimmed; tabs and line breaks stay and also shield what is behind
// them.
TEST(TextHelpers, TrimSpaces) {
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"  Вася  ", "Вася"}, {"\tВася ", "\tВася"}, {"   ", ""},
        {"", ""},             {"a b", "a b"},       {" \r\n ", "\r\n"},
    };
    for (const auto& r : rows) EXPECT_EQ(TrimSpaces(r.in), r.out) << r.in;
}

// A lone CR, a lone LF and a CR LF pair each count as one break. The order matters: "\n\r" is no
// pair and gives two breaks.
TEST(TextHelpers, LineBreaksBecomeCrLf) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\rb", "a\r\nb"},   {"a\nb", "a\r\nb"},       {"a\r\nb", "a\r\nb"},
        {"a\r\rb", "a\r\n\r\nb"}, {"a\r", "a\r\n"},      {"", ""},
        {"\n\r", "\r\n\r\n"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(WithCrLf(in), out);
}
