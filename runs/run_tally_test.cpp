/*
 * Tests that a run's tally, kept without a history, gives the same row that the results core
 * computes over the replayed history, both at the end of a run and at checkpoints. It also tests
 * that cancellation stops PlayRun at its first poll. The remaining tests cover how runs are laid
 * out in the random stream, how each setting plan draws, and how plans parse and print. BetOf and
 * RowFromHistory rebuild bets and payouts from a history's medal balances, which gives an
 * independent reference row.
 */
#include "results/result_stats.h"
#include "runs/planned_runs.h"
#include "runs/replay.h"
#include "runs/run_tally.h"
#include "simulation/simulation_run.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

// The bet of entry k, from the history alone: a normal game bets 3 unless the game before it
// was a リプレイ; a bonus game's number within its bonus is the previous entry's BonusPlayHist
// plus one (the entry itself may show a jump to the end of the bonus), and a BIG bets 3 on
// games 1 to 28, 37 and 46 (the first stage and the JAC-in games), 1 on the JAC games; a REG
// bets 1.
std::int64_t BetOf(const GameHistory& history, std::size_t k)
{
    // Entry 0 has no game before it, so kOutcomeNone there makes the first normal game bet 3.
    const std::int32_t previousOutcome = k == 0 ? kOutcomeNone : history.YakuHist[k - 1];
    // A BonusPlayHist of 0 marks a normal game. One that follows a リプレイ is counted with no bet, so
    // its balance change is its payout alone.
    if (history.BonusPlayHist[k] == 0)
        return previousOutcome == kOutcomeReplay ? 0 : 3;
    if (history.BonusHist[k] == kBonusReg)
        return 1;
    // For example, a BIG entry after one whose BonusPlayHist is 36 is game 37, a JAC-in game, and
    // bets 3; game 38 bets 1.
    const std::int32_t number = (k == 0 ? 0 : history.BonusPlayHist[k - 1]) + 1;
    return number <= 28 || number == 37 || number == 46 ? 3 : 1;
}

// The row the results core gives for a recorded run, with bets and payouts read off the
// history's balances.
RunRow RowFromHistory(const GameHistory& history, std::int64_t run, std::int32_t setting)
{
    const ResultStats stats = ComputeResultStats(history);
    RunRow row;
    row.run = run;
    row.setting = setting;
    row.games = stats.gameCount;
    row.allGames = static_cast<std::int64_t>(history.size());
    row.big = stats.bigCount;
    row.reg = stats.regCount;
    row.bigFirst = stats.bigFirstHitCount;
    row.chain = stats.chainCount;
    row.koyaku = stats.koyakuCount;
    // The history must hold at least one entry, since the maximum element is dereferenced.
    row.maxDrought = *std::max_element(history.PlayNumHist.begin(), history.PlayNumHist.end());
    std::int64_t balance = 0;
    for (std::size_t k = 0; k < history.size(); ++k) {
        const std::int64_t bet = BetOf(history, k);
        // Paid is the balance change plus the bet: going from a balance of 100 to 112 on a bet of
        // 3 means the entry paid 15.
        const std::int64_t paid = history.MedalHist[k] - balance + bet;
        // Only these payouts are accepted from any entry.
        EXPECT_TRUE(paid == 0 || paid == 4 || paid == 5 || paid == 10 || paid == 15)
            << "entry " << k << " pays " << paid;
        row.medalsIn += bet;
        row.medalsOut += paid;
        balance = history.MedalHist[k];
    }
    row.medals = balance;
    return row;
}

SettingPlan Plan(SettingPlan::Kind kind, std::int32_t setting = 1)
{
    SettingPlan plan;
    plan.kind = kind;
    plan.setting = setting;
    // These are the Mix weights, summing to 10: setting 2 gets three tenths, settings 4 and 5 one
    // tenth each, and setting 6 five tenths. This matches the table that
    // EverySettingPlanDrawsAsDocumented indexes by the draw mod 10.
    plan.weights = { 0, 3, 0, 1, 1, 5 };
    return plan;
}

} // namespace

TEST(RunTally, RowsEqualTheStatisticsOfTheRecordedRuns)
{
    struct Case
    {
        SettingPlan plan;
        std::int32_t games;
        std::int64_t firstRun;
    };
    // The last case starts three runs below kMaxRunIndex, near the end of the stream layout, with
    // one game per run.
    const Case cases[] = {
        { Plan(SettingPlan::Kind::Fixed, 1), 6000, 0 },
        { Plan(SettingPlan::Kind::Fixed, 6), 6000, 41 },
        { Plan(SettingPlan::Kind::Hidden), 4000, 0 },
        { Plan(SettingPlan::Kind::Mix), 4000, 1000 },
        { Plan(SettingPlan::Kind::All), 3000, 7 },
        { Plan(SettingPlan::Kind::Fixed, 3), 1, kMaxRunIndex - 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SettingPlanText(c.plan) + " from run " + std::to_string(c.firstRun));
        RunsRequest request;
        request.games = c.games;
        request.runs = 4;
        request.plan = c.plan;
        request.seed = 20240601;
        request.firstRun = c.firstRun;
        request.threads = 2;
        RunsControl control;
        std::vector<RunRow> rows(static_cast<std::size_t>(RunsRowCount(request)));
        PlannedRunVisitor visitor;
        visitor.finished = [&](std::size_t k, std::int64_t run, std::int32_t, const Slot& played,
                               const RunTally& tally) { rows[k] = tally.Row(played, run); };
        // Every requested run must be played.
        ASSERT_EQ(PlayPlannedRuns(request, {}, visitor, control), request.runs);
        for (const RunRow& row : rows) {
            // Each row's run is replayed with the row's setting as allSetting, so the All plan
            // replays the setting the tally saw.
            const ReplayedRun replayed
                = ReplayRun(request.seed, c.plan, row.run, c.games, row.setting);
            EXPECT_EQ(replayed.header.setting, row.setting);
            EXPECT_EQ(row, RowFromHistory(replayed.history, row.run, row.setting))
                << "run " << row.run << " setting " << row.setting;
        }
        // The shared progress counters total one per row and one per normal game.
        EXPECT_EQ(control.runsDone.load(), RunsRowCount(request));
        EXPECT_EQ(control.gamesDone.load(), RunsRowCount(request) * c.games);
    }
}

TEST(RunTally, CheckpointsSeeTheRunRightAfterTheirNormalGame)
{
    // The checkpoints include 0, adjacent pairs and the run's last game, so a checkpoint may fall
    // right after another checkpoint.
    const std::int32_t checkpoints[] = { 0, 1, 2, 137, 138, 2500, 2501, 5000 };
    for (std::int32_t setting : { 1, 6 }) {
        SCOPED_TRACE(setting);
        const SettingPlan plan = Plan(SettingPlan::Kind::Fixed, setting);
        const ReplayedRun replayed = ReplayRun(9, plan, 3, 5000);

        Slot slot = RunMachine(9, 3);
        // The run is played directly on the same seed, run and setting as the replay, so both see
        // the same games.
        StartRun(slot, plan, setting);
        RunTally tally;
        std::vector<RunRow> seen;
        ASSERT_TRUE(PlayRun(slot, 5000, tally, checkpoints,
            [&](std::size_t index, const Slot& played, const RunTally& counts) {
                EXPECT_EQ(index, seen.size());
                seen.push_back(counts.Row(played, 3));
                EXPECT_EQ(counts.NormalOutcomeCount(kOutcomeBigWon), seen.back().big);
                EXPECT_EQ(counts.NormalOutcomeCount(kOutcomeHazure), seen.back().koyaku[4]);
            }));
        ASSERT_EQ(seen.size(), std::size(checkpoints));
        // PlayRun stops as soon as the 5000th normal game is counted, so the last checkpoint and
        // the final tally see the same games.
        EXPECT_EQ(seen.back(), tally.Row(slot, 3));
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const std::int32_t games = checkpoints[i];
            SCOPED_TRACE(games);
            if (games == 0) {
                // Before any game only run and setting are set, and every count is zero.
                EXPECT_EQ(seen[i], (RunRow { 3, setting }));
                continue;
            }
            // The history up to and including the normal game that brought the count to
            // `games`, without the bonus games that follow it.
            GameHistory prefix;
            // Entries are copied up to the first whose TotalPlayHist reaches the checkpoint, which
            // drops the bonus games PlayRun had not yet played when the checkpoint was called.
            for (std::size_t k = 0; k < replayed.history.size(); ++k) {
                prefix.push_back(replayed.history.at(k));
                if (replayed.history.TotalPlayHist[k] == games)
                    break;
            }
            EXPECT_EQ(seen[i], RowFromHistory(prefix, 3, setting));
        }
    }
}

TEST(RunTally, ACancelledRunStopsAtItsFirstPoll)
{
    Slot slot = RunMachine(1, 0);
    StartRun(slot, Plan(SettingPlan::Kind::Fixed, 6), 6);
    RunTally tally;
    std::atomic<bool> cancel { false };
    std::atomic<std::int64_t> games { 0 };
    const RunPoll poll { &cancel, &games };
    // The first call plays all 10000 games and reports them, the last part in the final add after
    // the loop.
    ASSERT_TRUE(PlayRun(slot, 10000, tally, poll));
    EXPECT_EQ(games.load(), 10000);
    cancel = true;
    // On the second call normalGames is already 10000 and nothing is unreported. The cancel flag
    // is read before the inner loop, so the call returns false without playing a game.
    EXPECT_FALSE(PlayRun(slot, 1'000'000'000, tally, poll));
    EXPECT_EQ(slot.normalGames, 10000);
}

TEST(StreamLayout, RunZeroOfAHiddenSettingIsTheWindowsFirstRun)
{
    for (std::uint32_t seed : { 0u, 77u, 4294967295u }) {
        SCOPED_TRACE(seed);
        Slot window { RandomSource(seed) };
        GameHistory expected;
        // A hidden-setting run 0 must draw exactly what the window's own run draws on a fresh
        // generator.
        RunSimulation(window, 3000, { true, 0 }, expected);
        const ReplayedRun replayed = ReplayRun(seed, Plan(SettingPlan::Kind::Hidden), 0, 3000);
        EXPECT_EQ(replayed.history, expected);
        EXPECT_EQ(replayed.header, (RunHeader { window.GetSetting(), 3000 }));

        // Run i is the window's run on a generator moved on by i strides.
        Slot later { RandomSource(seed) };
        // Five strides along the stream is where run 5 starts.
        later.random.Jump(5 * kRunStride);
        RunSimulation(later, 3000, { false, 4 }, expected);
        EXPECT_EQ(ReplayRun(seed, Plan(SettingPlan::Kind::Fixed, 4), 5, 3000).history, expected);
    }
}

TEST(StreamLayout, RunsDrawUnrelatedFirstNumbers)
{
    // The runs' first numbers decide a hidden or mixed setting and the first countdown; they
    // must differ from run to run in their low bits too.
    std::array<int, 7> hidden {};
    // Both counts are indexed by setting 1 to 6; index 0 stays unused.
    std::array<int, 7> mixed {};
    std::set<std::int32_t> countdowns;
    SettingPlan evenMix;
    evenMix.kind = SettingPlan::Kind::Mix;
    evenMix.weights = { 1, 0, 0, 0, 0, 1 };
    for (std::int64_t run = 0; run < 600; ++run) {
        Slot slot = RunMachine(12345, run);
        ++hidden[static_cast<std::size_t>(StartRun(slot, Plan(SettingPlan::Kind::Hidden), 1))];
        countdowns.insert(slot.bonusCountdown);
        Slot other = RunMachine(12345, run);
        ++mixed[static_cast<std::size_t>(StartRun(other, evenMix, 1))];
    }
    // Of 600 runs, a uniform hidden setting gives about 100 per setting and the even mix about 300
    // each for settings 1 and 6. The bounds leave room for chance.
    for (std::int32_t s = 1; s <= 6; ++s)
        EXPECT_GT(hidden[static_cast<std::size_t>(s)], 60) << s;
    EXPECT_GT(mixed[1], 240);
    EXPECT_GT(mixed[6], 240);
    // More than 100 distinct first countdowns shows that the first draws vary across runs.
    EXPECT_GT(countdowns.size(), 100u);
}

TEST(StreamLayout, EverySettingPlanDrawsAsDocumented)
{
    // Mix: weights {0, 3, 0, 1, 1, 5} over NextRandom mod 10.
    for (std::int64_t run : { 0, 1, 2, 3, 4, 5, 6, 7 }) {
        SCOPED_TRACE(run);
        RandomSource random(5);
        // Moving a fresh generator on by the run's strides reaches the number that run's StartRun
        // draws first.
        random.Jump(static_cast<std::uint64_t>(run) * kRunStride);
        const std::int32_t r = random.NextRandom();
        // For example, r % 10 of 3 picks setting 4, and r % 10 of 7 picks setting 6.
        const std::int32_t mixed = std::array { 2, 2, 2, 4, 5, 6, 6, 6, 6, 6 }[r % 10];
        Slot slot = RunMachine(5, run);
        EXPECT_EQ(StartRun(slot, Plan(SettingPlan::Kind::Mix), 1), mixed);
        Slot hidden = RunMachine(5, run);
        EXPECT_EQ(StartRun(hidden, Plan(SettingPlan::Kind::Hidden), 1), r % 6 + 1);
        Slot all = RunMachine(5, run);
        // All ignores the draw and plays the allSetting argument.
        EXPECT_EQ(StartRun(all, Plan(SettingPlan::Kind::All), 4), 4);
    }
}

TEST(StreamLayout, ParsesAndPrintsSettingPlans)
{
    struct Case
    {
        const char* text;
        const char* printed; // nullptr: refused with a message containing `message`
        const char* message;
    };
    const Case cases[] = {
        { "6", "6", "" },
        { "$3", "3", "" },
        { "?", "?", "" },
        { "all", "all", "" },
        { "mix:1,1,1,1,1,1", "mix:1,1,1,1,1,1", "" },
        { "mix:0,0,0,0,0,65536", "mix:0,0,0,0,0,65536", "" },
        // A run draws NextRandom (31 bits) mod the total: larger totals cannot be served.
        { "mix:0,0,0,0,0,65537", nullptr, "合計は、65,536以下" },
        { "mix:2147483647,2147483647,2147483647,2147483647,2147483647,2147483647", nullptr,
            "合計は、65,536以下" },
        { "0", nullptr, "設定は、1～6" },
        { "7", nullptr, "設定は、1～6" },
        { "ALL", nullptr, "設定は、1～6" },
        { "", nullptr, "設定は、1～6" },
        { "mix:1,1,1,1,1", nullptr, "6つ" },
        { "mix:1,1,1,1,1,1,1", nullptr, "6つ" },
        { "mix:1,1,1,1,1,1,", nullptr, "6つ" },
        { "mix:1,1,1,1,1,", nullptr, "'' は整数ではありません" },
        { "mix:1,1,-1,1,1,1", nullptr, "0以上" },
        { "mix:0,0,0,0,0,0", nullptr, "合計は、1以上" },
        { "mix:1,1,a,1,1,1", nullptr, "'a' は整数ではありません" },
        { "mix:1,1,,1,1,1", nullptr, "'' は整数ではありません" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ParseSettingPlan(c.text);
        if (c.printed) {
            // Accepted texts are printed back in plan form, so "$3" prints as "3".
            ASSERT_TRUE(std::holds_alternative<SettingPlan>(parsed));
            EXPECT_EQ(SettingPlanText(std::get<SettingPlan>(parsed)), c.printed);
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
            EXPECT_NE(std::get<std::string>(parsed).find(c.message), std::string::npos)
                << std::get<std::string>(parsed);
        }
    }
}
