#pragma once

#include "results/list_column.h"
#include "results/result_stats.h"
#include "results/table_text.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The four summary tables, in the order they are filled.
enum SummaryTableIndex : std::size_t {
    kTableRen, // "1G連情報"
    kTableKoyaku, // "小役出現率"
    kTableModeStay, // "モード別滞在率"
    kTableRtCancel, // "RT解除情報"
    kTableCount
};

// Each table's caption (the text of its tab) and columns: they do not depend on the counts.
inline constexpr std::array<std::string_view, kTableCount> kSummaryTableCaptions { "1G連情報",
    "小役出現率", "モード別滞在率", "RT解除情報" };
inline constexpr std::array<ListColumn, 3> kRenTableColumns { {
    { "種別", 100 },
    { "出現回数", 70 },
    { "割合", 70 },
} };
inline constexpr std::array<ListColumn, 4> kKoyakuTableColumns { {
    { "絵柄", 70 },
    { "出現回数", 70 },
    { "出現率", 70 },
    { "出現率(1/X)", 80 },
} };
inline constexpr std::array<ListColumn, 4> kModeStayTableColumns { {
    { "モード", 70 },
    { "滞在プレイ数", 70 },
    { "滞在率", 70 },
    { "滞在率(1/X)", 80 },
} };
inline constexpr std::array<ListColumn, 3> kRtCancelTableColumns { {
    { "種別", 80 },
    { "解除回数", 70 },
    { "割合", 70 },
} };
std::span<const ListColumn> SummaryTableColumns(SummaryTableIndex table);

struct SummaryTable
{
    std::string_view caption; // the text of its tab
    std::vector<ListColumn> columns;
    std::vector<std::vector<std::string>> rows; // one text per column

    bool operator==(const SummaryTable&) const = default;
};

std::array<SummaryTable, kTableCount> BuildSummaryTables(const ResultStats& stats);

// A summary table as a table to show, copy or export; a row shorter than the columns shows
// empty texts in the rest. It shares the summary table.
TextTable SummaryTableText(std::shared_ptr<const SummaryTable> table);
