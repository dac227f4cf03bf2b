/*
 * Tests the play list texts over one-entry histories built by MakeHistory: Row and Cell must agree
 * on every column, out-of-range rows, columns and a list without history give empty texts, and the
 * row count follows the history as it grows or is swapped.
 */
#include "machine/codes.h"
#include "results/play_list.h"
#include "results/test_history.h"

#include <gtest/gtest.h>

namespace {

using Row = std::array<std::string, PlayListTexts::kColumnCount>;

}

// The out-of-range cases sit exactly at the table bounds: mode 3, yaku 13, note 9 and control 6
// are each one past their table, and playNum -1 still prints since only bonusPlay hides it.
TEST(PlayListTexts, RowTexts)
{
    struct Case
    {
        const char* name;
        TestGame entry;
        Row row;
    };
    // The cases follow the remark's order: a control text replaces an event, an event replaces the
    // bonus cause, and the cause is "1G連" only at playNum 1; a non-zero bonusPlay hides both game
    // counts.
    const Case cases[] = {
        { "normal game", { .playNum = 12, .medal = -30, .totalPlay = 77, .mode = 1, .rt = 0 },
            { "77", "12", "", "モード2", "-30", "0", "" } },
        { "small role", { .playNum = 3, .totalPlay = 4, .mode = 2, .yaku = kOutcomeReplay },
            { "4", "3", "リプレイ", "モード3", "0", "0", "" } },
        { "BIG 1G連",
            { .playNum = 1,
                .medal = 5,
                .totalPlay = 80,
                .bonus = kBonusBig,
                .yaku = kOutcomeBigWon,
                .rt = 3 },
            { "80", "1", "777", "BIG!", "5", "3", "1G連" } },
        { "BIG after 150 games",
            { .playNum = 150, .totalPlay = 150, .bonus = kBonusBig, .yaku = kOutcomeBigWon },
            { "150", "150", "777", "BIG!", "0", "0", "RT解除[規定RT]" } },
        { "REG under cherry control",
            { .playNum = 40,
                .totalPlay = 90,
                .bonus = kBonusReg,
                .yaku = kOutcomeRegWon,
                .control = kControlCherry },
            { "90", "40", "REG", "REG!", "0", "0", "RT解除[チェリー]" } },
        { "normal game under control", { .playNum = 8, .totalPlay = 9, .control = kControlHazure },
            { "9", "8", "", "モード1", "0", "0", "RT解除[純ハズレ]" } },
        { "bonus game with event",
            { .playNum = 40,
                .medal = 17,
                .totalPlay = 90,
                .bonus = kBonusBig,
                .yaku = kOutcomeSevenDouble,
                .bonusPlay = 2,
                .note = kEventSevenDouble },
            { "-", "-", "777(D)", "BIG!", "17", "0", "1G連確定(+2)" } },
        { "event replaces the cause",
            { .playNum = 1,
                .totalPlay = 5,
                .bonus = kBonusBig,
                .yaku = kOutcomeBigWon,
                .note = kEventPan1 },
            { "5", "1", "777", "BIG!", "0", "0", "1パン(+2)" } },
        { "control replaces the event",
            { .playNum = 6,
                .totalPlay = 5,
                .yaku = kOutcomeTawara,
                .control = kControlMatsu,
                .note = kEventEightTawara },
            { "5", "6", "俵", "モード1", "0", "0", "RT解除[松]" } },
        { "codes 1 and 4 share a text",
            { .totalPlay = 5,
                .bonus = kBonusReg,
                .yaku = kOutcomeJac,
                .bonusPlay = 1,
                .note = kEventJacHazure },
            { "-", "-", "JAC", "REG!", "0", "0", "1G連確定(+1)" } },
        { "codes out of range",
            { .playNum = -1, .totalPlay = 5, .mode = 3, .yaku = 13, .control = 6, .note = 9 },
            { "5", "-1", "", "", "0", "0", "" } },
        { "bonus kind out of range",
            { .playNum = 2,
                .totalPlay = 5,
                .mode = -1,
                .bonus = 3,
                .yaku = kOutcomeBigWon,
                .control = 7 },
            { "5", "2", "777", "", "0", "0", "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameHistory history = MakeHistory({ c.entry });
        const PlayListTexts texts(history);
        // ASSERT stops the case if the entry count is wrong, before Row and Cell read row 0.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts.Row(0), c.row);
        // Cell is checked column by column against the same expected row, so both paths through
        // the column switch must agree.
        for (std::size_t column = 0; column < PlayListTexts::kColumnCount; ++column)
            EXPECT_EQ(texts.Cell(0, column), c.row[column]) << "column " << column;
    }
}

TEST(PlayListTexts, OutOfRangeCellsAreEmpty)
{
    const GameHistory history = MakeHistory({ { .playNum = 1, .totalPlay = 1 } });
    const PlayListTexts texts(history);
    // Row 1 is past the single entry and column 7 is one past the last, so both give ""; a
    // default-built list has no history and no rows.
    EXPECT_EQ(texts.Cell(1, 0), "");
    EXPECT_EQ(texts.Cell(0, PlayListTexts::kColumnCount), "");
    EXPECT_EQ(texts.Row(1), Row {});

    const PlayListTexts none;
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(none.Cell(0, 0), "");
}

TEST(PlayListTexts, FollowsTheHistoryItIsBuiltOver)
{
    // No texts are kept: a row is built from the history when it is asked for.
    GameHistory history = MakeHistory({ { .playNum = 1, .totalPlay = 1 } });
    PlayListTexts texts(history);
    // The push comes after the texts are built; size 2 and "-3" in the medal column show row 1 is
    // read from the live history.
    history.push_back(TestGame { .playNum = 2, .medal = -3, .totalPlay = 2 });
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts.Cell(1, 4), "-3");

    const GameHistory other = MakeHistory({});
    // Pointing at an empty history drops the row count to 0 without rebuilding the list.
    texts.SetHistory(&other);
    EXPECT_EQ(texts.size(), 0u);
}
