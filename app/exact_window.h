#pragma once

#include "app/chart_export.h"
#include "app/command_runner.h"
#include "app/dialogs.h"
#include "exact/exact_figures.h"

#include <QMainWindow>
#include <memory>
#include <vector>

class CurveChart;
class QAbstractItemView;
class QAction;
class QComboBox;
class QLabel;
class ReportList;
struct ReportListHost;

// The 解析値 window ("解析値 - Zoruravuv"): the machine's exact long-run figures per setting,
// computed from its tables (機械割, BIG, REG and 合成 as 1/x, 1G連率, 差枚 per 1,000 games, the
// medals of a BIG and a REG, the share of each mode), and the exact zones of a chosen setting:
// the hazard and the chance to reach each game, after a bonus (通常) and from Reset (朝一). The
// figures take milliseconds; they are computed through the command runner all the same, so the
// window never waits on them.
class TExactWindow : public QMainWindow
{
    Q_OBJECT
public:
    enum Chart : std::size_t { kHazardChart, kReachedChart, kChartCount };

    explicit TExactWindow(Dialogs& dialogs, QWidget* parent = nullptr);
    ~TExactWindow() override;

    // Commands.
    void ShowSetting(int setting);
    void ExportTables();
    void ExportChart(Chart chart);

    // What the window shows, for tests.
    bool IsBusy() const { return runner->IsBusy(); }
    // The figures shown (null until they are computed).
    const ExactSettings* Shown() const { return shown.get(); }
    QAbstractItemView* FiguresView() const;
    CurveChart* HazardChart() const { return hazardChart; }
    CurveChart* ReachedChart() const { return reachedChart; }
    QString MessageText() const;

signals:
    // A command (the computation or an export) has ended, and the window is idle.
    void CommandFinished();

private:
    void BuildMenus();
    void BuildControls();
    void Compute();
    void ShowFigures(std::shared_ptr<const ExactSettings> figures);
    void SetBusy(bool busy);
    void SetMessage(const QString& text);
    void ShowChartMenu(Chart chart, const QPoint& globalPosition);

    Dialogs& dialogs;
    std::unique_ptr<CommandRunner> runner;
    std::unique_ptr<ReportListHost> listHost;
    std::shared_ptr<const ExactSettings> shown;
    ExportDialogState tablesExport;
    ChartExport chartExport;

    ReportList* figuresList;
    QComboBox* settingComboBox;
    CurveChart* hazardChart;
    CurveChart* reachedChart;
    QLabel* messagePanel;
    QAction* exportTablesAction;
    std::vector<QAction*> exportChartActions;
};
