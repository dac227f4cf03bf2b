/*
 * Checks the 解析値 window against the core computed directly in the test: after the window's first
 * computation ends, every cell of its figures list and the points of both zone charts must equal
 * what the core gives for settings 1 to 6, and the exports must match the command-line tool's
 * tables and make readable chart files. WaitIdle lets each test wait on CommandFinished instead of
 * polling. The fake dialogs give the export answers queued before each command and record each
 * message box, which both tests expect to stay empty.
 */
#include "app/app_test_util.h"
#include "app/exact_window.h"
#include "app/fake_dialogs_test_util.h"
#include "app/results_test_util.h"
#include "chart/curve_chart.h"
#include "exact/exact_feeds.h"
#include "exact/exact_texts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns at once when nothing runs, so the test never waits for a signal that has already been
// sent; otherwise it waits up to 60 seconds for CommandFinished and then checks that the runner
// really is idle.
bool WaitIdle(TExactWindow& window)
{
    if (!window.IsBusy())
        return true;
    QSignalSpy finished(&window, &TExactWindow::CommandFinished);
    return finished.wait(60000) && !window.IsBusy();
}

// The reference figures for all six settings; each cell and chart line the window shows is
// compared with these.
ExactSettings AllSettings()
{
    const std::int32_t settings[] = { 1, 2, 3, 4, 5, 6 };
    return ComputeExactSettings(settings);
}

// Turns a core curve into the same QPointF list that CurveChart::LinePoints returns, so that the
// two compare with QCOMPARE.
QList<QPointF> Points(const CurveFeed& curve)
{
    QList<QPointF> points;
    for (const CurvePoint& p : curve.points)
        points.push_back(QPointF(p.x, p.y));
    return points;
}

} // namespace

class ExactWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void theFiguresAndZonesAreTheCores();
    void theTablesAndChartsExport();
};

void ExactWindowTest::theFiguresAndZonesAreTheCores()
{
    FakeDialogs dialogs;
    TExactWindow window(dialogs);
    window.show();
    // The figures are computed off the interface thread: the window is there at once.
    QVERIFY(window.IsBusy());
    // Nothing is shown until the first computation has returned.
    QVERIFY(window.Shown() == nullptr);
    QVERIFY(WaitIdle(window));
    QVERIFY(dialogs.boxes.isEmpty());
    QCOMPARE(window.MessageText(), QStringLiteral("計算完了"));

    const ExactSettings exact = AllSettings();
    const QAbstractItemModel* model = window.FiguresView()->model();
    // One row per setting and 12 columns, the count of cells ExactFigureCells gives for a setting.
    QCOMPARE(model->rowCount(), 6);
    QCOMPARE(model->columnCount(), 12);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("機械割"));
    // The comparison is by text, cell by cell, so a change in number formatting in the core or the
    // list shows up here.
    for (int r = 0; r < 6; ++r) {
        const auto cells = ExactFigureCells(exact.figures[static_cast<std::size_t>(r)]);
        for (int c = 0; c < 12; ++c)
            QCOMPARE(
                model->index(r, c).data().toString(), Utf8Text(cells[static_cast<std::size_t>(c)]));
    }

    // Setting 1 first; a setting chosen shows its zones, 通常 and 朝一.
    QCOMPARE(
        window.HazardChart()->LinePoints(0), Points(ExactHazardChart(exact.zones[0]).lines[0]));
    // Index 5 is setting 6; choosing it through the combo box must refeed both charts with
    // zones[5], not leave setting 1's lines.
    window.findChild<QComboBox*>("SettingComboBox")->setCurrentIndex(5);
    const CurveChartFeed hazard = ExactHazardChart(exact.zones[5]);
    const CurveChartFeed reached = ExactReachedChart(exact.zones[5]);
    for (int line = 0; line < 2; ++line) {
        QCOMPARE(window.HazardChart()->LinePoints(line),
            Points(hazard.lines[static_cast<std::size_t>(line)]));
        QCOMPARE(window.ReachedChart()->LinePoints(line),
            Points(reached.lines[static_cast<std::size_t>(line)]));
    }
    QCOMPARE(window.HazardChart()->LegendNames(),
        (QStringList { "通常 (ボーナス後)", "朝一 (リセット後)" }));
    // The hazard chart uses a logarithmic axis; the reached chart is linear.
    QVERIFY(window.HazardChart()->Logarithmic());
    QCOMPARE(
        window.HazardChart()->RuleTexts(), (QStringList { "193G モード3の上限", "1921G 天井" }));
    QVERIFY(!window.ReachedChart()->Logarithmic());
}

void ExactWindowTest::theTablesAndChartsExport()
{
    FakeDialogs dialogs;
    TExactWindow window(dialogs);
    window.show();
    QVERIFY(WaitIdle(window));
    QTemporaryDir folder;

    // The tool's sections, byte for byte.
    QProcess tool;
    // ZORURAVUV_SIM names the command-line tool for the test; its output from the [解析値] header
    // line on (the +1 skips only the newline before it) must equal the exported file byte for
    // byte.
    tool.start(QStringLiteral(ZORURAVUV_SIM), { "exact", "--tables" });
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    const QByteArray out = tool.readAllStandardOutput();
    // The spy is made before the export starts, so that CommandFinished cannot be sent before it
    // listens.
    QSignalSpy finished(&window, &TExactWindow::CommandFinished);
    // The fake export dialog answers with this path and filter 0.
    dialogs.exportAnswers << std::pair { folder.filePath("exact.tsv"), 0 };
    window.ExportTables();
    QVERIFY(finished.wait(60000));
    QCOMPARE(window.MessageText(), QStringLiteral("エクスポート完了"));
    QCOMPARE(BytesOf(folder.filePath("exact.tsv")), out.mid(out.indexOf("\n[解析値]\n") + 1));

    dialogs.exportAnswers << std::pair { folder.filePath("hazard.png"), 0 };
    // The chart file is read as soon as the call returns, without waiting on CommandFinished.
    window.ExportChart(TExactWindow::kHazardChart);
    const QImage image(folder.filePath("hazard.png"));
    // The PNG is in device pixels: a 600 by 400 chart at a ratio of 2 must give a 1200 by 800
    // image.
    QCOMPARE(image.size(), window.HazardChart()->size() * window.HazardChart()->devicePixelRatio());
    // Filter 1 makes the chart an SVG.
    dialogs.exportAnswers << std::pair { folder.filePath("reached.svg"), 1 };
    window.ExportChart(TExactWindow::kReachedChart);
    QVERIFY(BytesOf(folder.filePath("reached.svg")).contains("</svg>"));
    // The dialog for the second chart proposed the folder of the previous export, the chart's own
    // name 到達率 and the .png extension.
    QCOMPARE(dialogs.exportNamesShown.last(), folder.filePath(QStringLiteral("到達率.png")));
    QVERIFY(dialogs.boxes.isEmpty());
}

int main(int argc, char** argv) { return RunAppTest<ExactWindowTest>(argc, argv); }

#include "exact_window_test.moc"
