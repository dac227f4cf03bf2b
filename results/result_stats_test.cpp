#include "machine/codes.h"
#include "results/result_stats.h"
#include "results/test_history.h"
#include "simulation/game_block_test_util.h"
#include "simulation/simulation_run.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <vector>

namespace {

// A run of normal games, numbered 1..games, with BIG wins at `bigGames` and REG wins at
// `regGames` (TotalPlayHist values). Every win has ControlHist 0 and PlayNumHist 2 or more,
// so it is a 規定RT first hit. The last game holds `lastMedal`.
GameHistory MakeRun(std::int32_t games, const std::set<std::int32_t>& bigGames,
    const std::set<std::int32_t>& regGames, std::int32_t lastMedal)
{
    GameHistory history;
    for (std::int32_t g = 1; g <= games; ++g) {
        TestGame e;
        e.totalPlay = g;
        e.playNum = 2;
        e.medal = g == games ? lastMedal : 0;
        if (bigGames.count(g))
            e.yaku = kOutcomeBigWon;
        else if (regGames.count(g))
            e.yaku = kOutcomeRegWon;
        history.push_back(e);
    }
    return history;
}

std::set<std::int32_t> Range(std::int32_t first, std::int32_t count)
{
    std::set<std::int32_t> games;
    for (std::int32_t k = 0; k < count; ++k)
        games.insert(first + k);
    return games;
}

}

TEST(BonusCause, EveryControlAndPlayNum)
{
    struct Case
    {
        std::int32_t control;
        std::int32_t playNum;
        BonusCause cause;
        const char* name;
        bool firstHit;
    };
    const Case cases[] = {
        { 0, 1, kCauseChain, "1G連", false },
        { 0, 2, kCauseRegularRt, "規定RT", true },
        { 0, 150, kCauseRegularRt, "規定RT", true },
        { 1, 1, kCauseBig, "BIG", true },
        { 2, 7, kCauseReg, "REG", true },
        { 3, 1, kCauseCherry, "チェリー", true },
        { 4, 30, kCauseMatsu, "松", true },
        { 5, 1, kCauseHazure, "純ハズレ", true },
        { 6, 1, kCauseUnknown, "", false },
        { -1, 2, kCauseUnknown, "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.control << "," << c.playNum);
        const BonusCause cause = BonusCauseOf(c.control, c.playNum);
        EXPECT_EQ(cause, c.cause);
        EXPECT_EQ(BonusCauseName(cause), c.name);
        EXPECT_EQ(IsFirstHit(cause), c.firstHit);
    }
}

TEST(ResultStats, CountsEachWinByItsCause)
{
    const GameHistory history = MakeHistory({
        // BIG on the run's first game: 1G連, no first hit.
        { .playNum = 1, .totalPlay = 1, .bonus = kBonusBig, .yaku = kOutcomeBigWon },
        { .totalPlay = 1, .bonus = kBonusBig, .yaku = kOutcomeSevenSingle, .bonusPlay = 1 },
        // BIG after two games without 特殊制御: 規定RT, a first hit.
        { .playNum = 2, .totalPlay = 3, .bonus = kBonusBig, .yaku = kOutcomeBigWon },
        { .totalPlay = 3, .bonus = kBonusBig, .yaku = kOutcomeJac, .bonusPlay = 1 },
        // REG under 特殊制御 チェリー: counted by cause, but no BIG first hit.
        { .playNum = 9,
            .totalPlay = 12,
            .bonus = kBonusReg,
            .yaku = kOutcomeRegWon,
            .control = kControlCherry },
        { .totalPlay = 12, .bonus = kBonusReg, .yaku = kOutcomeJac, .bonusPlay = 1 },
        // BIG under 特殊制御 純ハズレ with PlayNumHist 1: the control decides, a first hit.
        { .playNum = 1,
            .totalPlay = 13,
            .bonus = kBonusBig,
            .yaku = kOutcomeBigWon,
            .control = kControlHazure },
        { .totalPlay = 13, .bonus = kBonusBig, .yaku = kOutcomeJac, .bonusPlay = 1 },
        // REG 1G連.
        { .playNum = 1, .totalPlay = 14, .bonus = kBonusReg, .yaku = kOutcomeRegWon },
        { .totalPlay = 14, .bonus = kBonusReg, .yaku = kOutcomeJac, .bonusPlay = 1 },
        { .playNum = 1, .totalPlay = 15 },
    });
    const ResultStats stats = ComputeResultStats(history);
    EXPECT_EQ(stats.gameCount, 15);
    EXPECT_EQ(stats.bigCount, 3);
    EXPECT_EQ(stats.regCount, 2);
    EXPECT_EQ(stats.bigFirstHitCount, 2);
    EXPECT_EQ(stats.chainCount, 2);
    const std::array<std::int32_t, 6> rtCancel { 1, 0, 0, 1, 0, 1 };
    EXPECT_EQ(stats.rtCancelCount, rtCancel);
    EXPECT_EQ(stats.rtCancelTotal, 3);
    EXPECT_EQ(stats.bigRate, 5.0f);
    EXPECT_EQ(stats.regRate, 7.0f); // 15 / 2 truncated
}

TEST(ResultStats, CountsRolesAndModesOfNormalGamesAndEventsOfAllGames)
{
    const GameHistory history = MakeHistory({
        { .playNum = 1, .totalPlay = 1, .mode = 0, .yaku = kOutcomeCherry },
        { .playNum = 2, .totalPlay = 2, .mode = 1, .yaku = kOutcomeTawara },
        { .playNum = 3, .totalPlay = 3, .mode = 2, .yaku = kOutcomeMatsu },
        { .playNum = 4, .totalPlay = 4, .mode = 2, .yaku = kOutcomeReplay },
        { .playNum = 5, .totalPlay = 5, .mode = 2, .yaku = kOutcomeHazure, .note = 3 },
        { .playNum = 6, .totalPlay = 6, .mode = 0, .bonus = kBonusBig, .yaku = kOutcomeBigWon },
        // Bonus games count no role and no mode, but their events.
        { .totalPlay = 6,
            .mode = 1,
            .bonus = kBonusBig,
            .yaku = kOutcomeTawara,
            .bonusPlay = 1,
            .note = 5 },
        { .totalPlay = 6,
            .mode = 1,
            .bonus = kBonusBig,
            .yaku = kOutcomeHazure,
            .bonusPlay = 2,
            .note = 8 },
        { .totalPlay = 6,
            .mode = 1,
            .bonus = kBonusBig,
            .yaku = kOutcomeSevenDouble,
            .bonusPlay = 3,
            .note = 2 },
        // Codes outside their ranges (from a file) count nowhere.
        { .playNum = 1, .totalPlay = 7, .mode = 3, .yaku = 13, .note = 9 },
        { .playNum = 2, .totalPlay = 8, .mode = -1, .yaku = -1, .note = -1 },
        // No role, and an outcome of bonus games only (from a file): their modes count.
        { .playNum = 3, .totalPlay = 9, .mode = 1, .yaku = kOutcomeNone },
        { .playNum = 4, .totalPlay = 10, .mode = 1, .yaku = kOutcomeJac },
    });
    const ResultStats stats = ComputeResultStats(history);
    const std::array<std::int32_t, 5> koyaku { 1, 1, 1, 1, 1 };
    const std::array<std::int32_t, 3> modes { 2, 3, 3 };
    const std::array<std::int32_t, 8> ren { 0, 1, 1, 0, 1, 0, 0, 1 };
    EXPECT_EQ(stats.koyakuCount, koyaku);
    EXPECT_EQ(stats.modeStayCount, modes);
    EXPECT_EQ(stats.renCount, ren);
    EXPECT_EQ(stats.renTotal, 4);
    EXPECT_EQ(stats.bigCount, 1);
}

TEST(ResultStats, WorkedExampleSummary)
{
    // 25 BIGs, of which the first five are 1G連 wins; 13 REGs; last balance -640 medals.
    GameHistory history = MakeRun(8000, Range(100, 25), Range(1000, 13), -640);
    for (std::int32_t g = 100; g < 105; ++g)
        history.PlayNumHist[static_cast<std::size_t>(g - 1)] = 1;
    const ResultStats stats = ComputeResultStats(history);
    EXPECT_EQ(stats.bigFirstHitCount, 20);
    EXPECT_EQ(stats.balanceYen, -12800);
    EXPECT_EQ(SummaryText(stats),
        "BIG回数:25\u3000REG回数:13\n"
        "BIG初当り回数:20\n"
        "BIG確率:1/320  REG確率:1/615\n"
        "収支:-12800円");
}

TEST(ResultStats, SummaryLinesOfEdgeRuns)
{
    struct Case
    {
        const char* name;
        GameHistory history;
        const char* rateLine;
        const char* balanceLine;
    };
    const Case cases[] = {
        { "no bonus", MakeRun(8000, {}, {}, 0), "BIG確率:1/0  REG確率:1/0", "収支:0円" },
        { "truncated", MakeRun(8000, { 1, 2, 3 }, { 5 }, -1), "BIG確率:1/2666  REG確率:1/8000",
            "収支:-20円" },
        // A file may hold any medal count; the yen stay exact.
        { "large balance", MakeRun(3, {}, {}, std::numeric_limits<std::int32_t>::max()),
            "BIG確率:1/0  REG確率:1/0", "収支:42949672940円" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = SummaryText(ComputeResultStats(c.history));
        EXPECT_NE(text.find(std::string("\n") + c.rateLine + "\n"), std::string::npos) << text;
        EXPECT_TRUE(text.ends_with(std::string("\n") + c.balanceLine)) << text;
    }
}

TEST(ResultStats, EmptyHistoryCountsNothing)
{
    const ResultStats stats = ComputeResultStats(GameHistory {});
    EXPECT_EQ(stats, ResultStats {});
    EXPECT_EQ(SummaryText(stats),
        "BIG回数:0\u3000REG回数:0\nBIG初当り回数:0\nBIG確率:1/0  REG確率:1/0\n収支:0円");
}

TEST(ResultStats, RateIsKeptInSinglePrecision)
{
    // 16777217 is not a float: the truncated quotient shows as its float neighbour.
    GameHistory history = MakeRun(2, { 1 }, {}, 0);
    history.TotalPlayHist.back() = 16777217;
    const ResultStats stats = ComputeResultStats(history);
    EXPECT_NE(SummaryText(stats).find("BIG確率:1/16777216 "), std::string::npos);
}

TEST(ResultStats, FedInBlocksCountsAsTheWholeHistory)
{
    // Played runs and a crafted one whose last game is a bonus game (from a file).
    std::vector<GameHistory> histories;
    for (const auto& [seed, setting] : { std::pair { 1u, 1 }, std::pair { 2u, 6 } }) {
        Slot slot { RandomSource(seed) };
        RunSimulation(slot, 30000, { false, setting }, histories.emplace_back());
    }
    histories.push_back(MakeHistory({
        { .playNum = 1, .medal = -3, .totalPlay = 1, .bonus = kBonusBig, .yaku = kOutcomeBigWon },
        { .medal = 12, .totalPlay = 1, .bonus = kBonusBig, .yaku = kOutcomeJac, .bonusPlay = 1 },
    }));
    for (const GameHistory& history : histories) {
        const ResultStats whole = ComputeResultStats(history);
        EXPECT_NE(whole, ResultStats {});
        const std::vector<std::int32_t> records = RecordsOf(history);
        for (const bool asRecords : { false, true }) {
            for (std::size_t blockSize :
                { std::size_t { 1 }, std::size_t { 7 }, std::size_t { 2048 } }) {
                SCOPED_TRACE(testing::Message() << history.size() << " games in blocks of "
                                                << blockSize << (asRecords ? " records" : ""));
                ResultStatsCounter counter;
                counter.Add(history.Block(0, 0)); // an empty block counts nothing
                for (std::size_t first = 0; first < history.size(); first += blockSize) {
                    const std::size_t last = std::min(history.size(), first + blockSize);
                    counter.Add(
                        asRecords ? RecordBlock(records, first, last) : history.Block(first, last));
                }
                EXPECT_EQ(counter.Stats(), whole);
                EXPECT_EQ(SummaryText(counter.Stats()), SummaryText(whole));
            }
        }
    }
}

TEST(ResultStats, FinalProgressPosition)
{
    struct Case
    {
        std::size_t entries;
        std::int32_t gameCount;
        int position;
    };
    const Case cases[] = {
        { 0, 0, 0 }, // nothing shown
        { 8000, 8000, 100 },
        { 9500, 8000, 100 }, // bonus games push it past the end
        { 4000, 8000, 50 },
        { 1, 3, 33 },
        { 2, 3, 66 },
        { 5, 0, 100 }, // no normal game counted (a file): done, no division by zero
        { 5, -4, 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries << "/" << c.gameCount);
        EXPECT_EQ(FinalProgressPosition(c.entries, c.gameCount), c.position);
    }
}
