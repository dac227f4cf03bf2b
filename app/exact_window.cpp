/*
 * Shows exact long-run figures for every setting, computed in the background as soon as the window
 * is built. The CommandRunner runs one job that calls ComputeExactSettings for
 * kMinSetting..kMaxSetting and hands the result to ShowFigures. ShowFigures keeps it in shown,
 * fills the figures list and draws the two curve charts for the setting chosen in the combo box.
 * shown is the only state shared by the export and chart code; until it exists, SetBusy keeps
 * every export action disabled and ShowSetting, ExportTables and ExportChart do nothing.
 */
#include "app/exact_window.h"

#include "app/file_export.h"
#include "app/qt_text.h"
#include "app/report_list.h"
#include "app/window_parts.h"
#include "chart/curve_chart.h"
#include "exact/exact_feeds.h"
#include "exact/exact_texts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Status texts passed to the runner (while computing and on failure), and the text shown once
// figures arrive.
const QString kComputingText = QStringLiteral("解析値を計算中・・・");
const QString kComputedText = QStringLiteral("計算完了");
const QString kFailedText = QStringLiteral("エラーにより解析値を計算できませんでした。");

// Chart file names, indexed by the Chart value, in the same order as the menu items.
constexpr std::array<const char*, TExactWindow::kChartCount> kChartFileNames { "当選率", "到達率" };

} // namespace

TExactWindow::TExactWindow(Dialogs& dialogsToUse, QWidget* parent)
    : QMainWindow(parent, Qt::Window)
    , dialogs(dialogsToUse)
    , runner(std::make_unique<CommandRunner>(this, dialogsToUse))
{
    setObjectName(QStringLiteral("ExactWindow"));
    setWindowTitle(QStringLiteral("解析値 - Zoruravuv"));
    tablesExport.filters = { kTsvFilter };
    // The list host needs the runner, so it is created after the runner and before BuildControls
    // hands it to the ReportList.
    listHost = std::make_unique<ReportListHost>(dialogs, *runner);
    BuildMenus();
    BuildControls();
    resize(1100, 860);
    // The figures come as soon as the window is up; it never waits for them.
    connect(runner.get(), &CommandRunner::Finished, this, &TExactWindow::CommandFinished);
    connect(runner.get(), &CommandRunner::BusyChanged, this, &TExactWindow::SetBusy);
    // shown is still empty here, so this leaves every export action disabled until the figures
    // arrive.
    SetBusy(false);
    Compute();
}

// Releases the runner in the destructor body, so it goes before any member is destroyed.
TExactWindow::~TExactWindow() { runner.reset(); }

void TExactWindow::BuildMenus()
{
    QMenu* file = NewFileMenu(this);
    exportTablesAction = AddMenuItem(file, QStringLiteral("解析値を保存(&S)..."),
        "ExportTablesMenu", [this] { ExportTables(); });
    // Item order follows the Chart indices, so the callback's index c converts straight to Chart.
    const std::array<const char*, kChartCount> items { "当選率(&H)...", "到達率(&R)..." };
    exportChartActions = AddChartMenuItems(
        file, this, items, [this](std::size_t c) { ExportChart(static_cast<Chart>(c)); });
}

void TExactWindow::BuildControls()
{
    QVBoxLayout* layout = NewClientArea(this);
    auto* about = new QLabel(QStringLiteral(
        "台の抽選表から計算した長期の理論値です。シミュレーションではないので、ばらつきはありませ"
        "ん。分析の機械割はリセットから Play数 ゲームを打った回の値で、短い回ほどこの値より低めに"
        "出ます。"));
    about->setWordWrap(true);
    layout->addWidget(about);

    QSplitter* splitter = NewResultsSplitter();
    figuresList = new ReportList(ReportList::Length::kShort, kExactListColumns,
        QStringLiteral("解析値"), *listHost, splitter);
    figuresList->View()->setObjectName(QStringLiteral("FiguresView"));
    figuresList->View()->setMinimumHeight(150);
    splitter->addWidget(figuresList->View());

    auto* boxes = new QHBoxLayout;
    settingComboBox = NewComboBox("SettingComboBox");
    // One entry per setting, so combo index = setting − kMinSetting.
    for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s)
        settingComboBox->addItem(QStringLiteral("設定%1").arg(s));
    AddLabelled(
        boxes, QStringLiteral("ゾーン (通常: ボーナス後、朝一: リセット後)"), settingComboBox);
    hazardChart = new CurveChart;
    hazardChart->setObjectName(QStringLiteral("HazardChart"));
    reachedChart = new CurveChart;
    reachedChart->setObjectName(QStringLiteral("ReachedChart"));
    splitter->addWidget(NewChartPage(boxes, { hazardChart, reachedChart }));
    splitter->setStretchFactor(1, 1);
    // Extra space goes to the chart page, starting at 170 pixels for the list and 600 for the
    // charts.
    splitter->setSizes({ 170, 600 });
    layout->addWidget(splitter, 1);
    messagePanel = NewMessagePanel(this, *runner);

    // Turns the index back into a setting: index 0 → kMinSetting.
    connect(settingComboBox, &QComboBox::currentIndexChanged, this,
        [this](int index) { ShowSetting(index + kMinSetting); });
    connect(hazardChart, &CurveChart::ContextMenuRequested, this,
        [this](const QPoint& at) { ShowChartMenu(kHazardChart, at); });
    connect(reachedChart, &CurveChart::ContextMenuRequested, this,
        [this](const QPoint& at) { ShowChartMenu(kReachedChart, at); });
}

void TExactWindow::Compute()
{
    // The job takes no notice of its JobControl and builds the full range of settings before
    // computing.
    runner->Start(
        { kComputingText, kFailedText, false, {}, {} },
        [](JobControl&) {
            std::vector<std::int32_t> settings;
            for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s)
                settings.push_back(s);
            // Held as a shared pointer to const, so the table and export lambdas can keep the same
            // result alive.
            return std::make_shared<const ExactSettings>(ComputeExactSettings(settings));
        },
        [this](std::shared_ptr<const ExactSettings> figures) { ShowFigures(std::move(figures)); });
}

void TExactWindow::ShowFigures(std::shared_ptr<const ExactSettings> figures)
{
    shown = std::move(figures);
    figuresList->Show(
        ExactListTable(std::shared_ptr<const std::vector<ExactFigures>>(shown, &shown->figures)));
    // Redraws the charts for whatever setting the combo box already shows.
    ShowSetting(settingComboBox->currentIndex() + kMinSetting);
    SetBusy(false);
    SetMessage(kComputedText);
}

void TExactWindow::ShowSetting(int setting)
{
    if (!shown || !IsValidSetting(setting))
        return;
    const SettingZones& zones = shown->zones[static_cast<std::size_t>(setting - kMinSetting)];
    // Syncs the combo box when called with another setting. The currentIndexChanged it emits calls
    // ShowSetting again, which then finds the index equal and just redraws.
    if (settingComboBox->currentIndex() != setting - kMinSetting)
        settingComboBox->setCurrentIndex(setting - kMinSetting);
    hazardChart->Show(ExactHazardChart(zones));
    reachedChart->Show(ExactReachedChart(zones));
}

void TExactWindow::SetBusy(bool busy)
{
    // Exports need both an idle runner and computed figures.
    const bool results = !busy && shown;
    exportTablesAction->setEnabled(results);
    for (QAction* action : exportChartActions)
        action->setEnabled(results);
}

void TExactWindow::ExportTables()
{
    if (!shown)
        return;
    StartFileExport(*runner, dialogs, this, tablesExport, QStringLiteral("解析値"),
        [exact = shown](const std::string& path) {
            return WriteExactTablesFile(path, exact->figures, exact->zones);
        });
}

void TExactWindow::ExportChart(Chart chart)
{
    if (!shown)
        return;
    QWidget* widget = chart == kHazardChart ? hazardChart : reachedChart;
    const QString message
        = chartExport.Export(dialogs, widget, QString::fromUtf8(kChartFileNames[chart]));
    // Only a non-null message from the export reaches the message panel.
    if (!message.isNull())
        SetMessage(message);
}

void TExactWindow::ShowChartMenu(Chart chart, const QPoint& globalPosition)
{
    // The context menu offers that chart's own export action.
    PopUpChartMenu(this, exportChartActions[chart], globalPosition);
}

QAbstractItemView* TExactWindow::FiguresView() const { return figuresList->View(); }

QString TExactWindow::MessageText() const { return messagePanel->text(); }

void TExactWindow::SetMessage(const QString& text) { messagePanel->setText(text); }
