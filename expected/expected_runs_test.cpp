/*
 * Checks RunExpectedValue against a slow literal computation and against itself. The sums must
 * match the literal definitions applied to replayed run histories. They must not depend on the
 * thread count, they must add up over shards of runs, and after a cancel they must equal exactly a
 * shorter pass of the completed leading runs. Request builds the passes, Play runs one to its end,
 * PlayLiterally replays every row far enough past the Play数, and ExpectSameSums compares field by
 * field so that the first mismatch is named.
 */
#include "expected/expected_runs.h"
#include "expected/literal_check_test_util.h"
#include "runs/replay.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Defaults to two threads, so every case that does not set threads exercises parallel workers. The
// setting text must parse, since std::get throws on the refusal alternative.
ExpectedValueRequest Request(const char* setting, std::int32_t games, std::int32_t runs,
    std::vector<std::int32_t> quits, EntryStretches from, std::uint32_t seed = 7)
{
    ExpectedValueRequest request;
    request.games = games;
    request.runs = runs;
    request.plan = std::get<SettingPlan>(ParseSettingPlan(setting));
    request.seed = seed;
    request.quitGames = std::move(quits);
    request.stretches = from;
    request.threads = 2;
    return request;
}

ExpectedValueSums Play(const ExpectedValueRequest& request)
{
    RunsControl control;
    const ExpectedValueResult result = RunExpectedValue(request, control);
    // Used only for passes that must finish; both flags are checked so that a partial result
    // cannot pass unnoticed as the reference.
    EXPECT_FALSE(result.partial);
    EXPECT_EQ(result.completeRuns, request.runs);
    return result.sums;
}

// The literal definitions over each run's whole history, replayed far enough past the Play数
// for every quit point; the stretches reaching each g by setting.
struct LiteralPass
{
    ExpectedValueSums sums;
    // Indexed by setting - 1, then by g from 0 to kMaxCountdown.
    std::array<std::vector<std::int64_t>, kMaxSetting> reached;
};

LiteralPass PlayLiterally(const ExpectedValueRequest& request)
{
    LiteralPass pass { ExpectedValueSums(request.quitGames), {} };
    for (auto& counts : pass.reached)
        counts.assign(table_weights::kMaxCountdown + 1, 0);
    for (std::int64_t run = request.firstRun; run < request.firstRun + request.runs; ++run) {
        // Rows s = 1..RowsPerRun of each run; the setting a row played is read from its replay
        // header.
        for (std::int32_t s = 1; s <= RowsPerRun(request.plan); ++s) {
            bool added = false;
            // The replay reaches 4000 games past the Play数 and grows fourfold (4000, 16000, 64000,
            // ...) until AddRunLiterally reports success. A try that falls short is discarded,
            // because one and reached are rebuilt each time.
            for (std::int32_t extra = 4000; !added; extra *= 4) {
                const ReplayedRun replayed
                    = ReplayRun(request.seed, request.plan, run, request.games + extra, s);
                const std::int32_t setting = replayed.header.setting;
                SettingSums one;
                // Allocated for the request's quit rules so that its per-rule arrays line up with
                // the pass's sums when added.
                one.Allocate(request.quitGames.size());
                std::vector<std::int64_t> reached(table_weights::kMaxCountdown + 1, 0);
                added = AddRunLiterally(PlayedGamesOf(replayed.history), request.games,
                    request.quitGames, request.stretches, one, reached);
                if (added) {
                    pass.sums.ForSetting(setting).Add(one);
                    for (std::size_t g = 0; g < reached.size(); ++g)
                        pass.reached[static_cast<std::size_t>(setting - 1)][g] += reached[g];
                }
            }
        }
    }
    return pass;
}

// Every figure of every setting, with the first difference named.
void ExpectSameSums(const ExpectedValueSums& got, const ExpectedValueSums& want)
{
    // The quit lists must match first, because the loops below index both sums by the same y.
    ASSERT_EQ(got.quitGames, want.quitGames);
    for (std::int32_t s = 1; s <= kMaxSetting; ++s) {
        SCOPED_TRACE(testing::Message() << "setting " << s);
        const SettingSums& a = got.OfSetting(s);
        const SettingSums& b = want.OfSetting(s);
        // An unplayed setting stays unallocated. Both sides must agree on which settings were
        // played before their arrays are read.
        ASSERT_EQ(a.Allocated(), b.Allocated());
        if (!a.Allocated())
            continue;
        EXPECT_EQ(a.runs, b.runs);
        EXPECT_EQ(a.big, b.big);
        EXPECT_EQ(a.reg, b.reg);
        for (std::size_t g = 0; g < kEntryPoints; ++g) {
            SCOPED_TRACE(testing::Message() << "g " << g);
            ASSERT_EQ(a.entries[g], b.entries[g]);
            ASSERT_TRUE(a.nn[g] == b.nn[g]);
            for (std::size_t y = 0; y < got.quitGames.size(); ++y) {
                SCOPED_TRACE(testing::Message() << "quit " << got.quitGames[y]);
                // The 128-bit sums are compared through Int128Text so that a failure prints both
                // values as text.
                ASSERT_EQ(Int128Text(a.quits[y].net[g]), Int128Text(b.quits[y].net[g]));
                ASSERT_EQ(Int128Text(a.quits[y].games[g]), Int128Text(b.quits[y].games[g]));
                ASSERT_EQ(Int128Text(a.quits[y].ee[g]), Int128Text(b.quits[y].ee[g]));
                ASSERT_EQ(Int128Text(a.quits[y].en[g]), Int128Text(b.quits[y].en[g]));
            }
        }
    }
}

} // namespace

TEST(ExpectedRuns, SumsEqualTheLiteralDefinitionsOnReplayedRuns)
{
    // Play数 small against the stretches, so that counted stretches cross it and runs play on.
    const ExpectedValueRequest cases[] = {
        Request("1", 1500, 6, { 0, 1, 32, 193 }, EntryStretches::AfterBonus),
        Request("6", 700, 8, { 0, 2, 5, 100, 250 }, EntryStretches::AfterBonus, 12345),
        Request("?", 900, 8, { 1, 193 }, EntryStretches::AfterBonus, 3),
        Request("all", 400, 2, { 0, 1, 32, 193 }, EntryStretches::AfterBonus, 99),
        Request("mix:1,0,0,0,3,1", 1000, 5, { 0, 40 }, EntryStretches::AfterBonus, 4),
        Request("3", 2000, 10, { 0, 1, 32, 193 }, EntryStretches::FromReset),
        Request("all", 300, 3, { 0, 7, 193, 400 }, EntryStretches::FromReset, 5),
        Request("?", 50, 12, { 0, 1, 3 }, EntryStretches::FromReset, 6),
    };
    for (const ExpectedValueRequest& request : cases) {
        SCOPED_TRACE(testing::Message()
            << SettingPlanText(request.plan) << ", Play数 " << request.games << ", from "
            << EntryStretchesText(request.stretches));
        // The literal pass replays each row on its own in one loop, with no workers, polling or
        // gatherer, so it serves as the reference.
        const LiteralPass literal = PlayLiterally(request);
        const ExpectedValueSums sums = Play(request);
        ExpectSameSums(sums, literal.sums);
        // The zone counts: the stretches reaching g are those of length g or more.
        for (std::int32_t s = 1; s <= kMaxSetting; ++s) {
            const SettingSums& played = sums.OfSetting(s);
            if (!played.Allocated())
                continue;
            std::int64_t atLeast = 0;
            // Summing big and reg from the longest length down gives, at each g, the stretches of
            // length g or more. The unsigned g ends the loop after g = 1.
            for (std::size_t g = table_weights::kMaxCountdown; g >= 1; --g) {
                atLeast += played.big[g] + played.reg[g];
                ASSERT_EQ(atLeast, literal.reached[static_cast<std::size_t>(s - 1)][g]);
            }
        }
    }
}

TEST(ExpectedRuns, SumsAreTheSameForAnyThreadsAndForShardsAddedUp)
{
    ExpectedValueRequest request
        = Request("all", 3000, 9, { 0, 1, 32, 193 }, EntryStretches::AfterBonus, 2024);
    request.threads = 1;
    const ExpectedValueSums one = Play(request);
    // With plan all, each run index plays all six settings, so every setting must appear.
    EXPECT_EQ(one.PlayedSettings(), (std::vector<std::int32_t> { 1, 2, 3, 4, 5, 6 }));
    for (std::int32_t threads : { 2, 3 }) {
        request.threads = threads;
        EXPECT_TRUE(Play(request) == one) << threads << " threads";
    }
    // Runs 0-3, 4 and 5-8 as three pieces.
    ExpectedValueSums pieces(request.quitGames);
    // Firsts 0, 4 and 5 cover runs 0 to 8 once each. Their sums added must equal the single pass,
    // so no run's figures may depend on which other runs share its pass.
    for (const auto& [first, runs] : { std::pair { 0, 4 }, { 4, 1 }, { 5, 4 } }) {
        ExpectedValueRequest piece = request;
        piece.firstRun = first;
        piece.runs = runs;
        pieces.Add(Play(piece));
    }
    EXPECT_TRUE(pieces == one);
}

TEST(ExpectedRuns, ACancelledPassHoldsExactlyTheRunsBeforeTheFirstMissingOne)
{
    // Rows are run index * 6 + setting - 1. The worker that takes run 1 waits at its first row
    // until the other has played on to row `cancelRow` and cancelled there: run 0 is complete,
    // run 1 is not, and whatever the other worker finished past it must not count.
    struct Case
    {
        std::int32_t runs;
        std::int64_t cancelRow;
    };
    const Case cases[] = {
        { 3, 15 }, // run 2's rows 12-14 finished, 15 cancelled
        { 4, 21 }, // run 2 complete, run 3's rows 18-20 finished
        { 3, 12 }, // run 2 cancelled at its first row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancelRow);
        const ExpectedValueRequest request
            = Request("all", 600, c.runs, { 0, 1, 32, 193 }, EntryStretches::AfterBonus, 77);
        RunsControl control;
        std::mutex mutex;
        std::condition_variable released;
        bool cancelled = false;
        const ExpectedValueResult result
            = RunExpectedValue(request, control, {}, [&](std::int64_t row) {
                  std::unique_lock lock(mutex);
                  // This needs the two threads Request sets: with one worker, row 6 would wait
                  // with nobody left to reach cancelRow. The predicate keeps a spurious wakeup
                  // from releasing it early.
                  if (row == 6) {
                      released.wait(lock, [&] { return cancelled; });
                  } else if (row == c.cancelRow) {
                      control.cancel = true;
                      cancelled = true;
                      released.notify_all();
                  }
              });
        EXPECT_TRUE(result.partial);
        EXPECT_EQ(result.completeRuns, 1);
        ExpectedValueRequest shorter = request;
        shorter.runs = 1;
        // The reference is a fresh one-run pass. The replayed subtraction must remove every row
        // past run 0, including rows another worker finished after run 1.
        EXPECT_TRUE(result.sums == Play(shorter));
    }

    // A cancel set before the pass starts leaves no run complete and no setting played.
    RunsControl before;
    before.cancel = true;
    const ExpectedValueRequest request = Request("6", 100, 5, { 0 }, EntryStretches::AfterBonus);
    const ExpectedValueResult none = RunExpectedValue(request, before);
    EXPECT_TRUE(none.partial);
    EXPECT_EQ(none.completeRuns, 0);
    EXPECT_TRUE(none.sums.PlayedSettings().empty());
}

TEST(ExpectedRuns, ACancelPointStopsThePassThereAsAShorterOne)
{
    // One thread cancels itself once `rows` rows are complete: whole run indices of them are
    // kept, exactly a pass of that many runs.
    struct Case
    {
        const char* setting;
        std::int64_t rows;
        std::int64_t keptRuns;
    };
    const Case cases[] = {
        { "3", 4, 4 }, { "all", 12, 2 }, // six rows a run index
        { "all", 14, 2 }, // run 2 cancelled in its third row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << " at row " << c.rows);
        ExpectedValueRequest request
            = Request(c.setting, 500, 9, { 0, 32 }, EntryStretches::AfterBonus, 31);
        request.threads = 1;
        RunsControl control;
        // PlayRows sets the cancel once runsDone reaches this count. With one thread, rows
        // complete strictly in order.
        control.cancelAtRows = c.rows;
        const ExpectedValueResult result = RunExpectedValue(request, control);
        EXPECT_TRUE(result.partial);
        // The runs kept are the rows divided by the rows per run index, rounded down: 14 rows of
        // six keep 2 runs, and 4 rows of "3", one row each, keep 4.
        EXPECT_EQ(result.completeRuns, c.keptRuns);
        // runsDone counts rows, not run indices: exactly c.rows rows finished before the cancel
        // stopped the pass.
        EXPECT_EQ(control.runsDone.load(), c.rows);
        ExpectedValueRequest shorter = request;
        shorter.runs = static_cast<std::int32_t>(c.keptRuns);
        EXPECT_TRUE(result.sums == Play(shorter));
    }
}
