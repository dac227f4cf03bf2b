#pragma once

#include "analysis/analysis_inputs.h"
#include "app/analysis_job.h"
#include "app/chart_export.h"
#include "app/command_runner.h"
#include "app/dialogs.h"
#include "chart/analysis_charts.h"
#include "results/table_text.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractItemView;
class QAction;
class QComboBox;
class QLabel;
class QTabWidget;
class RunViewer;
class ReportList;
class RunsInputBox;
class RunsProgressRow;
struct ReportListHost;

// The analysis window ("分析 - Zoruravuv"): many runs of one Play数 on every core, their summary
// per setting, the charts of their spread, and the list of runs, any of which a double-click
// shows in a run viewer (the main window). Each window runs its own analysis (and its exports and
// replays) on a worker thread through its command runner and stays alive meanwhile; closing it
// cancels the analysis. The rules, texts and chart points come from the analysis core; the window
// maps them onto widgets.
class TAnalysisWindow : public QMainWindow
{
    Q_OBJECT
public:
    // `viewer` (none: the runs are not shown) shows the runs that are double-clicked and must
    // outlive the window (the program's main window is its parent). The window is deleted when
    // closed.
    TAnalysisWindow(Dialogs& dialogs, RunViewer* viewer, QWidget* parent = nullptr);
    ~TAnalysisWindow() override;

    // Commands.
    void StartButtonClick(); // 開始, or 中止 while an analysis runs
    void StartAnalysis();
    void CancelAnalysis();
    // Plays the run shown at a row of the run list again and hands it to the run viewer (the
    // main window).
    void ShowRunInMainWindow(int row);
    void SortRuns(int column, Qt::SortOrder order);
    void ExportRuns();
    void ExportSummary();
    void ExportChart(AnalysisCharts::Chart chart);

    // What the window shows, for tests.
    // Whether a command (an analysis, an export or a replay) runs.
    bool IsBusy() const { return runner && runner->IsBusy(); }
    CommandRunner& Runner() const { return *runner; }
    // The outcome shown (null before the first analysis and while one runs).
    const AnalysisOutcome* Shown() const { return shown.get(); }
    // The row of the run list's row `row` (in the list's order).
    const RunRow& RunAt(int row) const;
    AnalysisCharts* Charts() const { return charts.get(); }
    QAbstractItemView* SummaryView() const;
    QAbstractItemView* RunListView() const;
    QString MessageText() const;

signals:
    // A command (an analysis, an export or a replay) has ended, however it ended, and the
    // window is idle.
    void CommandFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildControls();
    QWidget* BuildResults();
    // While a command runs the inputs are disabled and the start button is 中止.
    void SetBusy(bool busy);
    void ShowProgress();
    void AnalysisEnded(std::shared_ptr<const AnalysisOutcome> outcome);
    void ShowOutcome(std::shared_ptr<const AnalysisOutcome> outcome);
    void ClearOutcome();
    void ShowBandGroup(int group);
    void SetMessage(const QString& text);
    void ShowChartMenu(AnalysisCharts::Chart chart, const QPoint& globalPosition);
    // Writes the shown outcome to a file chosen in the export dialog (`state`, proposing `name`)
    // with `write`, which returns the message of a failure.
    void ExportOutcome(ExportDialogState& state, const QString& name,
        std::function<std::optional<std::string>(const AnalysisOutcome&, const std::string&)>
            write);

    Dialogs& dialogs;
    RunViewer* viewer;
    std::unique_ptr<CommandRunner> runner;
    std::unique_ptr<ReportListHost> listHost;
    QElapsedTimer clock;
    std::int64_t totalRows = 0;
    std::int32_t games = 0;

    std::shared_ptr<const AnalysisOutcome> shown;
    // The run list's order: positions in the shown rows.
    std::vector<std::uint32_t> runOrder;

    ExportDialogState runExport;
    ExportDialogState summaryExport;
    ChartExport chartExport;

    RunsInputBox* inputs;
    RunsProgressRow* progress;
    QLabel* outcomeLabel;
    // What the 機械割 shown is: runs of the Play数 from a reset, not the long run.
    QLabel* payoutMeaningLabel;
    QTabWidget* tabs;
    ReportList* summaryList;
    ReportList* runList;
    QComboBox* bandGroupComboBox;
    QLabel* messagePanel;
    QAction* exportRunsAction;
    QAction* exportSummaryAction;
    std::vector<QAction*> exportChartActions;
    std::unique_ptr<AnalysisCharts> charts;
    std::array<QWidget*, AnalysisCharts::kChartCount> chartAreas {};
};
