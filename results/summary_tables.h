#pragma once

#include "results/list_column.h"
#include "results/result_stats.h"

#include <array>
#include <cstddef>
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

struct SummaryTable
{
    std::string_view caption; // the text of its tab
    std::vector<ListColumn> columns;
    std::vector<std::vector<std::string>> rows; // one text per column

    bool operator==(const SummaryTable&) const = default;
};

std::array<SummaryTable, kTableCount> BuildSummaryTables(const ResultStats& stats);
