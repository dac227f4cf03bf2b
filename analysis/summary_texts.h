#pragma once

#include "analysis/summary.h"
#include "results/number_text.h"
#include "results/summary_tables.h"

#include <array>
#include <optional>
#include <ostream>
#include <string>

// Texts of an analysis summary: the tab-separated table for other programs, and the Japanese
// table that the window and the tool show.

// A fraction as the window's table shows it: "102.13%", "-" when the runs do not define it.
std::string PercentageText(double fraction);

inline constexpr std::size_t kSummaryFieldCount = 26;

// The header of the "[分析結果]" table.
inline constexpr std::array<const char*, kSummaryFieldCount> kSummaryFields { "setting", "runs",
    "games", "payout", "payout_lo", "payout_hi", "medals_mean", "medals_sd", "p5", "p25", "p50",
    "p75", "p95", "min", "max", "win_rate", "win_lo", "win_hi", "yen_mean", "big_rate", "reg_rate",
    "bonus_rate", "big_first_rate", "drought_mean", "drought_p95", "drought_max" };

// A group's cells of the "[分析結果]" table: "1" to "6" or "全体", integers as integers,
// fractions (payout, win_rate) and rates (the x of 1/x) by DecimalText.
std::array<std::string, kSummaryFieldCount> SummaryTsvCells(const GroupSummary& group);

// An empty line, "[分析結果]", the header joined by TAB, one line per group.
void WriteSummaryTsv(std::ostream& out, const AnalysisSummary& summary);

// The "[分析結果]" table as WriteSummaryTsv writes it, without the empty line before it, in a file
// written by the program's output rule (output/output_file.h); the Japanese message on failure.
std::optional<std::string> WriteSummaryTsvFile(
    const std::string& path, const AnalysisSummary& summary);

// "設定1" to "設定6", or "全体".
std::string GroupLabel(std::int32_t setting);

// The columns of the summary as the window shows it.
inline constexpr std::array<ListColumn, 24> kAnalysisSummaryColumns { {
    { "設定", 50 },
    { "試行回数", 70 },
    { "総ゲーム数", 90 },
    { "機械割", 70 },
    { "機械割95%区間", 130 },
    { "平均差枚", 80 },
    { "標準偏差", 80 },
    { "P5", 70 },
    { "P25", 70 },
    { "中央値", 70 },
    { "P75", 70 },
    { "P95", 70 },
    { "最小差枚", 70 },
    { "最大差枚", 70 },
    { "勝率", 70 },
    { "勝率95%区間", 120 },
    { "平均収支", 90 },
    { "BIG確率", 80 },
    { "REG確率", 80 },
    { "合成確率", 80 },
    { "初当り確率", 80 },
    { "平均最大ハマり", 100 },
    { "最大ハマりP95", 100 },
    { "最大ハマり最大", 100 },
} };

// The exact long-run 機械割 of settings 1 to 6 (fractions), what a machine pays in the long run
// from any point of a day; the window shows it beside an analysis, whose runs start at a reset.
using LongRunPayoutTable = std::array<double, 6>;

// The two columns that a table with the long run has after "機械割95%区間" ...
inline constexpr std::array<ListColumn, 2> kLongRunColumns { {
    { "長期の機械割", 90 },
    { "長期との差", 80 },
} };
// ... and all of its columns.
inline constexpr std::array<ListColumn, kAnalysisSummaryColumns.size() + kLongRunColumns.size()>
    kAnalysisSummaryLongRunColumns = [] {
        std::array<ListColumn, kAnalysisSummaryColumns.size() + kLongRunColumns.size()> columns {};
        std::size_t c = 0;
        for (std::size_t i = 0; i < kAnalysisSummaryColumns.size(); ++i) {
            columns[c++] = kAnalysisSummaryColumns[i];
            if (kAnalysisSummaryColumns[i].header == "機械割95%区間") {
                for (const ListColumn& added : kLongRunColumns)
                    columns[c++] = added;
            }
        }
        return columns;
    }();

// The summary as the window shows it: caption "分析結果", kAnalysisSummaryColumns, one row per
// group ("設定6", "全体"), percentages, 1/x rates and yen. With `longRun`, the columns are
// kAnalysisSummaryLongRunColumns: a setting's row shows its long-run 機械割 ("94.63%") and how
// far the analysis's 機械割 lies from it in points ("-0.65"); the 全体 row "-" in both.
SummaryTable AnalysisSummaryTable(const AnalysisSummary& summary,
    const std::optional<LongRunPayoutTable>& longRun = std::nullopt);

// What an analysis's 機械割 is, in one line for the window: the 機械割 of runs of `games` games
// started at a reset, which lies below the long-run figure, the more so the shorter the runs.
std::string PayoutMeaningText(std::int32_t games);

// AnalysisSummaryTable for a terminal: one line per figure, one right-aligned column per group,
// widths counted in terminal columns (a full-width character takes two).
std::string AlignedSummaryText(const AnalysisSummary& summary);
