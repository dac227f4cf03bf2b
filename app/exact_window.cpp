#include "app/exact_window.h"

#include "app/file_export.h"
#include "app/qt_text.h"
#include "app/report_list.h"
#include "chart/curve_chart.h"
#include "exact/exact_feeds.h"
#include "exact/exact_texts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kComputingText = QStringLiteral("解析値を計算中・・・");
const QString kComputedText = QStringLiteral("計算完了");
const QString kFailedText = QStringLiteral("エラーにより解析値を計算できませんでした。");

constexpr std::array<const char*, TExactWindow::kChartCount> kChartFileNames { "当選率", "到達率" };

} // namespace

TExactWindow::TExactWindow(Dialogs& dialogsToUse, QWidget* parent)
    : QMainWindow(parent, Qt::Window)
    , dialogs(dialogsToUse)
    , runner(std::make_unique<CommandRunner>(this, dialogsToUse))
    , listHost(std::make_unique<ReportListHost>(dialogsToUse, *runner))
{
    setObjectName(QStringLiteral("ExactWindow"));
    setWindowTitle(QStringLiteral("解析値 - Zoruravuv"));
    tablesExport.filters = { QStringLiteral("タブ区切りテキスト (*.tsv)") };
    BuildMenus();
    BuildControls();
    resize(1100, 860);
    connect(runner.get(), &CommandRunner::BusyChanged, this, &TExactWindow::SetBusy);
    connect(runner.get(), &CommandRunner::Message, this, &TExactWindow::SetMessage);
    connect(runner.get(), &CommandRunner::Finished, this, &TExactWindow::CommandFinished);
    SetBusy(false);
    Compute();
}

TExactWindow::~TExactWindow() { runner.reset(); }

void TExactWindow::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    file->setObjectName(QStringLiteral("FileMenu"));
    exportTablesAction
        = file->addAction(QStringLiteral("解析値を保存(&S)..."), this, &TExactWindow::ExportTables);
    exportTablesAction->setObjectName(QStringLiteral("ExportTablesMenu"));
    QMenu* images = file->addMenu(QStringLiteral("グラフを画像として保存(&G)"));
    const std::array<const char*, kChartCount> items { "当選率(&H)...", "到達率(&R)..." };
    for (std::size_t c = 0; c < items.size(); ++c) {
        const auto chart = static_cast<Chart>(c);
        exportChartActions[c] = images->addAction(
            QString::fromUtf8(items[c]), this, [this, chart] { ExportChart(chart); });
        exportChartActions[c]->setObjectName(QStringLiteral("ExportChartMenu%1").arg(c));
    }
    file->addSeparator();
    file->addAction(QStringLiteral("閉じる(&C)"), this, &QWidget::close);
}

void TExactWindow::BuildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* about = new QLabel(QStringLiteral(
        "台の抽選表から計算した長期の理論値です。シミュレーションではないので、ばらつきはありませ"
        "ん。分析の機械割はリセットから Play数 ゲームを打った回の値で、短い回ほどこの値より低めに"
        "出ます。"));
    about->setWordWrap(true);
    layout->addWidget(about);

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("ResultsSplitter"));
    splitter->setChildrenCollapsible(false);
    figuresList = new ReportList(ReportList::Length::kShort, kExactListColumns,
        QStringLiteral("解析値"), *listHost, splitter);
    figuresList->View()->setObjectName(QStringLiteral("FiguresView"));
    figuresList->View()->setMinimumHeight(150);
    splitter->addWidget(figuresList->View());

    auto* zones = new QWidget;
    auto* zoneLayout = new QVBoxLayout(zones);
    zoneLayout->setContentsMargins(0, 4, 0, 0);
    auto* boxes = new QHBoxLayout;
    settingComboBox = new QComboBox;
    settingComboBox->setObjectName(QStringLiteral("SettingComboBox"));
    for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s)
        settingComboBox->addItem(QStringLiteral("設定%1").arg(s));
    auto* label = new QLabel(QStringLiteral("ゾーン (通常: ボーナス後、朝一: リセット後)"));
    label->setBuddy(settingComboBox);
    boxes->addWidget(label);
    boxes->addWidget(settingComboBox);
    boxes->addStretch(1);
    zoneLayout->addLayout(boxes);
    hazardChart = new CurveChart;
    hazardChart->setObjectName(QStringLiteral("HazardChart"));
    reachedChart = new CurveChart;
    reachedChart->setObjectName(QStringLiteral("ReachedChart"));
    zoneLayout->addWidget(hazardChart, 1);
    zoneLayout->addWidget(reachedChart, 1);
    splitter->addWidget(zones);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 170, 600 });
    layout->addWidget(splitter, 1);
    setCentralWidget(client);

    messagePanel = new QLabel;
    messagePanel->setObjectName(QStringLiteral("MessagePanel"));
    statusBar()->addWidget(messagePanel, 1);

    connect(settingComboBox, &QComboBox::currentIndexChanged, this,
        [this](int index) { ShowSetting(index + kMinSetting); });
    connect(hazardChart, &CurveChart::ContextMenuRequested, this,
        [this](const QPoint& at) { ShowChartMenu(kHazardChart, at); });
    connect(reachedChart, &CurveChart::ContextMenuRequested, this,
        [this](const QPoint& at) { ShowChartMenu(kReachedChart, at); });
}

void TExactWindow::Compute()
{
    runner->Start(
        { kComputingText, kFailedText, false, {}, {} },
        [](JobControl&) {
            std::vector<std::int32_t> settings;
            for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s)
                settings.push_back(s);
            return std::make_shared<const ExactSettings>(ComputeExactSettings(settings));
        },
        [this](std::shared_ptr<const ExactSettings> figures) { ShowFigures(std::move(figures)); });
}

void TExactWindow::ShowFigures(std::shared_ptr<const ExactSettings> figures)
{
    shown = std::move(figures);
    figuresList->Show(
        ExactListTable(std::shared_ptr<const std::vector<ExactFigures>>(shown, &shown->figures)));
    ShowSetting(settingComboBox->currentIndex() + kMinSetting);
    SetBusy(false);
    SetMessage(kComputedText);
}

void TExactWindow::ShowSetting(int setting)
{
    if (!shown || !IsValidSetting(setting))
        return;
    const SettingZones& zones = shown->zones[static_cast<std::size_t>(setting - kMinSetting)];
    if (settingComboBox->currentIndex() != setting - kMinSetting)
        settingComboBox->setCurrentIndex(setting - kMinSetting);
    hazardChart->Show(ExactHazardChart(zones));
    reachedChart->Show(ExactReachedChart(zones));
}

void TExactWindow::SetBusy(bool busy)
{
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
    if (!message.isNull())
        SetMessage(message);
}

void TExactWindow::ShowChartMenu(Chart chart, const QPoint& globalPosition)
{
    PopUpChartMenu(this, exportChartActions[chart], globalPosition);
}

QAbstractItemView* TExactWindow::FiguresView() const { return figuresList->View(); }

QString TExactWindow::MessageText() const { return messagePanel->text(); }

void TExactWindow::SetMessage(const QString& text) { messagePanel->setText(text); }
