#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodeTable.h"
#include "common/DisplayList.h"
#include "common/GameFiles.h"
#include "common/Rect.h"
#include "stats/Chart.h"
#include "stats/Csv.h"
#include "stats/Stats.h"

namespace zk {

class TClock;
class THistoryPass;
class TStatsWindowPort;
class TTextFiles;

// The «Статистика» window's controls.
enum class EStatsControl { PlayerList, SpanList, LineList, SaveButton, CloseButton, CancelButton, ProgressBar, TableScroll };
inline constexpr int kStatsControls = 8;
struct TControlPlace {
    TRect Box;
    bool Shown = false;
};

// What the «Статистика» window draws, laid out for its client size, and
// where its controls go.
struct TStatsScreen : TDisplayList {
    // Where a control goes and whether it shows, by the rules below.
    TControlPlace Control(EStatsControl which) const;
    // The controls: shown only while reading (progress and cancel) or only
    // once read (the lists and the save button); the close button always.
    // A message that stands instead of the figures shows neither.
    bool Reading = false;
    bool ShowProgress = false; // after the first moment of reading
    int ProgressPermille = 0;
    TRect ProgressBar, CancelButton;
    TRect PlayerList, SpanList, SaveButton, CloseButton;
    TRect LineList; // what the chart's line shows; shown with the other lists
    TChart Chart;
    // The table by settings: its box (header, rows and scroll bar), the
    // first row shown and how many are shown from it.
    TRect Table;
    int TableTop = 0;
    int TableRowsShown = 0;
    // The table's vertical scroll bar, shown beside its rows when they do
    // not all fit: positions 0 to Rows - Page, Page rows to a page.
    struct TScrollBar {
        bool Shown = false;
        TRect Box;
        int Position = 0;
        int Rows = 0;
        int Page = 0;
    } TableScroll;
};

// What moves the table's rows: the scroll bar's arrows, its trough on
// either side of the thumb, its thumb dragged to a row, and the keys.
enum class ETableScroll { LineUp, LineDown, PageUp, PageDown, Top, Bottom, To };
enum class ETableKey { Up, Down, PageUp, PageDown, Home, End };
// A request of the table's scroll bar: its action, and whether the player
// is still dragging its thumb.
struct TScrollMove {
    ETableScroll Action = ETableScroll::LineUp;
    bool Dragging = false;
};

// The statistics window without its screen: it reads the histories in
// slices (the screen calls ReadSlice from its one timer while it gives true),
// keeps the player and span chosen, lays out what to draw, and writes the
// CSV.
class TStatsWindowModel {
public:
    // After this long a reading shows its progress.
    static constexpr double kProgressAfterSeconds = 0.3;
    static constexpr int kPiecesPerStep = 8;
    // A slice of reading keeps the window's events waiting about this long
    // at most (one step more), on the model's clock.
    static constexpr double kSliceSeconds = 0.025;
    static constexpr TSize kInitialSize{760, 600};
    static constexpr TSize kLeastSize{600, 460};
    // Rows the table moves for one notch of the wheel (120 of its units).
    static constexpr int kWheelRows = 3;
    static constexpr int kWheelNotch = 120;
    // The room left around the client area for the window's frame while the
    // window system has not yet said how wide that is.
    static constexpr TSize kFrameAllowance{16, 40};

    // The client size the window opens at on a screen whose work area is
    // `workArea`, the frame taking `frame` of it: the designed size made no
    // larger than the room, but never below the least size.
    static TSize OpeningSize(TSize workArea, TSize frame);

    // gameFiles: the files that a CSV is never written over (the histories
    // read count as well).
    TStatsWindowModel(TTextFiles& files, std::vector<std::string> historyPaths, std::vector<TGameFile> gameFiles,
                      std::string currentPlayer, TClock& clock,
                      std::optional<TRoundSettings> fileSettings = std::nullopt);
    ~TStatsWindowModel();

    const std::string& Caption() const;
    // Starts reading the histories anew.
    void Start();
    // Reads one slice; false once the reading is over (or was cancelled).
    bool Step();
    bool Reading() const { return pass_ != nullptr; }
    // The reading ran out of memory: the window says so instead of the
    // figures.
    bool OutOfMemory() const { return outOfMemory_; }
    // Stops the reading; the window then closes.
    void Cancel();
    bool Cancelled() const { return cancelled_; }

    // The window opens: the histories are read anew, their first step before
    // the window shows, so that a short history is read at once. True when
    // more is to be read: the window runs its timer and calls ReadSlice.
    bool Open();
    // One tick of the window's timer: steps of reading until kSliceSeconds
    // have passed or the reading is over. True while the timer is to go on.
    bool ReadSlice();
    // The reading is over and the lists take PlayerItems and SpanItems (not
    // after a cancel).
    bool ListsReady() const { return !Reading() && !cancelled_; }
    // The window goes away (its button, its close box or Esc): a reading
    // still going is stopped.
    void Close();

    // The window's flow on its port. Opened: the window is about to show
    // (Open, then the timer started or the lists filled). TimerTick: a slice
    // read, and once the reading is over the timer stopped and the lists
    // filled. SavePressed: the save dialog, the file written or the reason
    // told. CancelPressed: «Отмена» stops the reading and ends the window.
    // Closed: the modal showing is over, whatever ended it (Close).
    void Opened(TStatsWindowPort& port);
    // The whole showing on a screen whose work area is `workArea`, the
    // frame taking `frame` of it: the texts, the opening size, Opened, the
    // modal showing and Closed.
    void Show(TStatsWindowPort& port, TSize workArea, TSize frame);
    void TimerTick();
    void SavePressed();
    void CancelPressed();
    void Closed();

    // The current player first, then «Все игроки», then the others.
    const std::vector<std::string>& PlayerItems() const { return playerItems_; }
    int PlayerIndex() const { return playerIndex_; }
    void ChoosePlayer(int index);
    const std::vector<std::string>& SpanItems() const;
    int SpanIndex() const { return spanIndex_; }
    void ChooseSpan(int index);
    // The days of the span chosen (0: all).
    int SpanDays() const;
    // What the chart's line shows: the win rate (the first item, chosen
    // until the player chooses the other) or the mean tolerance played.
    const std::vector<std::string>& LineItems() const;
    int LineIndex() const { return lineIndex_; }
    void ChooseLine(int index);
    EChartLine ChartLine() const;

    // The statistics of the player chosen.
    const TPlayerStats& Chosen() const;
    int64_t UnreadLines() const { return stats_.UnreadLines(); }
    const std::vector<std::string>& NotRead() const { return notRead_; }

    TStatsScreen Layout(TSize client) const;
    // The window's client size now, for what the scroll actions and keys
    // move by. The first row shown stays as it was: a size too large for
    // it shows the table's last page instead, and a later size that fits
    // it shows it again.
    void Resized(TSize client);
    // The table's rows moved, by the scroll bar (`row` for To) or a key;
    // the wheel, `delta` in its units (positive away from the player), moves
    // them when it turns over the table at `at`. True when the key or the
    // wheel was the table's; the window is laid out again on the port.
    void ScrollTable(ETableScroll action, int row = 0);
    bool TableKey(ETableKey key);
    bool TableWheel(TPoint at, int delta);
    int TableTop() const;
    // Whether the table has rows beyond the window's: the keys move them,
    // the arrows too where they would otherwise move the focus.
    bool TableScrolls() const;
    // The window's events as its system gives them, its codes looked up in
    // the front-end's tables (FromCode). A key the table does not take, or
    // any key with Ctrl, Alt or Shift held, is left to the window: false.
    bool KeyPressed(std::optional<ETableKey> key, bool modifiersHeld);
    // The table's scroll bar moved (`row`: where its thumb is, for To):
    // once the player lets it go, the window is laid out again, so that the
    // bar shows the row the model stands at, not the one it was moved to.
    void ScrollBarMoved(std::optional<TScrollMove> move, int row);
    // A list chosen from (the player, the span or the chart's line): the
    // window is laid out again, another player's table from its first row.
    void ListChosen(EStatsControl list, int index);
    const std::string& PlayerLabel() const;
    const std::string& SpanLabel() const;
    const std::string& SaveText() const;
    const std::string& CloseText() const;
    const std::string& CancelText() const;

    // The save dialog: its caption, the file name offered, the filter.
    const std::string& SaveCaption() const;
    std::string SuggestedFileName() const;
    // Writes the chosen player's rounds as CSV into the file (replaced
    // whole, never torn); false with ErrorText set when it cannot.
    bool SaveCsv(std::string_view path);
    // The same for the file the system's save dialog gave, in UTF-8. The
    // core's paths are Windows-1251: a name it cannot hold is refused, with
    // ErrorText set and nothing written.
    bool SaveChosen(std::string_view utf8Path);
    const std::string& ErrorText() const { return error_; }
    // What the window says when the file cannot be written, with the
    // system's reason when there is one.
    static std::string SaveFailedText(std::string_view path);
    static std::string SaveFailedText(std::string_view path, EFileFailure failure);
    // What it says when the file chosen is one of the game's own.
    static std::string GameFileText(std::string_view path, EGameFile kind);

private:
    void Finish();
    void RunOutOfMemory();
    TStatsScreen LayoutFigures(TSize client) const;
    TStatsScreen MessageScreen(TSize client, const std::string& message) const;
    TPlayerChoice Choice() const;
    // Where the table's rows go for a client size: the top of their first
    // line and how many lines they have.
    struct TTablePlace {
        int RowsTop = 0;
        int Lines = 1;
    };
    TTablePlace TablePlace(TSize client) const;
    // The red lines under the table.
    std::vector<std::string> TableNotes() const;
    // For the lines the rows have: the rows shown from `top`, and the first
    // row of the last page.
    int RowsShown(int top, int lines) const;
    int LastTop(int lines) const;
    int ShownTop(int lines) const;

    TTextFiles& files_;
    std::vector<std::string> paths_;
    std::vector<TGameFile> gameFiles_;
    std::string currentPlayer_;
    TClock& clock_;
    // The settings file's as read at start, for a history that records none.
    std::optional<TRoundSettings> fileSettings_;
    TStatsWindowPort* port_ = nullptr;
    double started_ = 0;
    TStatsBuilder stats_;
    std::unique_ptr<THistoryPass> pass_;
    bool cancelled_ = false;
    bool outOfMemory_ = false;
    std::vector<std::string> notRead_;
    std::vector<std::string> playerItems_;
    // For each item: the player's entry in the statistics, -1 for all of
    // them, -2 for a current player the history does not know.
    std::vector<int> playerOf_;
    int playerIndex_ = 0;
    int spanIndex_ = 0;
    int lineIndex_ = 0;
    // The first row of the table the player scrolled to, and the client size
    // the window has now.
    int tableTop_ = 0;
    int wheelRest_ = 0;
    TSize client_ = kInitialSize;
    TPlayerStats emptyPlayer_;
    std::string error_;
};

// How writing a CSV file ended.
struct TCsvResult {
    enum EKind {
        kWritten,
        kGameFile, // the file is one of the game's own: nothing was read or written
        kNotRead,  // a history was not read whole: no file was made
        kFailed,   // the file could not be written: it is as it was
    } Kind = kWritten;
    EGameFile GameFile = EGameFile::kHistory; // kGameFile: which one
    EFileFailure Failure = EFileFailure::kNone; // kFailed: why
    std::vector<std::string> NotRead;           // the histories not read whole
    bool Written() const { return Kind == kWritten; }
};

// Writes the rounds into the file through the file system: the old content
// stays whole unless the new one is written entirely. A file that is one of
// the game's files or of the histories read, by any of its names, is
// refused before anything is read, and again once the file is held, so that
// a name made or changed meanwhile is caught too. fileSettings: the settings
// file's, which the rows take when the histories record no settings at all.
TCsvResult WriteCsvFile(TTextFiles& files, std::string_view path, const std::vector<std::string>& historyPaths,
                        const std::vector<TGameFile>& gameFiles, const TPlayerChoice& choice,
                        std::optional<TRoundSettings> fileSettings = std::nullopt);

} // namespace zk
