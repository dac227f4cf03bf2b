#pragma once

#include "app/dialogs.h"
#include "machine/slot.h"
#include "results/chart_feeds.h"
#include "results/play_list.h"
#include "simulation/game_history.h"
#include "simulation/simulation_run.h"
#include "simulation/start_check.h"

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QTreeView;
class ResultCharts;
class TAboutBox;
class TextTableModel;

// The main window: the inputs, the start command, the results display, the simulation file
// commands, the batch, the setting check and the help menu. It owns the machine, the history
// of the last run (or opened file) and what the displays show; the rules live in the core
// libraries, the window maps them onto widgets.
class TMainForm : public QMainWindow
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

    // Maps the results of the current history onto every display and enables saving.
    void ShowResults();

    // What the commands work on.
    const Slot& Machine() const { return slot; }
    const GameHistory& History() const { return *history; }
    const RunHeader& Header() const { return header; }
    QString MessageText() const;
    QString ClockText() const;
    bool IsBusy() const { return busy; }
    ResultCharts* Charts() const { return charts.get(); }

protected:
    // The one point of a run where pending window messages are processed.
    virtual void MessagePoint(bool hiddenSetting);

private:
    void BuildControls();
    void BuildMenus();
    void BuildTabOrder();
    void SetMessage(const QString& text);
    void SetLabel3Text(const QString& text);
    // One run into a new history, swapped in when complete.
    void RunSimulation(const StartRequest& request);
    enum class BatchEnd { Completed, Cancelled, WriteFailed };
    BatchEnd RunBatchSimulation(const StartRequest& request);
    void ShowCommandError(const QString& text);
    // Runs a command that marks the window busy: the start button disabled and `busyText` in
    // the message panel; afterwards idle again, with `failedText` if an error escaped.
    void RunBusyCommand(
        const QString& busyText, const QString& failedText, const std::function<void()>& work);
    void SetMarkerVisible(MarkerIndex marker, QCheckBox* box);
    void OpenBesideExecutable(const QString& fileName, const QStringList& parameters);

    Dialogs& dialogs;
    Shell& shell;
    TAboutBox* aboutBox = nullptr;

    Slot slot;
    // The last run played or file opened: what "保存(&S)" writes, with its header values.
    std::shared_ptr<GameHistory> history;
    RunHeader header;
    // The history the displays show; the play list reads its rows from it. After a batch it
    // differs from `history` until the next display.
    std::shared_ptr<const GameHistory> shownHistory;
    PlayListTexts playListTexts;

    FileDialogState openDialog;
    FileDialogState saveDialog;
    bool busy = false;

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
    QTableView* ResultListView;
    QTreeView* BListView;
    std::array<QTreeView*, 4> tableViews {};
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
    QAction* FileStartMenu;
    QAction* FileExitMenu;
    QAction* HelpAboutMenu;
    QAction* HelpManMenu;
    QAction* JWord1;
    QAction* N3;
    QAction* N4;

    TextTableModel* playListModel;
    TextTableModel* bonusListModel;
    std::array<TextTableModel*, 4> tableModels {};
    std::unique_ptr<ResultCharts> charts;
};

// The clock panel's text: the date in the locale's short format, a space and the time to the
// second; at exactly midnight the date alone.
QString ClockText(const QDateTime& now, const QLocale& locale);
