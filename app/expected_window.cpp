/*
 * Builds and drives the 期待値 window. StartPass reads and checks the inputs, clears the shown
 * outcome and hands PlayExpectedValueJob to the command runner; while the job runs, a progress
 * callback draws the runner's counters, and when it returns ShowOutcome fills the four lists,
 * refills the chart combo boxes with their signals blocked, and feeds the chart on screen at once
 * and the other two at later turns of the event loop. `shown` is the single outcome held, and
 * SetBusy enables the exports only when it holds complete runs. Closing abandons the worker, and
 * the destructor resets the runner before the other fields go.
 */
#include "app/expected_window.h"

#include "app/message_texts.h"
#include "app/qt_text.h"
#include "app/report_list.h"
#include "app/runs_input_box.h"
#include "app/runs_progress_row.h"
#include "app/window_parts.h"
#include "chart/curve_chart.h"
#include "chart/grouped_bar_chart.h"
#include "expected/expected_feeds.h"
#include "expected/expected_lists.h"
#include "expected/expected_texts.h"
#include "runs/runs_texts.h"
#include "simulation/memory_budget.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <ctime>
#include <functional>

namespace {

// What the message panel says of a pass: while it plays, after it ended whole, cancelled or
// failed.
const CommandRunner::Command kPassCommand { QStringLiteral("期待値を集計中・・・"),
    QStringLiteral("エラーにより集計を中断しました。"), true, {}, {} };
// Indexed by whether the pass was cancelled: 0 when it ended whole, 1 when it was cancelled.
const std::array<QString, 2> kPassEndTexts { QStringLiteral("集計完了"),
    QStringLiteral("集計を中止しました。") };
// The curve's group box: every group, then each one.
const QString kEveryGroupText = QStringLiteral("すべて");

} // namespace

// The members are initialised in their declared order, which matters here: listHost is given
// *runner, so runner must be declared before it. quitGames starts as the preset rules.
TExpectedValueWindow::TExpectedValueWindow(Dialogs& dialogsToUse, QWidget* parent)
    : QMainWindow(parent, Qt::Window)
    , dialogs(dialogsToUse)
    , runner(std::make_unique<CommandRunner>(this, dialogsToUse))
    , listHost(std::make_unique<ReportListHost>(dialogsToUse, *runner))
    , quitGames(kDefaultQuitGames.begin(), kDefaultQuitGames.end())
{
    setObjectName(QStringLiteral("ExpectedValueWindow"));
    setWindowTitle(QStringLiteral("期待値 - Zoruravuv"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Both outcome exports offer only the TSV filter.
    for (ExportDialogState* state : { &tablesExport, &sumsExport })
        state->filters = { kTsvFilter };
    BuildMenus();
    BuildControls();
    resize(1180, 900);
    // The connections and the first state come after the widgets are built, because ClearOutcome
    // and SetBusy touch every list, chart and button.
    connect(runner.get(), &CommandRunner::BusyChanged, this, &TExpectedValueWindow::SetBusy);
    connect(runner.get(), &CommandRunner::Finished, this, &TExpectedValueWindow::CommandFinished);
    ShowQuitGames();
    ClearOutcome();
    SetBusy(false);
}

// Without the reset, runner would be destroyed last of the members declared after `dialogs`, after
// shown, listHost and the export states it may still be using.
TExpectedValueWindow::~TExpectedValueWindow()
{
    // The worker stops before the data it reads goes.
    runner.reset();
}

void TExpectedValueWindow::BuildMenus()
{
    QMenu* file = NewFileMenu(this);
    exportTablesAction = AddMenuItem(file, QStringLiteral("集計表を保存(&S)..."),
        "ExportTablesMenu", [this] { ExportTables(); });
    exportSumsAction = AddMenuItem(file, QStringLiteral("合計を保存 (合算用)(&U)..."),
        "ExportSumsMenu", [this] { ExportSums(); });
    // The items are in the order of the Chart enum, since the callback casts the item's index to
    // Chart.
    const std::array<const char*, kChartCount> items { "期待値グラフ(&E)...", "ゾーン(&Z)...",
        "ヤメ時比較(&Y)..." };
    exportChartActions = AddChartMenuItems(
        file, this, items, [this](std::size_t c) { ExportChart(static_cast<Chart>(c)); });
}

void TExpectedValueWindow::BuildControls()
{
    QVBoxLayout* layout = NewClientArea(this);
    inputs = new RunsInputBox(QStringLiteral("8000"), QStringLiteral("2000"));
    // BuildQuitRow adds itself to the input box's grid, so it needs `inputs` made first; RowCount
    // places the row below the box's own rows.
    BuildQuitRow(inputs->RowCount());
    layout->addWidget(inputs);
    progress = new RunsProgressRow;
    layout->addWidget(progress);
    outcomeLabel = new QLabel;
    outcomeLabel->setObjectName(QStringLiteral("OutcomeLabel"));
    outcomeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(outcomeLabel);

    QSplitter* splitter = NewResultsSplitter();
    splitter->addWidget(BuildCharts());
    splitter->addWidget(BuildLists());
    // The chart pane takes any height the splitter gains; the lists keep theirs.
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({ 480, 230 });
    layout->addWidget(splitter, 1);
    messagePanel = NewMessagePanel(this, *runner);

    // Escape cancels at any time; CancelPass does nothing when the runner refuses the cancel.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &TExpectedValueWindow::CancelPass);
    connect(inputs, &RunsInputBox::StartClicked, this, &TExpectedValueWindow::StartButtonClick);
    // StartRequested goes straight to StartPass, which beeps instead of starting while a pass
    // runs.
    connect(inputs, &RunsInputBox::StartRequested, this, &TExpectedValueWindow::StartPass);
}

void TExpectedValueWindow::BuildQuitRow(int row)
{
    auto* boxes = new QHBoxLayout;
    quitList = new QListWidget;
    quitList->setObjectName(QStringLiteral("QuitList"));
    quitList->setFlow(QListView::LeftToRight);
    quitList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // One text line high plus 12 pixels, so the rules show as a single row that scrolls sideways.
    quitList->setFixedSize(300, quitList->fontMetrics().height() + 12);
    quitList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    quitList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    quitList->setSpacing(2);
    AddLabelled(boxes, QStringLiteral("ヤメ時"), quitList);
    quitEdit = new QLineEdit;
    quitEdit->setObjectName(QStringLiteral("QuitEdit"));
    quitEdit->setFixedWidth(70);
    quitEdit->setPlaceholderText(QStringLiteral("例: 400"));
    boxes->addWidget(quitEdit);
    quitAddButton = new QPushButton(QStringLiteral("追加"));
    quitAddButton->setObjectName(QStringLiteral("QuitAddButton"));
    quitRemoveButton = new QPushButton(QStringLiteral("削除"));
    quitRemoveButton->setObjectName(QStringLiteral("QuitRemoveButton"));
    quitResetButton = new QPushButton(QStringLiteral("0,1,32,193に戻す"));
    quitResetButton->setObjectName(QStringLiteral("QuitResetButton"));
    for (QPushButton* button : { quitAddButton, quitRemoveButton, quitResetButton })
        boxes->addWidget(button);
    boxes->addSpacing(16);
    stretchesComboBox = NewComboBox("StretchesComboBox");
    for (const EntryStretchChoice& choice : kEntryStretchChoices)
        stretchesComboBox->addItem(FromStd(choice.text));
    AddLabelled(boxes, QStringLiteral("座る台"), stretchesComboBox);
    boxes->addSpacing(16);
    exchangeComboBox = NewComboBox("ExchangeComboBox");
    // Typed rates are used as they are but never added to the list; Enter in the box's editor
    // starts a pass.
    exchangeComboBox->setEditable(true);
    exchangeComboBox->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string_view rate : kExchangeChoices)
        exchangeComboBox->addItem(FromStd(rate));
    exchangeComboBox->setMinimumWidth(70);
    AddLabelled(boxes, QStringLiteral("交換率"), exchangeComboBox);
    boxes->addWidget(new QLabel(QStringLiteral("枚/100円")));
    boxes->addStretch(1);
    // The row spans every column of the input box's grid.
    inputs->Grid()->addLayout(boxes, row, 0, 1, inputs->Columns());

    connect(quitAddButton, &QPushButton::clicked, this, &TExpectedValueWindow::AddQuitRules);
    connect(quitEdit, &QLineEdit::returnPressed, this, &TExpectedValueWindow::AddQuitRules);
    connect(quitRemoveButton, &QPushButton::clicked, this, &TExpectedValueWindow::RemoveQuitRules);
    connect(quitResetButton, &QPushButton::clicked, this, &TExpectedValueWindow::ResetQuitRules);
    // The window filters the list's keys so Delete removes rules.
    quitList->installEventFilter(this);
    connect(exchangeComboBox->lineEdit(), &QLineEdit::returnPressed, this,
        &TExpectedValueWindow::StartPass);
}

QWidget* TExpectedValueWindow::BuildCharts()
{
    chartTabs = new QTabWidget;
    chartTabs->setObjectName(QStringLiteral("ChartTabs"));

    curveChart = new CurveChart;
    curveChart->setObjectName(QStringLiteral("CurveChart"));
    auto* curveBoxes = new QHBoxLayout;
    curveQuitComboBox = NewComboBox("CurveQuitComboBox");
    curveGroupComboBox = NewComboBox("CurveGroupComboBox");
    AddLabelled(curveBoxes, QStringLiteral("ヤメ時"), curveQuitComboBox);
    curveBoxes->addSpacing(12);
    AddLabelled(curveBoxes, QStringLiteral("設定"), curveGroupComboBox);
    chartTabs->addTab(NewChartPage(curveBoxes, { curveChart }), QStringLiteral("期待値"));

    zoneChart = new CurveChart;
    zoneChart->setObjectName(QStringLiteral("ZoneChart"));
    auto* zoneBoxes = new QHBoxLayout;
    zoneGroupComboBox = NewComboBox("ZoneGroupComboBox");
    AddLabelled(zoneBoxes, QStringLiteral("設定"), zoneGroupComboBox);
    chartTabs->addTab(NewChartPage(zoneBoxes, { zoneChart }), QStringLiteral("ゾーン"));

    quitChart = new GroupedBarChart;
    quitChart->setObjectName(QStringLiteral("QuitChart"));
    chartTabs->addTab(NewChartPage(nullptr, { quitChart }), QStringLiteral("ヤメ時比較"));

    // Changing a box redraws its chart; ShowOutcome and ClearOutcome block these signals while
    // they refill or empty the boxes.
    connect(
        curveQuitComboBox, &QComboBox::currentIndexChanged, this, &TExpectedValueWindow::ShowCurve);
    connect(curveGroupComboBox, &QComboBox::currentIndexChanged, this,
        &TExpectedValueWindow::ShowCurve);
    connect(
        zoneGroupComboBox, &QComboBox::currentIndexChanged, this, &TExpectedValueWindow::ShowZones);
    connect(curveChart, &CurveChart::ContextMenuRequested, this,
        [this](const QPoint& at) { ShowChartMenu(kCurveChart, at); });
    connect(zoneChart, &CurveChart::ContextMenuRequested, this,
        [this](const QPoint& at) { ShowChartMenu(kZoneChart, at); });
    connect(quitChart, &GroupedBarChart::ContextMenuRequested, this,
        [this](const QPoint& at) { ShowChartMenu(kQuitChart, at); });
    return chartTabs;
}

QWidget* TExpectedValueWindow::BuildLists()
{
    listTabs = new QTabWidget;
    listTabs->setObjectName(QStringLiteral("ListTabs"));
    struct Page
    {
        ReportList::Length length;
        std::span<const ListColumn> columns;
        const char* caption;
        const char* viewName;
    };
    // The pages are in the order of the List enum, since lists[i] is later reached through it.
    const std::array<Page, kListCount> pages { {
        { ReportList::Length::kShort, kQuitListColumns, "ヤメ時", "QuitListView" },
        { ReportList::Length::kShort, kAimListColumns, "狙い目", "AimListView" },
        { ReportList::Length::kAnyLength, kExpectedListColumns, "期待値", "ExpectedListView" },
        { ReportList::Length::kAnyLength, kZoneListColumns, "ゾーン", "ZoneListView" },
    } };
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const QString caption = QString::fromUtf8(pages[i].caption);
        // The list is parented to the tab widget, which deletes it with the window.
        lists[i] = new ReportList(pages[i].length, pages[i].columns, caption, *listHost, listTabs);
        lists[i]->View()->setObjectName(QString::fromUtf8(pages[i].viewName));
        listTabs->addTab(lists[i]->View(), caption);
    }
    return listTabs;
}

void TExpectedValueWindow::StartButtonClick()
{
    // While a pass runs the button is 中止.
    if (!IsBusy())
        StartPass();
    else
        CancelPass();
}

void TExpectedValueWindow::StartPass()
{
    const ExpectedValueInputTexts texts { inputs->Texts(), QuitGamesText(quitGames),
        ToStd(stretchesComboBox->currentText()), ToStd(exchangeComboBox->currentText()) };
    if (IsBusy()) {
        QApplication::beep();
        return;
    }
    // The seed is the current time in seconds, and the available memory is passed to the check
    // with the texts.
    const auto checked = CheckExpectedValueInputs(
        texts, static_cast<std::uint32_t>(std::time(nullptr)), SystemAvailableMemory());
    if (const auto* rejection = std::get_if<RunsInputRejection>(&checked)) {
        // Nothing changes: the results shown stay.
        ShowRunsInputRejection(dialogs, this, *rejection);
        return;
    }
    const auto& accepted = std::get<ExpectedValueInputs>(checked);
    // The shown outcome goes first, so that two passes are never held at once.
    ClearOutcome();
    // totalRows and games are the totals the progress row measures the counters against.
    totalRows = RunsRowCount(accepted.request);
    games = accepted.request.games;
    inputs->ShowUsedSeed(accepted.request.seed);
    // The clock gives the elapsed time shown while the pass runs.
    clock.start();
    CommandRunner::Command command = kPassCommand;
    command.progress = [this] { ShowProgress(false); };
    runner->Start(
        command,
        [accepted](JobControl& control) { return PlayExpectedValueJob(accepted, control); },
        [this](std::shared_ptr<const ExpectedValueOutcome> outcome) {
            // A cancelled pass still returns the outcome of its complete runs; it is shown like a
            // whole one and only the message differs.
            const bool cancelled = runner->Control().CancelRequested();
            ShowOutcome(std::move(outcome));
            // The exports follow the outcome now shown.
            SetBusy(false);
            SetMessage(kPassEndTexts[cancelled ? 1 : 0]);
        });
}

void TExpectedValueWindow::CancelPass()
{
    // 中止 can be asked once: the button waits, disabled, for the pass to stop.
    if (runner->Cancel())
        inputs->SetBusy(true, false);
}

void TExpectedValueWindow::SetBusy(bool busy)
{
    // Whether 中止 is enabled comes from the runner, so an export that cannot be cancelled leaves it
    // off.
    inputs->SetBusy(busy, runner->CanCancel());
    for (QWidget* box : std::initializer_list<QWidget*> { quitList, quitEdit, quitAddButton,
             quitRemoveButton, quitResetButton, stretchesComboBox, exchangeComboBox })
        box->setEnabled(!busy);
    // The exports need an idle window and an outcome with at least one complete run; a pass
    // cancelled before any run ended leaves them off.
    const bool results = !busy && shown && shown->result.completeRuns > 0;
    exportTablesAction->setEnabled(results);
    exportSumsAction->setEnabled(results);
    for (QAction* action : exportChartActions)
        action->setEnabled(results);
}

void TExpectedValueWindow::ShowProgress(bool ended)
{
    const RunsControl& control = runner->Control().Runs();
    // While the pass runs the time is the clock's; at its end it is the job's own measure, from
    // the start of the runs to the end of the figures.
    const double seconds
        = ended && shown ? shown->seconds : static_cast<double>(clock.elapsed()) / 1000;
    progress->Show(
        control.runsDone.load(), totalRows, control.gamesDone.load(), games, seconds, ended);
    // When every row is done but the job has not returned, its figures are being worked out: with
    // totalRows 8000, the message changes once runsDone reaches 8000.
    if (!ended && control.runsDone.load() >= totalRows)
        SetMessage(kComputingText);
}

void TExpectedValueWindow::ShowOutcome(std::shared_ptr<const ExpectedValueOutcome> outcome)
{
    // ClearOutcome empties the lists, boxes and charts first, so a null outcome, from an abandoned
    // job, leaves the window empty.
    ClearOutcome();
    shown = std::move(outcome);
    if (!shown)
        return;
    const ExpectedValueResult& result = shown->result;
    // This pointer shares ownership of the whole outcome while pointing at its figures, so the
    // tables keep the outcome alive.
    const std::shared_ptr<const ExpectedValueFigures> figures(shown, &shown->figures);
    lists[kQuitList]->Show(QuitListTable(figures));
    lists[kAimList]->Show(AimListTable(figures));
    lists[kExpectedList]->Show(ExpectedListTable(figures));
    lists[kZoneList]->Show(ZoneListTable(figures));

    // Without blocking, each addItem would redraw a chart from boxes still being filled.
    for (QComboBox* box : { curveQuitComboBox, curveGroupComboBox, zoneGroupComboBox })
        box->blockSignals(true);
    for (const std::int32_t quit : figures->quitGames)
        curveQuitComboBox->addItem(FromStd(QuitRuleLabel(quit)));
    // Entry 0 of the curve's group box is every group, so ShowCurve takes 1 from its index: entry
    // 2 is groups[1].
    curveGroupComboBox->addItem(kEveryGroupText);
    for (const ExpectedGroupFigures& group : figures->groups) {
        curveGroupComboBox->addItem(FromStd(ExpectedGroupLabel(group.setting)));
        zoneGroupComboBox->addItem(FromStd(ExpectedGroupLabel(group.setting)));
    }
    // The zone box starts on the last group.
    zoneGroupComboBox->setCurrentIndex(zoneGroupComboBox->count() - 1);
    // No signal fires for the indexes set while blocked, so the charts are fed explicitly below.
    for (QComboBox* box : { curveQuitComboBox, curveGroupComboBox, zoneGroupComboBox })
        box->blockSignals(false);
    // The chart on screen is fed now, the others each at a later turn of the event loop, so
    // that the window answers between them.
    const std::array<std::function<void()>, kChartCount> feeds { [this] { ShowCurve(); },
        [this] { ShowZones(); }, [this] { quitChart->Show(QuitComparisonBars(shown->figures)); } };
    // The tab index is a Chart, since the tabs were added in the enum's order.
    const auto onScreen = static_cast<std::size_t>(chartTabs->currentIndex());
    feeds[onScreen]();
    for (std::size_t c = 0; c < feeds.size(); ++c) {
        if (c != onScreen)
            QTimer::singleShot(0, this, [this, feed = feeds[c], outcome = shown] {
                if (shown == outcome)
                    feed();
            });
    }

    // Called after `shown` is set, so the final time is the job's.
    ShowProgress(true);
    outcomeLabel->setText(FromStd(RunsOutcomeText(result.request, result.completeRuns,
                                      result.partial, shown->seconds, "集計完了")
        + "  " + ExpectedConditionsText(*figures)));
    QPalette palette = outcomeLabel->palette();
    // A partial outcome is written in red.
    palette.setColor(QPalette::WindowText, result.partial ? Qt::red : palette.text().color());
    outcomeLabel->setPalette(palette);
}

void TExpectedValueWindow::ClearOutcome()
{
    for (ReportList* list : lists)
        list->Clear();
    // The boxes are emptied with signals blocked, so clearing them draws nothing from the outcome
    // going away.
    for (QComboBox* box : { curveQuitComboBox, curveGroupComboBox, zoneGroupComboBox }) {
        box->blockSignals(true);
        box->clear();
        box->blockSignals(false);
    }
    curveChart->Clear();
    zoneChart->Clear();
    quitChart->Clear();
    outcomeLabel->clear();
    progress->Clear();
    shown.reset();
}

void TExpectedValueWindow::ShowCurve()
{
    // An empty box gives index -1, which clears the chart.
    const int quit = curveQuitComboBox->currentIndex();
    const int group = curveGroupComboBox->currentIndex();
    if (!shown || quit < 0 || group < 0) {
        curveChart->Clear();
        return;
    }
    // Entry 0 of the group box becomes no group, for every group; entry n becomes group n - 1.
    curveChart->Show(ExpectedCurveChart(shown->figures, static_cast<std::size_t>(quit),
        group == 0 ? std::nullopt : std::optional<std::size_t>(group - 1)));
}

void TExpectedValueWindow::ShowZones()
{
    const int group = zoneGroupComboBox->currentIndex();
    if (!shown || group < 0) {
        zoneChart->Clear();
        return;
    }
    // The zone box has no every-group entry, so its index is the group's.
    zoneChart->Show(ZoneHazardChart(shown->figures, static_cast<std::size_t>(group)));
}

QWidget* TExpectedValueWindow::ChartWidget(Chart chart) const
{
    const std::array<QWidget*, kChartCount> widgets { curveChart, zoneChart, quitChart };
    // The array is in the order of the Chart enum it is indexed by.
    return widgets[chart];
}

QAbstractItemView* TExpectedValueWindow::ListView(List list) const { return lists[list]->View(); }

QString TExpectedValueWindow::MessageText() const { return messagePanel->text(); }

void TExpectedValueWindow::SetMessage(const QString& text) { messagePanel->setText(text); }

bool TExpectedValueWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Delete in the ヤメ時 list removes the selected rules.
    if (watched == quitList && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Delete)) {
        RemoveQuitRules();
        // Returning true keeps the list from handling the key itself.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TExpectedValueWindow::closeEvent(QCloseEvent* event)
{
    // The worker is told at once, and nothing it brings back is shown; the window waits for it
    // when it is deleted.
    runner->Abandon();
    // The base accepts the close, and with WA_DeleteOnClose set in the constructor the window is
    // then deleted, which runs the destructor.
    QMainWindow::closeEvent(event);
}
