#include "app/analysis_window.h"

#include "analysis/progress_text.h"
#include "analysis/summary_texts.h"
#include "app/message_texts.h"
#include "app/qt_text.h"
#include "app/report_list.h"
#include "runs/runs_request.h"
#include "simulation/memory_budget.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <ctime>

namespace {

const QString kRunningText = QStringLiteral("分析中・・・");
const QString kFinishedText = QStringLiteral("分析完了");
const QString kCancelledText = QStringLiteral("分析を中止しました。");
const QString kFailedText = QStringLiteral("エラーにより分析を中断しました。");

QLineEdit* NewEdit(const QString& name, const QString& text, int width)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setFixedWidth(width);
    return edit;
}

QLabel* NewLabel(const QString& text, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(text);
    if (buddy != nullptr)
        label->setBuddy(buddy);
    return label;
}

} // namespace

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
    runExport.filters = { QStringLiteral("タブ区切りテキスト (*.tsv)") };
    summaryExport.filters = { QStringLiteral("タブ区切りテキスト (*.tsv)") };

    BuildMenus();
    BuildControls();
    resize(1120, 800);

    connect(runner.get(), &CommandRunner::BusyChanged, this, &TAnalysisWindow::SetBusy);
    connect(runner.get(), &CommandRunner::Message, this, &TAnalysisWindow::SetMessage);
    connect(runner.get(), &CommandRunner::Finished, this, &TAnalysisWindow::CommandFinished);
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
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->setObjectName(QStringLiteral("FileMenu"));
    exportRunsAction = file->addAction(
        QStringLiteral("試行一覧を保存(&R)..."), this, &TAnalysisWindow::ExportRuns);
    exportRunsAction->setObjectName(QStringLiteral("ExportRunsMenu"));
    exportSummaryAction = file->addAction(
        QStringLiteral("集計を保存(&S)..."), this, &TAnalysisWindow::ExportSummary);
    exportSummaryAction->setObjectName(QStringLiteral("ExportSummaryMenu"));
    QMenu* images = file->addMenu(QStringLiteral("グラフを画像として保存(&G)"));
    const std::array<const char*, AnalysisCharts::kChartCount> items { "差枚の分布(&D)...",
        "差枚の推移(&B)...", "設定別の機械割(&P)...", "設定別の勝率(&W)..." };
    for (std::size_t c = 0; c < items.size(); ++c) {
        const auto chart = static_cast<AnalysisCharts::Chart>(c);
        exportChartActions[c] = images->addAction(
            QString::fromUtf8(items[c]), this, [this, chart] { ExportChart(chart); });
        exportChartActions[c]->setObjectName(QStringLiteral("ExportChartMenu%1").arg(c));
    }
    file->addSeparator();
    file->addAction(QStringLiteral("閉じる(&C)"), this, &QWidget::close);
}

void TAnalysisWindow::BuildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(BuildInputs());

    auto* progressRow = new QHBoxLayout;
    progressBar = new QProgressBar;
    progressBar->setObjectName(QStringLiteral("ProgressBar"));
    progressBar->setRange(0, 100);
    progressBar->setTextVisible(true);
    runsLabel = new QLabel;
    runsLabel->setObjectName(QStringLiteral("ProgressRunsLabel"));
    rateLabel = new QLabel;
    rateLabel->setObjectName(QStringLiteral("ProgressRateLabel"));
    remainingLabel = new QLabel;
    remainingLabel->setObjectName(QStringLiteral("ProgressRemainingLabel"));
    for (QLabel* label : { runsLabel, rateLabel, remainingLabel })
        label->setMinimumWidth(130);
    progressRow->addWidget(progressBar, 1);
    progressRow->addWidget(runsLabel);
    progressRow->addWidget(rateLabel);
    progressRow->addWidget(remainingLabel);
    layout->addLayout(progressRow);

    outcomeLabel = new QLabel;
    outcomeLabel->setObjectName(QStringLiteral("OutcomeLabel"));
    outcomeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(outcomeLabel);
    payoutMeaningLabel = new QLabel;
    payoutMeaningLabel->setObjectName(QStringLiteral("PayoutMeaningLabel"));
    payoutMeaningLabel->setWordWrap(true);
    layout->addWidget(payoutMeaningLabel);
    layout->addWidget(BuildResults(), 1);
    setCentralWidget(client);

    messagePanel = new QLabel;
    messagePanel->setObjectName(QStringLiteral("MessagePanel"));
    statusBar()->addWidget(messagePanel, 1);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &TAnalysisWindow::CancelAnalysis);
}

QWidget* TAnalysisWindow::BuildInputs()
{
    auto* box = new QGroupBox(QStringLiteral("条件"));
    box->setObjectName(QStringLiteral("InputsBox"));
    auto* grid = new QGridLayout(box);

    playNumEdit = NewEdit(QStringLiteral("PlayNumEdit"), QStringLiteral("8000"), 80);
    runsEdit = NewEdit(QStringLiteral("RunsEdit"), QStringLiteral("1000"), 80);
    settingComboBox = new QComboBox;
    settingComboBox->setObjectName(QStringLiteral("SettingComboBox"));
    settingComboBox->setEditable(true);
    settingComboBox->setInsertPolicy(QComboBox::NoInsert);
    settingComboBox->addItems(
        { "1", "2", "3", "4", "5", "6", "?", FromStd(kAllSettingsText), FromStd(kSettingMixText) });
    settingComboBox->setCurrentText(FromStd(kAllSettingsText));
    settingComboBox->setMinimumWidth(90);
    seedEdit = NewEdit(QStringLiteral("SeedEdit"), QString(), 100);
    seedEdit->setPlaceholderText(QStringLiteral("空欄: 時刻"));
    usedSeedEdit = NewEdit(QStringLiteral("UsedSeedEdit"), QString(), 100);
    usedSeedEdit->setReadOnly(true);
    seedCopyButton = new QPushButton(QStringLiteral("コピー"));
    seedCopyButton->setObjectName(QStringLiteral("SeedCopyButton"));
    threadsEdit = NewEdit(QStringLiteral("ThreadsEdit"), QString::number(DefaultRunThreads()), 50);
    startButton = new QPushButton(kStartText);
    startButton->setObjectName(QStringLiteral("StartButton"));
    startButton->setDefault(true);
    startButton->setMinimumWidth(80);

    int column = 0;
    const auto add = [&](const QString& caption, QWidget* input) {
        grid->addWidget(NewLabel(caption, input), 0, column++);
        grid->addWidget(input, 0, column++);
    };
    add(QStringLiteral("Play数"), playNumEdit);
    add(QStringLiteral("試行回数"), runsEdit);
    add(QStringLiteral("設定"), settingComboBox);
    add(QStringLiteral("シード"), seedEdit);
    add(QStringLiteral("使用したシード"), usedSeedEdit);
    grid->addWidget(seedCopyButton, 0, column++);
    add(QStringLiteral("スレッド数"), threadsEdit);
    grid->setColumnStretch(column++, 1);
    grid->addWidget(startButton, 0, column);

    auto* mixRow = new QHBoxLayout;
    mixRow->addWidget(NewLabel(FromStd(kSettingMixText)));
    for (std::size_t i = 0; i < weightEdits.size(); ++i) {
        weightEdits[i]
            = NewEdit(QStringLiteral("WeightEdit%1").arg(i + 1), QStringLiteral("1"), 50);
        mixRow->addWidget(NewLabel(QStringLiteral("設定%1").arg(i + 1), weightEdits[i]));
        mixRow->addWidget(weightEdits[i]);
    }
    presetComboBox = new QComboBox;
    presetComboBox->setObjectName(QStringLiteral("PresetComboBox"));
    for (const SettingMixPreset& preset : kSettingMixPresets)
        presetComboBox->addItem(FromStd(preset.name));
    mixRow->addSpacing(12);
    mixRow->addWidget(NewLabel(QStringLiteral("配分の例"), presetComboBox));
    mixRow->addWidget(presetComboBox);
    mixRow->addStretch(1);
    grid->addLayout(mixRow, 1, 0, 1, column + 1);

    connect(startButton, &QPushButton::clicked, this, &TAnalysisWindow::StartButtonClick);
    for (QLineEdit* input : { playNumEdit, runsEdit, seedEdit, threadsEdit })
        connect(input, &QLineEdit::returnPressed, this, &TAnalysisWindow::StartAnalysis);
    connect(settingComboBox->lineEdit(), &QLineEdit::returnPressed, this,
        &TAnalysisWindow::StartAnalysis);
    connect(
        settingComboBox, &QComboBox::currentTextChanged, this, &TAnalysisWindow::SettingChanged);
    connect(presetComboBox, &QComboBox::activated, this, &TAnalysisWindow::ApplyPreset);
    connect(seedCopyButton, &QPushButton::clicked, this, &TAnalysisWindow::CopyUsedSeed);
    SettingChanged();
    return box;
}

QWidget* TAnalysisWindow::BuildResults()
{
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("ResultsSplitter"));
    splitter->setChildrenCollapsible(false);

    summaryList = new ReportList(ReportList::Length::kShort, kAnalysisSummaryLongRunColumns,
        QStringLiteral("分析結果"), *listHost, splitter);
    summaryList->View()->setObjectName(QStringLiteral("SummaryView"));
    summaryList->View()->setMinimumHeight(120);
    summaryList->SetExportAction(exportSummaryAction);
    splitter->addWidget(summaryList->View());

    tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("ResultTabs"));
    for (std::size_t c = 0; c < chartAreas.size(); ++c) {
        chartAreas[c] = new QWidget;
        chartAreas[c]->setObjectName(QStringLiteral("ChartArea%1").arg(c));
    }
    tabs->addTab(chartAreas[AnalysisCharts::kHistogram], QStringLiteral("差枚の分布"));

    auto* bandPage = new QWidget;
    auto* bandLayout = new QVBoxLayout(bandPage);
    bandLayout->setContentsMargins(0, 4, 0, 0);
    auto* bandRow = new QHBoxLayout;
    bandGroupComboBox = new QComboBox;
    bandGroupComboBox->setObjectName(QStringLiteral("BandGroupComboBox"));
    bandGroupComboBox->setMinimumWidth(90);
    bandRow->addWidget(NewLabel(QStringLiteral("表示する設定"), bandGroupComboBox));
    bandRow->addWidget(bandGroupComboBox);
    bandRow->addStretch(1);
    bandLayout->addLayout(bandRow);
    bandLayout->addWidget(chartAreas[AnalysisCharts::kBand], 1);
    tabs->addTab(bandPage, QStringLiteral("差枚の推移"));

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
    runList->Header()->setSortIndicator(0, Qt::AscendingOrder);
    runList->SetExportAction(exportRunsAction);
    runList->SetMenuItems([this](QMenu& menu, const QModelIndex& at) {
        QAction* replay = menu.addAction(QStringLiteral("メイン画面に表示(&M)"), this,
            [this, row = at.row()] { ShowRunInMainWindow(row); });
        replay->setEnabled(at.isValid() && viewer != nullptr);
    });
    runLayout->addWidget(runList->View(), 1);
    tabs->addTab(runPage, QStringLiteral("試行一覧"));
    splitter->addWidget(tabs);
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
    connect(
        runList->Header(), &QHeaderView::sortIndicatorChanged, this, &TAnalysisWindow::SortRuns);
    connect(runList->View(), &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& index) { ShowRunInMainWindow(index.row()); });
    return splitter;
}

AnalysisInputTexts TAnalysisWindow::InputTexts() const
{
    AnalysisInputTexts texts;
    texts.games = ToStd(playNumEdit->text());
    texts.runs = ToStd(runsEdit->text());
    texts.setting = ToStd(settingComboBox->currentText());
    for (std::size_t i = 0; i < weightEdits.size(); ++i)
        texts.weights[i] = ToStd(weightEdits[i]->text());
    texts.seed = ToStd(seedEdit->text());
    texts.threads = ToStd(threadsEdit->text());
    return texts;
}

void TAnalysisWindow::SettingChanged()
{
    const bool mix = settingComboBox->currentText() == FromStd(kSettingMixText);
    for (QLineEdit* edit : weightEdits)
        edit->setEnabled(mix && !IsBusy());
    presetComboBox->setEnabled(mix && !IsBusy());
}

void TAnalysisWindow::ApplyPreset(int preset)
{
    if (preset < 0 || preset >= static_cast<int>(kSettingMixPresets.size()))
        return;
    const auto& weights = kSettingMixPresets[static_cast<std::size_t>(preset)].weights;
    for (std::size_t i = 0; i < weights.size(); ++i)
        weightEdits[i]->setText(QString::number(weights[i]));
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
    if (IsBusy()) {
        QApplication::beep();
        return;
    }
    // The last seed taken from the clock by any analysis window of the program.
    static std::optional<std::uint32_t> lastClockSeed;
    const std::uint32_t clockSeed
        = ClockSeed(static_cast<std::uint32_t>(std::time(nullptr)), lastClockSeed);
    const auto checked = CheckAnalysisInputs(InputTexts(), clockSeed, SystemAvailableMemory());
    if (const auto* rejection = std::get_if<AnalysisInputRejection>(&checked)) {
        // Nothing changes: the results shown stay.
        if (rejection->kind == AnalysisInputRejection::Kind::NotInteger)
            dialogs.ShowGeneralError(this, GeneralErrorText(FromStd(rejection->message)));
        else
            dialogs.ShowInputError(this, FromStd(rejection->message));
        return;
    }
    const auto& request = std::get<AnalysisRequest>(checked);
    if (request.seed == clockSeed)
        lastClockSeed = clockSeed;
    // The shown outcome goes first, so that two analyses are never held at once.
    ClearOutcome();
    totalRows = AnalysisRowCount(request);
    games = request.games;
    usedSeedEdit->setText(QString::number(request.seed));
    clock.start();
    runner->Start(
        { kRunningText, kFailedText, true, [this] { ShowProgress(); }, {} },
        [request](JobControl& control) { return PlayAnalysisJob(request, control); },
        [this](
            std::shared_ptr<const AnalysisOutcome> outcome) { AnalysisEnded(std::move(outcome)); });
}

void TAnalysisWindow::CancelAnalysis()
{
    if (runner->Cancel())
        startButton->setEnabled(false);
}

void TAnalysisWindow::SetBusy(bool busy)
{
    for (QWidget* input : std::initializer_list<QWidget*> {
             playNumEdit, runsEdit, settingComboBox, seedEdit, threadsEdit })
        input->setEnabled(!busy);
    startButton->setText(busy ? kCancelText : kStartText);
    startButton->setEnabled(!busy || runner->CanCancel());
    SettingChanged();
    const bool results = !busy && shown && !shown->result.rows.empty();
    exportRunsAction->setEnabled(results);
    exportSummaryAction->setEnabled(results);
    for (QAction* action : exportChartActions)
        action->setEnabled(results);
    seedCopyButton->setEnabled(!usedSeedEdit->text().isEmpty());
}

void TAnalysisWindow::ShowProgress()
{
    const RunsControl& control = runner->Control().Runs();
    const AnalysisProgressTexts texts = DescribeAnalysisProgress(control.runsDone.load(), totalRows,
        control.gamesDone.load(), games, static_cast<double>(clock.elapsed()) / 1000);
    progressBar->setValue(texts.percent);
    runsLabel->setText(FromStd(texts.runs));
    rateLabel->setText(FromStd(texts.rate));
    remainingLabel->setText(FromStd(texts.remaining));
    if (control.runsDone.load() >= totalRows)
        SetMessage(kComputingText);
}

void TAnalysisWindow::AnalysisEnded(std::shared_ptr<const AnalysisOutcome> outcome)
{
    const bool cancelled = runner->Control().CancelRequested();
    ShowOutcome(std::move(outcome));
    // The exports follow the outcome now shown.
    SetBusy(false);
    SetMessage(cancelled ? kCancelledText : kFinishedText);
}

void TAnalysisWindow::ShowOutcome(std::shared_ptr<const AnalysisOutcome> outcome)
{
    ClearOutcome();
    if (!outcome)
        return;
    shown = std::move(outcome);
    const AnalysisResult& result = shown->result;

    summaryList->Show(SummaryTableText(std::shared_ptr<const SummaryTable>(shown, &shown->table)));

    runList->Header()->blockSignals(true);
    runList->Header()->setSortIndicator(0, Qt::AscendingOrder);
    runList->Header()->blockSignals(false);
    SortRuns(0, Qt::AscendingOrder);

    const AnalysisChartFeeds& feeds = shown->feeds;
    charts->ShowHistogram(std::shared_ptr<const HistogramFeed>(shown, &feeds.histogram));
    charts->ShowBySetting(std::shared_ptr<const IntervalChartFeed>(shown, &feeds.payout),
        std::shared_ptr<const IntervalChartFeed>(shown, &feeds.winRate));
    tabs->setTabEnabled(2, !feeds.payout.items.empty());
    bandGroupComboBox->blockSignals(true);
    for (const GroupSummary& group : shown->summary.groups)
        bandGroupComboBox->addItem(FromStd(GroupLabel(group.setting)));
    bandGroupComboBox->setCurrentIndex(bandGroupComboBox->count() - 1);
    bandGroupComboBox->blockSignals(false);
    ShowBandGroup(bandGroupComboBox->currentIndex());

    const RunsControl& control = runner->Control().Runs();
    const AnalysisProgressTexts texts = DescribeAnalysisProgress(
        control.runsDone.load(), totalRows, control.gamesDone.load(), games, shown->seconds);
    progressBar->setValue(texts.percent);
    runsLabel->setText(FromStd(texts.runs));
    rateLabel->setText(FromStd(texts.rate));
    remainingLabel->clear();
    usedSeedEdit->setText(QString::number(result.request.seed));
    outcomeLabel->setText(FromStd(AnalysisOutcomeText(result, shown->seconds)));
    payoutMeaningLabel->setText(FromStd(PayoutMeaningText(result.request.games)));
    QPalette palette = outcomeLabel->palette();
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
    progressBar->setValue(0);
    runsLabel->clear();
    rateLabel->clear();
    remainingLabel->clear();
    shown.reset();
}

void TAnalysisWindow::ShowBandGroup(int group)
{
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
    runOrder = RunRowOrder(
        shown->result.rows, static_cast<std::size_t>(column), order == Qt::DescendingOrder);
    runList->Show(RunRowsTable(
        std::shared_ptr<const std::vector<RunRow>>(shown, &shown->result.rows), runOrder));
}

const RunRow& TAnalysisWindow::RunAt(int row) const
{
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
