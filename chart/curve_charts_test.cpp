#include "chart/curve_chart.h"
#include "chart/grouped_bar_chart.h"

#include <QApplication>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Direction = CurveRuleFeed::Direction;

// Two settings' curves with bands, a noisy curve as dots, a mark and the zero line.
CurveChartFeed TwoCurves()
{
    CurveChartFeed feed;
    feed.x = { "G数", 0, 1000, "%d", false };
    feed.y = { "期待値 (枚)", CurveAxisFeed::kFit, CurveAxisFeed::kFit, "%d", false };
    feed.bands.push_back(
        { "", 0x1F5FBF, { { 0, -80 }, { 500, -10 } }, { { 0, -20 }, { 500, 30 } } });
    feed.lines.push_back({ "設定1", 0x1F5FBF, { { 0, -50 }, { 500, 10 }, { 1000, 120.5 } } });
    feed.lines.push_back({ "設定6", 0xD62728, { { 0, 40 }, { 1000, 260 } } });
    feed.dots.push_back({ "実戦値", 0x404040, { { 10, 5 }, { 20, kNaN }, { 30, -7 } } });
    feed.marks.push_back({ { 500, 10 }, 0x1F5FBF, "狙い目 500G" });
    feed.rules.push_back({ Direction::kHorizontal, 0, "" });
    feed.rules.push_back({ Direction::kVertical, 193, "193G" });
    feed.note = "帯は95%区間";
    return feed;
}

} // namespace

class CurveChartsTest : public QObject
{
    Q_OBJECT

private slots:
    void curvesBandsDotsMarksAndRules()
    {
        CurveChart chart;
        chart.resize(700, 400);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.Show(TwoCurves());

        QCOMPARE(
            chart.LinePoints(0), (QList<QPointF> { { 0, -50 }, { 500, 10 }, { 1000, 120.5 } }));
        QCOMPARE(chart.LineColour(1), QColor(0xD6, 0x27, 0x28));
        // A value that is not a number is left out.
        QCOMPARE(chart.DotPoints(0), (QList<QPointF> { { 10, 5 }, { 30, -7 } }));
        QCOMPARE(chart.BandPoints(0, false), (QList<QPointF> { { 0, -80 }, { 500, -10 } }));
        QCOMPARE(chart.BandPoints(0, true), (QList<QPointF> { { 0, -20 }, { 500, 30 } }));
        // Named curves only; the unnamed band, the mark and the rules stay out of the legend.
        QCOMPARE(chart.LegendNames(), (QStringList { "実戦値", "設定1", "設定6" }));
        QCOMPARE(chart.MarkTexts(), (QStringList { "狙い目 500G" }));
        QCOMPARE(chart.RuleTexts(), (QStringList { "", "193G" }));
        QCOMPARE(chart.NoteText(), QStringLiteral("帯は95%区間"));
        QVERIFY(!chart.Logarithmic());
        // Fitted to everything drawn, widened to round steps: -80 to 260 at steps of 50.
        QCOMPARE(chart.YMin(), -100.0);
        QCOMPARE(chart.YMax(), 300.0);

        // The mark's text stands right of its point and above it; it follows a resize.
        for (const QSize size : { QSize(700, 400), QSize(900, 500) }) {
            chart.resize(size);
            QTRY_COMPARE(chart.View()->size(), size);
            const QPointF point = chart.MarkPosition(0);
            QCOMPARE(point, chart.PositionOf({ 500, 10 }));
            const QRectF text = chart.MarkTextRect(0);
            QVERIFY(text.left() > point.x());
            QVERIFY(text.bottom() <= point.y());
            QVERIFY(text.bottom() >= point.y() - 12);
            // The vertical rule's label stands beside its line.
            const QRectF label = chart.RuleTextRect(1);
            QVERIFY(std::abs(label.left() - chart.PositionOf({ 193, 0 }).x()) <= 5);
        }
        QVERIFY(chart.PositionOf({ 0, 0 }).y() > chart.PositionOf({ 0, 100 }).y());

        // A new feed replaces everything.
        CurveChartFeed one;
        one.x = { "G", 1, 10, "%d", false };
        one.y = { "%", 0, 50, "%d", false };
        one.lines.push_back({ "", 0x000000, { { 1, 2 }, { 10, 3 } } });
        chart.Show(one);
        QVERIFY(chart.LegendNames().isEmpty());
        QVERIFY(chart.MarkTexts().isEmpty());
        QCOMPARE(chart.YMin(), 0.0);
        QCOMPARE(chart.YMax(), 50.0);
        QCOMPARE(chart.LinePoints(0), (QList<QPointF> { { 1, 2 }, { 10, 3 } }));
        chart.Clear();
        QVERIFY(chart.RuleTexts().isEmpty());
    }

    void aLogarithmicAxisLeavesOutWhatItCannotShow()
    {
        CurveChart chart;
        chart.resize(600, 360);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        CurveChartFeed feed;
        feed.x = { "G数", 1, 1921, "%d", false };
        feed.y = { "当選率 (%)", 0.01, 100, "%g", true };
        feed.lines.push_back({ "解析値", 0, { { 1, 18 }, { 2, 0 }, { 3, 0.3 }, { 4, -1 } } });
        feed.rules.push_back({ Direction::kVertical, 1921, "1921G" });
        chart.Show(feed);
        QVERIFY(chart.Logarithmic());
        QCOMPARE(chart.YMin(), 0.01);
        QCOMPARE(chart.YMax(), 100.0);
        QCOMPARE(chart.LinePoints(0), (QList<QPointF> { { 1, 18 }, { 3, 0.3 } }));
        // Ten times the chance is one step up, whatever the chance.
        const double step = chart.PositionOf({ 1, 0.1 }).y() - chart.PositionOf({ 1, 1 }).y();
        QVERIFY(step > 0);
        QVERIFY(std::abs(chart.PositionOf({ 1, 1 }).y() - chart.PositionOf({ 1, 10 }).y() - step)
            < 0.01);
        // A rule at the right edge of the plot is labelled left of it.
        QTRY_VERIFY(chart.RuleTextRect(0).right() <= chart.PositionOf({ 1921, 1 }).x());
        // Back to a linear axis.
        feed.y = { "期待値", CurveAxisFeed::kFit, CurveAxisFeed::kFit, "%d", false };
        chart.Show(feed);
        QVERIFY(!chart.Logarithmic());
        QCOMPARE(chart.LinePoints(0).size(), 4);
    }

    void aLongBandIsDrawnByItsOutermostPointsPerColumn()
    {
        CurveChart chart;
        chart.resize(600, 360);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        // 2,000 points of a zigzag: every column's outermost points are its peaks.
        CurveChartFeed feed;
        feed.x = { "G", 0, 1999, "%d", false };
        feed.y = { "枚", -100, 100, "%d", false };
        CurveBandFeed band { "帯", 0x1F5FBF, {}, {} };
        for (int g = 0; g < 2000; ++g) {
            const double wiggle = (g % 7) * 3.0;
            band.lower.push_back({ static_cast<double>(g), -50 - wiggle });
            band.upper.push_back({ static_cast<double>(g), 50 + wiggle });
        }
        feed.bands.push_back(band);
        chart.Show(feed);
        QCOMPARE(chart.BandPoints(0, true).size(), 2000);
        for (const bool upper : { false, true }) {
            const QList<QPointF> drawn = chart.DrawnBandPoints(0, upper);
            // About two pixels a column, never more points than columns.
            QVERIFY(drawn.size() >= 200);
            QVERIFY(drawn.size() <= 300);
            double extreme = 0;
            for (qsizetype i = 0; i < drawn.size(); ++i) {
                if (i > 0)
                    QVERIFY(drawn[i].x() > drawn[i - 1].x());
                extreme = upper ? std::max(extreme, drawn[i].y()) : std::min(extreme, drawn[i].y());
            }
            QCOMPARE(extreme, upper ? 68.0 : -68.0);
            // From the first column to the last.
            QVERIFY(drawn.front().x() < 10);
            QVERIFY(drawn.back().x() > 1989);
        }
        // Wider, it is drawn with more points.
        chart.resize(1200, 360);
        QTRY_VERIFY(chart.DrawnBandPoints(0, true).size() > 400);

        // A line the same way, by the lowest and highest point of each column, in its order.
        CurveChartFeed zigzag = feed;
        zigzag.bands.clear();
        zigzag.lines.push_back({ "線", 0, band.upper });
        chart.resize(600, 360);
        chart.Show(zigzag);
        QCOMPARE(chart.LinePoints(0).size(), 2000);
        const QList<QPointF> drawn = chart.DrawnLinePoints(0);
        QVERIFY(drawn.size() >= 400);
        QVERIFY(drawn.size() <= 600);
        double low = 100;
        double high = 0;
        for (qsizetype i = 0; i < drawn.size(); ++i) {
            if (i > 0)
                QVERIFY(drawn[i].x() > drawn[i - 1].x());
            low = std::min(low, drawn[i].y());
            high = std::max(high, drawn[i].y());
        }
        QCOMPARE(low, 50.0);
        QCOMPARE(high, 68.0);
    }

    void barsInGroupsWithWhiskers()
    {
        GroupedBarChart chart;
        chart.resize(700, 400);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        GroupedBarsFeed feed;
        feed.valueTitle = "期待値 (枚)";
        feed.categories = { "ヤメ時0G", "ヤメ時1G", "ヤメ時193G" };
        feed.series.push_back({ "設定1", 0x1F5FBF, { -52.9, 172.4, 490 }, { -55.2, 168, 481.5 },
            { -50.6, 176.8, 498.5 } });
        feed.series.push_back({ "設定6", 0xD62728, { 113.5, kNaN, 947.6 }, { 112.1, kNaN, 938.9 },
            { 114.9, kNaN, kNaN } });
        chart.Show(feed);

        QCOMPARE(chart.Categories(), (QStringList { "ヤメ時0G", "ヤメ時1G", "ヤメ時193G" }));
        QCOMPARE(chart.LegendNames(), (QStringList { "設定1", "設定6" }));
        // The range holds zero and every whisker.
        QVERIFY(chart.ValueMin() <= -55.2);
        QVERIFY(chart.ValueMax() >= 947.6);
        QVERIFY(chart.ValueMax() <= 1200);

        const QRectF lossAt0 = chart.BarRect(0, 0);
        const QRectF winAt0 = chart.BarRect(1, 0);
        const QRectF winAt193 = chart.BarRect(1, 2);
        // Side by side in a group, the series in order; groups in order.
        QVERIFY(lossAt0.right() <= winAt0.left() + 0.5);
        QVERIFY(winAt0.right() < chart.BarRect(0, 1).left());
        QVERIFY(chart.BarRect(0, 2).right() <= winAt193.left() + 0.5);
        // A loss hangs below zero, a win stands on it; taller for more medals.
        QVERIFY(std::abs(lossAt0.top() - winAt0.bottom()) < 1);
        QVERIFY(winAt193.height() > 8 * winAt0.height());
        // A bar that is not a number is not drawn.
        QVERIFY(chart.BarRect(1, 1).isEmpty());
        QVERIFY(chart.Whisker(1, 1).isEmpty());
        QCOMPARE(chart.Whisker(0, 1), (QList<double> { 168, 176.8 }));
        // A bar with half an interval has no whisker.
        QVERIFY(chart.Whisker(1, 2).isEmpty());

        chart.Clear();
        QVERIFY(chart.Categories().isEmpty());
        QVERIFY(chart.LegendNames().isEmpty());
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CurveChartsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "curve_charts_test.moc"
