#pragma once

#include "estimate/count_model.h"
#include "estimate/setting_model.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class BarChart;
class LineChart;
class QLabel;
class QLineEdit;
class QPushButton;

// The 設定判別 window: counts typed in (or taken from the run the main window shows) and the
// posterior over the six settings, recomputed at every keystroke; a bar chart of the posterior
// and the accuracy curve "何ゲーム回せば判別できるか" with the current games marked. A text that
// is not valid input shows its message in the window and changes nothing else. Non-modal: the
// main window stays usable.
class TEstimateWindow : public QWidget
{
    Q_OBJECT
public:
    // `model` must outlive the window. `shownCounts` gives the counts of the run the main window
    // shows, or nullopt when it shows none (the button "表示中の結果" asks it).
    TEstimateWindow(const SettingModel& model,
        std::function<std::optional<ObservedCounts>()> shownCounts, QWidget* parent = nullptr);
    ~TEstimateWindow() override;

    // Puts the counts into the inputs (純ハズレ empty when not counted) and recomputes.
    void SetCounts(const ObservedCounts& counts);
    // "表示中の結果": the shown run's counts, when there is one.
    void TakeShownCounts();

    // For tests and screenshots.
    QLineEdit* GamesEdit() const { return gamesEdit; }
    QLineEdit* BigEdit() const { return bigEdit; }
    QLineEdit* RegEdit() const { return regEdit; }
    QLineEdit* HazureEdit() const { return hazureEdit; }
    QLineEdit* PriorEdit() const { return priorEdit; }
    QString MessageText() const;
    // The figures as shown: label and value of each row.
    QList<std::array<QString, 2>> FigureTexts() const;
    BarChart* PosteriorChart() const { return posteriorChart; }
    LineChart* AccuracyCurve() const { return accuracyCurve; }
    QString AccuracyText() const;

private:
    void Recompute();

    const SettingModel& model;
    std::function<std::optional<ObservedCounts>()> shownCounts;
    QLineEdit* gamesEdit;
    QLineEdit* bigEdit;
    QLineEdit* regEdit;
    QLineEdit* hazureEdit;
    QLineEdit* priorEdit;
    QPushButton* shownButton;
    QLabel* message;
    std::array<std::array<QLabel*, 2>, kSettingCount + 3> figures {};
    BarChart* posteriorChart;
    LineChart* accuracyCurve;
    QLabel* accuracyLabel;
    std::optional<bool> curveWithHazure;
};
