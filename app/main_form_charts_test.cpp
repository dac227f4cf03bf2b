/*
 * Tests the main window's graphs: exporting them as PNG or SVG, exporting a graph whose tab page
 * was never shown, the marker check boxes that show and hide chart series, and how a resize shares
 * out the extra room. Each test builds its own TMainForm from the fixture's dialogs and shell with
 * the fixed seed, plays a run through Start, then finds widgets by their object names. init calls
 * ResetDoubles before every test.
 */
#include "app/app_test_util.h"
#include "app/main_form.h"
#include "app/main_form_test_support.h"
#include "app/window_layout.h"
#include "chart/chart_view.h"
#include "chart/result_charts.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTabWidget>
#include <array>

// The graphs of a run: export as images, the marker boxes, and the room they take.
class MainFormChartsTest : public QObject, protected MainFormFixture
{
    Q_OBJECT

private slots:
    void init() { ResetDoubles(); }

    void chartsExportAsPngAndSvg()
    {
        TMainForm form(dialogs, shell, kSeed);
        form.show();
        Start(form, "2000", "1", "1");
        // The two answers are taken in order by the two exports below: the slump graph goes to
        // PNG, the 小役 graph to SVG.
        dialogs.exportAnswers = { { Path("slump.png"), 0 }, { Path("pie.svg"), 1 } };
        form.ExportChart(kChartSlump);
        const QImage picture(Path("slump.png"));
        // A PNG is rendered at device pixels, so its size is the widget's size times the image's
        // ratio; for example, a 597x217 graph at ratio 2 gives 1194x434.
        QCOMPARE(picture.size(), form.Chart(kChartSlump)->size() * picture.devicePixelRatio());
        form.ExportChart(kChartKoyaku);
        QFile svg(Path("pie.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));
        QCOMPARE(form.MessageText(), QStringLiteral("エクスポート完了"));
        // The first export offers a bare name; the second offers its name inside the folder of the
        // previous export.
        QCOMPARE(dialogs.exportNamesShown,
            (QStringList { "スランプグラフ.png", Path("小役出現率グラフ.png") }));

        // A right click on a graph opens its menu; a right drag still scrolls.
        auto* chart = static_cast<ChartView*>(form.Chart(kChartBonus));
        // A press and release at the same point, with no drag, is what opens the menu named
        // ChartMenu; the menu is closed so that it does not stay open.
        const QPoint at = chart->viewport()->rect().center();
        QTest::mousePress(chart->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(chart->viewport(), Qt::RightButton, {}, at);
        auto* menu = form.findChild<QMenu*>("ChartMenu");
        QVERIFY(menu != nullptr);
        menu->close();
    }

    void chartsOnPagesNeverShownExportAsShown_data()
    {
        QTest::addColumn<int>("chart");
        QTest::addColumn<int>("page");
        // Each row pairs a graph with the index of the tab page that holds it.
        QTest::newRow("1G連情報グラフ") << int(kChartRen) << 2;
        QTest::newRow("小役出現率グラフ") << int(kChartKoyaku) << 3;
        QTest::newRow("RT解除情報グラフ") << int(kChartRtCancel) << 5;
    }

    void chartsOnPagesNeverShownExportAsShown()
    {
        QFETCH(int, chart);
        QFETCH(int, page);
        TMainForm form(dialogs, shell, kSeed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Start(form, "5000", "6", "1");
        auto* pages = form.findChild<QTabWidget*>("PageControl1");
        QCOMPARE(pages->currentIndex(), 0);
        // Page 0 stays current, so this export renders a graph whose page has never been on
        // screen.
        dialogs.exportAnswers = { { Path("before.png"), 0 } };
        form.ExportChart(static_cast<ChartIndex>(chart));
        // The page on screen stays.
        QCOMPARE(pages->currentIndex(), 0);

        pages->setCurrentIndex(page);
        QApplication::processEvents();
        dialogs.exportAnswers = { { Path("after.png"), 0 } };
        form.ExportChart(static_cast<ChartIndex>(chart));
        const QImage before(Path("before.png"));
        const QImage after(Path("after.png"));
        QCOMPARE(before.size(), form.Chart(static_cast<ChartIndex>(chart))->size());
        QCOMPARE(before.size(), after.size());
        // Once its page has been shown, the same graph must export the same image, pixel for
        // pixel.
        QVERIFY(before == after);
    }

    void markerBoxesShowAndHideTheirSeries()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "3000", "1", "1");
        // The names follow MarkerIndex order, with Matu before Tawara.
        const std::array<const char*, kMarkerCount> names { "BIGCheckBox", "REGCheckBox",
            "CherryCheckBox", "MatuCheckBox", "TawaraCheckBox", "HazureCheckBox" };
        for (std::size_t m = 0; m < kMarkerCount; ++m) {
            const auto marker = static_cast<MarkerIndex>(m);
            auto* box = form.findChild<QCheckBox*>(names[m]);
            QVERIFY(!box->isChecked());
            QVERIFY(!form.Charts()->MarkerVisible(marker));
            box->click();
            QVERIFY2(form.Charts()->MarkerVisible(marker), names[m]);
            // The state holds across the next display.
            Start(form, "500", "1", "1");
            QVERIFY(form.Charts()->MarkerVisible(marker));
            box->click();
            QVERIFY(!form.Charts()->MarkerVisible(marker));
        }
    }

    void resizedWindowGivesListsAndGraphsTheRoom()
    {
        TMainForm form(dialogs, shell, kSeed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const auto geometry
            = [&](const char* name) { return form.findChild<QWidget*>(name)->geometry(); };
        const QRect pages = geometry("PageControl1");
        const QRect bars = geometry("SlumpChart2");
        const QRect slump = geometry("SlumpChart");
        const QRect plays = geometry("ResultListView");
        const QRect pie = geometry("KoyakuChart");
        // The designed geometry at the default window size.
        QCOMPARE(pages, QRect(4, 76, 597, 209));
        QCOMPARE(geometry("GroupBox1"), QRect(4, 648, 597, 29));

        // The extra 300 pixels of width widen the pages and both graphs. The extra 250 of height
        // is shared out: pages +100, bar graph +50, slump graph +100, and the marker boxes move
        // down by all 250.
        form.resize(form.width() + 300, form.height() + 250);
        QTRY_COMPARE(form.centralWidget()->size(), QSize(906, 926));
        QCOMPARE(geometry("PageControl1"), pages.adjusted(0, 0, 300, 100));
        QCOMPARE(geometry("SlumpChart2"), bars.adjusted(0, 100, 300, 150));
        QCOMPARE(geometry("SlumpChart"), slump.adjusted(0, 150, 300, 250));
        QCOMPARE(geometry("GroupBox1"), QRect(4, 898, 897, 29));
        QCOMPARE(geometry("ResultListView"), plays.adjusted(0, 0, 300, 100));
        // The pie on its page moves right by 150 and widens by 150, taking half of the extra
        // width.
        QCOMPARE(geometry("KoyakuChart"), pie.adjusted(150, 0, 300, 100));
        // The marker boxes keep their designed place at the bottom of the client area.
        QCOMPARE(geometry("GroupBox1").bottom(), form.centralWidget()->height());
        // A window cannot be made smaller than designed.
        QCOMPARE(WindowLayout(QSize(100, 100)).SlumpChart(), QRect(4, 428, 597, 217));
    }
};

// RunAppTest runs MainFormChartsTest with the command-line arguments.
int main(int argc, char** argv) { return RunAppTest<MainFormChartsTest>(argc, argv); }

#include "main_form_charts_test.moc"
