// The analysis window's commands on its results: copy, export, and a run shown in the main
// window.
#include "analysis/row_file.h"
#include "analysis/summary_texts.h"
#include "app/analysis_window.h"
#include "app/export_files.h"
#include "app/main_form.h"
#include "app/message_texts.h"
#include "app/qt_text.h"
#include "runs/replay.h"
#include "simulation/memory_budget.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <optional>

namespace {

const QString kReplayFailedText = QStringLiteral("エラーにより回を表示できませんでした。");
const QString kMainBusyText = QStringLiteral("メイン画面が処理中のため、回を表示できません。処理が"
                                             "終わってから、もう一度ダブルクリックしてください。");

constexpr std::array<const char*, AnalysisCharts::kChartCount> kChartFileNames { "差枚の分布",
    "差枚の推移", "設定別の機械割", "設定別の勝率" };

std::vector<RowRange> SelectedRows(QAbstractItemView* view, std::size_t rowCount)
{
    std::vector<RowRange> ranges;
    for (const QItemSelectionRange& range : view->selectionModel()->selection())
        ranges.push_back({ static_cast<std::size_t>(range.top()),
            static_cast<std::size_t>(range.bottom()) + 1 });
    return NormalizeRows(std::move(ranges), rowCount);
}

} // namespace

bool TAnalysisWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)
        && (watched == SummaryView() || watched == RunListView())) {
        CopyRows(static_cast<QAbstractItemView*>(watched));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

TextTable TAnalysisWindow::SummaryTextTable() const
{
    TextTable table;
    for (const ListColumn& column : kAnalysisSummaryColumns)
        table.headers.emplace_back(column.header);
    if (!shown)
        return table;
    table.rowCount = shown->table.rows.size();
    table.rowTexts = [outcome = shown](std::size_t row, std::vector<std::string>& cells) {
        const std::vector<std::string>& texts = outcome->table.rows[row];
        for (std::size_t c = 0; c < cells.size(); ++c)
            cells[c] = c < texts.size() ? texts[c] : std::string();
    };
    return table;
}

TextTable TAnalysisWindow::RunTextTable() const
{
    TextTable table;
    for (const ListColumn& column : kRunListColumns)
        table.headers.emplace_back(column.header);
    if (!shown)
        return table;
    table.rowCount = runOrder.size();
    table.rowTexts
        = [outcome = shown, order = runOrder](std::size_t row, std::vector<std::string>& cells) {
              const auto texts = RunRowCells(outcome->result.rows[order[row]]);
              std::copy(texts.begin(), texts.end(), cells.begin());
          };
    return table;
}

void TAnalysisWindow::CopyRows(QAbstractItemView* view)
{
    const TextTable table = view == SummaryView() ? SummaryTextTable() : RunTextTable();
    const std::vector<RowRange> ranges = SelectedRows(view, table.rowCount);
    if (ranges.empty())
        return;
    if (CountRows(ranges) > kMaxCopyRows) {
        dialogs.ShowGeneralError(this,
            QStringLiteral(
                "コピーできるのは%1行までです。多くの行は「試行一覧を保存」で保存してください。")
                .arg(kMaxCopyRows));
        return;
    }
    QApplication::clipboard()->setText(FromStd(TableText(table, ranges)));
}

void TAnalysisWindow::CopyUsedSeed()
{
    if (!usedSeedEdit->text().isEmpty())
        QApplication::clipboard()->setText(usedSeedEdit->text());
}

void TAnalysisWindow::ShowTableMenu(QAbstractItemView* view, const QPoint& position)
{
    // Shown without waiting for it, so that nothing blocks on the menu.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("TableMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy
        = menu->addAction(QStringLiteral("コピー(&C)"), this, [this, view] { CopyRows(view); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(view->selectionModel()->hasSelection());
    QAction* all
        = menu->addAction(QStringLiteral("すべて選択(&A)"), view, &QAbstractItemView::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    menu->addSeparator();
    if (view == RunListView()) {
        const QModelIndex at = view->indexAt(position);
        QAction* replay = menu->addAction(QStringLiteral("メイン画面に表示(&M)"), this,
            [this, row = at.row()] { ShowRunInMainWindow(row); });
        replay->setEnabled(at.isValid() && mainForm);
        menu->addAction(exportRunsAction);
    } else {
        menu->addAction(exportSummaryAction);
    }
    menu->popup(view->viewport()->mapToGlobal(position));
}

void TAnalysisWindow::ShowChartMenu(AnalysisCharts::Chart chart, const QPoint& globalPosition)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ChartMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(exportChartActions[chart]);
    menu->popup(globalPosition);
}

void TAnalysisWindow::ExportRuns()
{
    if (!shown || IsBusy()) {
        QApplication::beep();
        return;
    }
    runExport.fileName = ProposedExportName(runExport, QStringLiteral("試行一覧"));
    if (!dialogs.RunExportDialog(this, runExport))
        return;
    runner->Start(
        { kExportingText, kExportFailedText, false, {}, {} },
        [outcome = shown, path = PathToStd(runExport.fileName)](
            JobControl&) { return WriteRunRowFile(path, outcome->result.rows); },
        [this](const std::optional<std::string>& failure) {
            SetMessage(failure ? FromStd(*failure) : kExportedText);
        });
}

void TAnalysisWindow::ExportSummary()
{
    if (!shown || IsBusy()) {
        QApplication::beep();
        return;
    }
    summaryExport.fileName = ProposedExportName(summaryExport, QStringLiteral("分析結果"));
    if (!dialogs.RunExportDialog(this, summaryExport))
        return;
    runner->Start(
        { kExportingText, kExportFailedText, false, {}, {} },
        [outcome = shown, path = PathToStd(summaryExport.fileName)](
            JobControl&) { return WriteSummaryTsvFile(path, outcome->summary); },
        [this](const std::optional<std::string>& failure) {
            SetMessage(failure ? FromStd(*failure) : kExportedText);
        });
}

void TAnalysisWindow::ExportChart(AnalysisCharts::Chart chart)
{
    if (!shown)
        return;
    chartExport.fileName
        = ProposedExportName(chartExport, QString::fromUtf8(kChartFileNames[chart]));
    if (!dialogs.RunExportDialog(this, chartExport))
        return;
    const bool svg = ChosenExportType(chartExport) == 1;
    if (SaveWidgetImage(charts->Widget(chart), chartExport.fileName, svg))
        SetMessage(kExportedText);
    else
        SetMessage(
            QStringLiteral("ファイル「%1」に保存できませんでした。").arg(chartExport.fileName));
}

void TAnalysisWindow::ShowRunInMainWindow(int row)
{
    if (!shown || !mainForm || row < 0 || row >= static_cast<int>(runOrder.size()))
        return;
    if (IsBusy()) {
        QApplication::beep();
        return;
    }
    if (mainForm->IsBusy()) {
        dialogs.ShowGeneralError(this, kMainBusyText);
        return;
    }
    const RunRow& run = RunAt(row);
    if (const auto refusal
        = CheckReplayShown(run.games, run.setting, MemoryBudget(SystemAvailableMemory()))) {
        dialogs.ShowInputError(this, FromStd(*refusal));
        return;
    }
    const AnalysisRequest& request = shown->result.request;
    const QString label = QStringLiteral("回 %1 (設定%2)").arg(run.run).arg(run.setting);
    runner->Start(
        { QStringLiteral("%1 を打ち直しています・・・").arg(label), kReplayFailedText, false, {},
            {} },
        [request, run](JobControl&) {
            return ReplayRun(request.seed, request.plan, run.run, run.games, run.setting);
        },
        [this, label](ReplayedRun replayed) {
            auto history = std::make_shared<GameHistory>(std::move(replayed.history));
            if (!mainForm || !mainForm->ShowReplayedRun(history, replayed.header)) {
                dialogs.ShowGeneralError(this, kMainBusyText);
            } else {
                SetMessage(QStringLiteral("%1 をメイン画面に表示しました。").arg(label));
                mainForm->raise();
                mainForm->activateWindow();
            }
        });
}
