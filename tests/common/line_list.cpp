#include "common/LineList.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include "tests/common/line_list_support.h"

using namespace zk;
using namespace zk::test;
using Lines = std::vector<std::string>;

namespace {
TLineList Of(const Lines& lines) { return ListOf(lines); }
} // namespace

TEST(LineList, SetTextSplitsAtEveryKindOfBreakAndStopsAtNul) {
    using namespace std::string_literals;
    struct Row {
        std::string text;
        Lines lines;
    } rows[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"\r\n", {""}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\n", {"a", "b", "c"}},
        {"\n\r", {"", ""}},
        {"\r\r\n\n", {"", "", ""}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"ab\0cd\r\nef"s, {"ab"}},
        {"a\r\n\0b"s, {"a"}},
        {"\0abc"s, {}},
        {"x\r\n\r\n", {"x", ""}},
        {std::string(63, 'a') + "\r\n" + std::string(70, 'b') + "\0c\r\n"s, {std::string(63, 'a'), std::string(70, 'b')}},
        {std::string(64, 'a') + "\0"s, {std::string(64, 'a')}},
        {std::string(127, 'a') + "\r"s, {std::string(127, 'a')}},
    };
    for (const auto& r : rows) {
        TLineList list;
        list.Add("old");
        list.SetText(r.text);
        EXPECT_EQ(LinesOf(list), r.lines) << r.text;
    }
}

TEST(LineList, SetTextFindsBreaksAtEveryPositionOfALongText) {
    // Breaks before, inside and across the blocks the text is searched in
    // (a CR LF split by a block's end included), and a last line long
    // enough to be searched that way too.
    for (const std::string brk : {"\r", "\n", "\r\n"}) {
        for (size_t at = 0; at <= 140; ++at) {
            const std::string first(at, 'a');
            const std::string middle(1 + (at * 7) % 50, 'b');
            const std::string last(at + 9, 'c');
            TLineList list;
            list.SetText(first + brk + middle + brk + brk + last);
            EXPECT_EQ(LinesOf(list), (Lines{first, middle, "", last})) << at << " " << brk.size();
        }
    }
}

TEST(LineList, TextEndsEveryLineWithCrLf) {
    EXPECT_EQ(Of({}).Text(), "");
    EXPECT_EQ(Of({""}).Text(), "\r\n");
    EXPECT_EQ(Of({"x", ""}).Text(), "x\r\n\r\n");
    EXPECT_EQ(Of({"a", "b"}).Text(), "a\r\nb\r\n");
    // Joining and splitting again gives back the same lines.
    const TLineList list = Of({"[a]", "", "k= v ", ""});
    TLineList again;
    again.SetText(list.Text());
    EXPECT_EQ(LinesOf(again), LinesOf(list));
}

TEST(LineList, GetLineOutsideIsEmpty) {
    const TLineList list = Of({"a", "b"});
    EXPECT_EQ(GetLine(list, 0), "a");
    EXPECT_EQ(GetLine(list, 1), "b");
    for (int32_t i : {-1, 2, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()})
        EXPECT_EQ(GetLine(list, i), "") << i;
    EXPECT_EQ(GetLine(TLineList{}, 0), "");
}

TEST(LineList, SetLine) {
    struct Row {
        Lines before;
        int32_t index;
        Lines after;
    } rows[] = {
        {{"a", "b"}, 4, {"a", "b", "", "", "new"}},
        {{"a", "b"}, 2, {"a", "b", "new"}},
        {{"a", "b"}, 1, {"a", "new"}},
        {{}, 0, {"new"}},
        {{"a", "b"}, -1, {"a", "b"}},
        {{"a"}, std::numeric_limits<int32_t>::min(), {"a"}},
        // Growing by gigabytes of empty lines cannot be met: nothing changes.
        {{"a"}, std::numeric_limits<int32_t>::max(), {"a"}},
        {{"a"}, std::numeric_limits<int32_t>::max() - 1, {"a"}},
        {{"a"}, (1 << 20) + 2, {"a"}},
    };
    for (const auto& r : rows) {
        TLineList list = Of(r.before);
        SetLine(list, r.index, "new");
        EXPECT_EQ(LinesOf(list), r.after) << r.index;
    }
    // A million empty lines in front is still allowed.
    TLineList list = Of({"a"});
    SetLine(list, (1 << 20) + 1, "new");
    ASSERT_EQ(list.Count(), (1 << 20) + 2);
    EXPECT_EQ(list.Line(list.Count() - 1), "new");
    EXPECT_EQ(list.Line(1), "");
}

TEST(LineList, KeyLookups) {
    struct Row {
        Lines lines;
        const char* key;
        int32_t found; // FindKeyLine
        const char* value; // ReadKey with the default "dflt"
    } rows[] = {
        {{}, "delta=", -1, "dflt"},
        {{"zazor=1", "a", "b", "c", "zazor=1", "d", "e", "f", "g", "zazor=3"}, "zazor=", 9, "3"},
        {{"delta=delta=5"}, "delta=", 0, "delta=5"},
        {{"xdelta=7"}, "delta=", 0, "7"},
        {{"dlinax=5count=7"}, "dlinax=", 0, "5count=7"},
        {{"dlinax=5count=7"}, "count=", 0, "7"},
        {{"  count= 4"}, "count=", 0, " 4"},
        {{"count = 4", "Count=4"}, "count=", -1, "dflt"},
        {{"dlinax="}, "dlinax=", 0, ""},
        {{"a=1", "a=2", "b=3"}, "a=", 1, "2"},
        {{"anything"}, "", -1, "dflt"},
        {{""}, "", -1, "dflt"},
    };
    for (const auto& r : rows) {
        const TLineList list = Of(r.lines);
        EXPECT_EQ(FindKeyLine(list, r.key), r.found) << r.key;
        EXPECT_EQ(ReadKey(list, r.key, "dflt"), r.value) << r.key;
        EXPECT_EQ(KeyLine(list, r.key, "dflt"), std::string(r.key) + r.value) << r.key;
        EXPECT_EQ(LinesOf(list), r.lines) << "lookups never change the list";
    }
}

TEST(LineList, ValueAfterKeyOutsideOrWithoutTheKeyIsEmpty) {
    const TLineList list = Of({"k=1", "other"});
    EXPECT_EQ(ValueAfterKey(list, 0, "k="), "1");
    EXPECT_EQ(ValueAfterKey(list, -1, "k="), "");
    EXPECT_EQ(ValueAfterKey(list, 2, "k="), "");
    EXPECT_EQ(ValueAfterKey(list, 1, "k="), "");
    EXPECT_EQ(ValueAfterKey(list, 0, ""), "");
}

TEST(LineList, WriteKey) {
    struct Row {
        Lines before;
        const char* key;
        const char* value;
        Lines after;
    } rows[] = {
        {{}, "delta=", "10", {"delta=10"}},
        {{"1", "2", "3", "4", "5", "6", "7", "8"}, "k=", "v", {"1", "2", "3", "4", "5", "6", "7", "8", "k=v"}},
        {{"zazor=1", "zazor=3"}, "zazor=", "2", {"zazor=1", "zazor=2"}},
        {{"a", "xdelta=7 px"}, "delta=", "8", {"a", "delta=8"}},
        {{"dlinax=5count=7"}, "count=", "4", {"count=4"}},
        {{"a"}, "", "v", {"a", "v"}},
        {{"a"}, "k=", "", {"a", "k="}},
    };
    for (const auto& r : rows) {
        TLineList list = Of(r.before);
        WriteKey(list, r.key, r.value);
        EXPECT_EQ(LinesOf(list), r.after) << r.key;
    }
    // After the two-key line has become count=4, no line holds dlinax= any more.
    TLineList list = Of({"dlinax=5count=7"});
    WriteKey(list, "count=", "4");
    EXPECT_EQ(FindKeyLine(list, "dlinax="), -1);
}

TEST(LineList, LinesTakenFromTheListItselfAndManyReplacementsKeepEveryLine) {
    // A list's own line stored again, while the list grows past its room.
    TLineList list;
    list.SetText(std::string(100, 'x') + "\r\nshort\r\n");
    for (int i = 0; i < 200; ++i) list.Add(list.Line(0));
    SetLine(list, 1, list.Line(0));
    SetLine(list, 205, list.Line(1));
    ASSERT_EQ(list.Count(), 206);
    for (int32_t i : {0, 1, 2, 201, 205}) EXPECT_EQ(list.Line(i), std::string(100, 'x')) << i;
    EXPECT_EQ(list.Line(204), "");

    // Lines rewritten over and over, through the rewriting of the list's
    // storage, leave every other line as it was.
    Lines expected;
    TLineList many;
    for (int i = 0; i < 3000; ++i) {
        expected.push_back("line " + std::to_string(i));
        many.Add(expected.back());
    }
    for (int round = 0; round < 20000; ++round) {
        const int32_t at = (round * 7919) % 3000;
        expected[static_cast<size_t>(at)] = std::string(static_cast<size_t>(round % 50), 'a' + round % 26);
        SetLine(many, at, expected[static_cast<size_t>(at)]);
    }
    EXPECT_EQ(LinesOf(many), expected);
    EXPECT_EQ(TLineList(many).Text(), many.Text());
}

namespace {

// Random texts over the bytes that matter here, cut into random pieces.
struct TPieces {
    std::string text;
    std::vector<std::string_view> pieces;
};

TPieces RandomPieces(std::mt19937& gen) {
    static const char alphabet[] = {'\r', '\n', '\r', '\n', 'a', 'd', '=', 'k', 'e', 'y', '\0'};
    TPieces p;
    const size_t size = gen() % 60;
    for (size_t i = 0; i < size; ++i) {
        // NUL bytes rarely, so that most texts run to their end.
        const size_t pick = gen() % (gen() % 8 == 0 ? sizeof alphabet : sizeof alphabet - 1);
        p.text += alphabet[pick];
    }
    for (size_t at = 0; at < p.text.size();) {
        const size_t n = std::min<size_t>(1 + gen() % 20, p.text.size() - at);
        p.pieces.emplace_back(p.text.data() + at, n);
        at += n;
    }
    return p;
}

} // namespace

// KeyLine over a text handed over line by line in parts is KeyLine over the
// loaded list, for keys met across the parts' boundaries too.
TEST(KeyLines, GiveWhatKeyLineGivesOnTheLoadedList) {
    std::mt19937 gen(5);
    const std::vector<std::string_view> keys = {"key=", "a=", "=", "dd", "", "keykey"};
    for (int round = 0; round < 20000; ++round) {
        const TPieces p = RandomPieces(gen);
        TLineList list;
        list.SetText(p.text);
        // The same lines, each cut at random places.
        TKeyLines collected(keys);
        for (int32_t i = 0; i < list.Count(); ++i) {
            std::string_view line = list.Line(i);
            while (!line.empty()) {
                const size_t n = std::min<size_t>(1 + gen() % 4, line.size());
                collected.Part(line.substr(0, n));
                line.remove_prefix(n);
            }
            collected.EndLine();
        }
        for (size_t k = 0; k < keys.size(); ++k)
            ASSERT_EQ(collected.KeyLine(k, "dflt"), KeyLine(list, keys[k], "dflt")) << round << " " << keys[k];
    }
}
