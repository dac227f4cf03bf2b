/*
 * Prepares what a run's display shows, away from the window. ComputeRunDisplay computes the
 * results once, records for each list the widest cell texts of every column, and counts the bonus
 * rows whose last cell is filled. History and results are held by shared_ptr, and RunListTable
 * hands out tables whose row callbacks capture those pointers, so a table outlives the display
 * that made it. List indexes from kListRen on map onto the summary tables in order.
 */
#include "results/run_display.h"

#include "results/play_list.h"
#include "results/widest_texts.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// A summary table's row may hold fewer cells than the table has columns: the others are empty.
std::string_view TableCell(const SummaryTable& table, std::size_t row, std::size_t column)
{
    const std::vector<std::string>& cells = table.rows[row];
    return column < cells.size() ? std::string_view(cells[column]) : std::string_view();
}

} // namespace

RunDisplay ComputeRunDisplay(std::shared_ptr<const GameHistory> history)
{
    RunDisplay display;
    // Made shared at once, so the display and every table from RunListTable share one Results.
    auto results = std::make_shared<const Results>(ComputeResults(*history));
    const auto playWidest = PlayListWidestTexts(*history);
    display.widestTexts[kListPlay].assign(playWidest.begin(), playWidest.end());
    const std::vector<BonusRow>& bonusRows = results->bonusRows;
    display.widestTexts[kListBonus] = WidestCells(bonusRows.size(), kBonusListColumnCount,
        [&](std::size_t row, std::size_t column) -> std::string_view {
            return bonusRows[row].cells[column];
        });
    for (std::size_t t = 0; t < kTableCount; ++t) {
        const SummaryTable& table = results->tables[t];
        display.widestTexts[kListRen + t] = WidestCells(table.rows.size(), table.columns.size(),
            [&](std::size_t row, std::size_t column) { return TableCell(table, row, column); });
    }
    // A bonus row whose last cell, 獲得メダル, is empty counts as not completed.
    display.completedBonuses = std::count_if(bonusRows.begin(), bonusRows.end(),
        [](const BonusRow& row) { return !row.cells[kBonusListColumnCount - 1].empty(); });
    // Moved only after every read through the parameter above.
    display.history = std::move(history);
    display.results = std::move(results);
    return display;
}

std::span<const ListColumn> RunListColumns(ListIndex list)
{
    switch (list) {
    case kListPlay:
        return PlayListTexts::kColumns;
    case kListBonus:
        return kBonusListColumns;
    default:
        // Subtracting kListRen maps kListKoyaku to summary table 1, and so on.
        return SummaryTableColumns(static_cast<SummaryTableIndex>(list - kListRen));
    }
}

TextTable RunListTable(const std::shared_ptr<const RunDisplay>& display, ListIndex list)
{
    TextTable table;
    for (const ListColumn& column : RunListColumns(list))
        table.headers.emplace_back(column.header);
    // Headers are filled first, so a null display still yields them.
    if (!display)
        return table;
    const std::shared_ptr<const Results>& results = display->results;
    switch (list) {
    case kListPlay:
        table.rowCount = display->history->size();
        table.rowTexts
            = [history = display->history](std::size_t row, std::vector<std::string>& cells) {
                  // Each request builds a PlayListTexts over the captured history; cells must
                  // already hold at least as many strings as the row, since std::copy writes over
                  // them without growing the vector.
                  const auto texts = PlayListTexts(*history).Row(row);
                  std::copy(texts.begin(), texts.end(), cells.begin());
              };
        break;
    case kListBonus:
        table.rowCount = results->bonusRows.size();
        table.rowTexts = [results](std::size_t row, std::vector<std::string>& cells) {
            const auto& texts = results->bonusRows[row].cells;
            std::copy(texts.begin(), texts.end(), cells.begin());
        };
        break;
    default:
        return SummaryTableText(
            std::shared_ptr<const SummaryTable>(results, &results->tables[list - kListRen]));
    }
    return table;
}
