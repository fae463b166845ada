#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "stats/History.h"

namespace zk {

// Which rounds a table or a file is about: every player's, or one's.
struct TPlayerChoice {
    bool All = true;
    std::string Name; // Windows-1251
    bool Known = true;

    bool Takes(const TRound& round) const {
        return All || (round.KnownPlayer == Known && (!Known || round.Player == Name));
    }
};

// The rounds as CSV for a spreadsheet in a Russian locale: UTF-8 with a
// byte-order mark, semicolons, CR LF, a header row and one row per round
// (player; date; time of the arrival; dlinax; dlinay; delta; zazor; count;
// result). A text that a spreadsheet would take for a formula is written
// with an apostrophe before it. The bytes go out in blocks of some 64 KB.
class TCsvWriter final : public THistorySink {
public:
    using TOut = std::function<bool(std::string_view bytes)>;
    TCsvWriter(TOut out, TPlayerChoice choice);

    void Arrival(std::string_view, int32_t) override {}
    void Round(const TRound& round) override;
    void Unread() override {}
    // Hands on what is left; false when any block could not be written.
    bool Finish();

private:
    void Flush();

    TOut out_;
    TPlayerChoice choice_;
    std::string block_;
    bool ok_ = true;
};

// One CSV field: quoted when it holds a semicolon, a quote or a break.
std::string CsvField(std::string_view utf8);

} // namespace zk
