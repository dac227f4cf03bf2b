#pragma once

#include "estimate/bonus_history.h"
#include "estimate/count_model.h"
#include "estimate/estimate_input.h"
#include "estimate/setting_model.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class BarChart;
class BonusHistoryModel;
class LineChart;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// The 設定判別 window: counts typed in (or taken from the run the main window shows) and a data
// counter's bonus history (typed into a list or pasted as "B123,R45,..."), and beside each other
// the posterior over the six settings from the counts and from the history, recomputed at every
// edit, each with its bars; below, the accuracy curve "何ゲーム回せば判別できるか" with the current
// games marked. An input that is refused shows its message and empties that side's figures.
// Non-modal: the main window stays usable.
class TEstimateWindow : public QWidget
{
    Q_OBJECT
public:
    // `model` must outlive the window. `shownRun` gives the counts and bonus history of the run
    // the main window shows, or nullopt when it shows none (the button "表示中の結果" asks it).
    TEstimateWindow(const SettingModel& model, std::function<std::optional<RunEvidence>()> shownRun,
        QWidget* parent = nullptr);
    ~TEstimateWindow() override;

    // Puts the counts into the inputs (純ハズレ empty when not counted) and recomputes.
    void SetCounts(const ObservedCounts& counts);
    // Puts a history into the list (and its text into the paste box) with where its counting
    // began, the games since its last bonus left to the ゲーム数; recomputes.
    void SetHistory(const std::vector<HistoryBonus>& bonuses, HistoryStart start);
    // "表示中の結果": the shown run's counts and its history from its reset, when there is one.
    void TakeShownRun();

    // For tests and screenshots.
    QLineEdit* GamesEdit() const { return gamesEdit; }
    QLineEdit* BigEdit() const { return bigEdit; }
    QLineEdit* RegEdit() const { return regEdit; }
    QLineEdit* HazureEdit() const { return hazureEdit; }
    QLineEdit* PriorEdit() const { return priorEdit; }
    QLineEdit* TrailingEdit() const { return trailingEdit; }
    QComboBox* StartComboBox() const { return startComboBox; }
    QPlainTextEdit* HistoryTextEdit() const { return historyTextEdit; }
    BonusHistoryModel* HistoryModel() const { return historyModel; }
    QTableView* HistoryView() const { return historyView; }
    // The messages of the counts and of the history ("" when accepted).
    QString MessageText() const;
    QString HistoryMessageText() const;
    // The figures as shown, label and value of each row, from the counts and from the history
    // (values "" while that side has no estimate).
    QList<std::array<QString, 2>> FigureTexts() const;
    QList<std::array<QString, 2>> HistoryFigureTexts() const;
    // What the history estimate read ("ゲーム数:8000  BIG:24 ..."), "" without one.
    QString HistoryCountsLabelText() const;
    BarChart* PosteriorChart() const { return posteriorChart; }
    BarChart* HistoryPosteriorChart() const { return historyChart; }
    LineChart* AccuracyCurve() const { return accuracyCurve; }
    QString AccuracyText() const;

private:
    QWidget* BuildCountInputs();
    QWidget* BuildHistoryInputs();
    QWidget* BuildFigures();
    void Recompute();
    void RecomputeCounts();
    void RecomputeHistory();
    // The list changed: its text goes into the paste box (when not too long to show).
    void HistoryListChanged();
    // The paste box changed: its bonuses go into the list, or its message is shown.
    void HistoryTextEdited();
    void RemoveSelectedBonuses();

    const SettingModel& model;
    std::function<std::optional<RunEvidence>()> shownRun;
    QLineEdit* gamesEdit;
    QLineEdit* bigEdit;
    QLineEdit* regEdit;
    QLineEdit* hazureEdit;
    QLineEdit* priorEdit;
    QPushButton* shownButton;
    QLabel* message;
    BonusHistoryModel* historyModel;
    QTableView* historyView;
    QLineEdit* trailingEdit;
    QComboBox* startComboBox;
    QPlainTextEdit* historyTextEdit;
    QLabel* historyMessage;
    // Whether the paste box holds text that the list does not (a text being typed that does not
    // read yet): the history is then the box's.
    bool historyTextAhead = false;
    bool updatingHistory = false;
    std::array<QLabel*, kSettingCount + 3> figureLabels {};
    std::array<QLabel*, kSettingCount + 3> countFigures {};
    std::array<QLabel*, kSettingCount + 3> historyFigures {};
    QLabel* historyCountsLabel;
    BarChart* posteriorChart;
    BarChart* historyChart;
    LineChart* accuracyCurve;
    QLabel* accuracyLabel;
    std::optional<bool> curveWithHazure;
};
