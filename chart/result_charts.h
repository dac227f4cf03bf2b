#pragma once

#include "results/chart_feeds.h"

#include <array>
#include <functional>
#include <memory>

// Only forward declarations here: the window includes this header and stays free of Qt Charts.
class QLabel;
class QPoint;
class QWidget;
class ChartView;
class PieChartView;
class FastLineSeries;
class PointSeries;
class BarSeries;
struct PreparedChartFeeds;

// The six charts of the main window: the bonus graph SlumpChart2 with Label5, the slump graph
// SlumpChart with its mode line, balance line and six marker series, and the pies RenChart,
// KoyakuChart, ModeStayChart and RTCancelChart. Each chart fills the container widget it is given;
// the window places the containers (SlumpChart2 597x149, SlumpChart 597x217, each pie 260x173).
class ResultCharts
{
public:
    ResultCharts(QWidget* slumpChart2Area, QWidget* slumpChartArea, QWidget* renArea,
        QWidget* koyakuArea, QWidget* modeStayArea, QWidget* rtCancelArea);
    ~ResultCharts();
    ResultCharts(const ResultCharts&) = delete;
    ResultCharts& operator=(const ResultCharts&) = delete;

    // Empties every series, then feeds all of them (hidden marker series too) and sets the slump
    // graph's bottom axis. The first form copies the feeds once; the second shares them, so a
    // long run's points are not held twice. The charts keep the feeds until the next Show/Clear.
    void Show(const ChartFeeds& feeds);
    void Show(std::shared_ptr<const ChartFeeds> feeds);
    // The same with the lines' pyramids and the markers' order built beforehand
    // (PrepareChartFeeds, on another thread): showing a long run then reads no point.
    void Show(std::shared_ptr<const PreparedChartFeeds> prepared);
    // Empties every series and releases the feeds.
    void Clear();

    // The six check boxes of "役出現表示" call this; the marker series start hidden, and their
    // state survives Show and Clear.
    void SetMarkerVisible(MarkerIndex marker, bool visible);
    bool MarkerVisible(MarkerIndex marker) const;

    // The charts as plain widgets, for the window's image export and context menus.
    QWidget* SlumpChartWidget() const;
    QWidget* SlumpChart2Widget() const;
    QWidget* PieChartWidget(PieIndex pie) const;

    // Called with the global position when the user right-clicks the slump graph or the bonus
    // graph without dragging (a right drag scrolls them).
    void SetContextMenuHandler(
        std::function<void(QWidget* chart, const QPoint& globalPosition)> handler);

    // Access for tests and for the window's screenshots.
    ChartView* SlumpChart() const { return slumpChart; }
    ChartView* SlumpChart2() const { return slumpChart2; }
    PieChartView* PieChart(PieIndex pie) const { return pieCharts[pie]; }
    FastLineSeries* ModeSeries() const { return modeSeries; }
    FastLineSeries* SlumpSeries() const { return slumpSeries; }
    PointSeries* Marker(MarkerIndex marker) const { return markers[marker]; }
    BarSeries* SlumpBSeries() const { return slumpBSeries; }
    QLabel* Label5() const { return label5; }
    const ChartFeeds* Feeds() const { return feeds.get(); }

private:
    void BuildSlumpChart2(QWidget* area);
    void BuildSlumpChart(QWidget* area);
    void BuildPies(const std::array<QWidget*, kPieCount>& areas);

    std::shared_ptr<const ChartFeeds> feeds;
    ChartView* slumpChart2 = nullptr;
    ChartView* slumpChart = nullptr;
    std::array<PieChartView*, kPieCount> pieCharts {};
    FastLineSeries* modeSeries = nullptr;
    FastLineSeries* slumpSeries = nullptr;
    std::array<PointSeries*, kMarkerCount> markers {};
    BarSeries* slumpBSeries = nullptr;
    QLabel* label5 = nullptr;
};
