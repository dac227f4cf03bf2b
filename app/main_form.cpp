#include "app/main_form.h"

#include "app/owner_data_list_view.h"
#include "app/qt_text.h"
#include "app/report_list.h"
#include "app/window_layout.h"
#include "app/window_opener.h"
#include "chart/result_charts.h"
#include "estimate/estimate_input.h"
#include "results/results.h"
#include "results/summary_tables.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <string>
#include <utility>

namespace {

constexpr int kStatusBarHeight = 21;
constexpr int kMessagePanelWidth = 450;
constexpr int kLabel3Right = 149;
// The hint keeps this far from the window's edge, like the labels beside the inputs.
constexpr int kLabel3MinLeft = 6;
// A pixel smaller than the window's font, so that the hint fits between the edge and the
// setting check button.
constexpr int kLabel3Pixels = 11;

// Designed places inside the tab pages.
constexpr QRect kPlayListPlace { 4, 4, 581, 173 };
constexpr QRect kBonusListPlace { 4, 5, 525, 172 };
constexpr std::array<QRect, 4> kTableListPlaces { { { 4, 4, 305, 173 }, { 4, 5, 305, 172 },
    { 4, 5, 305, 172 }, { 4, 5, 305, 172 } } };
constexpr QRect kPiePlace { 324, 9, 260, 173 };

// The name an export of each list proposes: the caption of its page.
constexpr std::array<const char*, kListCount> kListFileNames { "PLAY情報", "ボーナス情報",
    "1G連情報", "小役出現率", "モード別滞在率", "RT解除情報" };

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text, QPoint place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(place);
    label->adjustSize();
    return label;
}

template <class Widget>
Widget* Placed(Widget* widget, const QString& name, const QRect& geometry)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

// A group box whose caption sits on its top frame line, leaving the inside to its controls.
void SetGroupBoxLook(QGroupBox* box)
{
    box->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 8px; padding: 0px 2px; }"));
}

} // namespace

QString ClockText(const QDateTime& now)
{
    QString date = now.date().toString(QStringLiteral("yyyy/MM/dd"));
    if (now.time().hour() == 0 && now.time().minute() == 0 && now.time().second() == 0)
        return date;
    return date + QLatin1Char(' ') + now.time().toString(QStringLiteral("HH:mm:ss"));
}

TMainForm::TMainForm(
    Dialogs& dialogsToUse, Shell& shellToUse, std::optional<std::uint32_t> seed, QWidget* parent)
    : QMainWindow(parent)
    , dialogs(dialogsToUse)
    , shell(shellToUse)
    , slot(seed ? Slot(RandomSource(*seed)) : Slot())
    , history(std::make_shared<GameHistory>())
    , runner(std::make_unique<CommandRunner>(this, dialogsToUse))
    , listHost(std::make_unique<ReportListHost>(dialogsToUse, *runner))
{
    setObjectName(QStringLiteral("MainForm"));
    windows = std::make_unique<WindowOpener>(dialogs, shell, this);
    // The save dialog starts with a name to keep (a batch inserts its runs' numbers into it).
    saveDialog.fileName = QStringLiteral("zoruravuv.hbx");
    setWindowTitle(QStringLiteral("Zoruravuv"));

    BuildMenus();
    BuildControls();
    BuildTabOrder();
    BuildChartActions();

    // The window opens at its designed size and grows from there; the lists and graphs take
    // the extra room.
    const int frameHeight = menuBar()->sizeHint().height() + kStatusBarHeight;
    setMinimumSize(kDesignedClientSize.width(), kDesignedClientSize.height() + frameHeight);
    resize(minimumSize());
    if (const QScreen* screen = this->screen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    connect(runner.get(), &CommandRunner::BusyChanged, this, &TMainForm::SetBusy);
    connect(runner.get(), &CommandRunner::Message, this, &TMainForm::SetMessage);
    connect(runner.get(), &CommandRunner::Finished, this, &TMainForm::CommandFinished);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    Timer1->start();
    Timer1Timer();
}

TMainForm::~TMainForm()
{
    // A running command is stopped before the data it reads goes.
    runner.reset();
    charts->Clear();
}

void TMainForm::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    file->setObjectName(QStringLiteral("FileMenu"));
    FileOpenMenu = file->addAction(QStringLiteral("開く(&O)"));
    FileSaveMenu = file->addAction(QStringLiteral("保存(&S)"));
    FileExportMenu = file->addMenu(QStringLiteral("エクスポート(&E)"));
    FileExportMenu->setObjectName(QStringLiteral("FileExportMenu"));
    file->addSeparator();
    FileStartMenu = file->addAction(QStringLiteral("開始(&G)"));
    FileExitMenu = file->addAction(QStringLiteral("終了(&X)"));
    QMenu* tools = bar->addMenu(QStringLiteral("ツール(&T)"));
    tools->setObjectName(QStringLiteral("ToolsMenu"));
    QAction* analysis = tools->addAction(QStringLiteral("分析(&A)..."));
    analysis->setObjectName(QStringLiteral("ToolsAnalysisMenu"));
    connect(analysis, &QAction::triggered, this, &TMainForm::ToolsAnalysisMenuClick);
    QAction* estimate = tools->addAction(QStringLiteral("設定判別(&E)..."));
    estimate->setObjectName(QStringLiteral("ToolsEstimateMenu"));
    connect(estimate, &QAction::triggered, this, &TMainForm::ToolsEstimateMenuClick);
    QAction* expected = tools->addAction(QStringLiteral("期待値(&V)..."));
    expected->setObjectName(QStringLiteral("ToolsExpectedMenu"));
    connect(expected, &QAction::triggered, this, [this] { windows->OpenExpectedValue(); });
    QAction* exact = tools->addAction(QStringLiteral("解析値(&X)..."));
    exact->setObjectName(QStringLiteral("ToolsExactMenu"));
    connect(exact, &QAction::triggered, this, [this] { windows->OpenExact(); });
    QMenu* help = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    HelpAboutMenu = help->addAction(QStringLiteral("バージョン情報(&A)"));
    HelpManMenu = help->addAction(QStringLiteral("取扱説明書(&C)"));
    JWord1 = help->addAction(QStringLiteral("JWordのインストール"));
    help->addSeparator();
    N3 = help->addAction(QStringLiteral("ホームページ"));
    N4 = help->addAction(QStringLiteral("広告"));

    FileOpenMenu->setObjectName(QStringLiteral("FileOpenMenu"));
    FileSaveMenu->setObjectName(QStringLiteral("FileSaveMenu"));
    FileStartMenu->setObjectName(QStringLiteral("FileStartMenu"));
    FileExitMenu->setObjectName(QStringLiteral("FileExitMenu"));
    HelpAboutMenu->setObjectName(QStringLiteral("HelpAboutMenu"));
    HelpManMenu->setObjectName(QStringLiteral("HelpManMenu"));
    JWord1->setObjectName(QStringLiteral("JWord1"));
    N3->setObjectName(QStringLiteral("N3"));
    N4->setObjectName(QStringLiteral("N4"));
    FileSaveMenu->setEnabled(false);
    // The installer is a program of another system: the item works only where it can start.
    JWord1->setEnabled(CanRunProgram(InstallerPath()));
    FileOpenMenu->setShortcut(QKeySequence::Open);
    FileSaveMenu->setShortcut(QKeySequence::Save);

    QAction* exportList = FileExportMenu->addAction(QStringLiteral("一覧表(&L)..."));
    exportList->setObjectName(QStringLiteral("FileExportListMenu"));
    connect(exportList, &QAction::triggered, this, &TMainForm::ExportCurrentList);
    FileExportMenu->addSeparator();
    const std::array<const char*, kChartCount> chartItems { "スランプグラフ(&S)...",
        "ボーナス間グラフ(&B)...", "1G連情報グラフ(&R)...", "小役出現率グラフ(&K)...",
        "モード別滞在率グラフ(&M)...", "RT解除情報グラフ(&T)..." };
    for (std::size_t c = 0; c < kChartCount; ++c) {
        QAction* item = FileExportMenu->addAction(QString::fromUtf8(chartItems[c]));
        item->setObjectName(QStringLiteral("FileExportChartMenu%1").arg(c));
        connect(item, &QAction::triggered, this,
            [this, c] { ExportChart(static_cast<ChartIndex>(c)); });
    }

    connect(FileOpenMenu, &QAction::triggered, this, &TMainForm::FileOpenMenuClick);
    connect(FileSaveMenu, &QAction::triggered, this, &TMainForm::FileSaveMenuClick);
    connect(FileStartMenu, &QAction::triggered, this, &TMainForm::FileStartMenuClick);
    connect(FileExitMenu, &QAction::triggered, this, &TMainForm::FileExitMenuClick);
    connect(HelpAboutMenu, &QAction::triggered, this, &TMainForm::HelpAboutMenuClick);
    connect(HelpManMenu, &QAction::triggered, this, &TMainForm::HelpManMenuClick);
    connect(JWord1, &QAction::triggered, this, &TMainForm::JWord1Click);
    connect(N3, &QAction::triggered, this, &TMainForm::N3Click);
    connect(N4, &QAction::triggered, this, &TMainForm::N4Click);
}

void TMainForm::ToolsEstimateMenuClick()
{
    const auto shownRun = [this]() -> std::optional<RunEvidence> {
        if (!shown.display)
            return std::nullopt;
        return EvidenceOfResults(*shown.display->results, *shown.display->history);
    };
    windows->OpenEstimate(shownRun);
}

void TMainForm::BuildControls()
{
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setMinimumSize(kDesignedClientSize);
    setCentralWidget(client);

    Label1 = NewLabel(client, QStringLiteral("Label1"), QStringLiteral("Play数"), { 8, 12 });
    PlayNumEdit = Placed(new QLineEdit(QStringLiteral("1"), client), QStringLiteral("PlayNumEdit"),
        { 48, 8, 73, 20 });
    Label2 = NewLabel(client, QStringLiteral("Label2"), QStringLiteral("設定"), { 128, 12 });
    FlevelComboBox
        = Placed(new QComboBox(client), QStringLiteral("FlevelComboBox"), { 156, 8, 57, 20 });
    FlevelComboBox->setEditable(true);
    FlevelComboBox->setInsertPolicy(QComboBox::NoInsert);
    FlevelComboBox->addItems({ QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("?") });
    FlevelComboBox->setCurrentText(QStringLiteral("1"));
    Label3 = NewLabel(client, QStringLiteral("Label3"), QString(), { kLabel3Right + 1, 36 });
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont hintFont = Label3->font();
    hintFont.setPixelSize(kLabel3Pixels);
    Label3->setFont(hintFont);
    QPalette red = Label3->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label3->setPalette(red);
    FlevelButton = Placed(new QPushButton(QStringLiteral("設定確認"), client),
        QStringLiteral("FlevelButton"), { 156, 32, 57, 21 });
    Label6 = NewLabel(client, QStringLiteral("Label6"), QStringLiteral("Sim回数"), { 224, 12 });
    SimNumEdit = Placed(new QLineEdit(QStringLiteral("1"), client), QStringLiteral("SimNumEdit"),
        { 272, 8, 61, 20 });
    StartButton = Placed(new QPushButton(QStringLiteral("開始"), client),
        QStringLiteral("StartButton"), { 272, 32, 63, 21 });
    // Enter on the button, or in any of the three inputs, starts.
    StartButton->setDefault(true);
    ProgressBar1
        = Placed(new QProgressBar(client), QStringLiteral("ProgressBar1"), { 4, 56, 329, 16 });
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    GroupBox2 = Placed(new QGroupBox(QStringLiteral("シミュレーション結果"), client),
        QStringLiteral("GroupBox2"), { 340, 4, 261, 69 });
    SetGroupBoxLook(GroupBox2);
    ResultLabel = NewLabel(GroupBox2, QStringLiteral("ResultLabel"), QString(), { 8, 12 });
    ResultLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    ResultLabel->setCursor(Qt::IBeamCursor);

    PageControl1
        = Placed(new QTabWidget(client), QStringLiteral("PageControl1"), { 4, 76, 597, 209 });
    PageControl1->setUsesScrollButtons(false);

    auto addPage = [this](const QString& name, const QString& caption) {
        auto* page = new QWidget;
        page->setObjectName(name);
        PageControl1->addTab(page, caption);
        return page;
    };
    // The play list asks for the cells of the rows on screen only, so that a list of millions
    // of rows is laid out without asking for a single cell or keeping anything per row.
    const auto addList = [this](ListIndex list, ReportList::Length length, QWidget* page,
                             const char* name, const QRect& place) {
        lists[list] = new ReportList(
            length, RunListColumns(list), QString::fromUtf8(kListFileNames[list]), *listHost, page);
        Placed(lists[list]->View(), QLatin1String(name), place);
    };
    QWidget* TabSheet1 = addPage(QStringLiteral("TabSheet1"), QStringLiteral("PLAY情報"));
    addList(kListPlay, ReportList::Length::kAnyLength, TabSheet1, "ResultListView", kPlayListPlace);
    QWidget* TabSheet2 = addPage(QStringLiteral("TabSheet2"), QStringLiteral("ボーナス情報"));
    // A long run has hundreds of thousands of bonuses: the bonus list, too, asks for the rows
    // on screen only, instead of laying out every row on the window's thread.
    addList(kListBonus, ReportList::Length::kAnyLength, TabSheet2, "BListView", kBonusListPlace);

    struct TablePage
    {
        const char* page;
        const char* list;
        const char* chart;
    };
    const std::array<TablePage, kTableCount> tablePages { {
        { "TabSheet3", "RenListView", "RenChart" },
        { "TabSheet4", "KoyakuListView", "KoyakuChart" },
        { "TabSheet5", "ModeStayListView", "ModeStayChart" },
        { "TabSheet6", "RTCancelListView", "RTCancelChart" },
    } };
    for (std::size_t t = 0; t < kTableCount; ++t) {
        QWidget* page
            = addPage(QLatin1String(tablePages[t].page), FromStd(kSummaryTableCaptions[t]));
        addList(static_cast<ListIndex>(kListRen + t), ReportList::Length::kShort, page,
            tablePages[t].list, kTableListPlaces[t]);
        pieAreas[t] = Placed(new QWidget(page), QLatin1String(tablePages[t].chart), kPiePlace);
    }
    PageControl1->setCurrentIndex(0);

    SlumpChart2 = Placed(new QWidget(client), QStringLiteral("SlumpChart2"), { 4, 284, 597, 149 });
    SlumpChart = Placed(new QWidget(client), QStringLiteral("SlumpChart"), { 4, 428, 597, 217 });

    GroupBox1 = Placed(new QGroupBox(QStringLiteral("役出現表示"), client),
        QStringLiteral("GroupBox1"), { 4, 648, 597, 29 });
    SetGroupBoxLook(GroupBox1);
    // The boxes overlap their right-hand neighbours; made from left to right, each one lies
    // above the box before it, so every caption and check mark stays clickable.
    struct MarkerBox
    {
        MarkerIndex marker;
        const char* name;
        const char* caption;
        int left;
        void (TMainForm::*handler)();
    };
    const std::array<MarkerBox, kMarkerCount> boxes { {
        { kMarkerBig, "BIGCheckBox", "BIG", 120, &TMainForm::BIGCheckBoxClick },
        { kMarkerReg, "REGCheckBox", "REG", 184, &TMainForm::REGCheckBoxClick },
        { kMarkerCherry, "CherryCheckBox", "チェリー", 256, &TMainForm::CherryCheckBoxClick },
        { kMarkerTawara, "TawaraCheckBox", "俵", 332, &TMainForm::TawaraCheckBoxClick },
        { kMarkerMatu, "MatuCheckBox", "松", 392, &TMainForm::MatuCheckBoxClick },
        { kMarkerHazure, "HazureCheckBox", "純ハズレ", 452, &TMainForm::HazureCheckBoxClick },
    } };
    for (const MarkerBox& spec : boxes) {
        auto* box = Placed(new QCheckBox(QString::fromUtf8(spec.caption), GroupBox1),
            QLatin1String(spec.name), { spec.left, 8, 89, 17 });
        connect(box, &QCheckBox::clicked, this, spec.handler);
        markerBoxes[spec.marker] = box;
    }

    charts = std::make_unique<ResultCharts>(SlumpChart2, SlumpChart, pieAreas[kPieRen],
        pieAreas[kPieKoyaku], pieAreas[kPieModeStay], pieAreas[kPieRtCancel]);

    QStatusBar* StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(kStatusBarHeight);
    messagePanel = new QLabel(StatusBar1);
    messagePanel->setObjectName(QStringLiteral("MessagePanel"));
    messagePanel->setMinimumWidth(kMessagePanelWidth);
    clockPanel = new QLabel(StatusBar1);
    clockPanel->setObjectName(QStringLiteral("ClockPanel"));
    clockPanel->setAlignment(Qt::AlignCenter);
    StatusBar1->addWidget(messagePanel, 1);
    StatusBar1->addPermanentWidget(clockPanel);

    connect(FlevelButton, &QPushButton::clicked, this, &TMainForm::FlevelButtonClick);
    connect(StartButton, &QPushButton::clicked, this, &TMainForm::StartButtonClic);
    for (QLineEdit* input : { PlayNumEdit, FlevelComboBox->lineEdit(), SimNumEdit })
        connect(input, &QLineEdit::returnPressed, this, &TMainForm::FileStartMenuClick);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("CancelShortcut"));
    connect(escape, &QShortcut::activated, this, &TMainForm::CancelCommand);
}

void TMainForm::BuildTabOrder()
{
    // What a run needs, in the order it is typed: Play数, 設定, Sim回数, 開始; then the pages
    // with their lists (which follow the tab bar inside PageControl1, as its children), the
    // setting check, the marker boxes from left to right and the graphs. The progress bar and
    // the group boxes take no focus themselves.
    QList<QWidget*> order { PlayNumEdit, FlevelComboBox, SimNumEdit, StartButton, PageControl1,
        FlevelButton };
    std::array<QCheckBox*, kMarkerCount> boxesLeftToRight = markerBoxes;
    std::sort(boxesLeftToRight.begin(), boxesLeftToRight.end(),
        [](const QCheckBox* a, const QCheckBox* b) { return a->x() < b->x(); });
    for (QCheckBox* box : boxesLeftToRight)
        order.push_back(box);
    order.append({ SlumpChart2, SlumpChart });
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    PlaceControls();
}

void TMainForm::PlaceControls()
{
    const WindowLayout layout(client->size());
    GroupBox2->setGeometry(layout.GroupBox2());
    PageControl1->setGeometry(layout.PageControl1());
    SlumpChart2->setGeometry(layout.SlumpChart2());
    SlumpChart->setGeometry(layout.SlumpChart());
    GroupBox1->setGeometry(layout.GroupBox1());
    ListView(kListPlay)->setGeometry(layout.PageList(kPlayListPlace));
    ListView(kListBonus)->setGeometry(layout.PageList(kBonusListPlace));
    for (std::size_t t = 0; t < kTableCount; ++t) {
        ReportList* list = lists[kListRen + t];
        const QRect place = layout.TableList(kTableListPlaces[t], list->ColumnsWidth(), kPiePlace);
        list->View()->setGeometry(place);
        pieAreas[t]->setGeometry(layout.PieArea(kPiePlace,
            place.width() - layout.TableList(kTableListPlaces[t], 0, kPiePlace).width()));
    }
}

QWidget* TMainForm::Chart(ChartIndex chart) const
{
    switch (chart) {
    case kChartSlump:
        return charts->SlumpChartWidget();
    case kChartBonus:
        return charts->SlumpChart2Widget();
    default:
        return charts->PieChartWidget(static_cast<PieIndex>(chart - kChartRen));
    }
}

QString TMainForm::MessageText() const { return messagePanel->text(); }

QString TMainForm::ClockText() const { return clockPanel->text(); }

void TMainForm::SetMessage(const QString& text) { messagePanel->setText(text); }

void TMainForm::SetLabel3Text(const QString& text)
{
    // The label keeps its right end and grows to the left, but never closer to the window's
    // edge than the other labels: a text a few pixels too long then runs into the gap before
    // the setting check button.
    Label3->setText(text);
    Label3->adjustSize();
    Label3->move(std::max(kLabel3MinLeft, kLabel3Right + 1 - Label3->width()), Label3->y());
}

void TMainForm::MessagePoint(bool /*hiddenSetting*/) { }

void TMainForm::Timer1Timer() { clockPanel->setText(::ClockText(QDateTime::currentDateTime())); }

void TMainForm::ClearDisplays()
{
    // The lists and charts let go of the run first, so that what the display held is freed
    // away from this thread.
    ShownRun old = std::exchange(shown, {});
    for (ReportList* list : lists)
        list->Clear();
    charts->Clear();
    ResultLabel->clear();
    ReleaseAway(std::move(old));
}

void TMainForm::ShowDisplay(const ShownRun& run)
{
    ClearDisplays();
    shown = run;
    const RunDisplay& display = *shown.display;
    for (std::size_t l = 0; l < kListCount; ++l) {
        const auto list = static_cast<ListIndex>(l);
        lists[list]->Show(RunListTable(shown.display, list));
        // The tables' few cells are all known: each column is as wide as its text, and the
        // table takes the room beside its pie that its columns need.
        if (list >= kListRen)
            lists[list]->SizeColumnsToText(display.widestTexts[list]);
        else
            lists[list]->FitColumns(display.widestTexts[list]);
        // A new run is read from its first row.
        ListView(list)->scrollToTop();
    }
    PlaceControls();
    // The bonus list scrolls down by 10 pixels for every bonus whose yield is known; it scrolls
    // by whole rows.
    auto* bonuses = static_cast<OwnerDataListView*>(ListView(kListBonus));
    bonuses->doItemsLayout();
    bonuses->verticalScrollBar()->setValue(static_cast<int>(std::min<std::int64_t>(
        display.completedBonuses * 10 / std::max(1, bonuses->RowHeight()), INT_MAX)));

    charts->Show(shown.charts);

    ProgressBar1->setValue(display.results->progress);
    ResultLabel->setText(FromStd(display.results->summary));
    ResultLabel->adjustSize();
    resultsShown = true;
    FileSaveMenu->setEnabled(!runner->IsBusy());
}

QAbstractItemView* TMainForm::ListView(ListIndex list) const { return lists[list]->View(); }

void TMainForm::FileExitMenuClick() { close(); }

void TMainForm::ToolsAnalysisMenuClick() { windows->OpenAnalysis(*this); }

void TMainForm::FlevelButtonClick()
{
    FlevelComboBox->setCurrentText(QString::number(slot.GetSetting()));
}

void TMainForm::SetMarkerVisible(MarkerIndex marker, QCheckBox* box)
{
    charts->SetMarkerVisible(marker, box->isChecked());
}

void TMainForm::BIGCheckBoxClick() { SetMarkerVisible(kMarkerBig, markerBoxes[kMarkerBig]); }

void TMainForm::REGCheckBoxClick() { SetMarkerVisible(kMarkerReg, markerBoxes[kMarkerReg]); }

void TMainForm::CherryCheckBoxClick()
{
    SetMarkerVisible(kMarkerCherry, markerBoxes[kMarkerCherry]);
}

void TMainForm::TawaraCheckBoxClick()
{
    SetMarkerVisible(kMarkerTawara, markerBoxes[kMarkerTawara]);
}

void TMainForm::MatuCheckBoxClick() { SetMarkerVisible(kMarkerMatu, markerBoxes[kMarkerMatu]); }

void TMainForm::HazureCheckBoxClick()
{
    SetMarkerVisible(kMarkerHazure, markerBoxes[kMarkerHazure]);
}
