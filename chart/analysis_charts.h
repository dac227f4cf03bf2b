#pragma once

#include "results/spread_feeds.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>

// Only forward declarations here: the window includes this header and stays free of Qt Charts.
class QPoint;
class QWidget;
class ChartView;
class FastLineSeries;
class HistogramSeries;
class BandAreaSeries;
class IntervalSeries;
class LevelSeries;
class ReferenceLineSeries;

// The charts of the analysis window: the histogram of 差枚, the band of 差枚 against games, and
// 機械割 and 勝率 by setting with their intervals. Each chart fills the container widget it is
// given and keeps the feed it shows until the next Show or Clear. Their data are bins,
// percentiles and categories, so they draw as fast for 100,000 runs as for 100.
class AnalysisCharts
{
public:
    enum Chart : std::size_t { kHistogram, kBand, kPayout, kWinRate, kChartCount };
    // Series beyond these are not drawn: six settings and 全体; two areas, five sample runs
    // and the median.
    static constexpr std::size_t kMaxHistogramSeries = 7;
    static constexpr std::size_t kMaxBandAreas = 2;
    static constexpr std::size_t kMaxBandLines = 8;

    AnalysisCharts(
        QWidget* histogramArea, QWidget* bandArea, QWidget* payoutArea, QWidget* winRateArea);
    ~AnalysisCharts();
    AnalysisCharts(const AnalysisCharts&) = delete;
    AnalysisCharts& operator=(const AnalysisCharts&) = delete;

    // Each replaces what its chart shows; a null feed empties the chart.
    void ShowHistogram(const std::shared_ptr<const HistogramFeed>& feed);
    void ShowBand(const std::shared_ptr<const BandFeed>& feed);
    void ShowBySetting(const std::shared_ptr<const IntervalChartFeed>& payout,
        const std::shared_ptr<const IntervalChartFeed>& winRate);
    void Clear();
    // Fits a chart that the user has not zoomed to its data again: a chart fed while hidden
    // (on a tab not shown) was fitted to a plot area that had not been laid out.
    void FitUnzoomed(Chart chart);

    // The charts as plain widgets, for image export and context menus.
    QWidget* Widget(Chart chart) const;
    // Lays a chart out at its widget's size now, and fits it again unless zoomed, so that its
    // image shows what it would show on screen: a chart on a page never shown has not been laid
    // out (its page must have been given its size first).
    void LayOutNow(Chart chart);
    // Called with the chart and the global position when the user right-clicks a chart without
    // dragging (a right drag scrolls it).
    void SetContextMenuHandler(
        const std::function<void(Chart chart, const QPoint& globalPosition)>& handler);

    // Access for tests.
    ChartView* View(Chart chart) const { return views[chart]; }
    HistogramSeries* Histogram(std::size_t i) const { return histogram[i]; }
    BandAreaSeries* BandArea(std::size_t i) const { return bandAreas[i]; }
    FastLineSeries* BandLine(std::size_t i) const { return bandLines[i]; }
    IntervalSeries* Payout() const { return payout; }
    IntervalSeries* WinRate() const { return winRate; }
    ReferenceLineSeries* PayoutReference() const { return payoutReference; }
    LevelSeries* PayoutLevels() const { return payoutLevels; }

private:
    void BuildHistogram(QWidget* area);
    void BuildBand(QWidget* area);
    void BuildBySetting(QWidget* payoutArea, QWidget* winRateArea);

    std::array<ChartView*, kChartCount> views {};
    std::array<HistogramSeries*, kMaxHistogramSeries> histogram {};
    std::array<BandAreaSeries*, kMaxBandAreas> bandAreas {};
    std::array<FastLineSeries*, kMaxBandLines> bandLines {};
    IntervalSeries* payout = nullptr;
    IntervalSeries* winRate = nullptr;
    ReferenceLineSeries* payoutReference = nullptr;
    LevelSeries* payoutLevels = nullptr;
};
