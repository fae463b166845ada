#include "stats/Csv.h"

#include "common/Cp1251.h"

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

TCsvWriter::TCsvWriter(TOut out, TPlayerChoice choice) : out_(std::move(out)), choice_(std::move(choice)) {
    block_ = "\xEF\xBB\xBF";
    block_ += "Игрок;Дата;Время прихода;dlinax;dlinay;delta;zazor;count;Результат\r\n";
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
    if (round.Settings) {
        AddInt(block_, round.Settings->dlinax);
        AddInt(block_, round.Settings->dlinay);
        AddInt(block_, round.Settings->delta);
        AddInt(block_, round.Settings->zazor);
        AddInt(block_, round.Settings->count);
    } else {
        block_ += ";;;;;";
    }
    block_ += round.Won ? "Победа\r\n" : "Поражение\r\n";
    if (block_.size() >= kBlock) Flush();
}

void TCsvWriter::Flush() {
    if (ok_ && !block_.empty()) ok_ = out_(block_);
    block_.clear();
}

bool TCsvWriter::Finish() {
    Flush();
    return ok_;
}

} // namespace zk
