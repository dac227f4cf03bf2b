/*
 * Tests ComputeResults and both TSV writers on a six-game run with one BIG, one REG and a last
 * game whose outcome and control codes lie outside their ranges. Lines splits the output on line
 * feeds, and Fields counts tab-separated cells. The TSV test walks the sections in output order,
 * checking each one's empty line, caption, headers and row widths, then the two bonus rows in
 * full.
 */
#include "machine/codes.h"
#include "results/results.h"
#include "results/test_history.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace {

GameHistory TwoBonusRun()
{
    // The last entry, outcome 99 and control 6, is the out-of-range game whose play-list row ends
    // the play-list test.
    return MakeHistory({
        { .playNum = 1, .medal = -3, .totalPlay = 1, .yaku = kOutcomeCherry },
        { .playNum = 2,
            .medal = -6,
            .totalPlay = 2,
            .mode = 1,
            .bonus = kBonusBig,
            .yaku = kOutcomeBigWon,
            .rt = 2 },
        { .medal = 100,
            .totalPlay = 2,
            .mode = 2,
            .bonus = kBonusBig,
            .yaku = kOutcomeSevenDouble,
            .bonusPlay = 1,
            .note = kEventSevenDouble },
        { .playNum = 1,
            .medal = 97,
            .totalPlay = 3,
            .mode = 2,
            .bonus = kBonusReg,
            .yaku = kOutcomeRegWon },
        { .medal = 150,
            .totalPlay = 3,
            .mode = 0,
            .bonus = kBonusReg,
            .yaku = kOutcomeJac,
            .bonusPlay = 1 },
        { .playNum = 1, .medal = 147, .totalPlay = 4, .yaku = 99, .control = 6 },
    });
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    // getline drops each line feed and yields nothing after a final one, so the leading "\n" of
    // the first caption gives the only empty line per section.
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::size_t Fields(const std::string& line)
{
    // One more than the tab count, so a line without tabs has one field.
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) + 1;
}

}

TEST(Results, ShowingTwiceGivesTheSameResults)
{
    const GameHistory history = TwoBonusRun();
    const Results first = ComputeResults(history);
    EXPECT_EQ(ComputeResults(history), first);
    EXPECT_EQ(first.summary, SummaryText(first.stats));
    EXPECT_EQ(first.bonusRows.size(), 2u);
    // Six entries over a game count of 4 give 150, clamped to 100.
    EXPECT_EQ(first.progress, 100);
}

TEST(Results, EmptyHistory)
{
    const Results results = ComputeResults(GameHistory {});
    EXPECT_EQ(results.stats, ResultStats {});
    EXPECT_TRUE(results.bonusRows.empty());
    EXPECT_TRUE(results.charts.balanceLine.empty());
    EXPECT_EQ(results.progress, 0);
    for (const SummaryTable& table : results.tables) {
        for (const std::vector<std::string>& row : table.rows)
            EXPECT_EQ(row[1], "0") << table.caption;
    }
}

TEST(Results, TablesTsv)
{
    const Results results = ComputeResults(TwoBonusRun());
    std::ostringstream out;
    WriteTablesTsv(out, results);
    const std::vector<std::string> lines = Lines(out.str());

    // Each section: an empty line, "[caption]", the headers, then its rows.
    struct Section
    {
        const char* caption;
        const char* headers;
        std::size_t rows;
        std::size_t columns;
    };
    const Section sections[] = {
        { "[ボーナス情報]",
            "PLAY数\tPLAY数2\t確定役\tRT解除契機\t特殊制御状態\t終了移行\t獲得メダル", 2, 7 },
        { "[1G連情報]", "種別\t出現回数\t割合", 8, 3 },
        { "[小役出現率]", "絵柄\t出現回数\t出現率\t出現率(1/X)", 5, 4 },
        { "[モード別滞在率]", "モード\t滞在プレイ数\t滞在率\t滞在率(1/X)", 3, 4 },
        { "[RT解除情報]", "種別\t解除回数\t割合", 7, 3 },
    };
    std::size_t at = 0;
    for (const Section& s : sections) {
        SCOPED_TRACE(s.caption);
        // Stops the section before any line past the output is read.
        ASSERT_LE(at + 3 + s.rows, lines.size());
        EXPECT_EQ(lines[at], "");
        EXPECT_EQ(lines[at + 1], s.caption);
        EXPECT_EQ(lines[at + 2], s.headers);
        for (std::size_t r = 0; r < s.rows; ++r)
            EXPECT_EQ(Fields(lines[at + 3 + r]), s.columns) << lines[at + 3 + r];
        at += 3 + s.rows;
    }
    EXPECT_EQ(at, lines.size());
    EXPECT_EQ(lines[3], "2\t2\t777\t規定RT\t○\tモード3\t121");
    EXPECT_EQ(lines[4], "3\t1\tREG\t1G連\t×\tモード1\t68");
}

TEST(Results, PlayListTsvHasEveryRowWithSevenCells)
{
    const GameHistory history = TwoBonusRun();
    std::ostringstream out;
    WritePlayListTsv(out, history);
    const std::vector<std::string> lines = Lines(out.str());
    // Three lines before the rows: the empty line, the caption and the headers.
    ASSERT_EQ(lines.size(), 3 + history.size());
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "[PLAY情報]");
    EXPECT_EQ(lines[2], "PLAY数\tPLAY数2\t確定役\tモード\tメダル数\t特殊制御\t備考");
    EXPECT_EQ(lines[5], "-\t-\t777(D)\tBIG!\t100\t0\t1G連確定(+2)");
    // Codes out of range still give one (empty) text per column.
    EXPECT_EQ(lines.back(), "4\t1\t\tモード1\t147\t0\t");
    for (const std::string& line : lines)
        EXPECT_TRUE(line.empty() || line.front() == '[' || Fields(line) == 7) << line;
}
