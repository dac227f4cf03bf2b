/*
 * Builds the full results of a history and writes them as tab-separated text. ComputeResults fills
 * each Results field from the history; the summary, tables, charts and progress are derived from
 * the stats computed first. Both writers emit each section as a caption block, a header line and
 * one line per row, reusing one line buffer across rows.
 */
#include "results/results.h"

#include "results/play_list.h"

#include <string_view>

namespace {

template <typename Columns>
void WriteHeaders(std::ostream& out, const Columns& columns)
{
    std::string line;
    for (const ListColumn& column : columns) {
        if (!line.empty())
            line += '\t';
        // Headers are joined with a tab before every header but the first.
        line += column.header;
    }
    line += '\n';
    out << line;
}

template <typename Cells>
void WriteCells(std::ostream& out, const Cells& cells, std::string& line)
{
    // Clearing keeps the string's capacity, so one allocation serves every row of a section.
    line.clear();
    bool first = true;
    for (const std::string& cell : cells) {
        if (!first)
            line += '\t';
        first = false;
        line += cell;
    }
    line += '\n';
    out << line;
}

// Each section begins with an empty line, so the output itself starts with a line feed.
void WriteCaption(std::ostream& out, std::string_view caption) { out << "\n[" << caption << "]\n"; }

}

Results ComputeResults(const GameHistory& history)
{
    Results results;
    results.stats = ComputeResultStats(history);
    results.summary = SummaryText(results.stats);
    results.bonusRows = BuildBonusRows(history);
    results.tables = BuildSummaryTables(results.stats);
    results.charts = BuildChartFeeds(history, results.stats);
    results.progress = FinalProgressPosition(history.size(), results.stats.gameCount);
    return results;
}

void WriteTablesTsv(std::ostream& out, const Results& results)
{
    std::string line;
    WriteCaption(out, "ボーナス情報");
    WriteHeaders(out, kBonusListColumns);
    for (const BonusRow& row : results.bonusRows)
        WriteCells(out, row.cells, line);
    for (const SummaryTable& table : results.tables) {
        WriteCaption(out, table.caption);
        WriteHeaders(out, table.columns);
        for (const std::vector<std::string>& row : table.rows)
            WriteCells(out, row, line);
    }
}

void WritePlayListTsv(std::ostream& out, const GameHistory& history)
{
    WriteCaption(out, "PLAY情報");
    WriteHeaders(out, PlayListTexts::kColumns);
    const PlayListTexts texts(history);
    std::string line;
    for (std::size_t row = 0; row < texts.size(); ++row)
        WriteCells(out, texts.Row(row), line);
}
