#pragma once

#include "results/list_column.h"
#include "results/results.h"
#include "results/table_text.h"
#include "simulation/game_history.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The lists of a run's display, in the order of its tab pages.
enum ListIndex : std::size_t {
    kListPlay, // "PLAY情報"
    kListBonus, // "ボーナス情報"
    kListRen, // the summary tables, in SummaryTableIndex order
    kListKoyaku,
    kListModeStay,
    kListRtCancel,
    kListCount
};

// What a display of one run shows in its lists and summary, computed away from the window: the
// run's results and, for each list and column, texts at least as wide as every cell of the
// column (so that a window fits a column by measuring a few texts, not every row of a list of
// millions). Computing it twice from one history gives equal values.
struct RunDisplay
{
    std::shared_ptr<const GameHistory> history;
    std::shared_ptr<const Results> results;
    std::array<std::vector<std::vector<std::string>>, kListCount> widestTexts;
    // Bonuses whose 獲得メダル is known: the bonus list opens scrolled past them.
    std::int64_t completedBonuses = 0;
};

RunDisplay ComputeRunDisplay(std::shared_ptr<const GameHistory> history);

// The columns of each list; they do not depend on the run.
std::span<const ListColumn> RunListColumns(ListIndex list);

// A list of the display as a table to show, copy or export, its texts built on request. It
// shares the display's data, so it stays valid when the display is replaced. Without a display,
// the headers alone.
TextTable RunListTable(const std::shared_ptr<const RunDisplay>& display, ListIndex list);
