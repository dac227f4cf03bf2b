/*
 * Qt Test suite that builds the window's six chart areas at their designed sizes, feeds
 * ResultCharts small hand-written runs and checks what reaches the Qt Charts objects. It covers
 * line points and pens, marker shapes, colours and check-box visibility with its legend, axis
 * titles and ranges, bar marks, pie slices and the empty circle, fonts and Label5, and that Show
 * and Clear replace and release everything. Each test builds its own Window, so no chart state
 * carries from one test to the next. main selects the offscreen platform when none is set and
 * registers font substitutions before running the tests.
 */
#include "chart/chart_view.h"
#include "chart/pie_chart_view.h"
#include "chart/result_charts.h"

#include <QApplication>
#include <QAreaSeries>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QTest>
#include <QValueAxis>
#include <memory>

namespace {

// Bar colours as 0xRRGGBB, used both to feed bars and to find their drawn areas with AreaOf.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlack = 0x000000;

// A run of 10 normal games with one BIG on game 4 (with 俵 during the bonus) and a REG one game
// after the next bonus, so its bar has height 1.
ChartFeeds SmallRun()
{
    ChartFeeds feeds;
    feeds.bottomAxisMin = 1;
    feeds.bottomAxisMax = 10;
    // Ten values from x 1, matching the bottom axis 1..10; the balance spans -6 to 30.
    feeds.balanceLine = RunLineFeed::Consecutive(1, { -3, -6, -4, 30, 27, 25, 22, 12, 20, 17 });
    feeds.modeLine
        = RunLineFeed::Stepped(1, 10, { { 0, 1 }, { 2, 2 }, { 5, 3 }, { 7, 1 }, { 9, 2 } });
    feeds.markers[kMarkerBig] = { "BIG", 0x0000FF, { { 4, 30 } } };
    feeds.markers[kMarkerReg] = { "REG", 0x000000, { { 8, 12 } } };
    feeds.markers[kMarkerCherry] = { "Cherry", 0xFF0000, { { 2, -6 }, { 7, 22 } } };
    feeds.markers[kMarkerMatu] = { "Matu", 0x008000, { { 6, 25 } } };
    // Three Tawara points share x 4 and reach 60, above the balance's top of 30, so showing this
    // series must widen the left axis.
    feeds.markers[kMarkerTawara]
        = { "Tawara", 0xFFFF00, { { 4, 42 }, { 4, 51 }, { 4, 60 }, { 9, 20 } } };
    feeds.markers[kMarkerHazure] = { "Hazure", 0xFFFFFF, { { 3, -4 } } };
    // Bars of heights 4 and 1, which give the marks "4" and "1" and one red and one black area.
    feeds.bars = { { 1, 4, kRed }, { 2, 1, kBlack } };
    // Two slices of value 1, so this pie is drawn as a real pie.
    feeds.pies[kPieRen] = { { "7(シングル)", 0x0000FF, 1 }, { "7(ダブル)", 0xFF0000, 0 },
        { "純ハズレ", 0xFFFFFF, 0 }, { "JACハズレ", 0x808080, 0 }, { "8連俵", 0xFFFF00, 0 },
        { "2パン", 0x00FF00, 0 }, { "1パン", 0x00FFFF, 0 }, { "0パン", 0x000000, 1 } };
    feeds.pies[kPieKoyaku] = { { "チェリー", 0xFF0000, 2 }, { "俵", 0xFFFF00, 4 },
        { "松", 0x008000, 1 }, { "リプレイ", 0x0000FF, 0 }, { "純ハズレ", 0xFFFFFF, 1 } };
    feeds.pies[kPieModeStay]
        = { { "モード1", 0x000080, 4 }, { "モード2", 0xFF00FF, 4 }, { "モード3", 0x00FF00, 2 } };
    // Every value is zero, so this pie shows the empty circle.
    feeds.pies[kPieRtCancel] = { { "規定RT消化", 0x00FF00, 0 }, { "BIG", 0x0000FF, 0 },
        { "REG", 0x000000, 0 }, { "チェリー", 0xFF0000, 0 }, { "松", 0x008000, 0 },
        { "純ハズレ", 0xFFFFFF, 0 }, { "1G連", 0x00FFFF, 0 } };
    return feeds;
}

// A different, bonus-free run of 5 games.
ChartFeeds OtherRun()
{
    // The bars and every pie but ModeStay stay empty, so a second Show must remove what SmallRun
    // put there.
    ChartFeeds feeds;
    feeds.bottomAxisMax = 5;
    feeds.modeLine = RunLineFeed::Stepped(1, 5, { { 0, 3 } });
    feeds.balanceLine = RunLineFeed::Consecutive(1, { -1, -2, -3, -4, -5 });
    const char* names[] = { "BIG", "REG", "Cherry", "Matu", "Tawara", "Hazure" };
    const std::uint32_t colours[] = { 0x0000FF, 0x000000, 0xFF0000, 0x008000, 0xFFFF00, 0xFFFFFF };
    for (std::size_t i = 0; i < kMarkerCount; ++i)
        feeds.markers[i] = { names[i], colours[i], {} };
    // Hazure's only point is (5, -5); with the balance running from -1 to -5, nothing in this run
    // reaches SmallRun's 30.
    feeds.markers[kMarkerHazure].points = { { 5, -5 } };
    feeds.pies[kPieModeStay]
        = { { "モード1", 0x000080, 0 }, { "モード2", 0xFF00FF, 0 }, { "モード3", 0x00FF00, 5 } };
    return feeds;
}

// Converts feed points into the QPointF list that QLineSeries::points returns, so the two compare
// directly.
QList<QPointF> AsPoints(const std::vector<ChartPoint>& points)
{
    QList<QPointF> list;
    for (const ChartPoint& p : points)
        list.append(QPointF(p.x, p.y));
    return list;
}

QList<QPointF> AsPoints(const RunLineFeed& line) { return AsPoints(line.Points()); }

QColor Rgb(std::uint32_t rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb)); }

// The window's six chart areas at their designed sizes.
struct Window
{
    // The areas follow the ResultCharts constructor's order: bonus graph 597x149, slump graph
    // 597x217, then the four pies, which share one place because only their size is checked.
    Window()
    {
        root.resize(606, 697);
        QWidget* areas[6];
        const QRect places[6] = { { 4, 284, 597, 149 }, { 4, 428, 597, 217 }, { 324, 9, 260, 173 },
            { 324, 9, 260, 173 }, { 324, 9, 260, 173 }, { 324, 9, 260, 173 } };
        for (int i = 0; i < 6; ++i) {
            areas[i] = new QWidget(&root);
            areas[i]->setGeometry(places[i]);
        }
        charts = std::make_unique<ResultCharts>(
            areas[0], areas[1], areas[2], areas[3], areas[4], areas[5]);
        root.show();
        // Waits until the root is actually shown so the charts have real geometry before the
        // events below run.
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        // Lets the charts lay out their plot areas.
        QApplication::processEvents();
    }

    QWidget root;
    std::unique_ptr<ResultCharts> charts;
};

} // namespace

// QTest::qExec runs each private slot as a test; a slot with a _data twin runs once per row that
// twin adds.
class ResultChartsTest : public QObject
{
    Q_OBJECT

private slots:
    void linesGetEveryPointAndTheirLook();
    void markersGetTheirPointsShapesAndColours_data();
    void markersGetTheirPointsShapesAndColours();
    void checkBoxesShowAndHideMarkersAndTheLegend_data();
    void checkBoxesShowAndHideMarkersAndTheLegend();
    void slumpGraphAxes();
    void leftAxisFitsTheShownSeries();
    void bonusGraphBarsMarksAndAxes();
    void crowdedBarsMarkTheTallestFirst();
    void everyBonusOfADayKeepsItsMark();
    void piesGetTheirSlices_data();
    void piesGetTheirSlices();
    void aPieOfZerosIsAnEmptyCircle();
    void titlesFontsAndLabel5();
    void secondShowLeavesNothingOfTheFirst();
    void clearEmptiesEverything();
    void sharedFeedsAreNotCopied();
    void emptyRunGivesValidAxes();
    void longLineIsReducedAndZoomShowsEveryGame();
};

void ResultChartsTest::linesGetEveryPointAndTheirLook()
{
    Window w;
    const ChartFeeds feeds = SmallRun();
    w.charts->Show(feeds);
    QLineSeries* slump = w.charts->SlumpSeries()->Line();
    QLineSeries* mode = w.charts->ModeSeries()->Line();
    QCOMPARE(slump->points(), AsPoints(feeds.balanceLine));
    QCOMPARE(mode->points(), AsPoints(feeds.modeLine));
    QCOMPARE(slump->pen().color(), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(slump->pen().width(), 2);
    QCOMPARE(mode->pen().color(), QColor(0x00, 0x80, 0xFF));
    // The balance line draws no point symbols.
    QVERIFY(!slump->pointsVisible());
    // The mode line is on the right axis, the balance on the left.
    QValueAxis* right = w.charts->SlumpChart()->Axis(AxisSide::kRight);
    QValueAxis* left = w.charts->SlumpChart()->Axis(AxisSide::kLeft);
    QVERIFY(mode->attachedAxes().contains(right));
    QVERIFY(slump->attachedAxes().contains(left));
    // Drawing order: mode line, balance line, then the markers.
    const QList<QAbstractSeries*> order = w.charts->SlumpChart()->chart()->series();
    QCOMPARE(order.indexOf(mode), 0);
    QCOMPARE(order.indexOf(slump), 1);
    QCOMPARE(order.indexOf(w.charts->Marker(kMarkerBig)->Line()), 2);
    // Hazure is the sixth marker, so its index is 2 + 5 = 7.
    QCOMPARE(order.indexOf(w.charts->Marker(kMarkerHazure)->Line()), 7);
}

void ResultChartsTest::markersGetTheirPointsShapesAndColours_data()
{
    QTest::addColumn<int>("marker");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("BIG") << int(kMarkerBig) << "BIG" << int(MarkerShape::kDiamond)
                         << QColor(0, 0, 255);
    QTest::newRow("REG") << int(kMarkerReg) << "REG" << int(MarkerShape::kTriangle)
                         << QColor(0, 0, 0);
    QTest::newRow("Cherry") << int(kMarkerCherry) << "Cherry" << int(MarkerShape::kCircle)
                            << QColor(255, 0, 0);
    QTest::newRow("Matu") << int(kMarkerMatu) << "Matu" << int(MarkerShape::kCircle)
                          << QColor(0, 128, 0);
    QTest::newRow("Tawara") << int(kMarkerTawara) << "Tawara" << int(MarkerShape::kTriangle)
                            << QColor(255, 255, 0);
    QTest::newRow("Hazure") << int(kMarkerHazure) << "Hazure" << int(MarkerShape::kTriangle)
                            << QColor(255, 255, 255);
}

void ResultChartsTest::markersGetTheirPointsShapesAndColours()
{
    QFETCH(int, marker);
    QFETCH(QString, name);
    QFETCH(int, shape);
    QFETCH(QColor, colour);
    Window w;
    const ChartFeeds feeds = SmallRun();
    w.charts->Show(feeds);
    const auto index = static_cast<MarkerIndex>(marker);
    PointSeries* series = w.charts->Marker(index);
    QCOMPARE(series->Name(), name);
    QCOMPARE(int(series->Shape()), shape);
    QCOMPARE(series->Colour(), colour);
    // Points only: no line, a marker at every point, drawn in the series' colour.
    QCOMPARE(series->Line()->pen().style(), Qt::NoPen);
    QVERIFY(series->Line()->pointsVisible());
    const QImage symbol = series->Line()->lightMarker();
    QVERIFY(!symbol.isNull());
    // Samples the symbol's centre column two thirds of the way down, a spot inside every one of
    // the shapes, and expects the series' colour there.
    QCOMPARE(symbol.pixelColor(symbol.width() / 2, symbol.height() * 2 / 3), colour);
    // Fed while hidden; shown, it holds every point at once.
    QVERIFY(!w.charts->MarkerVisible(index));
    w.charts->SetMarkerVisible(index, true);
    QCOMPARE(series->Line()->points(), AsPoints(feeds.markers[index].points));
}

void ResultChartsTest::checkBoxesShowAndHideMarkersAndTheLegend_data()
{
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QStringList>("legend");
    QTest::newRow("none") << QList<int> {} << QStringList {};
    QTest::newRow("俵") << QList<int> { kMarkerTawara } << QStringList { "Tawara" };
    // Checked in the order Hazure, BIG, yet the legend lists them in marker order.
    QTest::newRow("BIG, 純ハズレ")
        << QList<int> { kMarkerHazure, kMarkerBig } << QStringList { "BIG", "Hazure" };
    QTest::newRow("all") << QList<int> { 0, 1, 2, 3, 4, 5 }
                         << QStringList { "BIG", "REG", "Cherry", "Matu", "Tawara", "Hazure" };
}

void ResultChartsTest::checkBoxesShowAndHideMarkersAndTheLegend()
{
    QFETCH(QList<int>, shown);
    QFETCH(QStringList, legend);
    Window w;
    w.charts->Show(SmallRun());
    ChartView* chart = w.charts->SlumpChart();
    // All markers start hidden, so there is no legend before any box is checked.
    QVERIFY(!chart->LegendShown());
    for (const int m : shown)
        w.charts->SetMarkerVisible(static_cast<MarkerIndex>(m), true);
    for (std::size_t m = 0; m < kMarkerCount; ++m) {
        const bool expected = shown.contains(int(m));
        QCOMPARE(w.charts->MarkerVisible(static_cast<MarkerIndex>(m)), expected);
        QCOMPARE(w.charts->Marker(static_cast<MarkerIndex>(m))->Line()->isVisible(), expected);
    }
    // The legend shows only while some marker is visible and lists just the visible ones.
    QCOMPARE(chart->LegendShown(), !legend.isEmpty());
    QCOMPARE(chart->LegendLabels(), legend);
    // The boxes keep their state across runs.
    w.charts->Show(OtherRun());
    QCOMPARE(chart->LegendLabels(), legend);
    // Unchecking every box empties and hides the legend.
    for (const int m : shown)
        w.charts->SetMarkerVisible(static_cast<MarkerIndex>(m), false);
    QVERIFY(!chart->LegendShown());
    QVERIFY(chart->LegendLabels().isEmpty());
}

void ResultChartsTest::slumpGraphAxes()
{
    Window w;
    w.charts->Show(SmallRun());
    ChartView* chart = w.charts->SlumpChart();
    const QValueAxis* bottom = chart->Axis(AxisSide::kBottom);
    const QValueAxis* left = chart->Axis(AxisSide::kLeft);
    const QValueAxis* right = chart->Axis(AxisSide::kRight);
    QCOMPARE(bottom->titleText(), QString("play"));
    QCOMPARE(left->titleText(), QString("Medal"));
    QCOMPARE(right->titleText(), QString("滞在モード"));
    QCOMPARE(bottom->min(), 1.0);
    QCOMPARE(bottom->max(), 10.0);
    QCOMPARE(right->min(), 0.5);
    QCOMPARE(right->max(), 3.5);
    // Labels 1, 2, 3 on the right axis, integers everywhere.
    QCOMPARE(right->tickType(), QValueAxis::TicksDynamic);
    QCOMPARE(right->tickAnchor(), 1.0);
    QCOMPARE(right->tickInterval(), 1.0);
    // Every axis of the slump graph uses the integer label format.
    for (const QValueAxis* axis : { bottom, left, right })
        QCOMPARE(axis->labelFormat(), QString("%d"));
    // One horizontal axis (bottom) and two vertical ones (left and right).
    QCOMPARE(chart->chart()->axes(Qt::Horizontal).size(), 1);
    QCOMPARE(chart->chart()->axes(Qt::Vertical).size(), 2);
}

void ResultChartsTest::leftAxisFitsTheShownSeries()
{
    Window w;
    w.charts->Show(SmallRun());
    ChartView* chart = w.charts->SlumpChart();
    const QValueAxis* left = chart->Axis(AxisSide::kLeft);
    // The balance runs from -6 to 30; the 俵 of the bonus reach 60 but are hidden.
    QVERIFY(left->min() <= -6 && left->max() >= 30);
    QVERIFY(left->max() < 60);
    w.charts->SetMarkerVisible(kMarkerTawara, true);
    QVERIFY(left->min() <= -6 && left->max() >= 60);
    w.charts->SetMarkerVisible(kMarkerTawara, false);
    QVERIFY(left->max() < 60);
}

void ResultChartsTest::bonusGraphBarsMarksAndAxes()
{
    Window w;
    const ChartFeeds feeds = SmallRun();
    w.charts->Show(feeds);
    BarSeries* bars = w.charts->SlumpBSeries();
    QCOMPARE(bars->DrawnBars(), feeds.bars);
    // Each bar's mark is its height as text, in bar order.
    QCOMPARE(bars->MarkTexts(), (QStringList { "4", "1" }));
    QVERIFY(bars->AreaOf(kRed) != nullptr);
    QCOMPARE(bars->AreaOf(kRed)->brush().color(), Rgb(kRed));
    QCOMPARE(bars->AreaOf(kBlack)->brush().color(), Rgb(kBlack));
    // Bar areas are outlined in white whatever their fill colour.
    QCOMPARE(bars->AreaOf(kRed)->pen().color(), QColor(Qt::white));
    ChartView* chart = w.charts->SlumpChart2();
    const QValueAxis* bottom = chart->Axis(AxisSide::kBottom);
    const QValueAxis* left = chart->Axis(AxisSide::kLeft);
    QCOMPARE(bottom->titleText(), QString("ボーナス回数"));
    QCOMPARE(left->titleText(), QString("Play数"));
    // Both axes fit the bars; a label at every bonus number.
    QVERIFY(bottom->min() < 1 && bottom->min() > 0 && bottom->max() > 2 && bottom->max() < 3);
    QCOMPARE(bottom->tickInterval(), 1.0);
    QCOMPARE(left->min(), 0.0);
    // The tallest bar is 4, so the left axis must reach above it to leave room for its mark.
    QVERIFY(left->max() > 4);
    QVERIFY(!chart->LegendShown());
}

void ResultChartsTest::crowdedBarsMarkTheTallestFirst()
{
    Window w;
    ChartFeeds feeds = SmallRun();
    // 60 bars of four-digit values side by side: their marks cannot all fit.
    feeds.bars.clear();
    for (std::int32_t x = 1; x <= 60; ++x)
        feeds.bars.push_back({ x, x == 31 ? 9'999 : 1'000 + x % 2, kRed });
    w.charts->Show(feeds);
    const QStringList marks = w.charts->SlumpBSeries()->MarkTexts();
    QVERIFY(marks.contains("9999"));
    // Some marks are left out, but not all of them, and the tallest is kept; every mark shown is
    // one of the three heights.
    QVERIFY(marks.size() > 1 && marks.size() < 60);
    for (const QString& mark : marks)
        QVERIFY(mark == "9999" || mark == "1000" || mark == "1001");
    // Leaving out marks never leaves out bars: all 60 are still drawn.
    QCOMPARE(w.charts->SlumpBSeries()->DrawnBars().size(), 60u);
}

void ResultChartsTest::everyBonusOfADayKeepsItsMark()
{
    // The bonuses of an 8,000-game day at the designed width: the marks of neighbours of about
    // the same height would cover each other, so they go into staggered rows instead of being
    // dropped.
    Window w;
    ChartFeeds feeds = SmallRun();
    const std::int32_t games[] = { 77, 212, 504, 301, 248, 250, 1, 17, 1, 561, 60, 1, 1'151, 122,
        1'821, 90, 167, 40, 1'696, 26, 84, 300, 579, 1, 38, 2, 1, 107 };
    feeds.bars.clear();
    for (const std::int32_t y : games) {
        const auto x = static_cast<std::int32_t>(feeds.bars.size() + 1);
        // Every third bar is black, the rest red, as bonus kinds alternate in a real day.
        feeds.bars.push_back({ x, y, x % 3 == 0 ? kBlack : kRed });
    }
    w.charts->Show(feeds);
    QStringList expected;
    for (const std::int32_t y : games)
        expected.push_back(QString::number(y));
    // All 28 marks appear, in bar order, none dropped.
    QCOMPARE(w.charts->SlumpBSeries()->MarkTexts(), expected);
}

void ResultChartsTest::piesGetTheirSlices_data()
{
    QTest::addColumn<int>("pie");
    QTest::addColumn<QString>("seriesName");
    QTest::newRow("RenSeries") << int(kPieRen) << "RenSeries";
    QTest::newRow("KoyakuSeries") << int(kPieKoyaku) << "KoyakuSeries";
    QTest::newRow("ModeStaySeries") << int(kPieModeStay) << "ModeStaySeries";
    QTest::newRow("RTCancelSeries") << int(kPieRtCancel) << "RTCancelSeries";
}

void ResultChartsTest::piesGetTheirSlices()
{
    QFETCH(int, pie);
    QFETCH(QString, seriesName);
    Window w;
    const ChartFeeds feeds = SmallRun();
    w.charts->Show(feeds);
    const PieChartView* view = w.charts->PieChart(static_cast<PieIndex>(pie));
    const QPieSeries* series = view->Series();
    QCOMPARE(series->objectName(), seriesName);
    const std::vector<PieSliceFeed>& expected = feeds.pies[pie];
    QCOMPARE(series->count(), qsizetype(expected.size()));
    QStringList legendLabels;
    // Only visible legend markers count, and they must follow the slices' order.
    for (QLegendMarker* marker : view->chart()->legend()->markers()) {
        if (marker->isVisible())
            legendLabels.append(marker->label());
    }
    QStringList labels;
    for (qsizetype i = 0; i < series->count(); ++i) {
        const QPieSlice* slice = series->slices()[i];
        const PieSliceFeed& feed = expected[static_cast<std::size_t>(i)];
        QCOMPARE(slice->label(), QString::fromStdString(feed.label));
        QCOMPARE(slice->brush().color(), Rgb(feed.colour));
        // With non-negative feed values the slice value equals the feed's value.
        QCOMPARE(slice->value(), double(feed.value));
        QVERIFY(!slice->isLabelVisible());
        labels.append(slice->label());
    }
    QCOMPARE(legendLabels, labels);
    // The pies carry no title.
    QVERIFY(view->chart()->title().isEmpty());
}

void ResultChartsTest::aPieOfZerosIsAnEmptyCircle()
{
    Window w;
    w.charts->Show(SmallRun());
    QVERIFY(w.charts->PieChart(kPieRtCancel)->ShowsEmptyCircle());
    QVERIFY(!w.charts->PieChart(kPieRen)->ShowsEmptyCircle());
    // The circle is no slice of its own.
    QCOMPARE(w.charts->PieChart(kPieRtCancel)->chart()->series().size(), 1);
    ChartFeeds negative = SmallRun();
    // The -5 counts as 0, so this pie's sum is 0 and it shows the circle too.
    negative.pies[kPieRen] = { { "7(シングル)", 0x0000FF, -5 }, { "7(ダブル)", 0xFF0000, 0 } };
    w.charts->Show(negative);
    QVERIFY(w.charts->PieChart(kPieRen)->ShowsEmptyCircle());
    QCOMPARE(w.charts->PieChart(kPieRen)->Series()->sum(), 0.0);
}

void ResultChartsTest::titlesFontsAndLabel5()
{
    Window w;
    // Each chart is named as the export menu names it.
    QCOMPARE(w.charts->SlumpChart()->TitleText(), QString("スランプグラフ"));
    QCOMPARE(w.charts->SlumpChart2()->TitleText(), QString("ボーナス間グラフ"));
    QCOMPARE(w.charts->SlumpChart()->objectName(), QString("SlumpChart"));
    QCOMPARE(w.charts->SlumpChart2()->objectName(), QString("SlumpChart2"));
    const QLabel* label5 = w.charts->Label5();
    // Every axis text is in the window's own Gothic, as the hint is.
    for (ChartView* chart : { w.charts->SlumpChart(), w.charts->SlumpChart2() }) {
        for (const AxisSide side : { AxisSide::kBottom, AxisSide::kLeft }) {
            const QValueAxis* axis = chart->Axis(side);
            QCOMPARE(axis->labelsFont().family(), label5->font().family());
            QCOMPARE(axis->titleFont().family(), label5->font().family());
        }
    }
    QCOMPARE(w.charts->SlumpChart()->Axis(AxisSide::kRight)->titleFont().family(),
        label5->font().family());
    // The hint tells how to zoom back out, too.
    QCOMPARE(label5->text(),
        QString("・マウスで範囲指定して拡大、右から左へ指定で元に戻ります。"
                "右ドラッグでスクロール。"));
    QCOMPARE(label5->pos(), QPoint(124, 8));
    // The label's right edge stays inside the bonus graph's width.
    QVERIFY(label5->geometry().right() < w.charts->SlumpChart2()->width());
    QCOMPARE(label5->font().pixelSize(), 11);
    QCOMPARE(label5->parentWidget(), w.charts->SlumpChart2());
    // Each chart fills its area.
    QCOMPARE(w.charts->SlumpChart()->size(), QSize(597, 217));
    QCOMPARE(w.charts->SlumpChart2()->size(), QSize(597, 149));
    QCOMPARE(w.charts->PieChart(kPieRen)->size(), QSize(260, 173));
}

void ResultChartsTest::secondShowLeavesNothingOfTheFirst()
{
    Window w;
    // Every marker is made visible first, so each marker's points are compared as drawn after the
    // second Show.
    for (std::size_t m = 0; m < kMarkerCount; ++m)
        w.charts->SetMarkerVisible(static_cast<MarkerIndex>(m), true);
    w.charts->Show(SmallRun());
    const ChartFeeds other = OtherRun();
    w.charts->Show(other);
    QCOMPARE(w.charts->SlumpSeries()->Line()->points(), AsPoints(other.balanceLine));
    QCOMPARE(w.charts->ModeSeries()->Line()->points(), AsPoints(other.modeLine));
    for (std::size_t m = 0; m < kMarkerCount; ++m) {
        QCOMPARE(w.charts->Marker(static_cast<MarkerIndex>(m))->Line()->points(),
            AsPoints(other.markers[m].points));
    }
    QVERIFY(w.charts->SlumpBSeries()->DrawnBars().empty());
    QVERIFY(w.charts->SlumpBSeries()->MarkTexts().isEmpty());
    QCOMPARE(w.charts->SlumpBSeries()->AreaOf(kRed)->upperSeries()->count(), 0);
    // OtherRun has no Ren slices, so none of SmallRun's remain.
    QCOMPARE(w.charts->PieChart(kPieRen)->Series()->count(), 0);
    QCOMPARE(w.charts->PieChart(kPieModeStay)->Series()->count(), 3);
    QCOMPARE(w.charts->SlumpChart()->Axis(AxisSide::kBottom)->max(), 5.0);
    // OtherRun's values stay at or below -1, so the left axis no longer reaches SmallRun's top of
    // 30.
    QVERIFY(w.charts->SlumpChart()->Axis(AxisSide::kLeft)->max() < 30);
}

void ResultChartsTest::clearEmptiesEverything()
{
    Window w;
    w.charts->SetMarkerVisible(kMarkerCherry, true);
    w.charts->Show(SmallRun());
    w.charts->Clear();
    QVERIFY(w.charts->Feeds() == nullptr);
    QCOMPARE(w.charts->SlumpSeries()->Line()->count(), 0);
    QCOMPARE(w.charts->ModeSeries()->Line()->count(), 0);
    QCOMPARE(w.charts->Marker(kMarkerCherry)->Line()->count(), 0);
    // Clear empties the series but keeps the check box state.
    QVERIFY(w.charts->MarkerVisible(kMarkerCherry));
    QVERIFY(w.charts->SlumpBSeries()->DrawnBars().empty());
    for (std::size_t p = 0; p < kPieCount; ++p)
        QCOMPARE(w.charts->PieChart(static_cast<PieIndex>(p))->Series()->count(), 0);
}

void ResultChartsTest::sharedFeedsAreNotCopied()
{
    Window w;
    auto feeds = std::make_shared<const ChartFeeds>(SmallRun());
    w.charts->Show(feeds);
    QCOMPARE(w.charts->Feeds(), feeds.get());
    // The lines' level of detail points into the shared feeds themselves, so Show made no copy of
    // them.
    QCOMPARE(w.charts->SlumpSeries()->LevelOfDetail().Line(), &feeds->balanceLine);
    QCOMPARE(w.charts->ModeSeries()->LevelOfDetail().Line(), &feeds->modeLine);
    w.charts->Clear();
    // After Clear the test holds the only reference, so the charts kept nothing.
    QCOMPARE(feeds.use_count(), 1L);
}

void ResultChartsTest::emptyRunGivesValidAxes()
{
    Window w;
    ChartFeeds empty;
    empty.bottomAxisMax = 0; // no games
    w.charts->Show(empty);
    for (ChartView* chart : { w.charts->SlumpChart(), w.charts->SlumpChart2() }) {
        for (const AxisSide side : { AxisSide::kBottom, AxisSide::kLeft }) {
            const QValueAxis* axis = chart->Axis(side);
            QVERIFY(axis->max() > axis->min());
        }
    }
    // Though bottomAxisMax is 0, every axis keeps its max above its min and the bottom axis still
    // starts at 1.
    QCOMPARE(w.charts->SlumpChart()->Axis(AxisSide::kBottom)->min(), 1.0);
    QCOMPARE(w.charts->SlumpSeries()->Line()->count(), 0);
    QVERIFY(w.charts->PieChart(kPieRen)->ShowsEmptyCircle());
}

void ResultChartsTest::longLineIsReducedAndZoomShowsEveryGame()
{
    Window w;
    auto feeds = std::make_shared<ChartFeeds>();
    const std::int32_t games = 1'000'000;
    feeds->bottomAxisMax = games;
    std::int32_t y = 0;
    RunLineFeedBuilder balance(RunLineFeed::Form::kValues, games);
    RunLineFeedBuilder mode(RunLineFeed::Form::kSteps, games);
    for (std::int32_t g = 1; g <= games; ++g) {
        // The product goes through int64 because 1,000,000 * 7919 is about 7.9e9, past the int32
        // range; each game then moves y by -2 to +2, for example game 1: 7919 % 5 = 4, a step of
        // +2.
        y += static_cast<std::int32_t>((std::int64_t { g } * 7919) % 5) - 2;
        balance.Append({ g, y });
        mode.Append({ g, 1 + g % 3 });
    }
    feeds->balanceLine = balance.Take();
    feeds->modeLine = mode.Take();
    w.charts->Show(feeds);
    ChartView* chart = w.charts->SlumpChart();
    const double width = chart->chart()->plotArea().width();
    QVERIFY(width > 400);
    // The drawn series holds at most about two points per pixel column of the plot, plus two, out
    // of a million games.
    QVERIFY(w.charts->SlumpSeries()->Line()->count() <= 2 * std::ceil(width) + 2);
    QVERIFY(w.charts->ModeSeries()->Line()->count() <= 2 * std::ceil(width) + 2);
    // Zoomed to 30 games, every game is there, and one beyond each edge.
    chart->ZoomTo({ 500'000, 500'029, -1e6, 1e6 });
    const QList<QPointF> shown = w.charts->SlumpSeries()->Line()->points();
    // 30 games plus one beyond each edge give 32 points; the first is feed index 499,998, the
    // point at x 499,999.
    QCOMPARE(shown.size(), 32);
    for (qsizetype i = 0; i < shown.size(); ++i)
        QCOMPARE(shown[i],
            QPointF(feeds->balanceLine[static_cast<std::size_t>(499'998 + i)].x,
                feeds->balanceLine[static_cast<std::size_t>(499'998 + i)].y));
    // Back to the whole run.
    chart->ResetView();
    // Resetting the view brings the bottom axis back to the whole run and the line back to its
    // reduced size.
    QCOMPARE(chart->Axis(AxisSide::kBottom)->max(), double(games));
    QVERIFY(w.charts->SlumpSeries()->Line()->count() <= 2 * std::ceil(width) + 2);
}

int main(int argc, char** argv)
{
    // Runs without a display unless a platform has already been chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Substitutes installed families for the ones the charts request, so the font lookups resolve
    // on systems that lack them.
    QFont::insertSubstitutions("ＭＳ Ｐ明朝", { "IPAPMincho" });
    QFont::insertSubstitutions("MS UI Gothic", { "IPAGothic" });
    ResultChartsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "result_charts_test.moc"
