/*
 * Turns history rounds into CSV rows and finds out whether histories hold a parameters line. The
 * writer is a history sink: rows gather in one block, which goes to the output callback when large
 * enough, so Finish has to follow the last round to hand on the rest and report failure.
 */
#include "stats/Csv.h"

#include "common/Cp1251.h"
#include "stats/HistoryPass.h"

namespace zk {

namespace {

constexpr size_t kBlock = size_t{1} << 16;

void AddInt(std::string& out, int32_t v) {
    out += std::to_string(v);
    out += ';';
}

} // namespace

std::string CsvField(std::string_view text) {
    std::string field;
    // =, +, -, @, a tab or a CR first would make a spreadsheet run the text
    // as a formula.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos) field += '\'';
    // The apostrophe goes in before the quoting test, so it ends up inside the quotes: =a;b
    // becomes "'=a;b".
    field += text;
    if (field.find_first_of(";\"\r\n") == std::string::npos) return field;
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

namespace {

// Notes the first parameters line.
class TParametersSeen final : public THistorySink {
public:
    void Arrival(std::string_view, int32_t) override {}
    void Round(const TRound&) override {}
    // Single results don't matter here, so they may come added up in runs.
    bool TakesRuns() const override { return true; }
    void Unread() override {}
    void Parameters() override { Seen = true; }
    bool Seen = false;
};

} // namespace

bool HistoriesRecordSettings(TTextFiles& files, const std::vector<std::string>& paths) {
    TParametersSeen seen;
    THistoryPass pass(files, paths, seen);
    while (!seen.Seen && pass.Step(1)) {
    }
    return seen.Seen;
}

TCsvWriter::TCsvWriter(TOut out, TPlayerChoice choice, std::optional<TRoundSettings> fileSettings)
    : out_(std::move(out)), choice_(std::move(choice)), fileSettings_(fileSettings) {
    // The header waits in the block, so Finish writes it even when no round was taken.
    block_ = "\xEF\xBB\xBF";
    block_ += "Игрок;Дата;Время прихода;dlinax;dlinay;delta;zazor;count;Результат;Настройки\r\n";
}

void TCsvWriter::Round(const TRound& round) {
    if (!choice_.Takes(round)) return;
    block_ += CsvField(Utf8FromCp1251(round.Player));
    block_ += ';';
    if (round.Day != kNoDay) {
        block_ += FormatDay(round.Day);
        block_ += ';';
        block_ += FormatTimeOfDay(round.Time);
    } else {
        block_ += ';';
    }
    block_ += ';';
    // A round's own settings win over the file's.
    const bool fromFile = !round.Settings && fileSettings_;
    if (const std::optional<TRoundSettings>& s = fromFile ? fileSettings_ : round.Settings) {
        AddInt(block_, s->dlinax);
        AddInt(block_, s->dlinay);
        AddInt(block_, s->delta);
        AddInt(block_, s->zazor);
        AddInt(block_, s->count);
    } else {
        // Five empty cells, matching the five AddInt calls, keep the later columns in place.
        block_ += ";;;;;";
    }
    block_ += round.Won ? "Победа;" : "Поражение;";
    if (fromFile) block_ += "по файлу настроек";
    block_ += "\r\n";
    if (block_.size() >= kBlock) Flush();
}

void TCsvWriter::Flush() {
    // After a failed write the callback isn't called again, but the block is still emptied, so it
    // can't keep growing.
    if (ok_ && !block_.empty()) ok_ = out_(block_);
    block_.clear();
}

bool TCsvWriter::Finish() {
    Flush();
    return ok_;
}

} // namespace zk
