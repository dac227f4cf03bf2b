#include "simulation/memory_budget.h"
#include "simulation/run_signature.h"
#include "simulation/simulation_run.h"

#include <gtest/gtest.h>

namespace {

// The history invariants that every run must keep, whatever the seed and setting.
void ExpectRunInvariants(const GameHistory& h, std::int32_t games, bool firstGameFree)
{
    ASSERT_FALSE(h.empty());
    for (std::size_t i = 0; i < GameHistory::kListCount; ++i)
        ASSERT_EQ(h.List(i).size(), h.size());
    std::int32_t normal = 0;
    for (std::size_t k = 0; k < h.size(); ++k) {
        SCOPED_TRACE(k);
        const GameHistory::Entry e = h.at(k);
        const bool isNormal = e.bonusPlay == 0;
        const std::int32_t previousMedals = k == 0 ? 0 : h.MedalHist[k - 1];
        const std::int32_t previousTotal = k == 0 ? 0 : h.TotalPlayHist[k - 1];
        ASSERT_GE(e.mode, 0);
        ASSERT_LE(e.mode, 2);
        ASSERT_GE(e.control, 0);
        ASSERT_LE(e.control, 5);
        ASSERT_GE(e.note, 0);
        ASSERT_LE(e.note, 8);
        if (isNormal) {
            ++normal;
            ASSERT_EQ(e.totalPlay, previousTotal + 1);
            ASSERT_LE(e.yaku, 7);
            ASSERT_EQ(e.note, 0);
            if (k > 0 && h.BonusPlayHist[k - 1] > 0) {
                ASSERT_EQ(e.playNum, 1); // first normal game after a bonus
            }
            // The bet (none after a replay) and the payout of the outcome.
            const bool free = k == 0 ? firstGameFree : h.YakuHist[k - 1] == 4;
            const std::int32_t pay[8] = { 0, 4, 10, 5, 0, 0, 15, 15 };
            ASSERT_EQ(e.medal - previousMedals, (free ? 0 : -3) + pay[e.yaku]);
            ASSERT_EQ(e.bonus != 0, e.yaku == 6 || e.yaku == 7);
            if (e.bonus != 0) {
                ASSERT_EQ(e.yaku, e.bonus + 5);
            }
        } else {
            ASSERT_EQ(e.totalPlay, previousTotal);
            ASSERT_GE(e.bonusPlay, 1);
            ASSERT_LE(e.bonusPlay, e.bonus == 1 ? 54 : 8);
            ASSERT_TRUE(e.bonus == 1 || e.bonus == 2);
            ASSERT_NE(e.yaku, 0); // every bonus game has a result
            ASSERT_EQ(e.control, 0);
            ASSERT_EQ(e.rt, 0);
            ASSERT_EQ(e.bonus, h.BonusHist[k - 1]); // a bonus follows its winning game
        }
    }
    EXPECT_EQ(normal, games);
    EXPECT_EQ(h.TotalPlayHist.back(), games);
    EXPECT_EQ(h.BonusPlayHist.back(), 0);
}

} // namespace

TEST(SimulationRun, EverySettingKeepsTheHistoryInvariants)
{
    for (std::int32_t setting = 1; setting <= 6; ++setting) {
        for (std::uint32_t seed : { 1u, 2u, 3u }) {
            SCOPED_TRACE(testing::Message() << "setting " << setting << " seed " << seed);
            Slot slot { RandomSource(seed) };
            GameHistory history;
            RunSimulation(slot, 30000, { false, setting }, history);
            ExpectRunInvariants(history, 30000, false);
            EXPECT_EQ(slot.GetSetting(), setting);
            EXPECT_EQ(slot.normalGames, 30000);
            EXPECT_LE(history.size(), EstimatedHistoryEntries(30000, setting));
            EXPECT_GT(history.size(), 30000u); // bonuses were played
        }
    }
}

TEST(SimulationRun, OneGameRunHasOneEntry)
{
    // Over many seeds some one-game runs win a bonus on that game; none plays it.
    bool sawBonus = false;
    for (std::uint32_t seed = 0; seed < 3000; ++seed) {
        Slot slot { RandomSource(seed) };
        GameHistory history;
        RunSimulation(slot, 1, { false, 6 }, history);
        ASSERT_EQ(history.size(), 1u);
        EXPECT_EQ(history.TotalPlayHist[0], 1);
        EXPECT_EQ(history.BonusPlayHist[0], 0);
        sawBonus = sawBonus || history.BonusHist[0] != 0;
    }
    EXPECT_TRUE(sawBonus);
}

TEST(SimulationRun, DrawOrderHiddenSettingThenSetSettingThenMessagePointThenReset)
{
    Slot slot { RandomSource(99) };
    RandomSource mirror(99);
    const std::int32_t expectedSetting = mirror.NextRandom() % 6 + 1;
    int messagePoints = 0;
    std::uint64_t stateAtMessagePoint = 0;
    GameHistory history;
    RunSimulation(slot, 10, { true, 0 }, history, [&] {
        ++messagePoints;
        stateAtMessagePoint = slot.random.state;
    });
    EXPECT_EQ(messagePoints, 1);
    EXPECT_EQ(slot.GetSetting(), expectedSetting);

    // At the message point, SetSetting's countdown has been drawn and Reset's has not.
    Slot replay { RandomSource(99) };
    replay.NextRandom();
    replay.SetSetting(expectedSetting);
    EXPECT_EQ(stateAtMessagePoint, replay.random.state);
    replay.Reset();
    GameHistory games;
    PlayGames(replay, 10, games);
    EXPECT_EQ(games, history);
}

TEST(SimulationRun, ConsecutiveRunsContinueOneGenerator)
{
    // Two runs on one machine equal the same calls made by hand on a machine with the seed.
    Slot slot { RandomSource(4242) };
    GameHistory first;
    GameHistory second;
    RunSimulation(slot, 5000, { true, 0 }, first);
    RunSimulation(slot, 5000, { true, 0 }, second);

    Slot hand { RandomSource(4242) };
    GameHistory expected;
    for (GameHistory* run : { &first, &second }) {
        hand.SetSetting(hand.NextRandom() % 6 + 1);
        hand.Reset();
        expected.clear();
        PlayGames(hand, 5000, expected);
        EXPECT_EQ(expected, *run);
    }
    EXPECT_NE(first, second);
}

TEST(SimulationRun, BlocksHandOverTheGamesOfTheRecordedRun)
{
    struct Case
    {
        std::uint32_t seed;
        std::int32_t games;
        SettingChoice setting;
    };
    const Case cases[] = {
        { 1, 1, { false, 6 } },
        { 2, 2048, { false, 1 } }, // a full block of lists and a short one
        { 3, 50000, { true, 0 } }, // a full block of records and a short one
        { 4294967295u, 30000, { false, 4 } },
    };
    for (const auto layout : { GameBlockLayout::Lists, GameBlockLayout::Records }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "seed " << c.seed << " games " << c.games
                                            << " layout " << static_cast<int>(layout));
            // Two runs in a row on each machine: the second continues the generator.
            Slot recorded { RandomSource(c.seed) };
            Slot streamed { RandomSource(c.seed) };
            for (int run = 0; run < 2; ++run) {
                GameHistory history;
                RunSimulation(recorded, c.games, c.setting, history);

                GameHistory joined;
                std::vector<std::size_t> sizes;
                EXPECT_EQ(BeginRun(streamed, c.setting), recorded.GetSetting());
                EXPECT_TRUE(PlayGames(streamed, c.games, layout, [&](const GameBlock& block) {
                    sizes.push_back(block.size);
                    EXPECT_EQ(block.Records() != nullptr, layout == GameBlockLayout::Records);
                    joined.Append(block);
                    return true;
                }));
                EXPECT_EQ(joined, history);
                EXPECT_EQ(streamed.random.state, recorded.random.state);
                EXPECT_EQ(streamed.normalGames, c.games);
                // Full blocks, then one of 1 to GameBlockSize games.
                ASSERT_FALSE(sizes.empty());
                for (std::size_t i = 0; i + 1 < sizes.size(); ++i)
                    EXPECT_EQ(sizes[i], GameBlockSize(layout));
                EXPECT_GE(sizes.back(), 1u);
                EXPECT_LE(sizes.back(), GameBlockSize(layout));
            }
        }
    }
}

TEST(SimulationRun, SinkEndsTheRunAtItsBlock)
{
    Slot slot { RandomSource(8) };
    BeginRun(slot, { false, 6 });
    int calls = 0;
    GameHistory kept;
    EXPECT_FALSE(PlayGames(slot, 100000, GameBlockLayout::Records, [&](const GameBlock& block) {
        kept.Append(block);
        return ++calls < 2;
    }));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(kept.size(), 2 * GameBlockSize(GameBlockLayout::Records));
    EXPECT_EQ(slot.normalGames, kept.TotalPlayHist.back()); // no game played past the block
}

TEST(SimulationRun, RunAfterAReplayStartsWithAFreeGame)
{
    // Find a seed whose short run ends on a replay; the next run's first game takes no bet.
    for (std::uint32_t seed = 0; seed < 500; ++seed) {
        Slot slot { RandomSource(seed) };
        GameHistory history;
        RunSimulation(slot, 20, { false, 1 }, history);
        if (history.YakuHist.back() != 4)
            continue;
        GameHistory next;
        RunSimulation(slot, 2000, { false, 1 }, next);
        ExpectRunInvariants(next, 2000, true);
        return;
    }
    FAIL() << "no run ended on a replay";
}

// One 64-bit fingerprint of the histories of fixed seeds through the whole core. A change of
// behaviour changes it; update the constant in the same commit, a refactor leaves it alone.
TEST(SimulationRun, Signature)
{
    constexpr std::uint64_t kSignature = 5920030219622678136ull;
    const std::uint64_t hash = RunSignature();
    EXPECT_EQ(hash, kSignature) << "new signature: " << hash;
}
