#pragma once

#include "results/bonus_list.h"
#include "results/chart_feeds.h"
#include "results/result_stats.h"
#include "results/summary_tables.h"
#include "simulation/game_history.h"

#include <array>
#include <ostream>
#include <string>
#include <vector>

// Everything a results display shows about a history except the play list, whose texts are
// built on request (PlayListTexts). Computing it twice from one history gives equal values.
struct Results
{
    ResultStats stats;
    std::string summary;
    std::vector<BonusRow> bonusRows;
    std::array<SummaryTable, kTableCount> tables;
    ChartFeeds charts;
    int progress = 0; // final position of the progress bar, 0..100

    bool operator==(const Results&) const = default;
};

Results ComputeResults(const GameHistory& history);

// For the bonus list and each summary table in tab order ("ボーナス情報", "1G連情報",
// "小役出現率", "モード別滞在率", "RT解除情報"): an empty line, "[caption]", the headers
// joined by TAB, then one line per row with its cells joined by TAB.
void WriteTablesTsv(std::ostream& out, const Results& results);

// "[PLAY情報]", the play-list headers joined by TAB, then every row the same way.
void WritePlayListTsv(std::ostream& out, const GameHistory& history);
