#pragma once

#include "analysis/analysis.h"

#include <cstdint>
#include <string>

// What the analysis window shows while an analysis plays and once it has ended.

struct AnalysisProgressTexts
{
    std::int32_t percent = 0; // 0 to 100: the games played of all games
    std::string runs; // "1,234 / 10,000回"
    std::string rate; // "5,230万G/秒", empty before any game has been timed
    std::string remaining; // "残り 12秒", "残り 3分05秒"; empty when not known or at the end
};

// The texts of an analysis of `totalRuns` rows of `games` normal games each, `runsDone` rows
// and `gamesDone` normal games played after `seconds`. The time remaining assumes the rate so
// far.
AnalysisProgressTexts DescribeAnalysisProgress(std::int64_t runsDone, std::int64_t totalRuns,
    std::int64_t gamesDone, std::int32_t games, double seconds);

// The line above the results: "分析完了: 10,000回 × 8,000G (80,000,000G、1.2秒)", or for a
// cancelled analysis "中止しました。完了した 1,234回 (回 0～1,233) の集計です。" ("完了した回は
// ありません。" when none). Counts are run indices: with all settings each is six rows.
std::string AnalysisOutcomeText(const AnalysisResult& result, double seconds);

// A count with its thousands separated by ",": "-1,234,567".
std::string GroupedText(std::int64_t value);
