#include "app/main_form.h"

#include "app/about_box.h"
#include "app/links.h"
#include "app/text_table_model.h"
#include "chart/result_charts.h"
#include "results/results.h"
#include "results/summary_tables.h"
#include "simfile/simulation_file.h"
#include "simulation/batch.h"
#include "simulation/memory_budget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <variant>

namespace {

const QString kRunningText = QStringLiteral("シミュレーション実行中・・・");
const QString kFinishedText = QStringLiteral("シミュレーション完了");
const QString kBatchFailedText = QStringLiteral("エラーにより強制終了しました。");
const QString kBatchCancelledText = QStringLiteral("シミュレーションを中止しました。");
const QString kRunFailedText = QStringLiteral("エラーによりシミュレーションを中断しました。");
const QString kSavingBatchText = QStringLiteral("シミュレーションファイルに保存中。");
const QString kSavedText = QStringLiteral("シミュレーションファイルに保存完了");
const QString kLoadingText = QStringLiteral("シミュレーションファイルを読み込み中・・・");
const QString kLoadedText = QStringLiteral("シミュレーションファイルの読み込み完了");
const QString kLoadFailedText = QStringLiteral("エラーにより読み込みを中断しました。");
const QString kHiddenSettingHint = QStringLiteral("終了時に設定が確認できます。");
const QString kOutOfMemoryText = QStringLiteral("メモリが足りません");

// Window-relative rectangles of the designed layout (client pixels at 96 dpi).
constexpr int kClientWidth = 606;
constexpr int kClientHeight = 697;
constexpr int kStatusBarHeight = 21;
constexpr int kMessagePanelWidth = 450;
constexpr int kLabel3Right = 149;

QString FromStd(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToStd(const QString& text) { return text.toUtf8().toStdString(); }

std::string PathToStd(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString PathFromStd(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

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

// The look of a report list: one text line per row, whole-row selection, left-aligned headers
// of fixed widths.
void SetUpHeader(QHeaderView* header, const std::vector<ListColumn>& columns)
{
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        header->resizeSection(static_cast<int>(c), columns[c].width);
    }
}

QTreeView* NewReportList(
    QWidget* parent, const QString& name, const QRect& geometry, TextTableModel* model)
{
    auto* view = Placed(new QTreeView(parent), name, geometry);
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setWordWrap(false);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    SetUpHeader(view->header(), model->Columns());
    return view;
}

// The play list: a fixed row height and fixed column widths, so that a list of millions of
// rows is laid out without asking for a single cell.
QTableView* NewPlayList(
    QWidget* parent, const QString& name, const QRect& geometry, TextTableModel* model)
{
    auto* view = Placed(new QTableView(parent), name, geometry);
    view->setModel(model);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    SetUpHeader(view->horizontalHeader(), model->Columns());
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    return view;
}

// A group box whose caption sits on its top frame line, leaving the inside to its controls.
void SetGroupBoxLook(QGroupBox* box)
{
    box->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 8px; padding: 0px 2px; }"));
}

// The wait cursor while a command plays or reads: the window repaints only at a run's message
// point, and the cursor tells that it is working.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString ExecutableDirectory() { return QCoreApplication::applicationDirPath(); }

} // namespace

QString ClockText(const QDateTime& now, const QLocale& locale)
{
    const QString date = locale.toString(now.date(), QLocale::ShortFormat);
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
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Zoruravuv"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    BuildMenus();
    BuildControls();
    BuildTabOrder();

    // The frame fits its fixed client area and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setFixedSize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
    if (const QScreen* screen = this->screen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    Timer1->start();
    Timer1Timer();
}

TMainForm::~TMainForm() = default;

void TMainForm::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    file->setObjectName(QStringLiteral("FileMenu"));
    FileOpenMenu = file->addAction(QStringLiteral("開く(&O)"));
    FileSaveMenu = file->addAction(QStringLiteral("保存(&S)"));
    file->addSeparator();
    FileStartMenu = file->addAction(QStringLiteral("開始(&G)"));
    FileExitMenu = file->addAction(QStringLiteral("終了(&X)"));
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

void TMainForm::BuildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(kClientWidth, kClientHeight - kStatusBarHeight);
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
    ProgressBar1
        = Placed(new QProgressBar(client), QStringLiteral("ProgressBar1"), { 4, 56, 329, 16 });
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    GroupBox2 = Placed(new QGroupBox(QStringLiteral("シミュレーション結果"), client),
        QStringLiteral("GroupBox2"), { 340, 4, 261, 69 });
    SetGroupBoxLook(GroupBox2);
    ResultLabel = NewLabel(GroupBox2, QStringLiteral("ResultLabel"), QString(), { 8, 12 });

    PageControl1
        = Placed(new QTabWidget(client), QStringLiteral("PageControl1"), { 4, 76, 597, 209 });
    PageControl1->setUsesScrollButtons(false);

    playListModel = new TextTableModel(PlayListTexts::kColumns, this);
    bonusListModel = new TextTableModel(kBonusListColumns, this);
    // The tables' captions and columns do not depend on the counts.
    const std::array<SummaryTable, kTableCount> tableLayout = BuildSummaryTables(ResultStats {});
    for (std::size_t t = 0; t < kTableCount; ++t)
        tableModels[t] = new TextTableModel(tableLayout[t].columns, this);

    auto addPage = [this](const QString& name, const QString& caption) {
        auto* page = new QWidget;
        page->setObjectName(name);
        PageControl1->addTab(page, caption);
        return page;
    };
    QWidget* TabSheet1 = addPage(QStringLiteral("TabSheet1"), QStringLiteral("PLAY情報"));
    ResultListView = NewPlayList(
        TabSheet1, QStringLiteral("ResultListView"), { 4, 4, 581, 173 }, playListModel);
    QWidget* TabSheet2 = addPage(QStringLiteral("TabSheet2"), QStringLiteral("ボーナス情報"));
    BListView
        = NewReportList(TabSheet2, QStringLiteral("BListView"), { 4, 5, 525, 172 }, bonusListModel);

    struct TablePage
    {
        const char* page;
        const char* list;
        const char* chart;
        QRect geometry;
    };
    const std::array<TablePage, kTableCount> tablePages { {
        { "TabSheet3", "RenListView", "RenChart", { 4, 4, 305, 173 } },
        { "TabSheet4", "KoyakuListView", "KoyakuChart", { 4, 5, 305, 172 } },
        { "TabSheet5", "ModeStayListView", "ModeStayChart", { 4, 5, 305, 172 } },
        { "TabSheet6", "RTCancelListView", "RTCancelChart", { 4, 5, 305, 172 } },
    } };
    for (std::size_t t = 0; t < kTableCount; ++t) {
        QWidget* page = addPage(QLatin1String(tablePages[t].page), FromStd(tableLayout[t].caption));
        tableViews[t] = NewReportList(
            page, QLatin1String(tablePages[t].list), tablePages[t].geometry, tableModels[t]);
        pieAreas[t]
            = Placed(new QWidget(page), QLatin1String(tablePages[t].chart), { 324, 9, 260, 173 });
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
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(kStatusBarHeight);
    messagePanel = new QLabel(StatusBar1);
    messagePanel->setObjectName(QStringLiteral("MessagePanel"));
    messagePanel->setFixedWidth(kMessagePanelWidth);
    clockPanel = new QLabel(StatusBar1);
    clockPanel->setObjectName(QStringLiteral("ClockPanel"));
    clockPanel->setAlignment(Qt::AlignCenter);
    StatusBar1->addWidget(messagePanel);
    StatusBar1->addWidget(clockPanel, 1);

    connect(FlevelButton, &QPushButton::clicked, this, &TMainForm::FlevelButtonClick);
    connect(StartButton, &QPushButton::clicked, this, &TMainForm::StartButtonClic);
}

void TMainForm::BuildTabOrder()
{
    // PlayNumEdit, FlevelComboBox, PageControl1, SlumpChart, FlevelButton, GroupBox1,
    // GroupBox2, SlumpChart2, SimNumEdit, StartButton; the progress bar and the group boxes
    // take no focus themselves.
    QList<QWidget*> order { PlayNumEdit, FlevelComboBox, PageControl1, SlumpChart, FlevelButton };
    std::array<QCheckBox*, kMarkerCount> boxesLeftToRight = markerBoxes;
    std::sort(boxesLeftToRight.begin(), boxesLeftToRight.end(),
        [](const QCheckBox* a, const QCheckBox* b) { return a->x() < b->x(); });
    for (QCheckBox* box : boxesLeftToRight)
        order.push_back(box);
    order.append({ SlumpChart2, SimNumEdit, StartButton });
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QString TMainForm::MessageText() const { return messagePanel->text(); }

QString TMainForm::ClockText() const { return clockPanel->text(); }

void TMainForm::SetMessage(const QString& text) { messagePanel->setText(text); }

void TMainForm::SetLabel3Text(const QString& text)
{
    // The label keeps its right end and grows to the left, but never past the window's edge:
    // a text a few pixels too long then runs into the gap before the setting check button.
    Label3->setText(text);
    Label3->adjustSize();
    Label3->move(std::max(0, kLabel3Right + 1 - Label3->width()), Label3->y());
}

void TMainForm::MessagePoint(bool hiddenSetting)
{
    SetLabel3Text(hiddenSetting ? kHiddenSettingHint : QString());
    // The one point of a run where the window repaints and handles waiting input; the game
    // loop that follows takes well under a second even for millions of games.
    QCoreApplication::processEvents();
}

void TMainForm::ShowCommandError(const QString& text)
{
    dialogs.ShowGeneralError(this, GeneralErrorText(text));
}

void TMainForm::StartButtonClic() { FileStartMenuClick(); }

void TMainForm::FileStartMenuClick()
{
    // A start that arrives at a run's message point would nest a second run in the first.
    if (busy) {
        QApplication::beep();
        return;
    }
    const auto checked
        = CheckStartInputs(ToStd(PlayNumEdit->text()), ToStd(FlevelComboBox->currentText()),
            ToStd(SimNumEdit->text()), MemoryBudget(SystemAvailableMemory()));
    if (const auto* rejection = std::get_if<StartRejection>(&checked)) {
        using Kind = StartRejection::Kind;
        if (rejection->kind == Kind::PlayNumNotInteger
            || rejection->kind == Kind::SimNumNotInteger) {
            ShowCommandError(FromStd(rejection->message));
            return;
        }
        dialogs.ShowInputError(this, FromStd(rejection->message));
        SetMessage(QString());
        return;
    }
    const StartRequest& request = std::get<StartRequest>(checked);

    RunBusyCommand(kRunningText, kRunFailedText, [&] {
        if (request.runs == 1) {
            const WaitCursor waiting;
            RunSimulation(request);
            ShowResults();
            SetMessage(kFinishedText);
            return;
        }
        switch (RunBatchSimulation(request)) {
        case BatchEnd::Completed:
            SetMessage(kFinishedText);
            break;
        case BatchEnd::Cancelled:
            SetMessage(kBatchCancelledText);
            break;
        case BatchEnd::WriteFailed:
            SetMessage(kBatchFailedText);
            break;
        }
    });
}

void TMainForm::RunBusyCommand(
    const QString& busyText, const QString& failedText, const std::function<void()>& work)
{
    busy = true;
    StartButton->setEnabled(false);
    SetMessage(busyText);
    // An error that escapes the command returns the window to idle and is reported.
    QString error;
    try {
        work();
    } catch (const std::bad_alloc&) {
        error = kOutOfMemoryText;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    busy = false;
    StartButton->setEnabled(true);
    if (!error.isNull()) {
        SetMessage(failedText);
        ShowCommandError(error);
    }
}

void TMainForm::RunSimulation(const StartRequest& request)
{
    auto next = std::make_shared<GameHistory>();
    const bool hidden = request.setting.hidden;
    ::RunSimulation(
        slot, request.games, request.setting, *next, [this, hidden] { MessagePoint(hidden); });
    history = std::move(next);
    header = { slot.GetSetting(), slot.normalGames };
}

TMainForm::BatchEnd TMainForm::RunBatchSimulation(const StartRequest& request)
{
    // Without a chosen name nothing is played or written.
    if (!dialogs.RunSaveDialog(this, saveDialog))
        return BatchEnd::Cancelled;

    const WaitCursor waiting;
    const bool hidden = request.setting.hidden;
    BatchCallbacks callbacks;
    callbacks.writeFile
        = [](const std::string& path, const RunHeader& runHeader, const GameHistory& runs) {
              return WriteSimulationFile(path, runHeader, runs).ok;
          };
    callbacks.fileWritten = [this](std::int32_t, const std::string& path, int progress) {
        StartButton->setEnabled(false);
        SetMessage(kSavingBatchText + PathFromStd(path));
        ProgressBar1->setValue(progress);
    };
    callbacks.messagePoint = [this, hidden] { MessagePoint(hidden); };

    // The batch plays into a history of its own: the displays keep reading the one they show.
    auto played = std::make_shared<GameHistory>();
    RunHeader playedHeader;
    const BatchResult result = ::RunBatchSimulation(
        slot, request, PathToStd(saveDialog.fileName), *played, playedHeader, callbacks);
    // The run whose file failed was played and stays, as after a complete batch.
    history = std::move(played);
    header = playedHeader;
    return result == BatchResult::Completed ? BatchEnd::Completed : BatchEnd::WriteFailed;
}

void TMainForm::ShowResults()
{
    // The displays are emptied first, so that the previous results are released before the new
    // ones are built: a long run is never held twice.
    playListModel->Clear();
    playListTexts.SetHistory(nullptr);
    bonusListModel->Clear();
    for (TextTableModel* model : tableModels)
        model->Clear();
    charts->Clear();
    ResultLabel->clear();
    shownHistory.reset();

    auto results = std::make_shared<const Results>(ComputeResults(*history));

    shownHistory = history;
    playListTexts.SetHistory(shownHistory.get());
    playListModel->SetRows(
        playListTexts.size(), [texts = &playListTexts](std::size_t row, std::size_t column) {
            return texts->Cell(row, column);
        });

    bonusListModel->SetRows(
        results->bonusRows.size(), [results](std::size_t row, std::size_t column) {
            return results->bonusRows[row].cells[column];
        });
    // The list scrolls down by 10 pixels for every bonus whose yield is known.
    int completed = 0;
    for (const BonusRow& row : results->bonusRows)
        completed += row.cells[kBonusListColumnCount - 1].empty() ? 0 : 1;
    BListView->doItemsLayout();
    BListView->verticalScrollBar()->setValue(completed * 10);

    for (std::size_t t = 0; t < kTableCount; ++t) {
        tableModels[t]->SetRows(
            results->tables[t].rows.size(), [results, t](std::size_t row, std::size_t column) {
                const std::vector<std::string>& cells = results->tables[t].rows[row];
                return column < cells.size() ? cells[column] : std::string();
            });
    }

    // The charts share the feeds with the rest of the results instead of copying them.
    charts->Show(std::shared_ptr<const ChartFeeds>(results, &results->charts));

    ProgressBar1->setValue(results->progress);
    ResultLabel->setText(FromStd(results->summary));
    ResultLabel->adjustSize();
    FileSaveMenu->setEnabled(true);
}

void TMainForm::FileOpenMenuClick()
{
    if (busy) {
        QApplication::beep();
        return;
    }
    // Cancelling changes nothing.
    if (!dialogs.RunOpenDialog(this, openDialog))
        return;

    RunBusyCommand(kLoadingText, kLoadFailedText, [&] {
        const WaitCursor waiting;
        ReadFileResult file = ReadSimulationFile(
            PathToStd(openDialog.fileName), MemoryBudget(SystemAvailableMemory()));
        if (!file.status.ok) {
            // Nothing changes: the previous history and display stay.
            SetMessage(FromStd(file.status.message));
            if (file.failure == ReadFailure::kNotSimulationFile)
                dialogs.ShowInputError(this, FromStd(file.status.message));
            return;
        }
        history = std::make_shared<GameHistory>(std::move(file.history));
        header = file.header;
        FlevelComboBox->setCurrentText(QString::number(file.header.setting));
        PlayNumEdit->setText(QString::number(file.header.normalGames));
        ShowResults();
        SetMessage(kLoadedText);
    });
}

void TMainForm::FileSaveMenuClick()
{
    if (busy) {
        QApplication::beep();
        return;
    }
    // The header of the history itself: a run's setting and games, or an opened file's own.
    const RunHeader values = header;
    if (!dialogs.RunSaveDialog(this, saveDialog))
        return;
    const FileResult result = WriteSimulationFile(PathToStd(saveDialog.fileName), values, *history);
    SetMessage(result.ok ? kSavedText : FromStd(result.message));
}

void TMainForm::FileExitMenuClick() { close(); }

void TMainForm::FlevelButtonClick()
{
    FlevelComboBox->setCurrentText(QString::number(slot.GetSetting()));
}

void TMainForm::HelpAboutMenuClick()
{
    if (aboutBox != nullptr)
        dialogs.ShowAboutBox(*aboutBox);
}

void TMainForm::OpenBesideExecutable(const QString& fileName, const QStringList& parameters)
{
    shell.Open(QUrl::fromLocalFile(QDir(ExecutableDirectory()).filePath(fileName)), parameters);
}

void TMainForm::HelpManMenuClick() { OpenBesideExecutable(kManualFileName, {}); }

void TMainForm::JWord1Click()
{
    OpenBesideExecutable(
        kJWordInstallerFileName, kJWordInstallerParameters.split(QLatin1Char(' ')));
}

void TMainForm::N3Click() { shell.Open(QUrl(kHomePageUrl)); }

void TMainForm::N4Click() { shell.Open(QUrl(kAdPageUrl)); }

void TMainForm::Timer1Timer()
{
    clockPanel->setText(::ClockText(QDateTime::currentDateTime(), QLocale::system()));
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
