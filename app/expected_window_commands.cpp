// The 期待値 window's commands on its ヤメ時 list and its results: the rules added and removed,
// the exports.
#include "app/expected_window.h"
#include "app/file_export.h"
#include "app/qt_text.h"
#include "app/window_parts.h"
#include "expected/expected_texts.h"
#include "expected/sums_file.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Indexed by the Chart value in ExportChart, so the order must follow that enum's values.
constexpr std::array<const char*, TExpectedValueWindow::kChartCount> kChartFileNames {
    "期待値グラフ", "ゾーン", "ヤメ時比較"
};

} // namespace

void TExpectedValueWindow::ShowQuitGames()
{
    // The list is rebuilt from quitGames in order, so row i always shows quitGames[i];
    // RemoveQuitRules relies on that.
    quitList->clear();
    for (const std::int32_t quit : quitGames)
        quitList->addItem(QStringLiteral("%1G").arg(quit));
}

void TExpectedValueWindow::AddQuitRules()
{
    // AddQuitGames gives either the new, merged list or a message; on a message the list and the
    // edit text stay as they were so the user can correct the entry.
    const auto added = AddQuitGames(quitGames, ToStd(quitEdit->text()));
    if (const auto* message = std::get_if<std::string>(&added)) {
        dialogs.ShowInputError(this, FromStd(*message));
        return;
    }
    quitGames = std::get<std::vector<std::int32_t>>(added);
    quitEdit->clear();
    ShowQuitGames();
}

void TExpectedValueWindow::RemoveQuitRules()
{
    std::vector<std::int32_t> kept;
    // Rows are mapped back to rules by index, which holds because ShowQuitGames fills the list in
    // the order of quitGames.
    for (int row = 0; row < quitList->count(); ++row) {
        if (!quitList->item(row)->isSelected())
            kept.push_back(quitGames[static_cast<std::size_t>(row)]);
    }
    // Nothing selected leaves every rule kept; the beep says the command did nothing.
    if (kept.size() == quitGames.size()) {
        QApplication::beep();
        return;
    }
    quitGames = std::move(kept);
    ShowQuitGames();
}

void TExpectedValueWindow::ResetQuitRules()
{
    // Restores the built-in rules, replacing any the user added or removed.
    quitGames.assign(kDefaultQuitGames.begin(), kDefaultQuitGames.end());
    ShowQuitGames();
}

void TExpectedValueWindow::ShowChartMenu(Chart chart, const QPoint& globalPosition)
{
    // Each chart has its own export actions, chosen by the Chart index.
    PopUpChartMenu(this, exportChartActions[chart], globalPosition);
}

void TExpectedValueWindow::ExportTables()
{
    // The writer takes the path the export dialog returns and is run later by StartFileExport on
    // the runner.
    ExportOutcome(tablesExport, QStringLiteral("期待値の集計"),
        [](const ExpectedValueOutcome& outcome, const std::string& path) {
            return WriteExpectedTablesFile(path, outcome.result.sums, outcome.figures.exchange);
        });
}

void TExpectedValueWindow::ExportSums()
{
    ExportOutcome(sumsExport, QStringLiteral("期待値の合計"),
        [](const ExpectedValueOutcome& outcome, const std::string& path) {
            const ExpectedValueResult& result = outcome.result;
            return WriteSumsFiles(path, result.sums,
                std::vector<PassRecord> { PassRecordOf(result.request, result.completeRuns) });
        });
}

void TExpectedValueWindow::ExportOutcome(ExportDialogState& state, const QString& name,
    std::function<std::optional<std::string>(const ExpectedValueOutcome&, const std::string&)>
        write)
{
    // With no pass shown there is nothing to export, so the command only beeps.
    if (!shown) {
        QApplication::beep();
        return;
    }
    // The writer is wrapped so that StartFileExport needs to supply only the chosen path.
    StartFileExport(*runner, dialogs, this, state, name,
        [outcome = shown, write = std::move(write)](
            const std::string& path) { return write(*outcome, path); });
}

void TExpectedValueWindow::ExportChart(Chart chart)
{
    // With no pass shown this returns silently.
    if (!shown)
        return;
    const QString message = chartExport.Export(
        dialogs, ChartWidget(chart), QString::fromUtf8(kChartFileNames[chart]));
    // A null message leaves the status line as it was.
    if (!message.isNull())
        SetMessage(message);
}
