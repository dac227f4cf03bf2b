// The analysis window's commands on its results: copy, export, and a run shown in the main
// window.
#include "analysis/row_file.h"
#include "analysis/summary_texts.h"
#include "app/analysis_window.h"
#include "app/export_files.h"
#include "app/file_export.h"
#include "app/message_texts.h"
#include "app/qt_text.h"
#include "app/run_viewer.h"
#include "app/window_parts.h"
#include "runs/replay.h"
#include "simulation/memory_budget.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QTabWidget>
#include <optional>
#include <vector>

namespace {

const QString kReplayFailedText = QStringLiteral("エラーにより回を表示できませんでした。");
const QString kMainBusyText = QStringLiteral("メイン画面が処理中のため、回を表示できません。処理が"
                                             "終わってから、もう一度ダブルクリックしてください。");

// The names follow the AnalysisCharts::Chart order, because they are looked up by chart.
constexpr std::array<const char*, AnalysisCharts::kChartCount> kChartFileNames { "差枚の分布",
    "差枚の推移", "設定別の機械割", "設定別の勝率" };

} // namespace

void TAnalysisWindow::ShowChartMenu(AnalysisCharts::Chart chart, const QPoint& globalPosition)
{
    PopUpChartMenu(this, exportChartActions[chart], globalPosition);
}

void TAnalysisWindow::ExportRuns()
{
    // There is nothing to export, or a command is running; either way a beep is the only answer.
    if (!shown || IsBusy()) {
        QApplication::beep();
        return;
    }
    runExport.fileName = ProposedExportName(runExport, QStringLiteral("試行一覧"));
    if (!dialogs.RunExportDialog(this, runExport))
        return;
    // The rows of a cancelled analysis carry the mark that says so, in a file beside the one
    // chosen, as the tool writes them.
    const AnalysisResult& result = shown->result;
    std::optional<PartialMark> mark;
    // Complete runs are the rows divided by the rows per run, rounded down. With 2500 rows and 2
    // rows per run, the mark says 1250 of the requested runs.
    if (result.partial) {
        mark = PartialMark { result.request.firstRun,
            static_cast<std::int64_t>(result.rows.size()) / RowsPerRun(result.request.plan),
            result.request.runs };
    }
    runner->Start(
        { kExportingText, kExportFailedText, true, {}, {} },
        [outcome = shown, path = PathToStd(runExport.fileName), mark](JobControl& control) {
            return ExportRunRowFile(path, outcome->result.rows, mark, &control.Runs());
        },
        [this, mark](const RunRowExport& exported) {
            switch (exported.status) {
            case RunRowExport::Status::kWritten:
                // The saved path comes from the result, because a marked export goes to a file
                // beside the one chosen.
                SetMessage(mark ? QStringLiteral("中止した分析なので、完了した%1回の行を印付きで"
                                                 "「%2」に保存しました。")
                                      .arg(mark->completeRuns)
                                      .arg(PathFromStd(exported.path))
                                : kExportedText);
                break;
            case RunRowExport::Status::kCancelled:
                SetMessage(kExportCancelledText);
                break;
            case RunRowExport::Status::kFailed:
                SetMessage(FromStd(exported.message));
                break;
            }
        });
}

void TAnalysisWindow::ExportSummary()
{
    ExportOutcome(summaryExport, QStringLiteral("分析結果"),
        [](const AnalysisOutcome& outcome, const std::string& path) {
            return WriteSummaryTsvFile(path, outcome.summary);
        });
}

void TAnalysisWindow::ExportOutcome(ExportDialogState& state, const QString& name,
    std::function<std::optional<std::string>(const AnalysisOutcome&, const std::string&)> write)
{
    if (!shown) {
        QApplication::beep();
        return;
    }
    StartFileExport(*runner, dialogs, this, state, name,
        [outcome = shown, write = std::move(write)](
            const std::string& path) { return write(*outcome, path); });
}

void TAnalysisWindow::ExportChart(AnalysisCharts::Chart chart)
{
    if (!shown)
        return;
    // Whatever page shows, the image is the chart as its own page shows it: a page not shown
    // (perhaps never) is given the shown page's place and laid out down to the chart.
    QWidget* current = tabs->currentWidget();
    QWidget* view = charts->Widget(chart);
    // The chain runs from the view's parent up to the hidden page, which sits beside the current
    // page. That page is given the current page's geometry.
    if (!current->isAncestorOf(view)) {
        std::vector<QWidget*> chain;
        for (QWidget* w = view->parentWidget(); w != nullptr && w != current->parentWidget();
             w = w->parentWidget())
            chain.push_back(w);
        chain.back()->setGeometry(current->geometry());
        // The walk goes from the page downward, so that each layout sizes the next widget before
        // that widget is handled.
        for (auto w = chain.rbegin(); w != chain.rend(); ++w) {
            QResizeEvent resized((*w)->size(), (*w)->size());
            QCoreApplication::sendEvent(*w, &resized);
            if ((*w)->layout() != nullptr)
                (*w)->layout()->activate();
        }
    }
    charts->LayOutNow(chart);
    const QString message = chartExport.Export(
        dialogs, charts->Widget(chart), QString::fromUtf8(kChartFileNames[chart]));
    // A null message leaves the message panel as it is.
    if (!message.isNull())
        SetMessage(message);
}

void TAnalysisWindow::ShowRunInMainWindow(int row)
{
    // A row outside the list, no outcome or no viewer does nothing.
    if (!shown || viewer == nullptr || row < 0 || row >= static_cast<int>(runOrder.size()))
        return;
    if (IsBusy()) {
        QApplication::beep();
        return;
    }
    if (!viewer->CanShowRun()) {
        dialogs.ShowGeneralError(this, kMainBusyText);
        return;
    }
    const RunRow& run = RunAt(row);
    // A refusal is returned as text when the run's games and setting do not fit the memory budget.
    if (const auto refusal
        = CheckReplayShown(run.games, run.setting, MemoryBudget(SystemAvailableMemory()))) {
        dialogs.ShowInputError(this, FromStd(*refusal));
        return;
    }
    const AnalysisRequest& request = shown->result.request;
    const QString label = QStringLiteral("回 %1 (設定%2)").arg(run.run).arg(run.setting);
    // The run is played again and its display prepared in one command: the viewer only shows
    // it.
    struct Replayed
    {
        ShownRun shown;
        RunHeader header;
    };
    runner->Start(
        { QStringLiteral("%1 を打ち直しています・・・").arg(label), kReplayFailedText, false, {},
            {} },
        [request, run](JobControl&) {
            ReplayedRun replayed
                = ReplayRun(request.seed, request.plan, run.run, run.games, run.setting);
            // The history is shared and prepared for display on the worker, so the interface
            // thread only hands it over.
            return Replayed { PrepareShownRun(
                                  std::make_shared<const GameHistory>(std::move(replayed.history))),
                replayed.header };
        },
        [this, label](const Replayed& replayed) {
            // The viewer can still refuse when it shows the run, for instance if it became busy
            // during the replay; the same error is shown then.
            if (viewer->ShowRun(replayed.shown, replayed.header))
                SetMessage(QStringLiteral("%1 をメイン画面に表示しました。").arg(label));
            else
                dialogs.ShowGeneralError(this, kMainBusyText);
        });
}
