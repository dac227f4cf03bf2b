/*
 * Builds the setting-estimate window and keeps its figures in step with what the user types. Count
 * inputs feed RecomputeCounts, which fills the left figure column, its bar chart and the accuracy
 * curve. The bonus history is held both as a table model and as a paste box, and it feeds
 * RecomputeHistory, which fills the right column and chart. Games, prior and 純ハズレ reach both paths
 * through Recompute. The list and the paste box write each other, and the flags updatingHistory
 * and historyTextAhead keep that from looping and decide which of the two RecomputeHistory reads.
 */
#include "app/estimate_window.h"

#include "app/bonus_history_model.h"
#include "app/qt_text.h"
#include "chart/bar_chart.h"
#include "chart/line_chart.h"
#include "estimate/estimate_texts.h"
#include "estimate/setting_estimate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <variant>

namespace {

// A history of more bonuses is not written into the paste box (a text of tens of kilobytes
// makes the box slow to edit); the list holds it all.
constexpr int kMaxHistoryTextBonuses = 5000;

// Shown in the history counts label only when the history estimate is neither a result nor an
// error.
const QString kNoHistoryText
    = QStringLiteral("ボーナス履歴を入れると、履歴からの判別を並べて表示します。");

// Each edit gets an object name, so it can be found by name, and a fixed width in pixels.
QLineEdit* NewEdit(const QString& name, const QString& text, int width)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setFixedWidth(width);
    return edit;
}

QLabel* NewMessage(const QString& name)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setWordWrap(true);
    // Message labels draw their text in red through the palette's WindowText role, and they wrap
    // long messages.
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(red);
    return label;
}

BarChart* NewPosteriorChart(const QString& name)
{
    auto* chart = new BarChart;
    chart->setObjectName(name);
    // Posteriors are percentages, so the axis runs from 0 to 100 with whole-number labels from the
    // "%.0f" format.
    chart->SetValueAxis(QStringLiteral("確率 (%)"), 0, 100, QStringLiteral("%.0f"));
    // Two charts side by side: the settings as numbers under one title.
    chart->SetCategoryTitle(QStringLiteral("設定"));
    chart->setMinimumSize(260, 200);
    return chart;
}

void ShowFigures(
    std::array<QLabel*, kSettingCount + 3>& labels, const std::optional<SettingEstimate>& estimate)
{
    // Without an estimate every value label is cleared; the captions in figureLabels stay as they
    // are.
    if (!estimate) {
        for (QLabel* label : labels)
            label->clear();
        return;
    }
    const auto rows = EstimateRows(*estimate);
    // Each label takes the second text of its row in EstimateRows; the first text is the caption
    // that BuildFigures already placed.
    for (std::size_t row = 0; row < labels.size(); ++row)
        labels[row]->setText(FromStd(rows[row][1]));
}

} // namespace

// Qt::Window makes this a window of its own while the parent still owns it. When shown is empty,
// the shown-result button changes nothing.
TEstimateWindow::TEstimateWindow(const SettingModel& modelToUse,
    std::function<std::optional<RunEvidence>()> shown, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , model(modelToUse)
    , shownRun(std::move(shown))
{
    setObjectName(QStringLiteral("EstimateWindow"));
    setWindowTitle(QStringLiteral("設定判別"));
    resize(1060, 820);

    // The builders create every edit, box and chart that the connections below refer to, so they
    // must run first.
    auto* middle = new QHBoxLayout;
    middle->addWidget(BuildHistoryInputs());
    middle->addWidget(BuildFigures(), 1);

    auto* curveBox
        = new QGroupBox(QStringLiteral("何ゲーム回せば判別できるか (設定配分が均等のとき)"));
    auto* curveLayout = new QVBoxLayout(curveBox);
    accuracyCurve = new LineChart;
    accuracyCurve->setObjectName(QStringLiteral("AccuracyCurve"));
    accuracyCurve->setMinimumHeight(200);
    accuracyLabel = new QLabel;
    accuracyLabel->setObjectName(QStringLiteral("AccuracyText"));
    curveLayout->addWidget(accuracyCurve, 1);
    curveLayout->addWidget(accuracyLabel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildCountInputs());
    // The middle row and the curve box share the leftover height in the ratio 3 to 2.
    layout->addLayout(middle, 3);
    layout->addWidget(curveBox, 2);

    // Games and prior enter both the counts estimate and the history estimate, so they recompute
    // both; BIG and REG affect only the counts.
    for (QLineEdit* edit : { gamesEdit, priorEdit })
        connect(edit, &QLineEdit::textChanged, this, &TEstimateWindow::Recompute);
    for (QLineEdit* edit : { bigEdit, regEdit })
        connect(edit, &QLineEdit::textChanged, this, &TEstimateWindow::RecomputeCounts);
    // 純ハズレ enters both: the counts, and a history counted from a reset.
    connect(hazureEdit, &QLineEdit::textChanged, this, &TEstimateWindow::Recompute);
    // The trailing games and the start choice affect only the history estimate.
    connect(trailingEdit, &QLineEdit::textChanged, this, &TEstimateWindow::RecomputeHistory);
    connect(
        startComboBox, &QComboBox::currentIndexChanged, this, &TEstimateWindow::RecomputeHistory);
    connect(historyModel, &BonusHistoryModel::HistoryChanged, this,
        &TEstimateWindow::HistoryListChanged);
    connect(
        historyTextEdit, &QPlainTextEdit::textChanged, this, &TEstimateWindow::HistoryTextEdited);
    connect(shownButton, &QPushButton::clicked, this, &TEstimateWindow::TakeShownRun);
    // Fills both figure columns and the curve from the initial texts, since no textChanged has
    // fired yet.
    Recompute();
}

TEstimateWindow::~TEstimateWindow() = default;

QWidget* TEstimateWindow::BuildCountInputs()
{
    auto* inputs = new QGroupBox(QStringLiteral("実戦データ"));
    auto* grid = new QGridLayout(inputs);
    // Games, BIG and REG start at "0"; 純ハズレ starts blank, which means it was not counted.
    gamesEdit = NewEdit(QStringLiteral("GamesEdit"), QStringLiteral("0"), 70);
    bigEdit = NewEdit(QStringLiteral("BigEdit"), QStringLiteral("0"), 50);
    regEdit = NewEdit(QStringLiteral("RegEdit"), QStringLiteral("0"), 50);
    hazureEdit = NewEdit(QStringLiteral("HazureEdit"), QString(), 50);
    priorEdit = NewEdit(QStringLiteral("PriorEdit"), QStringLiteral("1,1,1,1,1,1"), 110);
    shownButton = new QPushButton(QStringLiteral("表示中の結果"));
    shownButton->setObjectName(QStringLiteral("ShownCountsButton"));
    shownButton->setToolTip(QStringLiteral("メイン画面に表示中の回の数とボーナス履歴を入れます"));
    const std::array<std::pair<const char*, QLineEdit*>, 4> counts { {
        { "ゲーム数", gamesEdit },
        { "BIG回数", bigEdit },
        { "REG回数", regEdit },
        { "純ハズレ回数", hazureEdit },
    } };
    int column = 0;
    // Each caption and its edit take two columns, so after the four pairs column is 8, and the
    // button goes there.
    for (const auto& [caption, edit] : counts) {
        auto* label = new QLabel(QString::fromUtf8(caption));
        label->setBuddy(edit);
        grid->addWidget(label, 0, column++);
        grid->addWidget(edit, 0, column++);
    }
    grid->addWidget(shownButton, 0, column, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("設定配分")), 1, 0);
    grid->addWidget(priorEdit, 1, 1, 1, 2);
    // The note starts at column 3 and spans column - 2 = 6 columns, so it reaches column 8.
    grid->addWidget(
        new QLabel(QStringLiteral("ゲーム数は通常ゲームの数。純ハズレ回数は空欄なら使いません。")),
        1, 3, 1, column - 2);
    message = NewMessage(QStringLiteral("EstimateMessage"));
    // The message spans all nine columns, 0 to 8, and the stretch on column 8 keeps the inputs
    // packed to the left.
    grid->addWidget(message, 2, 0, 1, column + 1);
    grid->setColumnStretch(column, 1);
    return inputs;
}

QWidget* TEstimateWindow::BuildHistoryInputs()
{
    auto* box = new QGroupBox(QStringLiteral("ボーナス履歴 (データカウンターの表示)"));
    auto* layout = new QVBoxLayout(box);

    historyModel = new BonusHistoryModel(this);
    historyView = new QTableView;
    historyView->setObjectName(QStringLiteral("HistoryView"));
    historyView->setModel(historyModel);
    // The kind column gets its own delegate, whose parent is the view.
    historyView->setItemDelegateForColumn(
        BonusHistoryModel::kKindColumn, new BonusKindDelegate(historyView));
    historyView->setSelectionBehavior(QAbstractItemView::SelectRows);
    historyView->setEditTriggers(QAbstractItemView::AllEditTriggers);
    historyView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of one text line plus 6 pixels.
    historyView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    historyView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    historyView->setColumnWidth(BonusHistoryModel::kKindColumn, 70);
    historyView->setColumnWidth(BonusHistoryModel::kGamesColumn, 80);
    historyView->setFixedWidth(230);
    layout->addWidget(new QLabel(QStringLiteral("古い順に、種別とボーナス間のゲーム数")));
    layout->addWidget(historyView, 1);

    auto* buttons = new QHBoxLayout;
    auto* remove = new QPushButton(QStringLiteral("行を削除"));
    remove->setObjectName(QStringLiteral("RemoveBonusButton"));
    auto* clear = new QPushButton(QStringLiteral("すべて消去"));
    clear->setObjectName(QStringLiteral("ClearHistoryButton"));
    buttons->addWidget(remove);
    buttons->addWidget(clear);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(remove, &QPushButton::clicked, this, &TEstimateWindow::RemoveSelectedBonuses);
    connect(clear, &QPushButton::clicked, historyModel, &BonusHistoryModel::Clear);

    auto* form = new QGridLayout;
    trailingEdit = NewEdit(QStringLiteral("TrailingEdit"), QString(), 110);
    trailingEdit->setPlaceholderText(QStringLiteral("空欄: 総数から"));
    auto* trailingLabel = new QLabel(QStringLiteral("最終ボーナス後"));
    trailingLabel->setBuddy(trailingEdit);
    form->addWidget(trailingLabel, 0, 0);
    form->addWidget(trailingEdit, 0, 1);
    startComboBox = new QComboBox;
    startComboBox->setObjectName(QStringLiteral("StartComboBox"));
    // The order of HistoryStart's values is not relied on: each item carries its own.
    startComboBox->addItem(QStringLiteral("途中から"), static_cast<int>(HistoryStart::Middle));
    startComboBox->addItem(
        QStringLiteral("朝一 (リセット) から"), static_cast<int>(HistoryStart::Reset));
    auto* startLabel = new QLabel(QStringLiteral("数え始め"));
    startLabel->setBuddy(startComboBox);
    form->addWidget(startLabel, 1, 0);
    form->addWidget(startComboBox, 1, 1);
    layout->addLayout(form);

    auto* pasteLabel = new QLabel(QStringLiteral("文字で (例: B123,R45,B1,B310)"));
    historyTextEdit = new QPlainTextEdit;
    historyTextEdit->setObjectName(QStringLiteral("HistoryTextEdit"));
    historyTextEdit->setFixedWidth(230);
    historyTextEdit->setFixedHeight(64);
    pasteLabel->setBuddy(historyTextEdit);
    layout->addWidget(pasteLabel);
    layout->addWidget(historyTextEdit);
    historyMessage = NewMessage(QStringLiteral("HistoryMessage"));
    historyMessage->setFixedWidth(230);
    layout->addWidget(historyMessage);
    return box;
}

QWidget* TEstimateWindow::BuildFigures()
{
    auto* result = new QGroupBox(QStringLiteral("判別結果"));
    auto* layout = new QVBoxLayout(result);
    auto* grid = new QGridLayout;
    const std::array<QString, 2> heads { QStringLiteral("回数から"), QStringLiteral("履歴から") };
    for (std::size_t c = 0; c < heads.size(); ++c) {
        auto* head = new QLabel(QStringLiteral("<b>%1</b>").arg(heads[c]));
        grid->addWidget(head, 0, static_cast<int>(c) + 1, Qt::AlignRight);
    }
    // A default estimate is used only for its captions, column 0 of each row; the values arrive
    // later through ShowFigures.
    const auto labels = EstimateRows(SettingEstimate {});
    for (std::size_t row = 0; row < labels.size(); ++row) {
        figureLabels[row] = new QLabel(FromStd(labels[row][0]));
        // The row number is part of each object name: row 3 gives Figure3_0 for the caption, and
        // Figure3_1 and HistoryFigure3 for the two values.
        figureLabels[row]->setObjectName(QStringLiteral("Figure%1_0").arg(row));
        grid->addWidget(figureLabels[row], static_cast<int>(row) + 1, 0);
        for (std::size_t c = 0; c < 2; ++c) {
            auto* value = new QLabel;
            value->setObjectName(c == 0 ? QStringLiteral("Figure%1_1").arg(row)
                                        : QStringLiteral("HistoryFigure%1").arg(row));
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            value->setMinimumWidth(70);
            (c == 0 ? countFigures : historyFigures)[row] = value;
            grid->addWidget(value, static_cast<int>(row) + 1, static_cast<int>(c) + 1);
        }
    }
    // Stretching the empty column 3 keeps the figure columns narrow.
    grid->setColumnStretch(3, 1);
    historyCountsLabel = new QLabel;
    historyCountsLabel->setObjectName(QStringLiteral("HistoryCountsLabel"));
    historyCountsLabel->setWordWrap(true);

    auto* charts = new QGridLayout;
    posteriorChart = NewPosteriorChart(QStringLiteral("PosteriorChart"));
    historyChart = NewPosteriorChart(QStringLiteral("HistoryPosteriorChart"));
    for (std::size_t c = 0; c < heads.size(); ++c) {
        charts->addWidget(new QLabel(heads[c]), 0, static_cast<int>(c), Qt::AlignHCenter);
        charts->addWidget(c == 0 ? posteriorChart : historyChart, 1, static_cast<int>(c));
    }
    charts->setRowStretch(1, 1);

    auto* top = new QHBoxLayout;
    auto* figureColumn = new QVBoxLayout;
    figureColumn->addLayout(grid);
    figureColumn->addWidget(historyCountsLabel);
    figureColumn->addStretch(1);
    top->addLayout(figureColumn);
    top->addLayout(charts, 1);
    layout->addLayout(top, 1);
    return result;
}

void TEstimateWindow::SetCounts(const ObservedCounts& counts)
{
    // One recomputation for the whole change, not one per input.
    const QSignalBlocker blockGames(gamesEdit);
    const QSignalBlocker blockBig(bigEdit);
    const QSignalBlocker blockReg(regEdit);
    const QSignalBlocker blockHazure(hazureEdit);
    gamesEdit->setText(QString::number(counts.games));
    bigEdit->setText(QString::number(counts.big));
    regEdit->setText(QString::number(counts.reg));
    // A count without 純ハズレ leaves the box blank, which both estimates read as not counted.
    hazureEdit->setText(counts.hazureKnown ? QString::number(counts.hazure) : QString());
    // The edits' signals are blocked, so this single call is what refreshes both estimates.
    Recompute();
}

void TEstimateWindow::SetHistory(const std::vector<HistoryBonus>& bonuses, HistoryStart start)
{
    {
        // Clearing the trailing games and choosing the start do not recompute on their own; the
        // blockers end with this scope, before the list changes.
        const QSignalBlocker blockTrailing(trailingEdit);
        const QSignalBlocker blockStart(startComboBox);
        trailingEdit->clear();
        // The start is looked up by the value each item carries, not by its position.
        startComboBox->setCurrentIndex(startComboBox->findData(static_cast<int>(start)));
    }
    // The list's change writes the paste box and recomputes.
    historyModel->SetBonuses(bonuses);
}

void TEstimateWindow::TakeShownRun()
{
    // An empty callback, or one that returns no run, leaves every input as it is.
    const std::optional<RunEvidence> run = shownRun ? shownRun() : std::nullopt;
    if (!run)
        return;
    SetCounts(run->counts);
    // A run of the program starts at a reset.
    SetHistory(run->bonuses, HistoryStart::Reset);
}

void TEstimateWindow::HistoryListChanged()
{
    // Set while HistoryTextEdited fills the list from the box, so the box the user is typing in is
    // not rewritten.
    if (updatingHistory)
        return;
    // The list now holds the history, so RecomputeHistory reads the list rather than the box.
    historyTextAhead = false;
    // Above 5000 bonuses the box is left empty and its placeholder gives the count instead; for
    // example, 6000 bonuses puts 6000 into it.
    const bool shown = historyModel->BonusCount() <= kMaxHistoryTextBonuses;
    {
        // Blocking keeps setPlainText from reaching HistoryTextEdited, which would parse back the
        // text just written.
        const QSignalBlocker block(historyTextEdit);
        historyTextEdit->setPlainText(shown ? FromStd(historyModel->HistoryText()) : QString());
        historyTextEdit->setPlaceholderText(shown
                ? QString()
                : QStringLiteral("(ボーナス%1回の長い履歴は、上の一覧にだけ表示します)")
                      .arg(historyModel->BonusCount()));
    }
    RecomputeHistory();
}

void TEstimateWindow::HistoryTextEdited()
{
    const auto parsed = ParseHistoryText(PastedHistoryText(ToStd(historyTextEdit->toPlainText())));
    // A text that does not read yet stays the history (and its message shows) until it does;
    // one that reads fills the list.
    historyTextAhead = std::holds_alternative<std::string>(parsed);
    if (!historyTextAhead) {
        updatingHistory = true;
        historyModel->SetBonuses(std::get<std::vector<HistoryBonus>>(parsed));
        updatingHistory = false;
    }
    // Recomputes here as well, because HistoryListChanged returns early while updatingHistory is
    // set, and a text that does not read changes no list.
    RecomputeHistory();
}

void TEstimateWindow::RemoveSelectedBonuses()
{
    std::vector<int> rows;
    // Every selected row's number is collected, and the model removes them all in one call.
    for (const QModelIndex& index : historyView->selectionModel()->selectedRows())
        rows.push_back(index.row());
    historyModel->RemoveRows(std::move(rows));
}

void TEstimateWindow::Recompute()
{
    RecomputeCounts();
    RecomputeHistory();
}

void TEstimateWindow::RecomputeCounts()
{
    // A 純ハズレ box left blank (or only spaces) means it was not counted.
    const QString hazure = hazureEdit->text();
    // Only the blank test trims; a box that holds text is passed on as typed.
    const EstimateTexts texts { ToStd(gamesEdit->text()), ToStd(bigEdit->text()),
        ToStd(regEdit->text()), hazure.trimmed().isEmpty() ? std::string() : ToStd(hazure),
        ToStd(priorEdit->text()) };
    const auto parsed = ParseEstimateTexts(texts);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        // No figures beside a refusal: they would be those of other counts.
        message->setText(FromStd(*error));
        ShowFigures(countFigures, std::nullopt);
        posteriorChart->SetBars(EmptyPosteriorBars());
        // After a refusal, the accuracy curve and its text keep the values of the last counts that
        // could be read.
        return;
    }
    message->clear();
    const auto& input = std::get<EstimateInput>(parsed);
    const SettingEstimate estimate = EstimateSetting(model, input.counts, input.prior);
    ShowFigures(countFigures, estimate);
    posteriorChart->SetBars(PosteriorBarsOf(estimate));

    const AccuracyChart curve
        = AccuracyChartOf(model, input.counts.games, input.counts.hazureKnown);
    // The lines change only when the use of 純ハズレ does; the mark moves with the games.
    if (curveWithHazure != input.counts.hazureKnown) {
        curveWithHazure = input.counts.hazureKnown;
        accuracyCurve->SetAxes(QStringLiteral("ゲーム数"), 0, curve.maxGames, QStringLiteral("%d"),
            QStringLiteral("的中率 (%)"), 0, 100, QStringLiteral("%.0f"));
        // The two main lines are always drawn; the history lines are added only when they have
        // points.
        std::vector<CurveFeed> lines { curve.top, curve.high4 };
        for (const CurveFeed* history : { &curve.historyTop, &curve.historyHigh4 }) {
            if (!history->points.empty())
                lines.push_back(*history);
        }
        accuracyCurve->SetLines(lines);
    }
    accuracyCurve->SetMark(curve.markGames);
    accuracyLabel->setText(FromStd(curve.markText));
}

void TEstimateWindow::RecomputeHistory()
{
    HistoryTexts texts;
    // While the box holds text that does not read, the history is taken from the box so that its
    // error shows; otherwise it is taken from the list.
    texts.bonuses = historyTextAhead ? PastedHistoryText(ToStd(historyTextEdit->toPlainText()))
                                     : historyModel->HistoryText();
    texts.trailing = ToStd(trailingEdit->text());
    texts.games = ToStd(gamesEdit->text());
    texts.prior = ToStd(priorEdit->text());
    // The start value comes from the item's data, which was set in BuildHistoryInputs.
    texts.start = static_cast<HistoryStart>(startComboBox->currentData().toInt());
    // Unlike RecomputeCounts, this passes the 純ハズレ text untrimmed, blank or not.
    texts.hazure = ToStd(hazureEdit->text());
    const auto estimated = EstimateFromHistoryTexts(texts);
    const auto* result = std::get_if<HistoryEstimate>(&estimated);
    const auto* error = std::get_if<std::string>(&estimated);
    historyMessage->setText(error ? FromStd(*error) : QString());
    // The counts label shows the history's counts when there is a result, nothing when there is an
    // error, and the hint otherwise.
    historyCountsLabel->setText(result ? FromStd(HistoryCountsText(result->history))
            : error                    ? QString()
                                       : kNoHistoryText);
    ShowFigures(
        historyFigures, result ? std::optional<SettingEstimate>(result->estimate) : std::nullopt);
    historyChart->SetBars(result ? PosteriorBarsOf(result->estimate) : EmptyPosteriorBars());
}

// These accessors return the texts currently shown.
QString TEstimateWindow::MessageText() const { return message->text(); }

QString TEstimateWindow::HistoryMessageText() const { return historyMessage->text(); }

// Pairs each row's caption with its counts value; HistoryFigureTexts does the same for the history
// column.
QList<std::array<QString, 2>> TEstimateWindow::FigureTexts() const
{
    QList<std::array<QString, 2>> texts;
    for (std::size_t row = 0; row < countFigures.size(); ++row)
        texts.push_back({ figureLabels[row]->text(), countFigures[row]->text() });
    return texts;
}

QList<std::array<QString, 2>> TEstimateWindow::HistoryFigureTexts() const
{
    QList<std::array<QString, 2>> texts;
    for (std::size_t row = 0; row < historyFigures.size(); ++row)
        texts.push_back({ figureLabels[row]->text(), historyFigures[row]->text() });
    return texts;
}

QString TEstimateWindow::HistoryCountsLabelText() const { return historyCountsLabel->text(); }

QString TEstimateWindow::AccuracyText() const { return accuracyLabel->text(); }
