/*
 * Checks how bonus rows are built from hand-made histories: which entries open a row, when a row's
 * 獲得メダル is filled in, and what each cell holds. MakeHistory builds each history from designated
 * fields, so fields left out keep their defaults. Each test compares whole rows through the Cells
 * alias, so a wrong cell in any column fails it.
 */
#include "machine/codes.h"
#include "results/bonus_list.h"
#include "results/test_history.h"

#include <gtest/gtest.h>

namespace {

using Cells = std::array<std::string, kBonusListColumnCount>;

}

// A BIG is won at entry 1 and followed by two bonus games. Those entries are skipped, so the row
// stays open through them and is completed at entry 4, the first normal game whose PlayNumHist is
// 1.
TEST(BonusList, YieldCompletesTheRowAtTheFirstNormalGameAfterTheBonus)
{
    const GameHistory history = MakeHistory({
        { .playNum = 149, .medal = -97, .totalPlay = 149, .mode = 1 },
        { .playNum = 150,
            .medal = -100,
            .totalPlay = 150,
            .mode = 1,
            .bonus = kBonusBig,
            .yaku = kOutcomeBigWon,
            .rt = 4 },
        { .medal = 80,
            .totalPlay = 150,
            .mode = 2,
            .bonus = kBonusBig,
            .yaku = kOutcomeJac,
            .bonusPlay = 1 },
        { .medal = 250,
            .totalPlay = 150,
            .mode = 2,
            .bonus = kBonusBig,
            .yaku = kOutcomeJac,
            .bonusPlay = 2 },
        { .playNum = 1, .medal = 247, .totalPlay = 151, .mode = 0 },
    });
    const std::vector<BonusRow> rows = BuildBonusRows(history);
    ASSERT_EQ(rows.size(), 1u);
    // entry is the winning game's index in the history, not the row's index.
    EXPECT_EQ(rows[0].entry, 1u);
    // 250 - (-100) + 15; 終了移行 is the mode of the entry after the win.
    EXPECT_EQ(rows[0].cells, (Cells { "150", "150", "777", "規定RT", "○", "モード3", "365" }));
}

// Entry 2 both completes the REG row and opens a BIG row, so the completing step has to run before
// the win check.
TEST(BonusList, ChainWinCompletesThePreviousRowBeforeOpeningItsOwn)
{
    const GameHistory history = MakeHistory({
        { .playNum = 30,
            .medal = 10,
            .totalPlay = 30,
            .bonus = kBonusReg,
            .yaku = kOutcomeRegWon,
            .control = kControlMatsu },
        { .medal = 60,
            .totalPlay = 30,
            .mode = 1,
            .bonus = kBonusReg,
            .yaku = kOutcomeJac,
            .bonusPlay = 1,
            .note = kEventJacHazure },
        // The next normal game wins a BIG at once: the REG row takes 60 - 10 + 15 first.
        { .playNum = 1,
            .medal = 58,
            .totalPlay = 31,
            .mode = 1,
            .bonus = kBonusBig,
            .yaku = kOutcomeBigWon },
        { .medal = 400,
            .totalPlay = 31,
            .mode = 2,
            .bonus = kBonusBig,
            .yaku = kOutcomeJac,
            .bonusPlay = 1 },
        { .playNum = 1, .medal = 397, .totalPlay = 32, .mode = 2 },
    });
    const std::vector<BonusRow> rows = BuildBonusRows(history);
    ASSERT_EQ(rows.size(), 2u);
    // REG row: 松 comes from the control at the win, × because rt is left unset, and モード2 from
    // entry 1's mode of 1.
    EXPECT_EQ(rows[0].cells, (Cells { "30", "30", "REG", "松", "×", "モード2", "65" }));
    // BIG row: a PlayNumHist of 1 gives the 1G連 cause, and its yield is 400 - 58 + 15 = 357, taken
    // at entry 4.
    EXPECT_EQ(rows[1].cells, (Cells { "31", "1", "777", "1G連", "×", "モード3", "357" }));
}

// Rows that no later normal game with PlayNumHist 1 completes keep an empty 獲得メダル.
TEST(BonusList, RowsWithoutAFollowingGameStayOpen)
{
    struct Case
    {
        const char* name;
        GameHistory history;
        Cells last;
    };
    const Case cases[] = {
        // A win on the very last entry: no following mode and no yield.
        { "win on the last entry",
            MakeHistory({ { .playNum = 1, .totalPlay = 1 },
                { .playNum = 2,
                    .medal = -3,
                    .totalPlay = 2,
                    .bonus = kBonusBig,
                    .yaku = kOutcomeBigWon } }),
            { "2", "2", "777", "規定RT", "×", "", "" } },
        // A file that ends inside the bonus.
        { "history ends in the bonus",
            MakeHistory({ { .playNum = 2,
                              .medal = -3,
                              .totalPlay = 2,
                              .bonus = kBonusReg,
                              .yaku = kOutcomeRegWon,
                              .control = kControlBig,
                              .rt = 1 },
                { .medal = 20,
                    .totalPlay = 2,
                    .bonus = kBonusReg,
                    .yaku = kOutcomeJac,
                    .bonusPlay = 1 } }),
            { "2", "2", "REG", "BIG", "○", "モード1", "" } },
        // A normal game whose PlayNumHist is not 1 does not complete a row.
        { "no first game after the bonus",
            MakeHistory(
                { { .playNum = 2, .totalPlay = 2, .bonus = kBonusBig, .yaku = kOutcomeBigWon },
                    { .playNum = 5, .medal = 9, .totalPlay = 3 } }),
            { "2", "2", "777", "規定RT", "×", "モード1", "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BonusRow> rows = BuildBonusRows(c.history);
        // ASSERT ends the case before back() could be read on an empty vector.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.back().cells, c.last);
    }
}

// Entries with a nonzero BonusPlayHist are skipped before the role is checked, so win codes inside
// bonus games open no row.
TEST(BonusList, OnlyNormalGamesOpenRows)
{
    const GameHistory history = MakeHistory({
        { .playNum = 1, .totalPlay = 1, .yaku = kOutcomeBigWon, .bonusPlay = 1 },
        { .playNum = 1, .totalPlay = 1, .yaku = kOutcomeRegWon, .bonusPlay = 2 },
    });
    EXPECT_TRUE(BuildBonusRows(history).empty());
    // An empty history runs the loop zero times and returns no rows.
    EXPECT_TRUE(BuildBonusRows(GameHistory {}).empty());
}
