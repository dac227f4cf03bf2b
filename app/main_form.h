#pragma once

#include "app/chart_export.h"
#include "app/command_runner.h"
#include "app/dialogs.h"
#include "app/run_viewer.h"
#include "app/shown_run.h"
#include "machine/slot.h"
#include "results/chart_feeds.h"
#include "results/run_display.h"
#include "results/table_text.h"
#include "simulation/game_history.h"
#include "simulation/simulation_run.h"
#include "simulation/start_check.h"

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
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHeaderView;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeView;
class QUrl;
class ReportList;
struct ReportListHost;
class ResultCharts;
class TAboutBox;
class WindowOpener;

// The charts, in the order of ファイル > エクスポート.
enum ChartIndex : std::size_t {
    kChartSlump, // SlumpChart
    kChartBonus, // SlumpChart2
    kChartRen,
    kChartKoyaku,
    kChartModeStay,
    kChartRtCancel,
    kChartCount
};

// The main window: the inputs, the start command, the results display, the simulation file
// commands, the batch, copy and export, the setting check and the help menu. It owns the
// machine, the history of the last run (or opened file) and what the displays show; the rules
// live in the core libraries, the window maps them onto widgets. Runs, batches, opening, saving
// and exports are commands of its command runner, one at a time, while the window stays alive.
// It shows the runs the analysis windows hand it (RunViewer) and opens the other windows through
// a WindowOpener.
class TMainForm : public QMainWindow, public RunViewer
{
    Q_OBJECT
public:
    // `seed` fixes the generator (tests); without it the generator is seeded from the clock.
    TMainForm(Dialogs& dialogs, Shell& shell, std::optional<std::uint32_t> seed = {},
        QWidget* parent = nullptr);
    ~TMainForm() override;

    // The about box that "バージョン情報(&A)" shows; created by the application after the window.
    void SetAboutBox(TAboutBox* box) { aboutBox = box; }

    // Commands (menu items, buttons, check boxes, the timer).
    void FileStartMenuClick();
    void StartButtonClic();
    void FileOpenMenuClick();
    void FileSaveMenuClick();
    void FileExitMenuClick();
    // "分析(&A)...": a new analysis window each time, beside the others.
    void ToolsAnalysisMenuClick();
    void FlevelButtonClick();
    void HelpAboutMenuClick();
    void HelpManMenuClick();
    void JWord1Click();
    void N3Click();
    void N4Click();
    void Timer1Timer();
    void BIGCheckBoxClick();
    void REGCheckBoxClick();
    void CherryCheckBoxClick();
    void TawaraCheckBoxClick();
    void MatuCheckBoxClick();
    void HazureCheckBoxClick();
    // "ツール(&T)" > "設定判別(&E)...": the 設定判別 window, non-modal, with the counts of the
    // shown run.
    void ToolsEstimateMenuClick();
    // "中止" (the start button during a command, or Esc): stops the running command; a run
    // stops within a few thousand games and changes nothing.
    void CancelCommand();

    // Copy and export. A copy puts the selected rows of a list, with its headers, on the
    // clipboard as tab-separated text; an export saves a whole list as CSV or tab-separated
    // text, or a chart as PNG or SVG, to a file chosen in the export dialog.
    void CopyList(ListIndex list);
    void SelectAllRows(ListIndex list);
    void ExportList(ListIndex list);
    void ExportCurrentList();
    void ExportChart(ChartIndex chart);

    // Maps the results of the current history onto every display and enables saving: a display
    // command, its results computed on the worker. Nothing while a command runs.
    void ShowResults();
    // RunViewer: shows a run played elsewhere (a run of an analysis played again) exactly as a
    // run played here: every list and graph, and 保存 writes it with `runHeader`. The inputs take
    // its Play数 and setting, as after opening a file; the machine stays as it is. False,
    // changing nothing, while a command runs.
    bool CanShowRun() const override;
    bool ShowRun(const ShownRun& run, const RunHeader& runHeader) override;

    // What the commands work on.
    const Slot& Machine() const { return slot; }
    // The history of the run shown (empty before the first).
    const GameHistory& History() const { return *history; }
    const RunHeader& Header() const { return header; }
    QString MessageText() const;
    QString ClockText() const;
    bool IsBusy() const { return runner->IsBusy(); }
    ResultCharts* Charts() const { return charts.get(); }
    QAbstractItemView* ListView(ListIndex list) const;
    QWidget* Chart(ChartIndex chart) const;
    // The other windows it has opened.
    const WindowOpener& Windows() const { return *windows; }
    // The whole list as a table to copy or export (what the list shows).
    TextTable ListTable(ListIndex list) const;

signals:
    // A command that ran on the worker has ended and the window is idle again.
    void CommandFinished();

protected:
    // The one point of each run, after its setting is chosen, where pending window messages may
    // be processed. It is called on the worker thread that plays the run, so it touches no
    // widget.
    virtual void MessagePoint(bool hiddenSetting);
    // Runs the window's commands; its Control() may be cancelled from any thread.
    CommandRunner& Runner() const { return *runner; }

    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void BuildTabOrder();
    void BuildChartActions();
    void PlaceControls();
    void SetMessage(const QString& text);
    void SetLabel3Text(const QString& text);
    void ShowCommandError(const QString& text);
    void StartRun(const StartRequest& request);
    void StartBatch(const StartRequest& request);
    void SaveTo(const QString& path);
    // A command of the window: `busyText` in the message panel while it runs; `progress` shows
    // its counts (none: the bar just tells that the window is at work); after an error,
    // `failedText` and Label3 and the progress bar as they were before it.
    CommandRunner::Command BusyCommand(const QString& busyText, const QString& failedText,
        bool cancellable, std::function<void()> progress = {});
    // Keeps what a command changes before it ends (Label3, the progress bar), to put back when
    // it is cancelled or fails.
    void RememberDisplay();
    void RestoreDisplay();
    // While a command runs, the inputs and commands that would change the run are disabled and
    // the start button is "中止" (enabled when the command can be stopped).
    void SetBusy(bool busy);
    void ShowDisplay(const ShownRun& run);
    void ClearDisplays();
    void ShowChartMenu(ChartIndex chart, const QPoint& globalPosition);
    void SetMarkerVisible(MarkerIndex marker, QCheckBox* box);
    // Hands `target` to the shell; says so when the shell cannot open it.
    void OpenOrSay(const QUrl& target, const QStringList& parameters = {});
    // The installer "JWordのインストール" starts: beside the executable.
    static QString InstallerPath();

    Dialogs& dialogs;
    Shell& shell;
    TAboutBox* aboutBox = nullptr;
    std::unique_ptr<WindowOpener> windows;

    Slot slot;
    // The run shown (the last single run played, file opened or run handed over): what
    // "保存(&S)" writes, with its header values. A batch leaves it as it was: its runs are in
    // their files.
    std::shared_ptr<const GameHistory> history;
    RunHeader header;
    // What the displays show (nothing before the first run or file); the play list reads its
    // rows from its history.
    ShownRun shown;

    FileDialogState openDialog;
    FileDialogState saveDialog;
    ChartExport chartExport;
    bool resultsShown = false;
    std::unique_ptr<CommandRunner> runner;
    std::unique_ptr<ReportListHost> listHost;
    QString hintBeforeCommand;
    int progressBeforeCommand = 0;
    int progressBeforeBusy = 0;

    QWidget* client;
    QLabel* Label1;
    QLineEdit* PlayNumEdit;
    QLabel* Label2;
    QComboBox* FlevelComboBox;
    QLabel* Label3;
    QPushButton* FlevelButton;
    QLabel* Label6;
    QLineEdit* SimNumEdit;
    QPushButton* StartButton;
    QProgressBar* ProgressBar1;
    QGroupBox* GroupBox2;
    QLabel* ResultLabel;
    QTabWidget* PageControl1;
    // The lists of the pages: ResultListView, BListView, then the tables' lists.
    std::array<ReportList*, kListCount> lists {};
    QWidget* SlumpChart2;
    QWidget* SlumpChart;
    std::array<QWidget*, 4> pieAreas {};
    QGroupBox* GroupBox1;
    std::array<QCheckBox*, kMarkerCount> markerBoxes {};
    QLabel* messagePanel;
    QLabel* clockPanel;
    QTimer* Timer1;

    QAction* FileOpenMenu;
    QAction* FileSaveMenu;
    QMenu* FileExportMenu;
    QAction* FileStartMenu;
    QAction* FileExitMenu;
    QAction* HelpAboutMenu;
    QAction* HelpManMenu;
    QAction* JWord1;
    QAction* N3;
    QAction* N4;

    std::unique_ptr<ResultCharts> charts;
};

// The clock panel's text: the local date and time as "2026/12/12 16:46:09", whatever the
// system's locale; at exactly midnight the date alone.
QString ClockText(const QDateTime& now);
