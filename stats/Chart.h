#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/Rect.h"
#include "stats/Stats.h"

namespace zk {

// One bar: the days played it stands for (one, or several when the chart
// shows more days than it has bars for) and their counts.
struct TChartBar {
    TRect Rect;
    int32_t FirstDay = kNoDay;
    int32_t LastDay = kNoDay;
    TCounts Counts;
    TPrecision Precision;
};

// What the line through the bars shows: the win rate of each bar, or the
// mean tolerance played in it over its rounds with recorded settings.
enum class EChartLine { WinRate, Tolerance };

// A mark on an axis: its position (y on the two upright axes, x on the
// axis of days) and its label.
struct TChartTick {
    int Pos = 0;
    std::string Label;
};

// The chart of rounds by day: bars of the rounds, and the win rate of each
// bar as a line through points at the bars' middles, in whole pixels.
struct TChart {
    TRect Plot; // the bars stand on its bottom edge; the rate 100% is its top
    std::vector<TChartBar> Bars;
    std::vector<TPoint> Points;
    std::vector<TChartTick> RoundTicks; // left axis, rounds
    std::vector<TChartTick> RateTicks;  // right axis: percent, or whole pixels of tolerance
    std::vector<TChartTick> DayTicks;   // bottom axis
    int64_t RoundsTop = 0;              // the rounds at the top of the plot
    int64_t DaysPerBar = 1;             // the days played a bar stands for (the last one may have fewer)
    EChartLine Line = EChartLine::WinRate;
    int64_t ToleranceTop = 0; // the pixels of tolerance at the top of the plot
};

// Room beside the plot for the axes' labels; on the left at least this
// much, more when the labels of rounds need it.
constexpr int kChartLeftMargin = 44;
constexpr int kChartRightMargin = 44;
constexpr int kChartTopMargin = 8;
constexpr int kChartBottomMargin = 22;

// The most bars a chart has: the days per bar are 1, 2, 5, 10, 30, 100,
// 300, 1000 and so on, the fewest that keep the bars at most this many,
// whatever the chart's width.
constexpr int64_t kChartMostBars = 150;
// The width a label of the axes takes at most, in pixels: its characters
// (digits, a point or a percent sign) at the window's 12-pixel font.
int ChartLabelWidth(const std::string& label);

// The chart of the last `span` days played (0: all of them) inside area.
TChart LayOutChart(const std::vector<TDayCounts>& days, int span, TRect area,
                   EChartLine line = EChartLine::WinRate);

} // namespace zk
