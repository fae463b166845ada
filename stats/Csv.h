#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stats/History.h"

namespace zk {

class TTextFiles;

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
// result; where the settings come from). A text that a spreadsheet would
// take for a formula is written with an apostrophe before it. The bytes go
// out in blocks of some 64 KB.
//
// fileSettings: the settings file's, for a history that records no settings
// at all (only the parameters dialog changes them, so its rounds were played
// at these); such rows carry them and say «по файлу настроек» in the last
// column, which is empty for the rest. Rows whose settings were not recorded
// have empty settings cells. A parameters line met ends their use.
class TCsvWriter final : public THistorySink {
public:
    using TOut = std::function<bool(std::string_view bytes)>;
    TCsvWriter(TOut out, TPlayerChoice choice, std::optional<TRoundSettings> fileSettings = std::nullopt);

    void Arrival(std::string_view, int32_t) override {}
    void Round(const TRound& round) override;
    void Unread() override {}
    void Parameters() override { fileSettings_.reset(); }
    // Hands on what is left; false when any block could not be written.
    bool Finish();

private:
    void Flush();

    TOut out_;
    TPlayerChoice choice_;
    std::optional<TRoundSettings> fileSettings_;
    std::string block_;
    bool ok_ = true;
};

// Whether any of the histories holds a parameters line; read up to the
// first one. A history that cannot be read counts as holding none.
bool HistoriesRecordSettings(TTextFiles& files, const std::vector<std::string>& paths);

// One CSV field: quoted when it holds a semicolon, a quote or a break.
std::string CsvField(std::string_view utf8);

} // namespace zk
