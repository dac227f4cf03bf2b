/*
 * Qt Test cases for AnalysisCharts. Each case builds its own offscreen Window, feeds one chart a
 * hand-made feed and checks series points, colours, legend labels and axis ranges. processEvents
 * after a Show lets queued layout and legend work finish before the checks.
 */
#include "chart/analysis_charts.h"
#include "chart/chart_view.h"
#include "chart/spread_series.h"

#include <QApplication>
#include <QAreaSeries>
#include <QLineSeries>
#include <QTest>
#include <QValueAxis>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Marks interval bounds and references that the runs do not define.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Four containers at sizes like the window's, shown offscreen.
struct Window
{
    // The areas are sized and parented before the charts are built into them; the top window is
    // then shown and waited on until exposed, so the views are laid out before any check.
    Window()
    {
        for (QWidget*& area : areas) {
            area = new QWidget(&top);
            area->resize(640, 300);
        }
        charts = std::make_unique<AnalysisCharts>(areas[0], areas[1], areas[2], areas[3]);
        top.resize(640, 1200);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
    }

    // The members are destroyed in reverse order: charts go first, then top deletes the areas
    // along with the views inside them.
    QWidget top;
    std::array<QWidget*, 4> areas {};
    std::unique_ptr<AnalysisCharts> charts;
};

// Builds an expected point list from literal x, y pairs.
QList<QPointF> XY(const std::vector<std::pair<double, double>>& xy)
{
    QList<QPointF> points;
    for (const auto& [x, y] : xy)
        points.append(QPointF(x, y));
    return points;
}

// Converts feed points into the QPointF list the Qt series hold.
QList<QPointF> Points(const std::vector<ChartPoint>& chartPoints)
{
    QList<QPointF> points;
    for (const ChartPoint& p : chartPoints)
        points.append(QPointF(p.x, p.y));
    return points;
}

} // namespace

class AnalysisChartsTest : public QObject
{
    Q_OBJECT

private slots:
    void histogramDrawsEverySeriesInItsColourWithALegend();
    void bandDrawsItsAreasAndLinesAndListsEachKindOnce();
    void intervalsDrawMarkersOrBarsWithWhiskers();
    void levelsStandBesideTheirItemsWithALegend();
    void aNullFeedEmptiesTheChart();
};

// Bins are [-300,-100), [-100,100) and [100,300]; each series' outline is a step curve of eight
// points for three bars.
void AnalysisChartsTest::histogramDrawsEverySeriesInItsColourWithALegend()
{
    Window w;
    auto feed = std::make_shared<HistogramFeed>();
    feed->edges = { -300, -100, 100, 300 };
    feed->series = { { "設定1", 0x1F5FBF, { 4, 9, 1 } }, { "設定6", 0xD62728, { 0, 3, 7 } } };
    w.charts->ShowHistogram(feed);
    QApplication::processEvents();

    ChartView* view = w.charts->View(AnalysisCharts::kHistogram);
    QCOMPARE(view->LegendLabels(), QStringList({ "設定1", "設定6" }));
    for (std::size_t i = 0; i < 2; ++i) {
        HistogramSeries* series = w.charts->Histogram(i);
        QVERIFY(series->IsVisible());
        QCOMPARE(series->Colour(), QColor::fromRgb(feed->series[i].colour));
        // Three bars, each far wider than a pixel: every step is drawn.
        const auto& c = feed->series[i].counts;
        const double h0 = static_cast<double>(c[0]);
        const double h1 = static_cast<double>(c[1]);
        const double h2 = static_cast<double>(c[2]);
        // For series 0 (counts 4, 9, 1) the outline is (-300,0), (-300,4), (-100,4), (-100,9),
        // (100,9), (100,1), (300,1), (300,0).
        QCOMPARE(series->Area()->upperSeries()->points(),
            XY({ { -300, 0 }, { -300, h0 }, { -100, h0 }, { -100, h1 }, { 100, h1 }, { 100, h2 },
                { 300, h2 }, { 300, 0 } }));
    }
    // Only two feed series were given, so slot 2 stays hidden.
    QVERIFY(!w.charts->Histogram(2)->IsVisible());
    // The axes hold every bar.
    QVERIFY(view->Axis(AxisSide::kBottom)->min() <= -300);
    QVERIFY(view->Axis(AxisSide::kBottom)->max() >= 300);
    // 9 is the tallest count across both series.
    QVERIFY(view->Axis(AxisSide::kLeft)->max() >= 9);
    // Rendering the view must succeed after the refit.
    QVERIFY(!view->grab().isNull());
}

// Two areas and three lines, where both sample lines are named "試行例" but only the first has its
// legend flag set; the legend expects four labels, with that name listed once.
void AnalysisChartsTest::bandDrawsItsAreasAndLinesAndListsEachKindOnce()
{
    Window w;
    auto feed = std::make_shared<BandFeed>();
    const std::vector<ChartPoint> low { { 0, 0 }, { 500, -300 }, { 1000, -500 } };
    const std::vector<ChartPoint> high { { 0, 0 }, { 500, 400 }, { 1000, 900 } };
    const std::vector<ChartPoint> midLow { { 0, 0 }, { 500, -100 }, { 1000, -200 } };
    const std::vector<ChartPoint> midHigh { { 0, 0 }, { 500, 150 }, { 1000, 300 } };
    feed->areas = { { "P5～P95", 0xDDDDFF, low, high }, { "P25～P75", 0xAAAAFF, midLow, midHigh } };
    feed->lines = { { "試行例", 0x7F7F7F, 1, true, { { 0, 0 }, { 1000, 120 } } },
        { "試行例", 0x7F7F7F, 1, false, { { 0, 0 }, { 1000, -40 } } },
        { "中央値", 0x1F5FBF, 2, true, { { 0, 0 }, { 500, 20 }, { 1000, 50 } } } };
    w.charts->ShowBand(feed);
    QApplication::processEvents();

    ChartView* view = w.charts->View(AnalysisCharts::kBand);
    QCOMPARE(view->LegendLabels(), QStringList({ "P5～P95", "P25～P75", "試行例", "中央値" }));
    QCOMPARE(w.charts->BandArea(0)->Area()->lowerSeries()->points(), Points(low));
    QCOMPARE(w.charts->BandArea(0)->Area()->upperSeries()->points(), Points(high));
    QCOMPARE(w.charts->BandArea(1)->Area()->upperSeries()->points(), Points(midHigh));
    // The area brush takes the feed colour exactly.
    QCOMPARE(w.charts->BandArea(1)->Area()->brush().color(), QColor(0xAA, 0xAA, 0xFF));
    FastLineSeries* median = w.charts->BandLine(2);
    QCOMPARE(median->Line()->points(), Points(feed->lines[2].points));
    QCOMPARE(median->Line()->pen().color(), QColor(0x1F, 0x5F, 0xBF));
    // The median's width of 2 from the feed replaces the default width of 1.
    QCOMPARE(median->Line()->pen().width(), 2);
    // Only three lines were fed, so slot 3 stays hidden.
    QVERIFY(!w.charts->BandLine(3)->IsVisible());
    // The bottom axis is expected to end exactly at the last x, 1000, with no padding.
    QCOMPARE(view->Axis(AxisSide::kBottom)->max(), 1000.0);
    QVERIFY(view->Axis(AxisSide::kLeft)->min() <= -500);
    QVERIFY(view->Axis(AxisSide::kLeft)->max() >= 900);
}

// The payout feed draws markers and the win feed draws bars. Each item holds x, label, colour,
// value, lower bound, upper bound and value text.
void AnalysisChartsTest::intervalsDrawMarkersOrBarsWithWhiskers()
{
    Window w;
    auto payout = std::make_shared<IntervalChartFeed>();
    payout->items = { { 1, "設定1", 0x1F5FBF, 97.5, 96.0, 99.0, "97.50%" },
        { 6, "設定6", 0xD62728, 112.25, 110.5, 114.0, "112.25%" } };
    payout->reference = 100;
    auto win = std::make_shared<IntervalChartFeed>();
    win->bars = true;
    win->reference = kNaN;
    win->items = { { 1, "設定1", 0x1F5FBF, 30, kNaN, kNaN, "30.00%" },
        { 6, "設定6", 0xD62728, 70, 60, 78, "70.00%" } };
    w.charts->ShowBySetting(payout, win);
    QApplication::processEvents();

    IntervalSeries* points = w.charts->Payout();
    QCOMPARE(points->Marker(0)->points(), XY({ { 1, 97.5 } }));
    QCOMPARE(points->Marker(1)->points(), XY({ { 6, 112.25 } }));
    // A marker chart leaves its bar areas empty.
    QCOMPARE(points->Bar(0)->upperSeries()->count(), 0);
    const QList<QPointF> whisker = points->Whisker(1)->points();
    // Points 2 and 3 of the whisker run from the lower bound to the upper bound at the item's x.
    QCOMPARE(whisker.size(), 6);
    QCOMPARE(whisker[2], QPointF(6, 110.5));
    QCOMPARE(whisker[3], QPointF(6, 114));
    // Only two items were fed, so marker slot 2 stays empty.
    QCOMPARE(points->Marker(2)->count(), 0);
    QCOMPARE(points->MarkTexts(), QStringList({ "97.50%", "112.25%" }));
    ChartView* payoutView = w.charts->View(AnalysisCharts::kPayout);
    // Items at x 1 and 6 give 0.5 to 6.5 through ShowIntervals.
    QCOMPARE(payoutView->Axis(AxisSide::kBottom)->min(), 0.5);
    QCOMPARE(payoutView->Axis(AxisSide::kBottom)->max(), 6.5);
    QVERIFY(payoutView->Axis(AxisSide::kLeft)->min() <= 96);
    QVERIFY(payoutView->Axis(AxisSide::kLeft)->max() >= 114);
    // The 100% line from one end of the axis to the other, and no further, wherever the view
    // goes.
    QCOMPARE(w.charts->PayoutReference()->Line()->points(), XY({ { 0.5, 100 }, { 6.5, 100 } }));
    // After a 40-pixel scroll, the reference line must still span exactly the visible x window.
    payoutView->ScrollByPixels(40, 0);
    const ValueWindow scrolled = payoutView->VisibleWindow();
    QCOMPARE(w.charts->PayoutReference()->Line()->points(),
        XY({ { scrolled.xMin, 100 }, { scrolled.xMax, 100 } }));
    payoutView->ResetView();

    IntervalSeries* bars = w.charts->WinRate();
    // The bar at x 6 is 0.6 wide (5.7 to 6.3) and rises from 0 to its value of 70.
    QCOMPARE(bars->Bar(1)->upperSeries()->points(), XY({ { 5.7, 70 }, { 6.3, 70 } }));
    QCOMPARE(bars->Bar(1)->lowerSeries()->points(), XY({ { 5.7, 0 }, { 6.3, 0 } }));
    QCOMPARE(bars->Bar(1)->brush().color(), QColor(0xD6, 0x27, 0x28));
    QCOMPARE(bars->Marker(1)->count(), 0);
    // An interval the runs do not define has no whisker.
    QCOMPARE(bars->Whisker(0)->count(), 0);
    QCOMPARE(bars->Whisker(1)->count(), 6);
    QCOMPARE(bars->MarkTexts(), QStringList({ "30.00%", "70.00%" }));
}

// First shows a payout feed without levels, then with levels, then without them again, checking
// the legend each time.
void AnalysisChartsTest::levelsStandBesideTheirItemsWithALegend()
{
    Window w;
    auto payout = std::make_shared<IntervalChartFeed>();
    payout->items = { { 1, "設定1", 0x1F5FBF, 93.5, 92.0, 95.0, "93.50%" },
        { 2, "設定2", 0x17BECF, 97.0, 95.5, 98.5, "97.00%" } };
    payout->reference = 100;
    ChartView* view = w.charts->View(AnalysisCharts::kPayout);
    // Without levels: no legend.
    w.charts->ShowBySetting(payout, nullptr);
    QVERIFY(view->LegendLabels().isEmpty());
    QCOMPARE(w.charts->PayoutLevels()->Dash(0)->count(), 0);

    payout->levels = { { 1, 94.63 }, { 2, 98.55 } };
    payout->itemsName = "この分析 (95%区間)";
    payout->levelsName = "長期の機械割 (解析値)";
    w.charts->ShowBySetting(payout, nullptr);
    QApplication::processEvents();
    LevelSeries* levels = w.charts->PayoutLevels();
    // A dash right of each whisker, clear of its caps (0.12 either side), at the level.
    QCOMPARE(levels->Dash(0)->points(), XY({ { 1.17, 94.63 }, { 1.42, 94.63 } }));
    QCOMPARE(levels->Dash(1)->points(), XY({ { 2.17, 98.55 }, { 2.42, 98.55 } }));
    QCOMPARE(levels->Dash(2)->count(), 0);
    QCOMPARE(view->LegendLabels(), QStringList({ "この分析 (95%区間)", "長期の機械割 (解析値)" }));
    // The axis holds the levels as well as the intervals and the 100% line.
    QVERIFY(view->Axis(AxisSide::kLeft)->min() <= 92);
    // The highest level is 98.55, so reaching 100 depends on the reference line being included in
    // the fit.
    QVERIFY(view->Axis(AxisSide::kLeft)->max() >= 100);

    // Shown again without them: gone, legend and all.
    payout->levels.clear();
    w.charts->ShowBySetting(payout, nullptr);
    QApplication::processEvents();
    QCOMPARE(levels->Dash(0)->count(), 0);
    QVERIFY(view->LegendLabels().isEmpty());
}

// Fills the histogram and payout charts, then checks that Clear empties them, including the payout
// reference line.
void AnalysisChartsTest::aNullFeedEmptiesTheChart()
{
    Window w;
    auto feed = std::make_shared<HistogramFeed>();
    feed->edges = { 0, 1 };
    feed->series = { { "設定3", 0x2CA02C, { 5 } } };
    w.charts->ShowHistogram(feed);
    QCOMPARE(w.charts->View(AnalysisCharts::kHistogram)->LegendLabels(), QStringList({ "設定3" }));
    auto payout = std::make_shared<IntervalChartFeed>();
    payout->items = { { 3, "設定3", 0x2CA02C, 101, 100, 102, "101.00%" } };
    payout->reference = 100;
    w.charts->ShowBySetting(payout, nullptr);
    QCOMPARE(w.charts->Payout()->MarkTexts(), QStringList({ "101.00%" }));
    w.charts->Clear();
    QApplication::processEvents();
    QVERIFY(!w.charts->Histogram(0)->IsVisible());
    QCOMPARE(w.charts->Histogram(0)->Area()->upperSeries()->count(), 0);
    QVERIFY(w.charts->View(AnalysisCharts::kHistogram)->LegendLabels().isEmpty());
    QCOMPARE(w.charts->Payout()->Marker(0)->count(), 0);
    QCOMPARE(w.charts->PayoutReference()->Line()->count(), 0);
    QVERIFY(w.charts->Payout()->MarkTexts().isEmpty());
}

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform unless one is already chosen, so the suite runs without
    // a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AnalysisChartsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "analysis_charts_test.moc"
