/*
 * Reads game histories in small pieces into a statistics builder, then describes the window as
 * rectangles, lines, texts and control places for a port to show. Start builds the pass that feeds
 * the builder, Step moves it on, and Finish turns the result into the list of players; until then
 * the layout holds just the progress. A choice or a scroll changes an index or the top row and
 * asks the port to lay out again, so the picture is computed afresh from the state. Drawing and
 * scrolling share the same place computations and must keep doing so. Saving does not use the
 * gathered figures: WriteCsvFile reads the histories again, straight into a file that is committed
 * after the last check.
 */
#include "stats/StatsWindow.h"

#include <algorithm>
#include <new>

#include "common/Clock.h"
#include "common/Cp1251.h"
#include "common/TextFiles.h"
#include "common/TextHelpers.h"
#include "stats/HistoryPass.h"
#include "stats/NameOrder.h"
#include "stats/Report.h"
#include "stats/StatsWindowPort.h"

namespace zk {

namespace {

struct TTexts {
    std::string caption = W("Статистика");
    std::string player = W("Игрок:");
    std::string span = W("Период:");
    std::string save = W("Сохранить в CSV...");
    std::string close = W("Закрыть");
    std::string cancel = W("Отмена");
    std::string reading = W("Чтение истории...");
    std::string saveCaption = W("Сохранить статистику в CSV");
    std::string bars = W("партий за день");
    std::string rate = W("процент побед");
    // LayoutFigures looks for this text at the start of a totals line to decide whether to split
    // it, so it must stay equal to the beginning of the line that TotalsLines makes.
    std::string hardest = W("Самые трудные настройки с победой:");
    std::string noDays = W("Нет дней с записанной датой.");
    std::string bySettings = W("По настройкам:");
    std::string cannotWrite = W("Не удалось записать файл: ");
    std::string outOfMemory = W("Недостаточно памяти, чтобы собрать статистику истории.");
    // Runs parallel to kSpanDays: the position chosen here is the index there, so an item added or
    // moved needs the same change in both.
    std::vector<std::string> spans = {W("30 дней"), W("90 дней"), W("365 дней"), W("Все дни")};
    // ChartLine takes position 0 for the win rate and any other for the tolerance, so the order
    // matters.
    std::vector<std::string> lines = {W("Линия: доля побед"), W("Линия: погрешность")};
    std::string tolerance = W("погрешность, пикс.");
    std::string cell = W("кубик ");
    std::string pixels = W(" пикс.");
};

// Built at the first call and kept until the program ends, so the model's accessors can hand out
// references to these strings.
const TTexts& Texts() {
    static const TTexts texts;
    return texts;
}

// «партий за день», or for a bar of several days «партий за 10 дней».
std::string BarsLegend(int64_t days) {
    if (days <= 1) return Texts().bars;
    // Russian picks the noun by the last digit, except for 11 to 14: 21 gives «день», 22 gives
    // «дня», while 11 and 12 give «дней». The test for 11 stands in the first branch, since 11
    // ends in 1 and cannot reach the second.
    const int64_t last = days % 10, lastTwo = days % 100;
    const char* noun = last == 1 && lastTwo != 11                               ? "день"
                       : last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14) ? "дня"
                                                                                  : "дней";
    return W("партий за ") + std::to_string(days) + " " + W(noun);
}

// The days handed to the chart for the span list's positions; the 0 belongs to «Все дни» and is no
// length in days.
constexpr int kSpanDays[] = {30, 90, 365, 0};

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kLightGrey = 0xE0E0E0;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBarColour = 0x4682B4;
constexpr uint32_t kRateColour = 0xFF0000;
constexpr uint32_t kRed = 0xC00000;

constexpr int kMargin = 8;
// The step from one text line to the next; the table's room and its rows are counted in whole
// steps of this.
constexpr int kLine = 18;
constexpr int kTextPixels = 12;
constexpr int kButtonHeight = 26;

// The table's columns, in pixels: wide enough for each header in at most
// two lines (HeaderLines).
constexpr int kColumnWidths[kTableColumns] = {76, 102, 110, 70, 64, 64, 74};
// The sum of kColumnWidths, 560, written out by hand. The scroll bar's place and the wheel's area
// are counted from it, so a changed column must be changed here too.
constexpr int kTableWidth = 76 + 102 + 110 + 70 + 64 + 64 + 74;
// The table's scroll bar, this far right of its last column.
constexpr int kScrollBarGap = 4;
constexpr int kScrollBarWidth = 17;
// The most a character of a bold header takes at the window's font.
constexpr int kHeaderCharPixels = 8;


// A column's header in one line when it fits the room, else in two, split
// at the space nearest its middle.
std::vector<std::string> HeaderLines(const std::string& text, int room) {
    // The size is in bytes, so the estimate holds for text of one byte a character. At 8 pixels
    // each, a room of 70 takes 8 characters (64) but not 9 (72).
    if (static_cast<int>(text.size()) * kHeaderCharPixels <= room) return {text};
    size_t best = std::string::npos;
    for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
        // Twice the distance from the middle, which avoids halving an odd length; the two branches
        // keep the unsigned subtraction from wrapping. For 11 characters with spaces at 3 and 7
        // the distances are 5 and 3, so 7 wins. On a tie the earlier space stays.
        const auto off = [&](size_t i) { return i * 2 > text.size() ? i * 2 - text.size() : text.size() - i * 2; };
        if (best == std::string::npos || off(at) < off(best)) best = at;
    }
    // A single long word cannot be split and stays one line, even when wider than the room.
    if (best == std::string::npos) return {text};
    return {text.substr(0, best), text.substr(best + 1)};
}

} // namespace

TStatsWindowModel::TStatsWindowModel(TTextFiles& files, std::vector<std::string> historyPaths,
                                     std::vector<TGameFile> gameFiles, std::string currentPlayer, TClock& clock,
                                     std::optional<TRoundSettings> fileSettings)
    : files_(files), paths_(std::move(historyPaths)), gameFiles_(std::move(gameFiles)),
      currentPlayer_(std::move(currentPlayer)), clock_(clock), fileSettings_(fileSettings),
      stats_(fileSettings) {
    // Chosen gives this record when the current player has no entry in the statistics, so a choice
    // made for saving still carries the right name.
    emptyPlayer_.Name = currentPlayer_;
}

TStatsWindowModel::~TStatsWindowModel() = default;

const std::string& TStatsWindowModel::Caption() const { return Texts().caption; }
const std::string& TStatsWindowModel::PlayerLabel() const { return Texts().player; }
const std::string& TStatsWindowModel::SpanLabel() const { return Texts().span; }
const std::string& TStatsWindowModel::SaveText() const { return Texts().save; }
const std::string& TStatsWindowModel::CloseText() const { return Texts().close; }
const std::string& TStatsWindowModel::CancelText() const { return Texts().cancel; }
const std::string& TStatsWindowModel::SaveCaption() const { return Texts().saveCaption; }
const std::vector<std::string>& TStatsWindowModel::SpanItems() const { return Texts().spans; }
const std::vector<std::string>& TStatsWindowModel::LineItems() const { return Texts().lines; }

// May be called again to read anew: the figures and lists of the last reading are dropped, while
// the chosen span and line stay. playerIndex_ is left until Finish sets it; Chosen and Choice test
// playerOf_ for being empty before they use it.
void TStatsWindowModel::Start() {
    // The pass was given stats_ to fill, so it goes before the builder is replaced.
    pass_.reset();
    stats_ = TStatsBuilder(fileSettings_);
    cancelled_ = false;
    outOfMemory_ = false;
    notRead_.clear();
    playerItems_.clear();
    playerOf_.clear();
    tableTop_ = 0;
    wheelRest_ = 0;
    try {
        pass_ = std::make_unique<THistoryPass>(files_, paths_, stats_);
    } catch (const std::bad_alloc&) {
        RunOutOfMemory();
    }
    // Taken after the pass is built; LayoutFigures counts the delay before the progress appears
    // from here.
    started_ = clock_.Now();
}

// True while there is more to read. False covers a finished, a cancelled and a failed reading
// alike; the callers tell them apart by the lists and the flags. Finish stands inside the try
// because filling the lists allocates too.
bool TStatsWindowModel::Step() {
    if (!pass_) return false;
    try {
        if (pass_->Step(kPiecesPerStep)) return true;
        Finish();
    } catch (const std::bad_alloc&) {
        RunOutOfMemory();
    }
    return false;
}

// The first piece is read at once, so a history that fits in it is shown without the timer ever
// being started.
bool TStatsWindowModel::Open() {
    Start();
    return Step();
}

// Reads for about kSliceSeconds and then lets the window answer again. The clock is looked at
// between steps, so at least one step is made and the last may run over the time.
bool TStatsWindowModel::ReadSlice() {
    const TDateTime start = clock_.Now();
    bool more = Step();
    while (more && clock_.Now() - start < kSliceSeconds * OneSecond) more = Step();
    return more;
}

// A reading that has ended is not marked as cancelled, and its figures stay.
void TStatsWindowModel::Close() {
    if (Reading()) Cancel();
}

// The port is kept by pointer until Closed, so it must live that long. The lists are filled once:
// here when the first step ended the reading, otherwise by the tick that ends it.
void TStatsWindowModel::Opened(TStatsWindowPort& port) {
    port_ = &port;
    if (Open())
        port.SetReadTimer(true);
    else if (ListsReady()) {
        port.FillLists(playerItems_, playerIndex_, SpanItems(), spanIndex_);
        port.FillLineList(LineItems(), lineIndex_);
    }
    port.Relayout();
}

// The size is set before Opened, whose last act is a layout. Closed follows the modal loop and
// forgets the port, so later calls find none.
void TStatsWindowModel::Show(TStatsWindowPort& port, TSize workArea, TSize frame) {
    port.SetTexts(Caption(), SaveText(), CloseText(), CancelText());
    port.SizeClient(OpeningSize(workArea, frame));
    Opened(port);
    port.RunModal();
    Closed();
}

// A tick that comes when no window is open does nothing. While reading goes on, the layout after
// the slice moves the progress bar; the slice that ends it stops the timer first, so the lists are
// not filled twice.
void TStatsWindowModel::TimerTick() {
    if (port_ == nullptr) return;
    if (!ReadSlice()) {
        port_->SetReadTimer(false);
        if (ListsReady()) {
            port_->FillLists(playerItems_, playerIndex_, SpanItems(), spanIndex_);
            port_->FillLineList(LineItems(), lineIndex_);
        }
    }
    port_->Relayout();
}

// No chosen path means that the dialog was left, which is no error. error_ is shown right after
// the failed save that set it.
void TStatsWindowModel::SavePressed() {
    if (port_ == nullptr) return;
    const std::optional<std::string> chosen = port_->ChooseSaveFile(SaveCaption(), SuggestedFileName());
    if (chosen && !SaveChosen(*chosen)) port_->ShowError(error_);
}

// The reading is stopped even without a window. The timer is stopped before the modal loop is
// ended.
void TStatsWindowModel::CancelPressed() {
    Cancel();
    if (port_ == nullptr) return;
    port_->SetReadTimer(false);
    port_->EndModal();
}

// The timer needs the port, so it is stopped before port_ is cleared. A second call finds no port
// and leaves the timer alone.
void TStatsWindowModel::Closed() {
    if (port_ != nullptr) port_->SetReadTimer(false);
    Close();
    port_ = nullptr;
}

void TStatsWindowModel::RunOutOfMemory() {
    // What was gathered is given back at once, so that the window can go on.
    pass_.reset();
    stats_ = TStatsBuilder(fileSettings_);
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<std::string>().swap(notRead_);
    std::vector<std::string>().swap(playerItems_);
    std::vector<int>().swap(playerOf_);
    // With playerOf_ now empty this index points at nothing, and Chosen falls back to the empty
    // player.
    playerIndex_ = 0;
    tableTop_ = 0;
    outOfMemory_ = true;
}

// Without a pass Step returns false from now on. A reading stopped midway has not filled
// playerItems_, so its partial figures do not reach the layout.
void TStatsWindowModel::Cancel() {
    pass_.reset();
    cancelled_ = true;
}

void TStatsWindowModel::Finish() {
    // Copied first, because the list belongs to the pass dropped on the next line.
    notRead_ = pass_->NotRead();
    pass_.reset();
    // The current player first, then all of them, then the others by name.
    const std::vector<TPlayerStats>& players = stats_.Players();
    std::vector<int> others;
    // The values in playerOf_: 0 and up is an index into Players(), -1 means all players together,
    // and -2 a current player without a record. Chosen and Choice rely on these.
    int current = -2;
    for (size_t i = 0; i < players.size(); ++i) {
        // A record that is not Known is listed with the others even when its name equals the
        // current player's.
        if (players[i].Known && players[i].Name == currentPlayer_ && !currentPlayer_.empty())
            current = static_cast<int>(i);
        else
            others.push_back(static_cast<int>(i));
    }
    // Known players come before the rest and each group goes by name; names that compare equal
    // keep the builder's order.
    std::stable_sort(others.begin(), others.end(), [&](int a, int b) {
        if (players[a].Known != players[b].Known) return players[a].Known;
        return NameBefore(players[a].Name, players[b].Name);
    });
    // playerItems_ and playerOf_ grow in pairs, so one list position serves both. With the current
    // player at index 2 of three, playerOf_ starts 2, -1 and goes on with 0 and 1 in name order.
    // Without a current player the item for all stands first and is the one chosen below.
    if (!currentPlayer_.empty()) {
        playerItems_.push_back(currentPlayer_);
        playerOf_.push_back(current);
    }
    playerItems_.push_back(AllPlayersName());
    playerOf_.push_back(-1);
    for (const int i : others) {
        playerItems_.push_back(players[i].Name);
        playerOf_.push_back(i);
    }
    playerIndex_ = 0;
}

void TStatsWindowModel::ChoosePlayer(int index) {
    // An index outside the list, such as -1 for no selection, changes nothing, and choosing the
    // same player again keeps the scroll position.
    if (index < 0 || index >= static_cast<int>(playerItems_.size()) || index == playerIndex_) return;
    // Another player's table is shown from its first row.
    playerIndex_ = index;
    tableTop_ = 0;
    wheelRest_ = 0;
}

void TStatsWindowModel::ChooseSpan(int index) {
    // The span narrows the chart alone; the totals and the table are made without it.
    if (index >= 0 && index < static_cast<int>(std::size(kSpanDays))) spanIndex_ = index;
}

int TStatsWindowModel::SpanDays() const { return kSpanDays[spanIndex_]; }

void TStatsWindowModel::ChooseLine(int index) {
    if (index >= 0 && index < static_cast<int>(LineItems().size())) lineIndex_ = index;
}

EChartLine TStatsWindowModel::ChartLine() const { return lineIndex_ == 0 ? EChartLine::WinRate : EChartLine::Tolerance; }

// The reference points into stats_ or at emptyPlayer_, so it must not be kept across Start or
// RunOutOfMemory, which replace the builder.
const TPlayerStats& TStatsWindowModel::Chosen() const {
    if (playerOf_.empty()) return emptyPlayer_;
    const int of = playerOf_[playerIndex_];
    if (of == -1) return stats_.All();
    if (of < 0) return emptyPlayer_;
    return stats_.Players()[of];
}

// The default choice is returned when the item for all is chosen or the lists are not filled yet.
// A current player without a record gets the name from emptyPlayer_.
TPlayerChoice TStatsWindowModel::Choice() const {
    TPlayerChoice choice;
    if (playerOf_.empty() || playerOf_[playerIndex_] == -1) return choice;
    choice.All = false;
    choice.Name = Chosen().Name;
    choice.Known = Chosen().Known;
    return choice;
}

std::string TStatsWindowModel::SaveFailedText(std::string_view path) {
    return Texts().cannotWrite + std::string(path);
}

std::string TStatsWindowModel::SaveFailedText(std::string_view path, EFileFailure failure) {
    return SaveFailedText(path) + " (" + FailureText(failure) + ")";
}

std::string TStatsWindowModel::GameFileText(std::string_view path, EGameFile kind) {
    return W("Файл «") + std::string(path) + W("» — это ") + GameFileName(kind) +
           W("; статистика в него не сохраняется.");
}

std::string TStatsWindowModel::SuggestedFileName() const { return Texts().caption + ".csv"; }

// On false error_ holds the text to show; it is cleared first so that an earlier failure is not
// told again. Running out of memory ends here as a plain message.
bool TStatsWindowModel::SaveCsv(std::string_view path) {
    error_.clear();
    try {
        const TCsvResult result = WriteCsvFile(files_, path, paths_, gameFiles_, Choice(), fileSettings_);
        switch (result.Kind) {
        case TCsvResult::kWritten:
            return true;
        case TCsvResult::kGameFile:
            error_ = GameFileText(path, result.GameFile);
            break;
        // The fault lies in a history and not in the chosen path, so no reason for a failed write
        // is added.
        case TCsvResult::kNotRead:
            error_ = SaveFailedText(path);
            break;
        case TCsvResult::kFailed:
            error_ = SaveFailedText(path, result.Failure);
            break;
        }
    } catch (const std::bad_alloc&) {
        error_ = SaveFailedText(path);
    }
    return false;
}

bool TStatsWindowModel::SaveChosen(std::string_view utf8Path) {
    const std::string path = Cp1251FromUtf8(utf8Path);
    // Converting there and back must give the same name. A Chinese character, for one, has no
    // place in Cp1251, and the file would otherwise be made under a name the user did not choose.
    if (Utf8FromCp1251(path) != utf8Path) {
        error_ = SaveFailedText(path);
        return false;
    }
    return SaveCsv(path);
}

TStatsScreen TStatsWindowModel::Layout(TSize client) const {
    if (outOfMemory_) return MessageScreen(client, Texts().outOfMemory);
    try {
        // Failing here does not set outOfMemory_: the message stands for this one picture, and the
        // next layout tries the figures again.
        return LayoutFigures(client);
    } catch (const std::bad_alloc&) {
        return MessageScreen(client, Texts().outOfMemory);
    }
}

// A message alone in the middle, with nothing but the close button.
TStatsScreen TStatsWindowModel::MessageScreen(TSize client, const std::string& message) const {
    TStatsScreen screen;
    const int w = std::max(client.Width, kLeastSize.Width);
    const int h = std::max(client.Height, kLeastSize.Height);
    screen.CloseButton = {w - kMargin - 96, h - kMargin - kButtonHeight, 96, kButtonHeight};
    // Makes Control hide the lists, the save button and the scroll bar, though nothing is being
    // read.
    screen.Reading = true;
    screen.Texts.push_back({{kMargin, h / 2 - kLine / 2, w - 2 * kMargin, kLine}, message, kRed, kTextPixels, false,
                            TTextAlign::Centre});
    return screen;
}

// The red lines under the table: lines that could not be read, histories
// that could not be read.
std::vector<std::string> TStatsWindowModel::TableNotes() const {
    // The number of notes also decides the table's height: TablePlace takes one text line off for
    // each, and LayoutFigures draws them in that room.
    std::vector<std::string> notes;
    if (const std::string unread = UnreadLinesText(stats_.UnreadLines()); !unread.empty()) notes.push_back(unread);
    for (const std::string& path : notRead_) notes.push_back(NotReadText(path));
    return notes;
}

namespace {

// The lines of the chart's area and of the table, for a client size (at
// least the least one): the chart takes a little more than half of what
// the totals and the buttons leave.
struct TFiguresPlace {
    int ButtonsTop = 0;
    TRect Chart;
};

// Used both for drawing and for counting the table's rows, so that scrolling agrees with what is
// seen. A client smaller than the least size is laid out as the least one.
TFiguresPlace FiguresPlace(TSize client) {
    const int h = std::max(client.Height, TStatsWindowModel::kLeastSize.Height);
    const int w = std::max(client.Width, TStatsWindowModel::kLeastSize.Width);
    TFiguresPlace place;
    place.ButtonsTop = h - kMargin - kButtonHeight - 6;
    // The totals start at 42; six lines of 18, a gap, the legend's line and another gap bring the
    // chart to 180.
    const int y = 42 + 6 * kLine + 6 + kLine + 6;
    // The product comes before the division to keep the whole-number result exact. A height of 600
    // puts ButtonsTop at 560, and (560 - 180) * 55 / 100 gives a chart of 209.
    const int chartHeight = std::max(120, (place.ButtonsTop - y) * 55 / 100);
    place.Chart = {kMargin, y, w - 2 * kMargin, chartHeight};
    return place;
}

// The tallest header decides where the rows of all columns start. The 6 pixels taken off must
// match the room used when the header is drawn.
int HeaderLineCount() {
    int lines = 1;
    for (size_t i = 0; i < kTableColumns; ++i)
        lines = std::max(lines, static_cast<int>(HeaderLines(TableHeader()[i], kColumnWidths[i] - 6).size()));
    return lines;
}

} // namespace

TStatsWindowModel::TTablePlace TStatsWindowModel::TablePlace(TSize client) const {
    const TFiguresPlace figures = FiguresPlace(client);
    TTablePlace place;
    place.RowsTop = figures.Chart.Bottom() + 6 + kLine + HeaderLineCount() * kLine;
    const int bottom = figures.ButtonsTop - static_cast<int>(TableNotes().size()) * kLine;
    // With the chart's bottom at 389 and headers of two lines the rows start at 449. Down to 560
    // that leaves 111 pixels, so 6 whole lines; one note under the table makes it 5. At least one
    // line is kept however many notes there are.
    place.Lines = std::max(1, (bottom - place.RowsTop) / kLine);
    return place;
}

namespace {
// A row with a note takes two lines. Rows therefore differ in height, and RowsShown and LastTop
// must add them up instead of dividing.
int RowLines(const TSettingsCounts& row) { return TableRowNote(row).empty() ? 1 : 2; }
} // namespace

int TStatsWindowModel::RowsShown(int top, int lines) const {
    const std::vector<TSettingsCounts> table = Chosen().Table();
    const int count = static_cast<int>(table.size());
    int shown = 0;
    // Counts whole rows from top until the next would not fit: with 5 lines and rows of two lines
    // each, 2 are shown.
    for (int i = top, used = 0; i < count; ++i) {
        used += RowLines(table[i]);
        if (used > lines) break;
        ++shown;
    }
    // A row taller than the room is still shown, without its note.
    return top < count ? std::max(shown, 1) : 0;
}

// The first row from which the rest of the table just fits, found by adding heights from the end.
// For heights 1, 2, 1, 2 and 4 lines the last two rows take 3 and the next would make 5, so the
// result is 2. Zero means that the whole table fits.
int TStatsWindowModel::LastTop(int lines) const {
    const std::vector<TSettingsCounts> table = Chosen().Table();
    int top = static_cast<int>(table.size());
    for (int used = 0; top > 0; --top) {
        used += RowLines(table[top - 1]);
        if (used > lines) break;
    }
    // When even the last row is taller than the room the walk stops past the end, so it is held to
    // that row; an empty table gives 0.
    return std::min(top, std::max(0, static_cast<int>(table.size()) - 1));
}

// The stored row may lie too far down once the window has grown or the notes have changed, so it
// is held in range when used rather than when stored.
int TStatsWindowModel::ShownTop(int lines) const { return std::clamp(tableTop_, 0, LastTop(lines)); }

int TStatsWindowModel::TableTop() const { return ShownTop(TablePlace(client_).Lines); }

// Scrolling and the wheel work from this size, while Layout is given its own; they agree as long
// as the port reports the size it lays out for.
void TStatsWindowModel::Resized(TSize client) { client_ = client; }

void TStatsWindowModel::ScrollTable(ETableScroll action, int row) {
    const int lines = TablePlace(client_).Lines;
    // Moves start from the row really shown, not from the stored one; otherwise a line up could
    // change nothing visible when the stored row lies too far down.
    const int top = ShownTop(lines);
    // Counted in rows, not in lines, and at least 1, so that a page moves even when a single row
    // fills the room.
    const int page = std::max(1, RowsShown(top, lines));
    int to = top;
    switch (action) {
    case ETableScroll::LineUp: to = top - 1; break;
    case ETableScroll::LineDown: to = top + 1; break;
    case ETableScroll::PageUp: to = top - page; break;
    case ETableScroll::PageDown: to = top + page; break;
    case ETableScroll::Top: to = 0; break;
    case ETableScroll::Bottom: to = LastTop(lines); break;
    case ETableScroll::To: to = row; break;
    }
    tableTop_ = std::clamp(to, 0, LastTop(lines));
    // Without a real move no new layout is asked for; ScrollBarMoved depends on this.
    if (port_ != nullptr && tableTop_ != top) port_->Relayout();
}

bool TStatsWindowModel::TableScrolls() const {
    return ListsReady() && !outOfMemory_ && LastTop(TablePlace(client_).Lines) > 0;
}

// True means that the key was taken, even at the table's end where nothing moves; false leaves it
// to the caller.
bool TStatsWindowModel::TableKey(ETableKey key) {
    if (!TableScrolls()) return false;
    switch (key) {
    case ETableKey::Up: ScrollTable(ETableScroll::LineUp); break;
    case ETableKey::Down: ScrollTable(ETableScroll::LineDown); break;
    case ETableKey::PageUp: ScrollTable(ETableScroll::PageUp); break;
    case ETableKey::PageDown: ScrollTable(ETableScroll::PageDown); break;
    case ETableKey::Home: ScrollTable(ETableScroll::Top); break;
    case ETableKey::End: ScrollTable(ETableScroll::Bottom); break;
    }
    return true;
}

bool TStatsWindowModel::KeyPressed(std::optional<ETableKey> key, bool modifiersHeld) {
    return key && !modifiersHeld && TableKey(*key);
}

void TStatsWindowModel::ScrollBarMoved(std::optional<TScrollMove> move, int row) {
    if (!move) return;
    const int top = TableTop();
    ScrollTable(move->Action, row); // lays the window out again when the rows moved
    // When the rows stayed where they were, ScrollTable has not laid out anything. Once the drag
    // is over a layout is still needed to set the bar from the row shown; during the drag it is
    // left alone.
    if (!move->Dragging && TableTop() == top && port_ != nullptr) port_->Relayout();
}

// A control that is not a list returns without a layout. For a list the layout follows even when
// the index was refused.
void TStatsWindowModel::ListChosen(EStatsControl list, int index) {
    switch (list) {
    case EStatsControl::PlayerList: ChoosePlayer(index); break;
    case EStatsControl::SpanList: ChooseSpan(index); break;
    case EStatsControl::LineList: ChooseLine(index); break;
    default: return;
    }
    if (port_ != nullptr) port_->Relayout();
}

TControlPlace TStatsScreen::Control(EStatsControl which) const {
    // The lists and the save button once read, the progress and «Отмена»
    // after the first moment of reading, the scroll bar with the lists when
    // the rows do not all fit, the close button always.
    const bool read = !Reading;
    switch (which) {
    case EStatsControl::PlayerList: return {PlayerList, read};
    case EStatsControl::SpanList: return {SpanList, read};
    case EStatsControl::LineList: return {LineList, read};
    case EStatsControl::SaveButton: return {SaveButton, read};
    case EStatsControl::CloseButton: return {CloseButton, true};
    case EStatsControl::CancelButton: return {CancelButton, ShowProgress};
    case EStatsControl::ProgressBar: return {ProgressBar, ShowProgress};
    case EStatsControl::TableScroll: return {TableScroll.Box, read && TableScroll.Shown};
    }
    return {};
}

bool TStatsWindowModel::TableWheel(TPoint at, int delta) {
    if (!ListsReady() || outOfMemory_) return false;
    const TStatsScreen screen = Layout(client_);
    const TRect& box = screen.Table;
    // The right and bottom edges are outside. False means that the wheel was not over the table;
    // over it the result is true even when the turn is still less than a notch.
    if (at.X < box.Left || at.X >= box.Right() || at.Y < box.Top || at.Y >= box.Bottom()) return false;
    // Small turns (a touch pad's) add up to a notch.
    wheelRest_ += delta;
    // Division rounds toward zero and the rest keeps its sign. With a notch of 120, two turns of
    // -80 make -160: one notch down and a rest of -40. A positive turn goes to earlier rows, hence
    // the subtraction below.
    const int notches = wheelRest_ / kWheelNotch;
    wheelRest_ -= notches * kWheelNotch;
    if (notches != 0) ScrollTable(ETableScroll::To, ShownTop(TablePlace(client_).Lines) - notches * kWheelRows);
    return true;
}

// The initial size is cut to what the screen leaves inside the frame, but the least size wins over
// both, so on a very small screen the window may be larger than the work area. A work area of 1024
// by 768 with a frame of 16 by 39 leaves 1008 by 729.
TSize TStatsWindowModel::OpeningSize(TSize workArea, TSize frame) {
    const int roomWidth = workArea.Width - frame.Width, roomHeight = workArea.Height - frame.Height;
    return {std::max(kLeastSize.Width, std::min(kInitialSize.Width, roomWidth)),
            std::max(kLeastSize.Height, std::min(kInitialSize.Height, roomHeight))};
}

TStatsScreen TStatsWindowModel::LayoutFigures(TSize client) const {
    const TTexts& t = Texts();
    TStatsScreen screen;
    const int w = std::max(client.Width, kLeastSize.Width);
    const int h = std::max(client.Height, kLeastSize.Height);
    screen.CloseButton = {w - kMargin - 96, h - kMargin - kButtonHeight, 96, kButtonHeight};
    auto text = [&](TRect box, std::string s, uint32_t colour = kBlack, TTextAlign align = TTextAlign::Left,
                    bool bold = false) {
        screen.Texts.push_back({box, std::move(s), colour, kTextPixels, bold, align});
    };

    // Empty lists without a pass mean a reading cancelled or not started; that also gets the bare
    // picture, with no figures.
    if (Reading() || playerItems_.empty()) {
        screen.Reading = true;
        // The progress waits for kProgressAfterSeconds, so that a short reading does not flash it.
        screen.ShowProgress = Reading() && clock_.Now() - started_ >= kProgressAfterSeconds * OneSecond;
        screen.ProgressPermille = pass_ ? pass_->Permille() : 0;
        screen.ProgressBar = {w / 2 - 160, h / 2 - 10, 320, 20};
        screen.CancelButton = {w / 2 - 48, h / 2 + 22, 96, kButtonHeight};
        if (screen.ShowProgress) text({w / 2 - 160, h / 2 - 34, 320, kLine}, t.reading, kBlack, TTextAlign::Centre);
        return screen;
    }

    // The two lists along the top, each after its label.
    text({kMargin, 11, 52, kLine}, t.player);
    screen.PlayerList = {kMargin + 56, 8, 240, 24};
    text({screen.PlayerList.Right() + 16, 11, 60, kLine}, t.span);
    screen.SpanList = {screen.PlayerList.Right() + 80, 8, 120, 24};

    const TPlayerStats& s = Chosen();
    // The chart's place below is fixed for six lines and does not follow y, so the totals, with
    // the split line counted as two, must not take more.
    int y = 42;
    for (const std::string& line : TotalsLines(s)) {
        // The hardest settings, with their units, are too long for one line
        // of the smallest window: their numbers go on a line of their own.
        const size_t colon = line.rfind(": ");
        // The first part keeps its colon and the space after it is dropped: "A: 5" becomes "A:"
        // and "5".
        if (line.starts_with(t.hardest) && colon != std::string::npos) {
            text({kMargin, y, w - 2 * kMargin, kLine}, line.substr(0, colon + 1));
            y += kLine;
            text({kMargin + 16, y, w - 2 * kMargin - 16, kLine}, line.substr(colon + 2));
        } else {
            text({kMargin, y, w - 2 * kMargin, kLine}, line);
        }
        y += kLine;
    }

    // The chart, with its legend above it, below the totals' six lines,
    // and the choice of its line at the legend's right.
    y = 42 + 6 * kLine + 6;
    const int legendY = y;
    // The list is 24 high beside a legend line of 18, so raising it by 3 centres it on the line.
    screen.LineList = {w - kMargin - 160, y - 3, 160, 24};
    const bool tolerance = ChartLine() == EChartLine::Tolerance;
    // Below the list, the labels at the plot's top.
    const TFiguresPlace figures = FiguresPlace(client);
    const int bottom = figures.ButtonsTop;
    const TRect area = figures.Chart;
    screen.Chart = LayOutChart(s.Days, SpanDays(), area, ChartLine());
    const TChart& c = screen.Chart;
    const TRect& p = c.Plot;
    // The legend is drawn after the chart is laid out, because its left edge and the days in a bar
    // come from there.
    const int legendX = p.Left;
    screen.Rects.push_back({{legendX, legendY + 4, 14, 10}, kBarColour});
    text({legendX + 20, legendY, 150, kLine}, BarsLegend(c.DaysPerBar));
    screen.Lines.push_back({{{legendX + 180, legendY + 9}, {legendX + 200, legendY + 9}}, kRateColour, 2});
    const int lineLegendX = legendX + 206;
    // What is left between the coloured line and the list, held at zero so that the box does not
    // get a negative width.
    const int lineLegendWidth = std::max(0, screen.LineList.Left - 8 - lineLegendX);
    if (tolerance) {
        // The cell size of the rounds shown: one size, or the least and most.
        TPrecision shown;
        for (const TChartBar& bar : c.Bars) shown.Add(bar.Precision);
        std::string legend = t.tolerance;
        // Without rounds in the bars shown there are no sizes to tell. Sizes from 3 to 5 read
        // "3–5", and a single size of 5 just "5".
        if (shown.Rounds > 0) {
            std::string cells = std::to_string(shown.LeastDelta);
            if (shown.MostDelta != shown.LeastDelta) cells += W("–") + std::to_string(shown.MostDelta);
            legend += " (" + t.cell + cells + t.pixels + ")";
        }
        text({lineLegendX, legendY, lineLegendWidth, kLine}, legend);
    } else {
        text({lineLegendX, legendY, lineLegendWidth, kLine}, t.rate);
    }
    // Added before the grid, the bars and the axes, so that a port painting the rectangles in
    // order does not cover them.
    screen.Rects.push_back({p, kWhite});
    // The rounds' scale stands at the left and gives the grid; the rate's, at the right, has
    // labels alone, so that two grids do not cross. The labels take the colour of what they
    // measure.
    for (const TChartTick& tick : c.RoundTicks) {
        screen.Rects.push_back({{p.Left, tick.Pos, p.Width, 1}, kLightGrey});
        text({area.Left, tick.Pos - kLine / 2, p.Left - area.Left - 6, kLine}, tick.Label, kBarColour, TTextAlign::Right);
    }
    for (const TChartTick& tick : c.RateTicks)
        text({p.Right() + 6, tick.Pos - kLine / 2, kChartRightMargin - 6, kLine}, tick.Label, kRateColour);
    for (const TChartBar& bar : c.Bars) screen.Rects.push_back({bar.Rect, kBarColour});
    // The axes: left, right and bottom edges of the plot.
    screen.Rects.push_back({{p.Left - 1, p.Top, 1, p.Height + 1}, kBlack});
    // The side axes lie just outside the plot and are one pixel longer than it, to meet the bottom
    // one, whose extra two pixels cover both corners.
    screen.Rects.push_back({{p.Right(), p.Top, 1, p.Height + 1}, kBlack});
    screen.Rects.push_back({{p.Left - 1, p.Bottom(), p.Width + 2, 1}, kBlack});
    for (const TChartTick& tick : c.DayTicks) {
        screen.Rects.push_back({{tick.Pos, p.Bottom() + 1, 1, 4}, kBlack});
        const int half = ChartLabelWidth(tick.Label) / 2 + 4;
        text({tick.Pos - half, p.Bottom() + 5, 2 * half, kLine}, tick.Label, kBlack, TTextAlign::Centre);
    }
    // One point makes no line; a single day with a value is seen by its 5 by 5 mark alone.
    if (c.Points.size() > 1) screen.Lines.push_back({c.Points, kRateColour, 2});
    for (const TPoint& point : c.Points) screen.Rects.push_back({{point.X - 2, point.Y - 2, 5, 5}, kRateColour});
    if (s.Days.empty())
        text({p.Left, p.Top + p.Height / 2 - kLine / 2, p.Width, kLine}, t.noDays, kGrey, TTextAlign::Centre);

    // The table by settings, from the row scrolled to, as many rows as fit,
    // with the scroll bar beside them when they do not all fit.
    y = area.Bottom() + 6;
    const std::vector<std::string> notes = TableNotes();
    const TTablePlace place = TablePlace(client);
    const int tableBottom = place.RowsTop + place.Lines * kLine;
    auto row = [&](const TTableRow& cells, bool bold, uint32_t colour) {
        int x = kMargin;
        for (size_t i = 0; i < kTableColumns; ++i) {
            // The settings cell of unrecorded settings runs over the other
            // settings columns.
            const int width = (i == 0 && cells[1].empty() && cells[3].empty() && !bold)
                                  ? kColumnWidths[0] + kColumnWidths[1] + kColumnWidths[2] + kColumnWidths[3]
                                  : kColumnWidths[i];
            // The first cell may have 358 pixels instead of 76 and is then set to the left. x
            // still moves by the column's own width, so the later columns stay under their
            // headers.
            if (!cells[i].empty())
                screen.Texts.push_back({{x, y, width - 6, kLine}, cells[i], colour, kTextPixels, bold,
                                        i == 0 && width != kColumnWidths[0] ? TTextAlign::Left : TTextAlign::Right});
            x += kColumnWidths[i];
        }
        y += kLine;
    };
    text({kMargin, y, 300, kLine}, t.bySettings, kBlack, TTextAlign::Left, true);
    y += kLine;
    const int tableTop = y;
    // The header, in two lines where a column is too narrow for one.
    for (size_t i = 0, x = kMargin; i < kTableColumns; x += kColumnWidths[i], ++i) {
        const std::vector<std::string> lines = HeaderLines(TableHeader()[i], kColumnWidths[i] - 6);
        for (size_t l = 0; l < lines.size(); ++l)
            screen.Texts.push_back({{static_cast<int>(x), y + static_cast<int>(l) * kLine, kColumnWidths[i] - 6, kLine},
                                    lines[l], kBlack, kTextPixels, true, TTextAlign::Right});
    }
    // Rows start below the tallest header, where TablePlace counted them from; y has not moved
    // while the header was drawn.
    y = place.RowsTop;
    const std::vector<TSettingsCounts> table = s.Table();
    const int top = ShownTop(place.Lines);
    // RowsShown does not count past the table's end, so the loop's indexes stay inside the table;
    // for an empty one it gives 0.
    const int shown = RowsShown(top, place.Lines);
    for (int i = top; i < top + shown; ++i) {
        row(TableRow(table[i]), false, kBlack);
        // Where the row's settings come from, under them.
        if (const std::string note = TableRowNote(table[i]); !note.empty() && y + kLine <= tableBottom) {
            text({kMargin, y, kColumnWidths[0] + kColumnWidths[1] + kColumnWidths[2] + kColumnWidths[3] - 6, kLine},
                 note, kGrey, TTextAlign::Left);
            y += kLine;
        }
    }
    // The area TableWheel tests: it takes in the header and the scroll bar, so the wheel works
    // over them too. Its width is 560 + 4 + 17 = 581.
    screen.Table = {kMargin, tableTop, kTableWidth + kScrollBarGap + kScrollBarWidth, tableBottom - tableTop};
    screen.TableTop = top;
    screen.TableRowsShown = shown;
    const int last = LastTop(place.Lines);
    if (last > 0) {
        TStatsScreen::TScrollBar& bar = screen.TableScroll;
        bar.Shown = true;
        bar.Box = {kMargin + kTableWidth + kScrollBarGap, place.RowsTop, kScrollBarWidth, place.Lines * kLine};
        bar.Position = top;
        bar.Rows = static_cast<int>(table.size());
        // Not the number of rows shown, which changes with the notes in view. With 20 rows and a
        // last top row of 14 the page is 6, so the bar's end, 20 - 6, is exactly that row.
        bar.Page = bar.Rows - last;
    }
    // The notes stand directly above the buttons, in the lines that TablePlace has taken off the
    // table.
    y = bottom - static_cast<int>(notes.size()) * kLine;
    for (const std::string& note : notes) {
        // The box ends 20 pixels left of the save button.
        text({kMargin, y, screen.CloseButton.Left - 2 * kMargin - 170, kLine}, note, kRed);
        y += kLine;
    }

    screen.SaveButton = {screen.CloseButton.Left - kMargin - 150, screen.CloseButton.Top, 150, kButtonHeight};
    return screen;
}

// Throws std::bad_alloc after closing the file; other failures come back in the result. The whole
// reading is done in this one call.
TCsvResult WriteCsvFile(TTextFiles& files, std::string_view path, const std::vector<std::string>& historyPaths,
                        const std::vector<TGameFile>& gameFiles, const TPlayerChoice& choice,
                        std::optional<TRoundSettings> fileSettings) {
    TFileSystem& fs = files.Storage();
    // Written until something goes wrong; the first fault found is the one told.
    TCsvResult result;
    // The histories are guarded as well as the game's files, since a table written over one would
    // destroy what it is made from.
    std::vector<TGameFile> guarded = gameFiles;
    for (const std::string& history : historyPaths) guarded.push_back({history, EGameFile::kHistory});
    // Sets the kind without a test, unlike fail, because it is called while nothing has gone wrong
    // yet.
    const auto refuse = [&result](const TGameFile& own) {
        result.Kind = TCsvResult::kGameFile;
        result.GameFile = own.Kind;
    };
    const auto fail = [&result](EFileFailure failure) {
        // Later faults are often consequences of the first, so its reason is kept.
        if (result.Kind != TCsvResult::kWritten) return;
        result.Kind = TCsvResult::kFailed;
        result.Failure = failure;
    };
    if (const TGameFile* own = GameFileAt(fs, path, guarded)) {
        refuse(*own);
        return result;
    }
    // The file is made at the first block, once the first history has been
    // opened, so that a history that cannot be read leaves no file behind.
    TFileSystem::THandle h = TFileSystem::kNoHandle;
    // Closes the file without committing it. Clearing h makes a second call do nothing.
    const auto drop = [&] {
        if (h != TFileSystem::kNoHandle) fs.Close(h);
        h = TFileSystem::kNoHandle;
    };
    // The writer calls this with each block and false reports a failure. The settings from the
    // file are passed on when HistoriesRecordSettings says that the histories hold none.
    TCsvWriter writer(
        [&](std::string_view bytes) {
            // A refused file has had its handle dropped, so without this test the next block would
            // create it again.
            if (result.Kind != TCsvResult::kWritten) return false;
            if (h == TFileSystem::kNoHandle) {
                h = fs.Create(path);
                if (h == TFileSystem::kNoHandle) {
                    fail(fs.LastFailure());
                    return false;
                }
                // The file held is the one written or replaced: it is looked
                // at again, a game's file made or linked there since included.
                bool cannotTell = false;
                // When it cannot be told which file is held, it may be one of the guarded ones, so
                // that counts as a failure.
                if (const TGameFile* own = GameFileHeld(fs, h, guarded, cannotTell)) {
                    refuse(*own);
                } else if (cannotTell) {
                    fail(EFileFailure::kOther);
                }
                if (result.Kind != TCsvResult::kWritten) {
                    drop();
                    return false;
                }
            }
            if (fs.Write(h, bytes.data(), bytes.size())) return true;
            fail(fs.LastFailure());
            return false;
        },
        choice, fileSettings && !HistoriesRecordSettings(files, historyPaths) ? fileSettings : std::nullopt);
    THistoryPass pass(files, historyPaths, writer);
    try {
        pass.Run();
    } catch (const std::bad_alloc&) {
        // The file half made is dropped: an old one stays as it was.
        drop();
        throw;
    }
    result.NotRead = pass.NotRead();
    // A history not read whole makes no file: an old one stays as it was.
    if (result.Kind == TCsvResult::kWritten && !result.NotRead.empty()) result.Kind = TCsvResult::kNotRead;
    // Finish is called before h is looked at, because the callback above is what creates the file.
    // No handle after that means that nothing was written. A fault the callback has noted keeps
    // its reason, since fail changes nothing after the first.
    if (result.Kind == TCsvResult::kWritten && (!writer.Finish() || h == TFileSystem::kNoHandle))
        fail(EFileFailure::kOther);
    if (result.Kind != TCsvResult::kWritten) {
        drop();
        return result;
    }
    // From here the handle is Commit's; h is cleared so that drop can no longer close it.
    const TFileSystem::THandle committed = h;
    h = TFileSystem::kNoHandle;
    if (!fs.Commit(committed)) fail(fs.LastFailure());
    return result;
}

} // namespace zk
