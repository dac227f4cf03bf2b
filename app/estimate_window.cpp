#include "app/estimate_window.h"

#include "app/qt_text.h"
#include "chart/bar_chart.h"
#include "chart/line_chart.h"
#include "estimate/estimate_input.h"
#include "estimate/estimate_texts.h"
#include "estimate/setting_estimate.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <variant>

namespace {

QLineEdit* NewEdit(const QString& name, const QString& text, int width)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(name);
    edit->setFixedWidth(width);
    return edit;
}

} // namespace

TEstimateWindow::TEstimateWindow(const SettingModel& modelToUse,
    std::function<std::optional<ObservedCounts>()> shown, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , model(modelToUse)
    , shownCounts(std::move(shown))
{
    setObjectName(QStringLiteral("EstimateWindow"));
    setWindowTitle(QStringLiteral("設定判別"));
    resize(760, 640);

    auto* inputs = new QGroupBox(QStringLiteral("実戦データ"));
    auto* inputGrid = new QGridLayout(inputs);
    gamesEdit = NewEdit(QStringLiteral("GamesEdit"), QStringLiteral("0"), 70);
    bigEdit = NewEdit(QStringLiteral("BigEdit"), QStringLiteral("0"), 50);
    regEdit = NewEdit(QStringLiteral("RegEdit"), QStringLiteral("0"), 50);
    hazureEdit = NewEdit(QStringLiteral("HazureEdit"), QString(), 50);
    priorEdit = NewEdit(QStringLiteral("PriorEdit"), QStringLiteral("1,1,1,1,1,1"), 110);
    shownButton = new QPushButton(QStringLiteral("表示中の結果"));
    shownButton->setObjectName(QStringLiteral("ShownCountsButton"));
    shownButton->setToolTip(QStringLiteral("メイン画面に表示中の回の数を入れます"));
    const std::array<std::pair<const char*, QLineEdit*>, 4> counts { {
        { "ゲーム数", gamesEdit },
        { "BIG回数", bigEdit },
        { "REG回数", regEdit },
        { "純ハズレ回数", hazureEdit },
    } };
    int column = 0;
    for (const auto& [caption, edit] : counts) {
        inputGrid->addWidget(new QLabel(QString::fromUtf8(caption)), 0, column++);
        inputGrid->addWidget(edit, 0, column++);
    }
    inputGrid->addWidget(shownButton, 0, column, Qt::AlignRight);
    inputGrid->addWidget(new QLabel(QStringLiteral("設定配分")), 1, 0);
    inputGrid->addWidget(priorEdit, 1, 1, 1, 2);
    inputGrid->addWidget(
        new QLabel(QStringLiteral("ゲーム数は通常ゲームの数。純ハズレ回数は空欄なら使いません。")),
        1, 3, 1, column - 2);
    message = new QLabel;
    message->setObjectName(QStringLiteral("EstimateMessage"));
    QPalette red = message->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    message->setPalette(red);
    inputGrid->addWidget(message, 2, 0, 1, column + 1);
    inputGrid->setColumnStretch(column, 1);

    auto* result = new QGroupBox(QStringLiteral("判別結果"));
    auto* figureGrid = new QGridLayout(result);
    for (std::size_t row = 0; row < figures.size(); ++row) {
        for (std::size_t c = 0; c < 2; ++c) {
            auto* label = new QLabel;
            label->setObjectName(QStringLiteral("Figure%1_%2").arg(row).arg(c));
            if (c == 1) {
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            }
            figures[row][c] = label;
            figureGrid->addWidget(label, static_cast<int>(row), static_cast<int>(c));
        }
    }
    figureGrid->setRowStretch(static_cast<int>(figures.size()), 1);
    posteriorChart = new BarChart;
    posteriorChart->setObjectName(QStringLiteral("PosteriorChart"));
    posteriorChart->SetValueAxis(QStringLiteral("確率 (%)"), 0, 100, QStringLiteral("%.0f"));
    posteriorChart->setMinimumSize(360, 220);
    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(result);
    resultRow->addWidget(posteriorChart, 1);

    auto* curveBox
        = new QGroupBox(QStringLiteral("何ゲーム回せば判別できるか (設定配分が均等のとき)"));
    auto* curveLayout = new QVBoxLayout(curveBox);
    accuracyCurve = new LineChart;
    accuracyCurve->setObjectName(QStringLiteral("AccuracyCurve"));
    accuracyCurve->setMinimumHeight(220);
    accuracyLabel = new QLabel;
    accuracyLabel->setObjectName(QStringLiteral("AccuracyText"));
    curveLayout->addWidget(accuracyCurve, 1);
    curveLayout->addWidget(accuracyLabel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(inputs);
    layout->addLayout(resultRow, 1);
    layout->addWidget(curveBox, 1);

    for (QLineEdit* edit : { gamesEdit, bigEdit, regEdit, hazureEdit, priorEdit })
        connect(edit, &QLineEdit::textChanged, this, &TEstimateWindow::Recompute);
    connect(shownButton, &QPushButton::clicked, this, &TEstimateWindow::TakeShownCounts);
    Recompute();
}

TEstimateWindow::~TEstimateWindow() = default;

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
    hazureEdit->setText(counts.hazureKnown ? QString::number(counts.hazure) : QString());
    Recompute();
}

void TEstimateWindow::TakeShownCounts()
{
    if (const std::optional<ObservedCounts> counts = shownCounts ? shownCounts() : std::nullopt)
        SetCounts(*counts);
}

void TEstimateWindow::Recompute()
{
    // A 純ハズレ box left blank (or only spaces) means it was not counted.
    const QString hazure = hazureEdit->text();
    const EstimateTexts texts { ToStd(gamesEdit->text()), ToStd(bigEdit->text()),
        ToStd(regEdit->text()), hazure.trimmed().isEmpty() ? std::string() : ToStd(hazure),
        ToStd(priorEdit->text()) };
    const auto parsed = ParseEstimateTexts(texts);
    if (const auto* error = std::get_if<std::string>(&parsed)) {
        message->setText(FromStd(*error));
        return;
    }
    message->clear();
    const auto& input = std::get<EstimateInput>(parsed);
    const SettingEstimate estimate = EstimateSetting(model, input.counts, input.prior);

    const auto rows = EstimateRows(estimate);
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t c = 0; c < 2; ++c)
            figures[row][c]->setText(FromStd(rows[row][c]));

    posteriorChart->SetBars(PosteriorBarsOf(estimate));

    const AccuracyChart curve
        = AccuracyChartOf(model, input.counts.games, input.counts.hazureKnown);
    // The lines change only when the use of 純ハズレ does; the mark moves with the games.
    if (curveWithHazure != input.counts.hazureKnown) {
        curveWithHazure = input.counts.hazureKnown;
        accuracyCurve->SetAxes(QStringLiteral("ゲーム数"), 0, curve.maxGames, QStringLiteral("%d"),
            QStringLiteral("的中率 (%)"), 0, 100, QStringLiteral("%.0f"));
        accuracyCurve->SetLines({ curve.top, curve.high4 });
    }
    accuracyCurve->SetMark(curve.markGames);
    accuracyLabel->setText(FromStd(curve.markText));
}

QString TEstimateWindow::MessageText() const { return message->text(); }

QList<std::array<QString, 2>> TEstimateWindow::FigureTexts() const
{
    QList<std::array<QString, 2>> texts;
    for (const auto& row : figures)
        texts.push_back({ row[0]->text(), row[1]->text() });
    return texts;
}

QString TEstimateWindow::AccuracyText() const { return accuracyLabel->text(); }
