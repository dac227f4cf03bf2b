/*
 * Qt Test cases that drive BarChart and LineChart through their setters and check what the charts
 * report back: categories, values, colours, texts, lines and marks. They also check where the bar
 * texts land on screen and that no axis label is truncated at several window sizes. main selects
 * the offscreen platform unless one is already set, so the tests run without a display.
 */
#include "chart/bar_chart.h"
#include "chart/line_chart.h"

#include <QAbstractAxis>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

// Fills the feed fields that these tests leave empty.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Builds a bar feed with items numbered from 1. Each item's category is a fixed prefix followed by
// its number, so the first item reads as the prefix followed by 1. Every item has the same colour,
// the given value and the given text.
IntervalChartFeed Bars(const std::vector<std::pair<double, const char*>>& values)
{
    IntervalChartFeed feed;
    feed.bars = true;
    feed.reference = kNaN;
    std::int32_t x = 1;
    for (const auto& [value, text] : values) {
        feed.items.push_back({ x, "設定" + std::to_string(x), 0x3366CC, value, kNaN, kNaN, text });
        ++x;
    }
    return feed;
}

} // namespace

class SimpleChartsTest : public QObject
{
    Q_OBJECT

private slots:
    void barsShowTheFeedWithTheirTextsAboveThem()
    {
        BarChart chart;
        chart.SetValueAxis(QStringLiteral("確率 (%)"), 0, 100, QStringLiteral("%.0f"));
        chart.resize(400, 260);
        chart.show();
        // Waits for the window to be shown, so the plot has its real geometry before text
        // positions are checked.
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.SetBars(Bars({ { 12.5, "12.5%" }, { 80, "80%" }, { 0.25, "0.25%" } }));

        QCOMPARE(chart.Categories(), (QStringList { "設定1", "設定2", "設定3" }));
        QCOMPARE(chart.Values(), (QList<double> { 12.5, 80, 0.25 }));
        QCOMPARE(chart.BarColour(), QColor(0x33, 0x66, 0xCC));
        QCOMPARE(chart.ValueTexts(), (QStringList { "12.5%", "80%", "0.25%" }));
        // Each text stands centred on its bar, just above its top, left to right.
        for (int bar = 0; bar < 3; ++bar) {
            const QRectF text = chart.ValueTextRect(bar);
            const QPointF top = chart.BarTop(bar);
            // Allows a 1 pixel tolerance for rounding between the text centre and the bar's x.
            QVERIFY2(
                std::abs(text.center().x() - top.x()) <= 1.0, qPrintable(QString::number(bar)));
            QVERIFY(text.bottom() <= top.y());
            // The text must sit at most 6 pixels above the bar top.
            QVERIFY(text.bottom() >= top.y() - 6);
        }
        QVERIFY(chart.BarTop(0).x() < chart.BarTop(1).x());
        // Screen y grows downward, so the 80 bar has a smaller y than the 12.5 bar.
        QVERIFY(chart.BarTop(1).y() < chart.BarTop(0).y()); // the taller bar reaches higher

        // The texts follow the plot when the chart grows.
        chart.resize(600, 400);
        // The new layout after a resize arrives through events, so this check retries until it
        // holds or times out.
        QTRY_VERIFY(std::abs(chart.ValueTextRect(1).center().x() - chart.BarTop(1).x()) <= 1.0);
        QVERIFY(chart.ValueTextRect(1).bottom() <= chart.BarTop(1).y());

        // Fewer items: fewer bars and texts.
        chart.SetBars(Bars({ { 50, "50%" } }));
        QCOMPARE(chart.Values(), QList<double> { 50 });
        QCOMPARE(chart.ValueTexts(), QStringList { "50%" });

        // Narrow: the items' x under one title.
        chart.SetCategoryTitle(QStringLiteral("設定"));
        chart.SetBars(Bars({ { 1, "1%" }, { 2, "2%" } }));
        QCOMPARE(chart.Categories(), (QStringList { "1", "2" }));
    }

    void linesShowTheCurvesInTheirColours()
    {
        LineChart chart;
        chart.SetAxes(QStringLiteral("ゲーム数"), 0, 2000, QStringLiteral("%d"),
            QStringLiteral("的中率 (%)"), 0, 100, QStringLiteral("%.0f"));
        // Each curve feed is a name, a colour as 0xRRGGBB, and points as (x, y) pairs.
        const CurveFeed top { "設定的中率", 0x3366CC, { { 0, 16.7 }, { 1000, 30.25 } } };
        const CurveFeed high4 { "設定4以上", 0xDD4422,
            { { 0, 50 }, { 1000, 70.5 }, { 2000, 81 } } };
        chart.SetLines({ top, high4 });
        QCOMPARE(chart.LineNames(), (QStringList { "設定的中率", "設定4以上" }));
        QCOMPARE(chart.LinePoints(0), (QList<QPointF> { { 0, 16.7 }, { 1000, 30.25 } }));
        QCOMPARE(chart.LinePoints(1).size(), 3);
        QCOMPARE(chart.LineColour(0), QColor(0x33, 0x66, 0xCC));
        QCOMPARE(chart.LineColour(1), QColor(0xDD, 0x44, 0x22));
        chart.SetMark(1500);
        QCOMPARE(chart.MarkX(), 1500.0);

        // A line less: the remaining one takes the first curve's place.
        chart.SetLines({ high4 });
        QCOMPARE(chart.LineNames(), QStringList { "設定4以上" });
        QCOMPARE(chart.LineColour(0), QColor(0xDD, 0x44, 0x22));
        QCOMPARE(chart.LinePoints(0).back(), QPointF(2000, 81));
    }

    // The rows include a short 160 pixel chart, a narrow 240 pixel one and a wide one.
    void lineLabelsAreNeverCutShort_data()
    {
        QTest::addColumn<QSize>("size");
        for (const QSize size : { QSize(700, 220), QSize(700, 160), QSize(360, 300),
                 QSize(240, 180), QSize(1200, 500) })
            QTest::addRow("%dx%d", size.width(), size.height()) << size;
    }

    void lineLabelsAreNeverCutShort()
    {
        QFETCH(QSize, size);
        LineChart chart;
        chart.SetAxes(QStringLiteral("ゲーム数"), 0, 30000, QStringLiteral("%d"),
            QStringLiteral("的中率 (%)"), 0, 100, QStringLiteral("%.0f"));
        // Four lines: a legend of two rows over narrow charts, which takes from the plot.
        std::vector<CurveFeed> curves;
        for (const char* name : { "設定的中率", "設定4以上の判定的中率", "履歴の設定的中率",
                 "履歴の設定4以上の判定的中率" })
            curves.push_back({ name, 0x3366CC, { { 0, 20 }, { 30000, 80 } } });
        chart.SetLines(curves);
        chart.resize(size);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        // Processing events and grabbing the widget lay out and paint the chart at this size
        // before the truncation flags are read.
        QApplication::processEvents();
        chart.grab();
        // Fails the test if View does not hold a QChartView.
        const auto* view = qobject_cast<QChartView*>(chart.View());
        QVERIFY(view != nullptr);
        for (QAbstractAxis* axis : view->chart()->axes())
            QVERIFY2(!axis->labelsTruncated(), qPrintable(axis->titleText()));
    }
};

int main(int argc, char** argv)
{
    // A platform chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SimpleChartsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "simple_charts_test.moc"
