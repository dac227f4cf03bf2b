/*
 * Drives the analysis window through Qt Test. Each slot builds a window over fake dialogs, fills
 * its inputs by object name, and starts an analysis or an export. It then waits for
 * CommandFinished and compares what the window shows with what the analysis core computes directly
 * for the same request. The helpers in the anonymous namespace turn item models and core summary
 * tables into lists of string rows, so window output and core output compare in one QCOMPARE. Most
 * slots turn off WA_DeleteOnClose so that a window on the stack is not deleted by a close.
 * Cancellation is injected through the runner's cancel point, which a slot clears before any later
 * command that must run to the end.
 */
#include "analysis/analysis.h"
#include "analysis/analysis_feeds.h"
#include "analysis/progress_text.h"
#include "analysis/row_file.h"
#include "analysis/summary_texts.h"
#include "app/analysis_window.h"
#include "app/app_test_util.h"
#include "app/dialogs.h"
#include "app/fake_dialogs_test_util.h"
#include "app/main_form.h"
#include "app/main_form_test_support.h"
#include "chart/chart_view.h"
#include "chart/spread_series.h"
#include "estimate/setting_estimate.h"
#include "runs/replay.h"
#include "simulation/integer_conversion.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <sstream>
#include <tuple>

namespace {

// The analysis window with its inputs filled in.
void Fill(TAnalysisWindow& window, const QString& games, const QString& runs,
    const QString& setting, const QString& seed, const QString& threads = QStringLiteral("2"))
{
    window.findChild<QLineEdit*>("PlayNumEdit")->setText(games);
    window.findChild<QLineEdit*>("RunsEdit")->setText(runs);
    window.findChild<QComboBox*>("SettingComboBox")->setCurrentText(setting);
    window.findChild<QLineEdit*>("SeedEdit")->setText(seed);
    // Threads default to 2, so a window's rows are checked against CoreAnalysis's single-threaded
    // rows unless a slot passes "1".
    window.findChild<QLineEdit*>("ThreadsEdit")->setText(threads);
}

bool WaitAnalysis(TAnalysisWindow& window)
{
    // Returns at once when nothing is running, because a spy created after the signal was already
    // emitted would sit out the whole timeout.
    if (!window.IsBusy())
        return true;
    QSignalSpy finished(&window, &TAnalysisWindow::CommandFinished);
    // Succeeds only if the signal arrives within 120 seconds and the window reports itself idle
    // afterwards.
    return finished.wait(120000) && !window.IsBusy();
}

// The analysis the window should have run, run by the core alone.
AnalysisResult CoreAnalysis(
    std::int32_t games, std::int32_t runs, const char* plan, std::uint32_t seed)
{
    AnalysisRequest request;
    request.games = games;
    request.runs = runs;
    // std::get throws bad_variant_access when the plan text does not parse, which fails the
    // calling test rather than running a wrong plan.
    request.plan = std::get<SettingPlan>(ParseSettingPlan(plan));
    request.seed = seed;
    // One thread here while the window runs with the count Fill gave it, so equal rows show that
    // results do not depend on the thread count.
    request.threads = 1;
    RunsControl control;
    return RunAnalysis(request, control);
}

// Row 0 holds the horizontal header texts, then one list per model row with each cell's display
// data as text, so a comparison covers column titles and order as well as values.
QList<QStringList> Cells(const QAbstractItemModel* model)
{
    QList<QStringList> rows;
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers.push_back(model->headerData(c, Qt::Horizontal).toString());
    rows.push_back(headers);
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells.push_back(model->index(r, c).data().toString());
        rows.push_back(cells);
    }
    return rows;
}

// Same shape as the model overload, built from a core SummaryTable, so the window's summary view
// compares directly with the table the core would produce.
QList<QStringList> Cells(const SummaryTable& table)
{
    QList<QStringList> rows;
    QStringList headers;
    for (const ListColumn& column : table.columns)
        headers.push_back(Text(column.header));
    rows.push_back(headers);
    for (const auto& cells : table.rows) {
        QStringList texts;
        for (const std::string& cell : cells)
            texts.push_back(Text(cell));
        rows.push_back(texts);
    }
    return rows;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array; callers that need content check isEmpty
    // before comparing bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every text of the main window's results display.
QList<QList<QStringList>> MainTexts(const TMainForm& form)
{
    QList<QList<QStringList>> texts;
    // The result label's text is wrapped as a one-cell table so it sits in the same list type as
    // the six list views that follow.
    texts.push_back({ { form.findChild<QLabel*>("ResultLabel")->text() } });
    for (const char* name : { "ResultListView", "BListView", "RenListView", "KoyakuListView",
             "ModeStayListView", "RTCancelListView" })
        texts.push_back(Cells(form.findChild<QAbstractItemView*>(name)->model()));
    return texts;
}

} // namespace

// Each private slot is one test case; a slot ending in _data supplies the rows for the slot of the
// same name without that suffix.
class AnalysisWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void theToolsMenuOpensWindowsSideBySide();
    void refusedInputsChangeNothing_data();
    void refusedInputsChangeNothing();
    void tablesAndChartsShowTheCoresFigures();
    void aBlankSeedShowsTheSeedUsed();
    void cancelKeepsTheCompleteRunsAndLeavesTheWindowIdle();
    void cancelSaysSoUntilTheAnalysisHasStopped();
    void closingTheWindowCancelsItsAnalysis();
    void theWorstRunOpensInTheMainWindowAsTheToolReplaysIt();
    void exportsRoundTrip();
    void aChartExportsAsItsPageShowsItFromAnyPage_data();
    void aChartExportsAsItsPageShowsItFromAnyPage();
    void ctrlCCopiesTheSelectedRowsWithHeaders();
};

void AnalysisWindowTest::theToolsMenuOpensWindowsSideBySide()
{
    FakeDialogs dialogs;
    FakeShell shell;
    TMainForm form(dialogs, shell, 1u);
    auto* item = form.findChild<QAction*>("ToolsAnalysisMenu");
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(), QStringLiteral("分析(&A)..."));
    // Triggered twice: each trigger must open a further window, so two are found as children of
    // the form.
    item->trigger();
    item->trigger();
    const QList<TAnalysisWindow*> windows = form.findChildren<TAnalysisWindow*>();
    QCOMPARE(windows.size(), 2);
    for (TAnalysisWindow* window : windows) {
        QCOMPARE(window->windowTitle(), QStringLiteral("分析 - Zoruravuv"));
        QVERIFY(window->isVisible());
        QVERIFY(window->isWindow());
        // Non-modal, so both analysis windows and the main form stay usable side by side.
        QCOMPARE(window->windowModality(), Qt::NonModal);
    }
    // Closing one leaves the other.
    QPointer<TAnalysisWindow> first = windows[0];
    first->close();
    // QTRY_VERIFY spins the event loop until the deferred deletion from close has run and the
    // QPointer has gone null.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(form.findChildren<TAnalysisWindow*>().size(), 1);
}

void AnalysisWindowTest::refusedInputsChangeNothing_data()
{
    QTest::addColumn<QString>("games");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    // Two captions: values that fail to convert as integers are reported under the general caption
    // through GeneralErrorText, while values that break an input rule use the input-error caption.
    const QString general = QStringLiteral("Zoruravuv");
    const QString input = QStringLiteral("エラー");
    const auto row = [](const char* name, const char* games, const char* runs, const char* setting,
                         const char* seed, const QString& caption, const QString& text) {
        QTest::newRow(name) << QString(games) << QString(runs) << QString(setting) << QString(seed)
                            << caption << text;
    };
    // Built with the same text functions the window uses, so the row follows the conversion
    // message's wording instead of repeating it.
    const QString notInteger = GeneralErrorText(Text(ConversionErrorText("8,000")));
    const QString noRuns = QStringLiteral("試行回数は、1以上にしてください。");
    const QString noSetting
        = QStringLiteral("設定は、1～6、?、全設定、設定配分のいずれかにしてください。");
    const QString badSeed = QStringLiteral(
        "シードは、空欄 (時刻から決めます) または0～4294967295の整数にしてください。");
    row("Play数 not an integer", "8,000", "10", "6", "1", general, notInteger);
    row("no runs", "100", "0", "6", "1", input, noRuns);
    row("a setting that is none", "100", "10", "9", "1", input, noSetting);
    row("a seed out of range", "100", "10", "6", "4294967296", input, badSeed);
    // Too large: the window has no 開始番号, so the limit is that of 試行回数.
    row("too many runs", "100", "1000000000", "6", "1", input,
        QStringLiteral("試行回数は、14,531,913以下にしてください。"));
    // Eleven digits exceed the int32 range, so conversion fails before any rule on the number of
    // games is checked, under the general caption.
    row("an integer out of range", "99999999999", "10", "6", "1", general,
        GeneralErrorText(
            QStringLiteral("'99999999999' は大きすぎます。2,147,483,647以下にしてください")));
}

void AnalysisWindowTest::refusedInputsChangeNothing()
{
    QFETCH(QString, games);
    QFETCH(QString, runs);
    QFETCH(QString, setting);
    QFETCH(QString, seed);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    FakeDialogs dialogs;
    TAnalysisWindow window(dialogs, nullptr);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // A first, valid analysis is shown so the slot can check that a refused start leaves the shown
    // outcome, the summary and the used seed as they were.
    Fill(window, "200", "3", "5", "11");
    window.StartAnalysis();
    QVERIFY(WaitAnalysis(window));
    const AnalysisOutcome* before = window.Shown();
    QVERIFY(before != nullptr);
    const QList<QStringList> shownCells = Cells(window.SummaryView()->model());

    // Fill uses its default threads, so only the refused field differs from a valid input.
    Fill(window, games, runs, setting, seed);
    window.StartAnalysis();
    // A refused start never becomes busy, so no wait is needed before the checks.
    QVERIFY(!window.IsBusy());
    // Exactly one message box: the refusal is reported once and nothing else appears.
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].caption, caption);
    QCOMPARE(dialogs.boxes[0].text, text);
    // Pointer equality: the very same outcome object is still shown, not a rebuilt one.
    QCOMPARE(window.Shown(), before);
    QCOMPARE(Cells(window.SummaryView()->model()), shownCells);
    // Still 11, the seed of the first analysis, and not the seed typed for the refused one.
    QCOMPARE(window.findChild<QLineEdit*>("UsedSeedEdit")->text(), QStringLiteral("11"));
}

void AnalysisWindowTest::tablesAndChartsShowTheCoresFigures()
{
    FakeDialogs dialogs;
    TAnalysisWindow window(dialogs, nullptr);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    Fill(window, "600", "9", QStringLiteral("全設定"), "4242");
    // Clicking the button instead of calling StartAnalysis also covers its wiring; while busy the
    // same button reads 中止.
    window.findChild<QPushButton*>("StartButton")->click();
    QVERIFY(window.IsBusy());
    QCOMPARE(window.findChild<QPushButton*>("StartButton")->text(), QStringLiteral("中止"));
    QVERIFY(WaitAnalysis(window));
    QVERIFY(dialogs.boxes.isEmpty());

    // The same request through the core alone; the window's 全設定 is given to the core's parser as
    // "all".
    const AnalysisResult expected = CoreAnalysis(600, 9, "all", 4242);
    // The band is passed so the summary carries the same figures the window built its band chart
    // from.
    const AnalysisSummary summary = SummarizeRuns(expected.rows, &expected.band);
    QCOMPARE(window.Shown()->result.rows, expected.rows);
    // Each setting's long-run 機械割 beside the analysis's, which is said to be that of runs
    // from a reset.
    QCOMPARE(Cells(window.SummaryView()->model()),
        Cells(AnalysisSummaryTable(summary, LongRunPayouts())));
    QCOMPARE(window.findChild<QLabel*>("PayoutMeaningLabel")->text(), Text(PayoutMeaningText(600)));
    QVERIFY(window.findChild<QLabel*>("PayoutMeaningLabel")
                ->text()
                .contains(QStringLiteral("リセット")));
    QCOMPARE(window.SummaryView()->model()->rowCount(), 7);

    const QAbstractItemModel* runs = window.RunListView()->model();
    // 9 runs under 全設定 give 54 rows, 9 for each of the six settings whose histograms are checked
    // below.
    QCOMPARE(runs->rowCount(), 54);
    for (int r = 0; r < runs->rowCount(); ++r) {
        // RunRowCells gives the core's text for each cell, so every cell of the view is checked
        // against the formatted core row.
        const auto cells = RunRowCells(expected.rows[static_cast<std::size_t>(r)]);
        for (int c = 0; c < runs->columnCount(); ++c)
            QCOMPARE(runs->index(r, c).data().toString(), Text(cells[static_cast<std::size_t>(c)]));
    }

    // The charts draw the core's feeds.
    const AnalysisChartFeeds feeds = BuildAnalysisChartFeeds(summary);
    AnalysisCharts* charts = window.Charts();
    for (std::size_t s = 0; s < 6; ++s) {
        QVERIFY(charts->Histogram(s)->IsVisible());
        QCOMPARE(charts->Histogram(s)->Name(), Text(feeds.histogram.series[s].name));
    }
    // A seventh histogram index exists but is not shown for this plan.
    QVERIFY(!charts->Histogram(6)->IsVisible());
    // The band shows 全体 first; choosing 設定6 shows that group's median.
    auto* groups = window.findChild<QComboBox*>("BandGroupComboBox");
    QCOMPARE(groups->currentText(), QStringLiteral("全体"));
    groups->setCurrentIndex(5);
    // The last line of the chosen band is the median; the chart's line at that same index must
    // hold exactly its points.
    const LineFeed& median = feeds.bands[5].lines.back();
    QCOMPARE(
        charts->BandLine(feeds.bands[5].lines.size() - 1)->Data().size(), median.points.size());
    QVERIFY(std::equal(median.points.begin(), median.points.end(),
        charts->BandLine(feeds.bands[5].lines.size() - 1)->Data().begin()));
    QVERIFY(window.Shown()->feeds.histogram == feeds.histogram);
    // Histogram and bands come from the feeds without long-run figures, while the payout feed
    // includes them, which is why the payout legend has two labels.
    const AnalysisChartFeeds withLongRun = BuildAnalysisChartFeeds(summary, LongRunPayouts());
    QVERIFY(window.Shown()->feeds.payout == withLongRun.payout);
    QCOMPARE(charts->View(AnalysisCharts::kPayout)->LegendLabels().size(), 2);
    QVERIFY(window.Shown()->feeds.bands == feeds.bands);

    QCOMPARE(window.findChild<QLabel*>("OutcomeLabel")->text(),
        Text(AnalysisOutcomeText(window.Shown()->result, window.Shown()->seconds)));
    // After completion the progress shows every run: 100 percent and 54 of 54.
    QCOMPARE(window.findChild<QProgressBar*>("ProgressBar")->value(), 100);
    QCOMPARE(window.findChild<QLabel*>("ProgressRunsLabel")->text(), QStringLiteral("54 / 54回"));
    QCOMPARE(window.MessageText(), QStringLiteral("分析完了"));
    QCOMPARE(window.findChild<QPushButton*>("StartButton")->text(), QStringLiteral("開始"));
}

void AnalysisWindowTest::aBlankSeedShowsTheSeedUsed()
{
    FakeDialogs dialogs;
    TAnalysisWindow window(dialogs, nullptr);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // A seed of two spaces counts as blank, so the window chooses a seed itself.
    Fill(window, "300", "2", "?", "  ");
    window.StartAnalysis();
    QVERIFY(WaitAnalysis(window));
    const AnalysisRequest& request = window.Shown()->result.request;
    const QString used = window.findChild<QLineEdit*>("UsedSeedEdit")->text();
    // The seed actually used is shown and equals the request stored with the result; replaying
    // that seed through the core gives the same rows.
    QCOMPARE(used, QString::number(request.seed));
    QCOMPARE(window.Shown()->result.rows, CoreAnalysis(300, 2, "?", request.seed).rows);
    window.findChild<QPushButton*>("SeedCopyButton")->click();
    QCOMPARE(QApplication::clipboard()->text(), used);

    // Another analysis started at once with a blank seed, in this window or another, takes a
    // seed of its own.
    const std::uint32_t first = request.seed;
    // A second window, also blank, starts before the first window restarts, so two seeds are
    // chosen at almost the same moment and all three must differ.
    TAnalysisWindow other(dialogs, nullptr);
    other.setAttribute(Qt::WA_DeleteOnClose, false);
    Fill(other, "300", "2", "?", "");
    other.StartAnalysis();
    window.StartAnalysis();
    QVERIFY(WaitAnalysis(other));
    QVERIFY(WaitAnalysis(window));
    const std::uint32_t seeds[]
        = { first, other.Shown()->result.request.seed, window.Shown()->result.request.seed };
    QVERIFY(seeds[0] != seeds[1] && seeds[1] != seeds[2] && seeds[0] != seeds[2]);
}

void AnalysisWindowTest::cancelKeepsTheCompleteRunsAndLeavesTheWindowIdle()
{
    FakeDialogs dialogs;
    TAnalysisWindow window(dialogs, nullptr);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    // 2,000 runs of 300,000 games on one thread, cancelled from inside the work once the
    // seventh run is complete.
    Fill(window, "300000", "2000", "6", "5150", "1");
    // The cancel point stops the work from inside once seven rows are complete, so the slot does
    // not race a real click.
    window.Runner().SetCancelPoint({ .rows = 7 });
    window.StartAnalysis();
    QVERIFY(window.IsBusy());
    QVERIFY(WaitAnalysis(window));

    const AnalysisResult& partial = window.Shown()->result;
    QVERIFY(partial.partial);
    const auto kept = static_cast<std::int32_t>(partial.rows.size());
    QCOMPARE(kept, 7);
    // Exactly what an analysis of that many runs gives.
    const AnalysisResult shorter = CoreAnalysis(300000, kept, "6", 5150);
    QCOMPARE(partial.rows, shorter.rows);
    QCOMPARE(Cells(window.SummaryView()->model()),
        Cells(AnalysisSummaryTable(SummarizeRuns(shorter.rows, &shorter.band), LongRunPayouts())));
    QCOMPARE(window.RunListView()->model()->rowCount(), kept);
    QCOMPARE(window.findChild<QLabel*>("OutcomeLabel")->text(),
        Text(AnalysisOutcomeText(partial, window.Shown()->seconds)));
    QVERIFY(window.findChild<QLabel*>("OutcomeLabel")
                ->text()
                .startsWith(QStringLiteral("中止しました。")));
    QCOMPARE(window.MessageText(), QStringLiteral("分析を中止しました。"));
    // Idle: the inputs and 開始 are back, and the exports work on the partial result.
    QVERIFY(!window.IsBusy());
    auto* start = window.findChild<QPushButton*>("StartButton");
    QCOMPARE(start->text(), QStringLiteral("開始"));
    QVERIFY(start->isEnabled());
    QVERIFY(window.findChild<QLineEdit*>("PlayNumEdit")->isEnabled());
    // The export action is enabled again, and the export below works on the partial result.
    QVERIFY(window.findChild<QAction*>("ExportRunsMenu")->isEnabled());

    // Its rows are saved as the tool saves them: beside the file chosen, marked as cut short.
    QTemporaryDir folder;
    // Cleared first so the export is not cut short by the same cancel point.
    window.Runner().SetCancelPoint({});
    // Each export call takes the next queued answer from the fake dialogs: a path and a second
    // value, 0 here.
    dialogs.exportAnswers << std::pair { folder.filePath("runs.tsv"), 0 };
    window.ExportRuns();
    QVERIFY(WaitAnalysis(window));
    // Nothing is written under the chosen name; the rows go to runs.partial.tsv beside it instead.
    QVERIFY(!QFileInfo::exists(folder.filePath("runs.tsv")));
    RunRowFiles files;
    QCOMPARE(
        ReadRunRowFile(folder.filePath("runs.partial.tsv").toStdString(), files), std::nullopt);
    QCOMPARE(files.rows, partial.rows);
    // The mark records 7 kept runs of the 2000 requested, with 0 as its first field.
    QCOMPARE(files.files[0].partial, (PartialMark { 0, 7, 2000 }));
    QVERIFY(window.MessageText().contains(folder.filePath("runs.partial.tsv")));
}

void AnalysisWindowTest::cancelSaysSoUntilTheAnalysisHasStopped()
{
    FakeDialogs dialogs;
    TAnalysisWindow window(dialogs, nullptr);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    Fill(window, "300000", "2000", "6", "5150");
    window.CancelAnalysis(); // nothing runs: nothing to say
    QCOMPARE(window.MessageText(), QString());

    window.StartAnalysis();
    auto* start = window.findChild<QPushButton*>("StartButton");
    QCOMPARE(start->text(), QStringLiteral("中止"));
    QVERIFY(start->isEnabled());
    // A click while busy asks to cancel; until the worker has stopped, the message says it is
    // stopping and the button stays disabled.
    start->click();
    QCOMPARE(window.MessageText(), QStringLiteral("中止しています・・・"));
    QVERIFY(!start->isEnabled());
    // No cancel point is set here, so the partial result comes from the click alone.
    QVERIFY(WaitAnalysis(window));
    QVERIFY(window.Shown()->result.partial);
    QCOMPARE(window.MessageText(), QStringLiteral("分析を中止しました。"));
    QCOMPARE(start->text(), QStringLiteral("開始"));
    QVERIFY(start->isEnabled());
    QVERIFY(dialogs.boxes.isEmpty());
}

void AnalysisWindowTest::closingTheWindowCancelsItsAnalysis()
{
    FakeDialogs dialogs;
    // On the heap with WA_DeleteOnClose left on, so close deletes it; the QPointer goes null when
    // that happens.
    QPointer<TAnalysisWindow> window = new TAnalysisWindow(dialogs, nullptr);
    window->show();
    Fill(*window, "1000000", "1000", "1", "");
    window->StartAnalysis();
    QVERIFY(window->IsBusy());
    // The spy is made before close so any late CommandFinished would be counted.
    QSignalSpy finished(window.data(), &TAnalysisWindow::CommandFinished);
    window->close();
    // Deleted at the next turn of the event loop, without waiting for its worker, which stops
    // on its own; no result arrives afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull(), 10000);
    // No CommandFinished at all: a window closed while busy delivers no result.
    QCOMPARE(finished.count(), 0);
    QVERIFY(dialogs.boxes.isEmpty());
}

void AnalysisWindowTest::theWorstRunOpensInTheMainWindowAsTheToolReplaysIt()
{
    FakeDialogs dialogs;
    FakeShell shell;
    TMainForm form(dialogs, shell, 3u);
    form.show();
    auto* window = new TAnalysisWindow(dialogs, &form, &form);
    window->show();
    Fill(*window, "3000", "6", "?", "777");
    window->StartAnalysis();
    QVERIFY(WaitAnalysis(*window));

    // Sorted by 差枚, the worst run comes first.
    window->RunListView()->findChild<QHeaderView*>()->setSortIndicator(6, Qt::AscendingOrder);
    const std::vector<RunRow>& rows = window->Shown()->result.rows;
    const RunRow worst = window->RunAt(0);
    for (const RunRow& row : rows)
        QVERIFY(worst.medals <= row.medals);
    QCOMPARE(
        window->RunListView()->model()->index(0, 0).data().toString(), QString::number(worst.run));

    // While the main window is busy, it is not disturbed.
    form.findChild<QLineEdit*>("PlayNumEdit")->setText("2000000");
    // A 2,000,000-game start keeps the main form busy while the analysis window asks it to show a
    // run.
    form.FileStartMenuClick();
    QVERIFY(form.IsBusy());
    // Refused with one message, and the form itself reports that it can neither show a run nor
    // accept one passed directly.
    window->ShowRunInMainWindow(0);
    QCOMPARE(dialogs.boxes.size(), 1);
    QVERIFY(dialogs.boxes[0].text.startsWith(QStringLiteral("メイン画面が処理中")));
    QVERIFY(!form.CanShowRun());
    QVERIFY(!form.ShowRun(PrepareShownRun(std::make_shared<const GameHistory>()), { 1, 1 }));
    QVERIFY(WaitIdle(form));
    // Boxes are cleared so the isEmpty check after the replay covers only the replay.
    dialogs.boxes.clear();

    // Tab 3 holds the run list; processing events lets it lay out so visualRect returns the row's
    // real position.
    window->findChild<QTabWidget*>("ResultTabs")->setCurrentIndex(3);
    QApplication::processEvents();
    QAbstractItemView* list = window->RunListView();
    const QRect first = list->visualRect(list->model()->index(0, 1));
    QSignalSpy replayed(window, &TAnalysisWindow::CommandFinished);
    // A double-click is a press and release, then the double-click and its release.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
    // The replay may already have finished while the double-click's events were handled, so a
    // signal already counted is accepted before waiting.
    QVERIFY(replayed.count() == 1 || replayed.wait(60000));
    QVERIFY(dialogs.boxes.isEmpty());
    QVERIFY(WaitIdle(form));

    // Replays run worst.run of seed 777 under the hidden-setting plan, which is what "?" means in
    // the window, for 3000 games.
    const ReplayedRun expected
        = ReplayRun(777, { SettingPlan::Kind::Hidden, 1, {} }, worst.run, 3000);
    QCOMPARE(expected.header.setting, worst.setting);
    QVERIFY(form.History() == expected.history);
    QCOMPARE(form.Header().setting, worst.setting);
    QCOMPARE(form.Header().normalGames, 3000);
    QCOMPARE(form.findChild<QComboBox*>("FlevelComboBox")->currentText(),
        QString::number(worst.setting));

    // Saved, it is the tool's file of that run byte for byte.
    QTemporaryDir folder;
    const QString saved = folder.filePath("window.hbx");
    const QString tool = folder.filePath("tool.hbx");
    dialogs.saveAnswers << saved;
    form.FileSaveMenuClick();
    QVERIFY(WaitIdle(form));
    QProcess replay;
    // ZORURAVUV_SIM names the command-line program built with the tests; it writes the same run to
    // its own file.
    replay.start(QStringLiteral(ZORURAVUV_SIM),
        { "replay", "--seed", "777", "--run", QString::number(worst.run), "--games", "3000",
            "--setting", "?", "--out", tool });
    QVERIFY(replay.waitForFinished(60000));
    QCOMPARE(replay.exitCode(), 0);
    const QByteArray toolBytes = FileBytes(tool);
    QVERIFY(!toolBytes.isEmpty());
    // The file saved from the main window must equal the program's file byte for byte.
    QCOMPARE(FileBytes(saved), toolBytes);

    // And the main window shows it exactly as it shows the tool's file opened.
    TMainForm opened(dialogs, shell, 3u);
    dialogs.openAnswers << tool;
    opened.FileOpenMenuClick();
    QVERIFY(WaitIdle(opened));
    // Every label and list text of the form that replayed the run must equal that of a form that
    // opened the program's file.
    QCOMPARE(MainTexts(form), MainTexts(opened));
    QVERIFY(dialogs.boxes.isEmpty());
}

void AnalysisWindowTest::exportsRoundTrip()
{
    FakeDialogs dialogs;
    TAnalysisWindow window(dialogs, nullptr);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    Fill(window, "800", "5", QStringLiteral("設定配分"), "99");
    // Weights for 設定1 to 設定6 go into WeightEdit1 to WeightEdit6; only 設定2 and 設定5 get weight, 1
    // and 3.
    const std::array<const char*, 6> weights { "0", "1", "0", "0", "3", "0" };
    for (std::size_t i = 0; i < weights.size(); ++i)
        window.findChild<QLineEdit*>(QStringLiteral("WeightEdit%1").arg(i + 1))
            ->setText(weights[i]);
    window.StartAnalysis();
    QVERIFY(WaitAnalysis(window));
    const AnalysisOutcome& shown = *window.Shown();
    // The window parses the typed weights into a Mix plan with those six weights.
    QCOMPARE(shown.result.request.plan,
        (SettingPlan { SettingPlan::Kind::Mix, 1, { 0, 1, 0, 0, 3, 0 } }));

    QTemporaryDir folder;
    QSignalSpy exported(&window, &TAnalysisWindow::CommandFinished);
    dialogs.exportAnswers << std::pair { folder.filePath("runs.tsv"), 0 };
    window.ExportRuns();
    // Exports finish asynchronously; one spy serves every export, and each wait returns on the
    // next new signal.
    QVERIFY(exported.wait(60000));
    RunRowFiles files;
    QCOMPARE(ReadRunRowFile(folder.filePath("runs.tsv").toStdString(), files), std::nullopt);
    const std::vector<RunRow>& read = files.rows;
    QCOMPARE(read, shown.result.rows);

    dialogs.exportAnswers << std::pair { folder.filePath("summary.tsv"), 0 };
    window.ExportSummary();
    QVERIFY(exported.wait(60000));
    std::ostringstream tool;
    WriteSummaryTsv(tool, SummarizeRuns(read));
    // The program's summary writer starts with a line feed that the window's file lacks, so one is
    // put in front before comparing.
    QCOMPARE(QByteArray("\n") + FileBytes(folder.filePath("summary.tsv")),
        QByteArray::fromStdString(tool.str()));
    QCOMPARE(window.MessageText(), QStringLiteral("エクスポート完了"));

    QWidget* histogram = window.Charts()->Widget(AnalysisCharts::kHistogram);
    dialogs.exportAnswers << std::pair { folder.filePath("distribution.png"), 0 };
    // The chart file is read right after the call without a wait, so a chart export completes
    // before ExportChart returns.
    window.ExportChart(AnalysisCharts::kHistogram);
    const QImage image(folder.filePath("distribution.png"));
    // The image size in pixels is the widget size scaled by its device pixel ratio.
    QCOMPARE(image.size(), histogram->size() * histogram->devicePixelRatio());
    dialogs.exportAnswers << std::pair { folder.filePath("band.svg"), 1 };
    window.ExportChart(AnalysisCharts::kBand);
    const QByteArray svg = FileBytes(folder.filePath("band.svg"));
    QVERIFY(svg.contains("<svg"));
    QVERIFY(svg.contains("</svg>"));

    // 試行一覧を保存 stops at 中止 (here from inside the work, after 1,024 rows), writing
    // nothing.
    Fill(window, "100", "250", QStringLiteral("全設定"), "99");
    window.StartAnalysis();
    QVERIFY(WaitAnalysis(window));
    // Set after the analysis has finished, so only the export is cut short.
    window.Runner().SetCancelPoint({ .rows = 1000 });
    dialogs.exportAnswers << std::pair { folder.filePath("many.tsv"), 0 };
    window.ExportRuns();
    // The worker may have reached its cancel point already: the command is one 中止 stops.
    QVERIFY(window.Runner().IsCancellable());
    QVERIFY(exported.wait(60000));
    QCOMPARE(window.MessageText(), QStringLiteral("エクスポートを中止しました。"));
    QVERIFY(!QFileInfo::exists(folder.filePath("many.tsv")));
    window.Runner().SetCancelPoint({});

    // A folder that is not there: nothing written, the reason shown.
    const QString reason
        = QStringLiteral("保存できませんでした: ファイルまたはフォルダがありません");
    dialogs.exportAnswers << std::pair { folder.filePath("missing/runs.tsv"), 0 };
    window.ExportRuns();
    QVERIFY(exported.wait(60000));
    QVERIFY(window.MessageText().contains(reason));
    dialogs.exportAnswers << std::pair { folder.filePath("missing/band.svg"), 1 };
    window.ExportChart(AnalysisCharts::kBand);
    QVERIFY(window.MessageText().contains(reason));

    // A link to an image stays a link; the image it names is replaced.
    const QByteArray histogramImage = FileBytes(folder.filePath("distribution.png"));
    // link.png is made a symbolic link to the histogram image written earlier.
    QVERIFY(QFile::link(folder.filePath("distribution.png"), folder.filePath("link.png")));
    dialogs.exportAnswers << std::pair { folder.filePath("link.png"), 0 };
    window.ExportChart(AnalysisCharts::kBand);
    QCOMPARE(window.MessageText(), QStringLiteral("エクスポート完了"));
    QVERIFY(QFileInfo(folder.filePath("link.png")).isSymLink());
    // Exporting the band chart through the link rewrites the image it names, so its bytes change
    // and it still loads.
    QVERIFY(FileBytes(folder.filePath("distribution.png")) != histogramImage);
    QVERIFY(!QImage(folder.filePath("distribution.png")).isNull());
}

void AnalysisWindowTest::aChartExportsAsItsPageShowsItFromAnyPage_data()
{
    QTest::addColumn<int>("chart");
    QTest::addColumn<int>("page"); // the chart's own page
    // The payout and win-rate charts live on page 2, the band on page 1; the histogram's page is
    // 0.
    QTest::newRow("設定別の機械割") << int { AnalysisCharts::kPayout } << 2;
    QTest::newRow("設定別の勝率") << int { AnalysisCharts::kWinRate } << 2;
    QTest::newRow("差枚の推移") << int { AnalysisCharts::kBand } << 1;
}

void AnalysisWindowTest::aChartExportsAsItsPageShowsItFromAnyPage()
{
    QFETCH(int, chart);
    QFETCH(int, page);
    const auto which = static_cast<AnalysisCharts::Chart>(chart);
    FakeDialogs dialogs;
    TAnalysisWindow window(dialogs, nullptr);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    // Waiting until the window is exposed gives the widgets their real sizes before any export.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Fill(window, "2000", "40", QStringLiteral("全設定"), "31");
    window.StartAnalysis();
    QVERIFY(WaitAnalysis(window));
    QApplication::processEvents();

    // Exported while the histogram's page shows, the chart's page never shown yet.
    QTemporaryDir folder;
    // Exports, then reads the left-axis range the view now uses, so hidden and shown exports are
    // compared in their axes as well as their pixels.
    const auto exportImage = [&](const QString& name) {
        dialogs.exportAnswers << std::pair { folder.filePath(name), 0 };
        window.ExportChart(which);
        const AxisRange left = window.Charts()->View(which)->ShownRange(AxisSide::kLeft);
        return std::tuple { QImage(folder.filePath(name)), left.min, left.max };
    };
    auto* tabs = window.findChild<QTabWidget*>("ResultTabs");
    QCOMPARE(tabs->currentIndex(), 0);
    const auto [hidden, hiddenMin, hiddenMax] = exportImage("hidden.png");
    // Exporting a chart from another page must not switch tabs.
    QCOMPARE(tabs->currentIndex(), 0);

    tabs->setCurrentIndex(page);
    // Events are processed after switching so the newly current page is laid out before the second
    // export.
    QApplication::processEvents();
    QApplication::processEvents();
    const auto [shownImage, shownMin, shownMax] = exportImage("shown.png");
    QVERIFY(!shownImage.isNull());
    QCOMPARE(hidden.size(), shownImage.size());
    QCOMPARE(hiddenMin, shownMin);
    QCOMPARE(hiddenMax, shownMax);
    // Pixel for pixel the same: exporting never depends on whether the chart's page has been
    // shown.
    QCOMPARE(hidden, shownImage);
}

void AnalysisWindowTest::ctrlCCopiesTheSelectedRowsWithHeaders()
{
    FakeDialogs dialogs;
    TAnalysisWindow window(dialogs, nullptr);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    Fill(window, "400", "4", "2", "5");
    window.StartAnalysis();
    QVERIFY(WaitAnalysis(window));
    window.findChild<QTabWidget*>("ResultTabs")->setCurrentIndex(3);
    // Sorted by 差枚 from the highest, then list rows 1 and 2 selected.
    window.RunListView()->findChild<QHeaderView*>()->setSortIndicator(6, Qt::DescendingOrder);
    QAbstractItemView* list = window.RunListView();
    const QAbstractItemModel* model = list->model();
    // Selects view rows 1 and 2 across every column, replacing any earlier selection.
    list->selectionModel()->select(
        QItemSelection(model->index(1, 0), model->index(2, model->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);

    QStringList expected;
    QStringList headers;
    for (const ListColumn& column : kRunListColumns)
        headers.push_back(Text(column.header));
    expected.push_back(headers.join('\t'));
    for (int row : { 1, 2 }) {
        QStringList cells;
        for (const std::string& cell : RunRowCells(window.RunAt(row)))
            cells.push_back(Text(cell));
        expected.push_back(cells.join('\t'));
    }
    // Expected clipboard: a tab-separated header line, then one line per selected row in view
    // order, each ending with a line feed.
    QCOMPARE(QApplication::clipboard()->text(), expected.join('\n') + '\n');
    // Descending sort puts the row with more medals first.
    QVERIFY(window.RunAt(1).medals >= window.RunAt(2).medals);

    // The summary's one row.
    QAbstractItemView* summary = window.SummaryView();
    // Setting 2 alone gives the summary a single data row under its header.
    summary->selectAll();
    QTest::keyClick(summary, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split('\n');
    QCOMPARE(lines.size(), 3); // header, 設定2, and the final line feed
    QVERIFY(lines[0].startsWith(QStringLiteral("設定\t試行回数\t")));
    QVERIFY(lines[1].startsWith(QStringLiteral("設定2\t4\t1600\t")));
}

// RunAppTest sets the application up as the program does, offscreen unless a platform is chosen,
// then runs the slots.
int main(int argc, char** argv) { return RunAppTest<AnalysisWindowTest>(argc, argv); }

#include "analysis_window_test.moc"
