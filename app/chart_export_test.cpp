/*
 * Tests the chart export: that an SVG names, for every text, font families ending in a common
 * fallback list instead of another system's font, and that a chart on a tab page never shown
 * exports, and keeps its axis range, exactly as it does once the page is shown. PagedCharts gives
 * each test a shown window whose second page has never been current; FakeDialogs answers the
 * export dialog with a file and a type index.
 */
#include "app/app_test_util.h"
#include "app/chart_export.h"
#include "app/export_files.h"
#include "app/fake_dialogs_test_util.h"
#include "chart/chart_view.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>

namespace {

// A window of two pages, each with a chart of a few hundred points whose left axis fits the
// data, as the windows' charts are built: the second page has never been shown.
struct PagedCharts
{
    PagedCharts()
    {
        window.resize(640, 420);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(pages);
        for (int p = 0; p < 2; ++p) {
            auto* page = new QWidget;
            auto* inside = new QVBoxLayout(page);
            charts[p] = new ChartView;
            inside->addWidget(charts[p]);
            pages->addTab(page, QStringLiteral("page %1").arg(p));
            const QFont font;
            charts[p]->AddAxis(AxisSide::kBottom, QStringLiteral("試行"), font);
            charts[p]->AddAxis(AxisSide::kLeft, QStringLiteral("機械割"), font);
            charts[p]->SetAutoScale(AxisSide::kBottom, {});
            charts[p]->SetAutoScale(AxisSide::kLeft, {});
            FastLineSeries* line = charts[p]->AddFastLine("line", AxisSide::kLeft, Qt::red, 2);
            // Values run from 97 to 119, e.g. x = 1 gives 97 + 37 % 23 = 111, so the auto-scaled
            // left axis has a range to fit.
            for (std::int32_t x = 1; x <= 300; ++x)
                points->push_back({ x, 97 + (x * 37) % 23 });
            line->SetData(*points, points);
            charts[p]->DataChanged();
        }
        window.show();
        // From here only the first page is laid out on screen; the second has never been current.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    QTabWidget* pages = new QTabWidget(&window);
    std::array<ChartView*, 2> charts {};
    std::shared_ptr<std::vector<ChartPoint>> points = std::make_shared<std::vector<ChartPoint>>();
};

} // namespace

class ChartExportTest : public QObject
{
    Q_OBJECT

private slots:
    void svgNamesFontsEveryViewerFinds_data()
    {
        QTest::addColumn<QString>("svg");
        QTest::addColumn<QString>("drawnWith");
        QTest::addColumn<QString>("expected");
        // The fallback list every rewritten family ends with.
        const QString ipa = QStringLiteral("'IPAPGothic', 'IPAGothic', sans-serif");
        // A family drawn with the list's own first font becomes just the list.
        QTest::newRow("substituted")
            << QStringLiteral("<text font-family=\"ＭＳ Ｐゴシック\" font-size=\"12\">1</text>")
            << QStringLiteral("IPAPGothic")
            << QStringLiteral("<text font-family=\"%1\" font-size=\"12\">1</text>").arg(ipa);
        // A family drawn with a font outside the list gets that font put before the list.
        QTest::newRow("another system's font")
            << QStringLiteral("<g font-family=\"MS UI Gothic\"/>")
            << QStringLiteral("Noto Sans CJK JP")
            << QStringLiteral("<g font-family=\"'Noto Sans CJK JP', %1\"/>").arg(ipa);
        // An empty lookup answer leaves just the list, for each attribute found.
        QTest::newRow("unknown")
            << QStringLiteral("<g font-family=\"x\"/><g font-family=\"y\"/>") << QString()
            << QStringLiteral("<g font-family=\"%1\"/><g font-family=\"%1\"/>").arg(ipa);
        QTest::newRow("no font") << QStringLiteral("<svg><path d=\"M0 0\"/></svg>") << QString()
                                 << QStringLiteral("<svg><path d=\"M0 0\"/></svg>");
    }

    void svgNamesFontsEveryViewerFinds()
    {
        QFETCH(QString, svg);
        QFETCH(QString, drawnWith);
        QFETCH(QString, expected);
        // The lookup answers the same family whatever the SVG named.
        const QByteArray portable
            = WithPortableFonts(svg.toUtf8(), [&](const QString&) { return drawnWith; });
        QCOMPARE(QString::fromUtf8(portable), expected);
    }

    void anExportedSvgNamesNoFontOfAnotherSystem()
    {
        QTemporaryDir folder;
        FakeDialogs dialogs;
        ChartExport exporter;
        PagedCharts w;
        // A title in a font of another system, so the SVG would name that font unless rewritten.
        w.charts[0]->SetTitle(
            QStringLiteral("スランプグラフ"), QFont(QStringLiteral("MS UI Gothic")), Qt::black);
        // Type index 1 is SVG for ChartExport.
        dialogs.exportAnswers = { { folder.filePath("chart.svg"), 1 } };
        exporter.Export(dialogs, w.charts[0], QStringLiteral("chart"));
        QFile file(folder.filePath("chart.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString svg = QString::fromUtf8(file.readAll());
        QVERIFY(svg.contains(QStringLiteral("スランプグラフ")));
        QVERIFY(!svg.contains(QStringLiteral("MS UI Gothic")));
        const QRegularExpression family(QStringLiteral("font-family=\"([^\"]*)\""));
        int families = 0;
        // Counts the attributes while checking each, so a file without any family fails at the
        // next line.
        for (auto it = family.globalMatch(svg); it.hasNext(); ++families)
            QVERIFY(it.next().captured(1).endsWith(QStringLiteral("'IPAGothic', sans-serif")));
        QVERIFY(families > 0);
    }

    void aChartOnAPageNeverShownExportsAsShown()
    {
        QTemporaryDir folder;
        FakeDialogs dialogs;
        ChartExport exporter;
        PagedCharts w;
        ChartView* hidden = w.charts[1];

        // Exported while the page is hidden; type index 0 is PNG.
        dialogs.exportAnswers = { { folder.filePath("before.png"), 0 } };
        QCOMPARE(exporter.Export(dialogs, hidden, QStringLiteral("chart")),
            QStringLiteral("エクスポート完了"));
        // The page on screen stays.
        QCOMPARE(w.pages->currentIndex(), 0);
        // The left range the export laid out, to compare with the one the shown page settles on.
        const AxisRange exported = hidden->ShownRange(AxisSide::kLeft);

        w.pages->setCurrentIndex(1);
        QApplication::processEvents();
        dialogs.exportAnswers = { { folder.filePath("after.png"), 0 } };
        exporter.Export(dialogs, hidden, QStringLiteral("chart"));
        // Showing the page changes nothing in the range, so the hidden export had already laid it
        // out as on screen.
        QCOMPARE(exported, hidden->ShownRange(AxisSide::kLeft));
        const QImage before(folder.filePath("before.png"));
        const QImage after(folder.filePath("after.png"));
        // Image pixels are the widget's size times the device pixel ratio.
        QCOMPARE(before.size(), hidden->size() * before.devicePixelRatio());
        QCOMPARE(before.size(), after.size());
        QVERIFY(before == after);
    }
};

int main(int argc, char** argv) { return RunAppTest<ChartExportTest>(argc, argv); }

#include "chart_export_test.moc"
