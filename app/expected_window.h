#pragma once

#include "app/chart_export.h"
#include "app/command_runner.h"
#include "app/dialogs.h"
#include "app/expected_job.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CurveChart;
class GroupedBarChart;
class QAbstractItemView;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class ReportList;
class RunsInputBox;
class RunsProgressRow;
struct ReportListHost;

// The 期待値 window ("期待値 - Zoruravuv"): what sitting down at a machine that shows g games
// since its last bonus is worth under each quit rule (ヤメ時), from many runs played as an
// analysis plays them. It shows the 期待値 curve over g with its band and 狙い目, the ゾーン
// chart with the exact hazard over the simulated one, the ヤメ時 comparison, and four lists.
// Each window plays its own pass (and its exports) on a worker thread through its command
// runner; closing it cancels the pass. Rules, texts and chart feeds come from the core.
class TExpectedValueWindow : public QMainWindow
{
    Q_OBJECT
public:
    enum Chart : std::size_t { kCurveChart, kZoneChart, kQuitChart, kChartCount };
    enum List : std::size_t { kQuitList, kAimList, kExpectedList, kZoneList, kListCount };

    // The window is deleted when closed.
    explicit TExpectedValueWindow(Dialogs& dialogs, QWidget* parent = nullptr);
    ~TExpectedValueWindow() override;

    // Commands.
    void StartButtonClick(); // 開始, or 中止 while a pass runs
    void StartPass();
    void CancelPass();
    // Adds the rules typed in the ヤメ時 box to the list; removes the selected ones; puts back
    // the preset rules.
    void AddQuitRules();
    void RemoveQuitRules();
    void ResetQuitRules();
    void ExportTables();
    void ExportSums();
    void ExportChart(Chart chart);

    // What the window shows, for tests.
    bool IsBusy() const { return runner->IsBusy(); }
    CommandRunner& Runner() const { return *runner; }
    // The outcome shown (null before the first pass and while one runs).
    const ExpectedValueOutcome* Shown() const { return shown.get(); }
    const std::vector<std::int32_t>& QuitGames() const { return quitGames; }
    CurveChart* Curve() const { return curveChart; }
    CurveChart* Zones() const { return zoneChart; }
    GroupedBarChart* QuitBars() const { return quitChart; }
    QWidget* ChartWidget(Chart chart) const;
    QAbstractItemView* ListView(List list) const;
    QString MessageText() const;

signals:
    // A command (a pass or an export) has ended, however it ended, and the window is idle.
    void CommandFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildControls();
    void BuildQuitRow(int row);
    QWidget* BuildCharts();
    QWidget* BuildLists();
    void ShowQuitGames();
    void SetBusy(bool busy);
    void ShowProgress(bool ended);
    void ShowOutcome(std::shared_ptr<const ExpectedValueOutcome> outcome);
    void ClearOutcome();
    void ShowCurve();
    void ShowZones();
    void SetMessage(const QString& text);
    void ShowChartMenu(Chart chart, const QPoint& globalPosition);
    // Writes the shown outcome with `write` to a file chosen in the export dialog (`state`,
    // proposing `name`); `write` returns the message of a failure.
    void ExportOutcome(ExportDialogState& state, const QString& name,
        std::function<std::optional<std::string>(const ExpectedValueOutcome&, const std::string&)>
            write);

    Dialogs& dialogs;
    std::unique_ptr<CommandRunner> runner;
    std::unique_ptr<ReportListHost> listHost;
    QElapsedTimer clock;
    std::int64_t totalRows = 0;
    std::int32_t games = 0;
    std::vector<std::int32_t> quitGames;
    std::shared_ptr<const ExpectedValueOutcome> shown;

    ExportDialogState tablesExport;
    ExportDialogState sumsExport;
    ChartExport chartExport;

    RunsInputBox* inputs;
    QListWidget* quitList;
    QLineEdit* quitEdit;
    QPushButton* quitAddButton;
    QPushButton* quitRemoveButton;
    QPushButton* quitResetButton;
    QComboBox* stretchesComboBox;
    QComboBox* exchangeComboBox;
    RunsProgressRow* progress;
    QLabel* outcomeLabel;
    QTabWidget* chartTabs;
    QTabWidget* listTabs;
    QComboBox* curveQuitComboBox;
    QComboBox* curveGroupComboBox;
    QComboBox* zoneGroupComboBox;
    CurveChart* curveChart;
    CurveChart* zoneChart;
    GroupedBarChart* quitChart;
    std::array<ReportList*, kListCount> lists {};
    QLabel* messagePanel;
    QAction* exportTablesAction;
    QAction* exportSumsAction;
    std::vector<QAction*> exportChartActions;
};
