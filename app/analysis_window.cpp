/*
 * Builds the analysis window and drives its cycle. A start turns checked inputs into a request,
 * clears the shown outcome and hands the job to the command runner. The runner calls ShowProgress
 * while the job runs and AnalysisEnded when it ends. ShowOutcome keeps the outcome in `shown` and
 * gives the lists and charts aliasing shared pointers into it, so every view keeps the whole
 * outcome alive. SortRuns rebuilds runOrder, which RunAt and the replay read. SetBusy enables the
 * exports only when the window is idle and the shown outcome has rows.
 */
#include "app/analysis_window.h"

#include "analysis/progress_text.h"
#include "analysis/summary_texts.h"
#include "app/message_texts.h"
#include "app/qt_text.h"
#include "app/report_list.h"
#include "app/runs_input_box.h"
#include "app/runs_progress_row.h"
#include "app/window_parts.h"
#include "simulation/memory_budget.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <ctime>

namespace {

const QString kRunningText = QStringLiteral("分析中・・・");
const QString kFinishedText = QStringLiteral("分析完了");
const QString kCancelledText = QStringLiteral("分析を中止しました。");
const QString kFailedText = QStringLiteral("エラーにより分析を中断しました。");

} // namespace

// listHost is built from *runner, so runner must be declared, and therefore built, before it.
TAnalysisWindow::TAnalysisWindow(Dialogs& dialogsToUse, RunViewer* runViewer, QWidget* parent)
    : QMainWindow(parent, Qt::Window)
    , dialogs(dialogsToUse)
    , viewer(runViewer)
    , runner(std::make_unique<CommandRunner>(this, dialogsToUse))
    , listHost(std::make_unique<ReportListHost>(dialogsToUse, *runner))
{
    setObjectName(QStringLiteral("AnalysisWindow"));
    setWindowTitle(QStringLiteral("分析 - Zoruravuv"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Both the run-list export and the summary export offer only the TSV filter.
    for (ExportDialogState* state : { &runExport, &summaryExport })
        state->filters = { kTsvFilter };

    // The menus come first because BuildResults attaches the export actions they create to the
    // lists.
    BuildMenus();
    BuildControls();
    resize(1120, 800);

    connect(runner.get(), &CommandRunner::BusyChanged, this, &TAnalysisWindow::SetBusy);
    connect(runner.get(), &CommandRunner::Finished, this, &TAnalysisWindow::CommandFinished);
    // ClearOutcome needs the widgets built above, and SetBusy reads `shown`, which ClearOutcome
    // has just reset. The export actions therefore start disabled.
    ClearOutcome();
    SetBusy(false);
}

TAnalysisWindow::~TAnalysisWindow()
{
    // Every command's work holds what it reads (the request, the outcome, the table it writes),
    // so the window goes at once; a running analysis stops and ends on its own.
    CommandRunner::Release(std::move(runner));
}

void TAnalysisWindow::BuildMenus()
{
    QMenu* file = NewFileMenu(this);
    exportRunsAction = AddMenuItem(
        file, QStringLiteral("試行一覧を保存(&R)..."), "ExportRunsMenu", [this] { ExportRuns(); });
    exportSummaryAction = AddMenuItem(file, QStringLiteral("集計を保存(&S)..."),
        "ExportSummaryMenu", [this] { ExportSummary(); });
    // The entries follow the AnalysisCharts::Chart order, because the callback casts the entry's
    // index to a chart.
    const std::array<const char*, AnalysisCharts::kChartCount> items { "差枚の分布(&D)...",
        "差枚の推移(&B)...", "設定別の機械割(&P)...", "設定別の勝率(&W)..." };
    exportChartActions = AddChartMenuItems(file, this, items,
        [this](std::size_t c) { ExportChart(static_cast<AnalysisCharts::Chart>(c)); });
}

void TAnalysisWindow::BuildControls()
{
    QVBoxLayout* layout = NewClientArea(this);
    inputs = new RunsInputBox(QStringLiteral("8000"), QStringLiteral("1000"));
    layout->addWidget(inputs);
    progress = new RunsProgressRow;
    layout->addWidget(progress);

    outcomeLabel = new QLabel;
    outcomeLabel->setObjectName(QStringLiteral("OutcomeLabel"));
    outcomeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(outcomeLabel);
    payoutMeaningLabel = new QLabel;
    payoutMeaningLabel->setObjectName(QStringLiteral("PayoutMeaningLabel"));
    payoutMeaningLabel->setWordWrap(true);
    layout->addWidget(payoutMeaningLabel);
    layout->addWidget(BuildResults(), 1);
    messagePanel = NewMessagePanel(this, *runner);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &TAnalysisWindow::CancelAnalysis);
    connect(inputs, &RunsInputBox::StartClicked, this, &TAnalysisWindow::StartButtonClick);
    // StartClicked goes through StartButtonClick, which toggles between start and cancel.
    // StartRequested always tries to start, and StartAnalysis beeps if a command is already
    // running.
    connect(inputs, &RunsInputBox::StartRequested, this, &TAnalysisWindow::StartAnalysis);
}

QWidget* TAnalysisWindow::BuildResults()
{
    QSplitter* splitter = NewResultsSplitter();

    summaryList = new ReportList(ReportList::Length::kShort, kAnalysisSummaryLongRunColumns,
        QStringLiteral("分析結果"), *listHost, splitter);
    summaryList->View()->setObjectName(QStringLiteral("SummaryView"));
    summaryList->View()->setMinimumHeight(120);
    summaryList->SetExportAction(exportSummaryAction);
    splitter->addWidget(summaryList->View());

    tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("ResultTabs"));
    // All four chart areas exist before any tab is added, because AnalysisCharts is built from all
    // of them at the end.
    for (std::size_t c = 0; c < chartAreas.size(); ++c) {
        chartAreas[c] = new QWidget;
        chartAreas[c]->setObjectName(QStringLiteral("ChartArea%1").arg(c));
    }
    // The tab order is histogram (0), band (1), by setting (2), run list (3). The currentChanged
    // handler and setTabEnabled(2, …) in ShowOutcome depend on these indices.
    tabs->addTab(chartAreas[AnalysisCharts::kHistogram], QStringLiteral("差枚の分布"));

    auto* bandRow = new QHBoxLayout;
    bandGroupComboBox = new QComboBox;
    bandGroupComboBox->setObjectName(QStringLiteral("BandGroupComboBox"));
    bandGroupComboBox->setMinimumWidth(90);
    AddLabelled(bandRow, QStringLiteral("表示する設定"), bandGroupComboBox);
    tabs->addTab(
        NewChartPage(bandRow, { chartAreas[AnalysisCharts::kBand] }), QStringLiteral("差枚の推移"));

    auto* bySetting = new QWidget;
    bySetting->setObjectName(QStringLiteral("BySettingPage"));
    auto* bySettingLayout = new QHBoxLayout(bySetting);
    bySettingLayout->setContentsMargins(0, 0, 0, 0);
    bySettingLayout->addWidget(chartAreas[AnalysisCharts::kPayout], 1);
    bySettingLayout->addWidget(chartAreas[AnalysisCharts::kWinRate], 1);
    tabs->addTab(bySetting, QStringLiteral("設定別"));

    auto* runPage = new QWidget;
    auto* runLayout = new QVBoxLayout(runPage);
    runLayout->setContentsMargins(0, 4, 0, 0);
    runLayout->addWidget(
        new QLabel(QStringLiteral("見出しをクリックすると並べ替えます。行をダブルクリックすると、そ"
                                  "の回をメイン画面に表示します。")));
    runList = new ReportList(ReportList::Length::kAnyLength, kRunListColumns,
        QStringLiteral("試行一覧"), *listHost, runPage);
    runList->View()->setObjectName(QStringLiteral("RunListView"));
    runList->Header()->setSectionsClickable(true);
    runList->Header()->setSortIndicatorShown(true);
    // Column 0 ascending is the order ShowOutcome restores for each new outcome.
    runList->Header()->setSortIndicator(0, Qt::AscendingOrder);
    runList->SetExportAction(exportRunsAction);
    // The row is taken when the menu opens. The replay entry is disabled when the click is not on
    // a row or when there is no viewer.
    runList->SetMenuItems([this](QMenu& menu, const QModelIndex& at) {
        QAction* replay = menu.addAction(QStringLiteral("メイン画面に表示(&M)"), this,
            [this, row = at.row()] { ShowRunInMainWindow(row); });
        replay->setEnabled(at.isValid() && viewer != nullptr);
    });
    runLayout->addWidget(runList->View(), 1);
    tabs->addTab(runPage, QStringLiteral("試行一覧"));
    splitter->addWidget(tabs);
    // Only the tabs take extra height; the summary list keeps its share.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 170, 480 });

    charts = std::make_unique<AnalysisCharts>(
        chartAreas[0], chartAreas[1], chartAreas[2], chartAreas[3]);
    charts->SetContextMenuHandler(
        [this](AnalysisCharts::Chart chart, const QPoint& at) { ShowChartMenu(chart, at); });
    connect(tabs, &QTabWidget::currentChanged, this, [this](int page) {
        // A page's charts are laid out when it is first shown, after they were fitted: they are
        // fitted again once the layout is done (unless the user has zoomed them).
        QTimer::singleShot(0, this, [this, page] {
            if (page == 0)
                charts->FitUnzoomed(AnalysisCharts::kHistogram);
            if (page == 1)
                charts->FitUnzoomed(AnalysisCharts::kBand);
            if (page == 2) {
                charts->FitUnzoomed(AnalysisCharts::kPayout);
                charts->FitUnzoomed(AnalysisCharts::kWinRate);
            }
        });
    });
    connect(
        bandGroupComboBox, &QComboBox::currentIndexChanged, this, &TAnalysisWindow::ShowBandGroup);
    // A click on a header changes the sort indicator, and that change re-sorts the shown rows.
    connect(
        runList->Header(), &QHeaderView::sortIndicatorChanged, this, &TAnalysisWindow::SortRuns);
    connect(runList->View(), &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& index) { ShowRunInMainWindow(index.row()); });
    return splitter;
}

void TAnalysisWindow::StartButtonClick()
{
    if (IsBusy())
        CancelAnalysis();
    else
        StartAnalysis();
}

void TAnalysisWindow::StartAnalysis()
{
    // A second start while any command runs is refused with a beep and changes nothing.
    if (IsBusy()) {
        QApplication::beep();
        return;
    }
    // The last seed taken from the clock by any analysis window of the program.
    static std::optional<std::uint32_t> lastClockSeed;
    // lastClockSeed is static, so every analysis window of the program shares it.
    const std::uint32_t clockSeed
        = ClockSeed(static_cast<std::uint32_t>(std::time(nullptr)), lastClockSeed);
    const auto checked = CheckAnalysisInputs(inputs->Texts(), clockSeed, SystemAvailableMemory());
    if (const auto* rejection = std::get_if<AnalysisInputRejection>(&checked)) {
        // Nothing changes: the results shown stay.
        ShowRunsInputRejection(dialogs, this, *rejection);
        return;
    }
    const auto& request = std::get<AnalysisRequest>(checked);
    // The clock seed is recorded only when the accepted request's seed equals it, so a seed the
    // user typed that differs from it leaves the record unchanged.
    if (request.seed == clockSeed)
        lastClockSeed = clockSeed;
    // The shown outcome goes first, so that two analyses are never held at once.
    ClearOutcome();
    // ShowProgress and ShowOutcome show the counters against these totals, which are kept from the
    // request.
    totalRows = AnalysisRowCount(request);
    games = request.games;
    inputs->ShowUsedSeed(request.seed);
    clock.start();
    // The job captures its own copy of the request, so the worker reads nothing owned by the
    // window. ShowProgress is the progress callback, and AnalysisEnded receives the job's outcome.
    runner->Start(
        { kRunningText, kFailedText, true, [this] { ShowProgress(); }, {} },
        [request](JobControl& control) { return PlayAnalysisJob(request, control); },
        [this](
            std::shared_ptr<const AnalysisOutcome> outcome) { AnalysisEnded(std::move(outcome)); });
}

void TAnalysisWindow::CancelAnalysis()
{
    // 中止 can be asked once: the button waits, disabled, for the analysis to stop.
    if (runner->Cancel())
        inputs->SetBusy(true, false);
}

void TAnalysisWindow::SetBusy(bool busy)
{
    // The start button is enabled as 中止 only while the runner can still cancel.
    inputs->SetBusy(busy, runner->CanCancel());
    // An outcome with no rows, such as an analysis cancelled before any run completed, leaves
    // every export disabled.
    const bool results = !busy && shown && !shown->result.rows.empty();
    exportRunsAction->setEnabled(results);
    exportSummaryAction->setEnabled(results);
    for (QAction* action : exportChartActions)
        action->setEnabled(results);
}

void TAnalysisWindow::ShowProgress()
{
    // The worker updates these counters, so they are read with atomic loads.
    const RunsControl& control = runner->Control().Runs();
    // The clock counts milliseconds. For example, 2500 ms shows as 2.5 seconds.
    progress->Show(control.runsDone.load(), totalRows, control.gamesDone.load(), games,
        static_cast<double>(clock.elapsed()) / 1000, false);
    // Once every row is done, only the summary remains, so the message changes to say so.
    if (control.runsDone.load() >= totalRows)
        SetMessage(kComputingText);
}

void TAnalysisWindow::AnalysisEnded(std::shared_ptr<const AnalysisOutcome> outcome)
{
    // The cancel flag is read before the outcome is shown, so that the final message can tell a
    // cancelled analysis from a finished one.
    const bool cancelled = runner->Control().CancelRequested();
    // A null outcome, which comes from an abandoned job, leaves the window cleared.
    ShowOutcome(std::move(outcome));
    // The exports follow the outcome now shown.
    SetBusy(false);
    SetMessage(cancelled ? kCancelledText : kFinishedText);
}

void TAnalysisWindow::ShowOutcome(std::shared_ptr<const AnalysisOutcome> outcome)
{
    // The old outcome is released before the new one is kept.
    ClearOutcome();
    if (!outcome)
        return;
    shown = std::move(outcome);
    const AnalysisResult& result = shown->result;

    // The aliasing constructor points at the table while sharing ownership of the whole outcome.
    summaryList->Show(SummaryTableText(std::shared_ptr<const SummaryTable>(shown, &shown->table)));

    // Signals are blocked so that resetting the indicator does not sort once on its own; the
    // explicit SortRuns then sorts exactly once.
    runList->Header()->blockSignals(true);
    runList->Header()->setSortIndicator(0, Qt::AscendingOrder);
    runList->Header()->blockSignals(false);
    SortRuns(0, Qt::AscendingOrder);

    const AnalysisChartFeeds& feeds = shown->feeds;
    charts->ShowHistogram(std::shared_ptr<const HistogramFeed>(shown, &feeds.histogram));
    charts->ShowBySetting(std::shared_ptr<const IntervalChartFeed>(shown, &feeds.payout),
        std::shared_ptr<const IntervalChartFeed>(shown, &feeds.winRate));
    // The by-setting tab is disabled when there are no payout items to chart.
    tabs->setTabEnabled(2, !feeds.payout.items.empty());
    bandGroupComboBox->blockSignals(true);
    for (const GroupSummary& group : shown->summary.groups)
        bandGroupComboBox->addItem(FromStd(GroupLabel(group.setting)));
    // The last group is selected. With three groups, that is index 2. With none, the index is -1,
    // and ShowBandGroup then clears the band chart.
    bandGroupComboBox->setCurrentIndex(bandGroupComboBox->count() - 1);
    bandGroupComboBox->blockSignals(false);
    ShowBandGroup(bandGroupComboBox->currentIndex());

    const RunsControl& control = runner->Control().Runs();
    // The final row uses the job's own seconds, not the window's clock.
    progress->Show(
        control.runsDone.load(), totalRows, control.gamesDone.load(), games, shown->seconds, true);
    inputs->ShowUsedSeed(result.request.seed);
    outcomeLabel->setText(FromStd(AnalysisOutcomeText(result, shown->seconds)));
    payoutMeaningLabel->setText(FromStd(PayoutMeaningText(result.request.games)));
    QPalette palette = outcomeLabel->palette();
    // A partial result is shown in red; a full one uses the palette's text colour.
    palette.setColor(QPalette::WindowText, result.partial ? Qt::red : palette.text().color());
    outcomeLabel->setPalette(palette);
}

void TAnalysisWindow::ClearOutcome()
{
    summaryList->Clear();
    runList->Clear();
    runOrder.clear();
    charts->Clear();
    bandGroupComboBox->blockSignals(true);
    bandGroupComboBox->clear();
    bandGroupComboBox->blockSignals(false);
    outcomeLabel->clear();
    payoutMeaningLabel->clear();
    progress->Clear();
    // `shown` is reset last, after every view has dropped its own reference to the outcome's
    // parts.
    shown.reset();
}

void TAnalysisWindow::ShowBandGroup(int group)
{
    // An out-of-range group, including the -1 of an empty combo box, shows an empty band chart.
    if (!shown || group < 0 || group >= static_cast<int>(shown->feeds.bands.size())) {
        charts->ShowBand(nullptr);
        return;
    }
    charts->ShowBand(std::shared_ptr<const BandFeed>(
        shown, &shown->feeds.bands[static_cast<std::size_t>(group)]));
}

void TAnalysisWindow::SortRuns(int column, Qt::SortOrder order)
{
    if (!shown || column < 0 || column >= static_cast<int>(kRunRowFieldCount))
        return;
    // runOrder holds positions in the shown rows, so the table shows the rows in place through the
    // outcome's ownership.
    runOrder = RunRowOrder(
        shown->result.rows, static_cast<std::size_t>(column), order == Qt::DescendingOrder);
    runList->Show(RunRowsTable(
        std::shared_ptr<const std::vector<RunRow>>(shown, &shown->result.rows), runOrder));
}

const RunRow& TAnalysisWindow::RunAt(int row) const
{
    // The caller must ensure that an outcome is shown and that row is below runOrder.size();
    // ShowRunInMainWindow checks both.
    return shown->result.rows[runOrder[static_cast<std::size_t>(row)]];
}

QAbstractItemView* TAnalysisWindow::SummaryView() const { return summaryList->View(); }

QAbstractItemView* TAnalysisWindow::RunListView() const { return runList->View(); }

QString TAnalysisWindow::MessageText() const { return messagePanel->text(); }

void TAnalysisWindow::SetMessage(const QString& text) { messagePanel->setText(text); }

void TAnalysisWindow::closeEvent(QCloseEvent* event)
{
    // The worker is told at once, and nothing it brings back is shown.
    runner->Abandon();
    QMainWindow::closeEvent(event);
}
