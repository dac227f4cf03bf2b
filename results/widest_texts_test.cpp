/*
 * Checks TextCells widths, and checks that PlayListWidestTexts gives, for each column, a text at
 * least as wide as every cell PlayListTexts shows, for both a simulated run and a hand-made
 * history of extreme values. It also checks WidestCells' order, its limit of eight texts and its
 * two-cell slack.
 */
#include "machine/codes.h"
#include "results/test_history.h"
#include "results/widest_texts.h"
#include "simulation/simulation_run.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// 0 for an empty list, so an empty column covers only empty cells.
std::size_t MaxCells(const std::vector<std::string>& texts)
{
    std::size_t widest = 0;
    for (const std::string& text : texts)
        widest = std::max(widest, TextCells(text));
    return widest;
}

// Every cell of the play list is at most as wide as the widest text of its column.
void ExpectPlayListCovered(const GameHistory& history)
{
    const auto widest = PlayListWidestTexts(history);
    const PlayListTexts texts(history);
    for (std::size_t row = 0; row < texts.size(); ++row) {
        const auto cells = texts.Row(row);
        for (std::size_t c = 0; c < PlayListTexts::kColumnCount; ++c)
            ASSERT_LE(TextCells(cells[c]), MaxCells(widest[c])) << row << " " << cells[c];
    }
}

} // namespace

TEST(WidestTexts, TextCells)
{
    EXPECT_EQ(TextCells(""), 0u);
    EXPECT_EQ(TextCells("-2147483648"), 11u);
    EXPECT_EQ(TextCells("1/80.8080808080808"), 18u);
    // Three non-ASCII characters at 2 cells each, plus the digit: 7.
    EXPECT_EQ(TextCells("モード1"), 7u);
    EXPECT_EQ(TextCells("RT解除[規定RT]"), 14u);
    EXPECT_EQ(TextCells("○"), 2u);
}

TEST(WidestTexts, PlayListColumnsCoverEveryCell)
{
    // A fixed seed makes the simulated history the same on every run.
    Slot slot { RandomSource(31) };
    GameHistory run;
    RunSimulation(slot, 30000, { false, 6 }, run);
    ExpectPlayListCovered(run);

    // Ten-digit numbers and the extremes a file can hold.
    const GameHistory extremes = MakeHistory({
        { .playNum = 1234567890, .medal = -2147483647 - 1, .totalPlay = 1234567890 },
        { .playNum = 7, .medal = 2147483647, .totalPlay = 1, .rt = 1234567890 },
        { .playNum = 9,
            .medal = 3,
            .totalPlay = 2,
            .bonus = kBonusBig,
            .yaku = 8,
            .bonusPlay = 1,
            .note = 5 },
    });
    // -2147483647 - 1 is the int32 minimum, which cannot be written as one literal.
    ExpectPlayListCovered(extremes);
    const auto widest = PlayListWidestTexts(extremes);
    const auto has = [&](std::size_t column, const char* text) {
        return std::count(widest[column].begin(), widest[column].end(), text) == 1;
    };
    EXPECT_TRUE(has(0, "1234567890"));
    EXPECT_TRUE(has(0, "-"));
    // The minimum's text, 11 cells, is the widest text of the medal column.
    EXPECT_TRUE(has(4, "-2147483648"));
    EXPECT_TRUE(has(4, "2147483647"));
    EXPECT_TRUE(has(5, "1234567890"));
    EXPECT_TRUE(has(6, "8俵1G連確定(+1)"));
    EXPECT_TRUE(has(6, "RT解除[純ハズレ]"));
    // With an empty history the medal column has no value texts.
    EXPECT_EQ(PlayListWidestTexts(GameHistory {})[4], std::vector<std::string> {});
}

TEST(WidestTexts, WidestCellsOfHeldRows)
{
    const std::vector<std::vector<std::string>> rows {
        { "1", "0.5", "○" },
        { "15359", "0.571428571428571", "×" },
        { "2", "1/80.8080808080808", "○" },
        { "3", "", "×" },
    };
    const auto widest = WidestCells(rows.size(), 3,
        [&](std::size_t r, std::size_t c) -> std::string_view { return rows[r][c]; });
    ASSERT_EQ(widest.size(), 3u);
    // The widest text has 5 cells; the others have 1, below the least width of 3.
    EXPECT_EQ(widest[0], (std::vector<std::string> { "15359" }));
    // The widest first, then those within two cells of it.
    EXPECT_EQ(widest[1], (std::vector<std::string> { "1/80.8080808080808", "0.571428571428571" }));
    // Both texts have 2 cells, and each is taken once although it appears twice.
    EXPECT_EQ(widest[2], (std::vector<std::string> { "○", "×" }));

    // Never more than eight texts, the widest always among them.
    std::vector<std::string> many;
    // Twenty 4-digit texts and one 6-digit text: the least width is 4, so all 21 qualify and the
    // cap of 8 decides. The first pass puts "123456" in front.
    for (int i = 0; i < 20; ++i)
        many.push_back(std::to_string(1000 + i));
    many.push_back("123456");
    const auto limited = WidestCells(
        many.size(), 1, [&](std::size_t r, std::size_t) -> std::string_view { return many[r]; });
    EXPECT_EQ(limited[0].size(), 8u);
    EXPECT_EQ(limited[0].front(), "123456");
}
