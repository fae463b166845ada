#include "stats/Chart.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

// The smallest of 1, 2 and 5 times a power of ten that is at least v.
int64_t NiceStep(int64_t v) {
    int64_t power = 1;
    for (;;) {
        for (const int64_t m : {1, 2, 5})
            if (m * power >= v) return m * power;
        if (power > INT64_MAX / 100) return power * 10;
        power *= 10;
    }
}

// a * b / c rounded to the nearest, for 0 <= a <= c.
int Scale(int64_t a, int64_t b, int64_t c) {
    if (c <= 0) return 0;
    // The share as a fraction first, so that large counts cannot overflow.
    const double share = static_cast<double>(a) / static_cast<double>(c);
    return static_cast<int>(share * static_cast<double>(b) + 0.5);
}

// The mean tolerance in pixels of rounds with recorded settings.
double MeanTolerance(const TPrecision& p) {
    return static_cast<double>(p.ZazorSum) / static_cast<double>(p.Rounds);
}

constexpr int kLeastBarSlot = 3;   // pixels: a bar of 2 and a gap of 1
constexpr int kDayLabelGap = 12;   // pixels between two labels of days, at least
constexpr int kRoundTickRoom = 28; // pixels between two marks of rounds
constexpr int kLabelGap = 6;       // pixels between a label and its axis

// The fewest days per bar of 1, 2, 5, 10, 30, 100, 300, ... that make at
// most kChartMostBars bars of the days.
int64_t DaysPerBar(int64_t days) {
    for (const int64_t small : {1, 2, 5})
        if (small * kChartMostBars >= days) return small;
    for (int64_t power = 10;; power *= 10) {
        for (const int64_t m : {1, 3})
            if (m * power * kChartMostBars >= days) return m * power;
        if (power > INT64_MAX / 100 / kChartMostBars) return power * 10;
    }
}

} // namespace

int ChartLabelWidth(const std::string& label) {
    // DejaVu Sans and MS Sans Serif draw a digit in at most 8 pixels at 12,
    // a percent sign in 11.
    int width = 0;
    for (const char c : label) width += c == '%' ? 11 : 8;
    return width;
}

TChart LayOutChart(const std::vector<TDayCounts>& days, int span, TRect area, EChartLine line) {
    TChart chart;
    chart.Line = line;
    chart.Plot = {area.Left + kChartLeftMargin, area.Top + kChartTopMargin,
                  area.Width - kChartLeftMargin - kChartRightMargin,
                  area.Height - kChartTopMargin - kChartBottomMargin};
    TRect& plot = chart.Plot;
    // The plot's left edge moves right as far as the widest label of rounds
    // needs; those labels depend on the height alone.
    const auto leftMargin = [&](const std::vector<TChartTick>& ticks) {
        int widest = 0;
        for (const TChartTick& tick : ticks) widest = std::max(widest, ChartLabelWidth(tick.Label));
        return std::max(kChartLeftMargin, widest + kLabelGap);
    };
    if (plot.Width < kLeastBarSlot || plot.Height < 10) {
        plot.Width = std::max(plot.Width, 0);
        plot.Height = std::max(plot.Height, 0);
        return chart;
    }

    const size_t shown = span > 0 ? std::min(days.size(), static_cast<size_t>(span)) : days.size();
    const size_t first = days.size() - shown;
    // Several days to a bar when there are more days than bars.
    const size_t perBar = static_cast<size_t>(DaysPerBar(static_cast<int64_t>(shown)));
    chart.DaysPerBar = static_cast<int64_t>(perBar);
    const size_t bars = (shown + perBar - 1) / perBar;
    for (size_t b = 0; b < bars; ++b) {
        TChartBar bar;
        const size_t from = first + b * perBar, to = std::min(days.size(), from + perBar);
        bar.FirstDay = days[from].Day;
        bar.LastDay = days[to - 1].Day;
        for (size_t i = from; i < to; ++i) {
            bar.Counts.Rounds += days[i].Counts.Rounds;
            bar.Counts.Wins += days[i].Counts.Wins;
            bar.Precision.Add(days[i].Precision);
        }
        chart.Bars.push_back(bar);
    }

    int64_t mostRounds = 0;
    for (const TChartBar& bar : chart.Bars) mostRounds = std::max(mostRounds, bar.Counts.Rounds);
    const int64_t marks = std::clamp<int64_t>(plot.Height / kRoundTickRoom, 1, 5);
    const int64_t step = NiceStep(std::max<int64_t>(1, (mostRounds + marks - 1) / marks));
    chart.RoundsTop = std::max<int64_t>(step, (mostRounds + step - 1) / step * step);
    for (int64_t v = 0; v <= chart.RoundsTop; v += step) {
        chart.RoundTicks.push_back({plot.Bottom() - Scale(v, plot.Height, chart.RoundsTop), std::to_string(v)});
        if (v > chart.RoundsTop - step) break;
    }
    if (const int margin = leftMargin(chart.RoundTicks); margin > kChartLeftMargin) {
        plot.Left = area.Left + margin;
        plot.Width = std::max(0, area.Width - margin - kChartRightMargin);
    }
    if (line == EChartLine::WinRate) {
        const int rateStep = plot.Height >= 4 * kRoundTickRoom ? 25 : plot.Height >= 2 * kRoundTickRoom ? 50 : 100;
        for (int v = 0; v <= 100; v += rateStep)
            chart.RateTicks.push_back({plot.Bottom() - Scale(v, plot.Height, 100), std::to_string(v) + "%"});
    } else {
        // Whole pixels from 0 to at least the largest mean, in steps of a
        // whole number of pixels that leave room between the marks.
        double mostMean = 0;
        for (const TChartBar& bar : chart.Bars)
            if (bar.Precision.Rounds > 0) mostMean = std::max(mostMean, MeanTolerance(bar.Precision));
        const int64_t mostPixels = static_cast<int64_t>(std::ceil(std::min(mostMean, 1e15)));
        const int64_t pixelStep = NiceStep(std::max<int64_t>(1, (mostPixels + marks - 1) / marks));
        chart.ToleranceTop = std::max<int64_t>(pixelStep, (mostPixels + pixelStep - 1) / pixelStep * pixelStep);
        for (int64_t v = 0; v <= chart.ToleranceTop; v += pixelStep)
            chart.RateTicks.push_back({plot.Bottom() - Scale(v, plot.Height, chart.ToleranceTop), std::to_string(v)});
    }

    // The year is shown when the bars span more than one.
    const bool withYear = !chart.Bars.empty() &&
                          FormatDay(chart.Bars.front().FirstDay).substr(6) != FormatDay(chart.Bars.back().LastDay).substr(6);
    const int n = static_cast<int>(bars);
    const int labelRoom = ChartLabelWidth(FormatDayShort(chart.Bars.empty() ? 0 : chart.Bars.front().FirstDay, withYear)) +
                          kDayLabelGap;
    int lastLabel = INT32_MIN / 2;
    for (int b = 0; b < n; ++b) {
        const int x0 = plot.Left + static_cast<int>(int64_t{b} * plot.Width / n);
        const int x1 = plot.Left + static_cast<int>(int64_t{b + 1} * plot.Width / n);
        const int slot = x1 - x0;
        const int gap = slot >= 6 ? std::max(1, slot / 5) : 1;
        TChartBar& bar = chart.Bars[b];
        const int height = bar.Counts.Rounds > 0 ? std::max(1, Scale(bar.Counts.Rounds, plot.Height, chart.RoundsTop)) : 0;
        bar.Rect = {x0 + gap - gap / 2, plot.Bottom() - height, slot - gap, height};
        const int middle = x0 + slot / 2;
        if (line == EChartLine::WinRate && bar.Counts.Rounds > 0)
            chart.Points.push_back({middle, plot.Bottom() - Scale(bar.Counts.Wins, plot.Height, bar.Counts.Rounds)});
        if (line == EChartLine::Tolerance && bar.Precision.Rounds > 0) {
            // A tolerance below 0, only in a history edited by hand, stands on the bottom.
            const double share = std::max(0.0, MeanTolerance(bar.Precision)) / static_cast<double>(chart.ToleranceTop);
            chart.Points.push_back({middle, plot.Bottom() - static_cast<int>(share * plot.Height + 0.5)});
        }
        if (middle - lastLabel >= labelRoom) {
            chart.DayTicks.push_back({middle, FormatDayShort(bar.FirstDay, withYear)});
            lastLabel = middle;
        }
    }
    return chart;
}

} // namespace zk
