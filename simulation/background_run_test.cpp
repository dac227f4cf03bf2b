#include "simulation/background_run.h"
#include "simulation/batch.h"
#include "simulation/simulation_run.h"

#include <atomic>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <vector>

namespace {

// Plays a controlled run on a thread of its own while this thread reads the progress, as the
// window's timer does, until the run has ended; checks that the progress only grows and stays
// within the run.
bool PlayOnWorker(Slot& slot, std::int32_t games, const SettingChoice& setting, GameHistory& out,
    RunControl& control)
{
    bool completed = false;
    std::atomic<bool> ended { false };
    std::thread worker([&] {
        completed = RunSimulation(slot, games, setting, out, {}, &control);
        ended.store(true);
    });
    std::int32_t last = 0;
    while (!ended.load()) {
        const std::int32_t now = control.Read().normalGames;
        EXPECT_GE(now, last);
        EXPECT_LE(now, games);
        last = now;
        std::this_thread::yield();
    }
    worker.join();
    return completed;
}

// The batch's files as its callbacks saw them.
struct Written
{
    std::string path;
    RunHeader header;
    GameHistory history;

    bool operator==(const Written&) const = default;
};

} // namespace

TEST(BackgroundRun, PlaysTheSameGamesAsTheOneThreadPath)
{
    struct Case
    {
        std::uint32_t seed;
        SettingChoice setting;
        std::int32_t games;
    };
    const Case cases[] = {
        { 1, { false, 1 }, 1 },
        { 2, { false, 6 }, RunControl::kPollGames }, // exactly one step
        { 3, { true, 0 }, RunControl::kPollGames + 1 }, // a step of one game
        { 4, { false, 3 }, 100000 },
        { 4294967295u, { true, 0 }, 250000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << " games " << c.games);
        // Two runs each, so the second starts from the state that the first left.
        Slot plain { RandomSource(c.seed) };
        Slot controlled { RandomSource(c.seed) };
        for (int run = 0; run < 2; ++run) {
            GameHistory expected;
            RunSimulation(plain, c.games, c.setting, expected);
            GameHistory history;
            RunControl control;
            EXPECT_TRUE(PlayOnWorker(controlled, c.games, c.setting, history, control));
            EXPECT_EQ(history, expected);
            EXPECT_EQ(controlled.random.state, plain.random.state);
            EXPECT_EQ(controlled.GetSetting(), plain.GetSetting());
            EXPECT_EQ(control.Read().normalGames, c.games);
        }
    }
}

TEST(BackgroundRun, CancelLeavesTheMachineAsBeforeTheRun)
{
    constexpr std::int32_t kGames = 5000000;
    Slot slot { RandomSource(77) };
    GameHistory first;
    RunSimulation(slot, 3000, { true, 0 }, first);
    const Slot before = slot;

    // The run cancels itself once it reports its third step.
    constexpr std::int32_t kCancelledAt = 3 * RunControl::kPollGames;
    GameHistory partial;
    RunControl control;
    control.CancelAtGames(kCancelledAt);
    EXPECT_FALSE(PlayOnWorker(slot, kGames, { true, 0 }, partial, control));
    EXPECT_EQ(control.Read().normalGames, kCancelledAt);
    EXPECT_EQ(slot.random.state, before.random.state);
    EXPECT_EQ(slot.GetSetting(), before.GetSetting());

    // What was played before the cancel is the start of the uncancelled run, ending on a step.
    Slot uncancelled = before;
    GameHistory whole;
    RunSimulation(uncancelled, kGames, { true, 0 }, whole);
    ASSERT_FALSE(partial.empty());
    ASSERT_LT(partial.size(), whole.size());
    EXPECT_EQ(partial.TotalPlayHist.back(), kCancelledAt);
    for (std::size_t i = 0; i < GameHistory::kListCount; ++i) {
        const std::vector<std::int32_t>& list = whole.List(i);
        EXPECT_TRUE(std::equal(partial.List(i).begin(), partial.List(i).end(), list.begin()));
    }

    // The next run is the one that would have followed the first.
    Slot expectedNext = before;
    GameHistory expected;
    RunSimulation(expectedNext, 2000, { true, 0 }, expected);
    GameHistory next;
    RunSimulation(slot, 2000, { true, 0 }, next);
    EXPECT_EQ(next, expected);
}

TEST(BackgroundRun, BatchWritesTheSameFilesAndStopsCleanlyOnCancel)
{
    const StartRequest request { 3000, 4, { true, 0 } };
    const auto batch = [&](Slot& slot, RunControl* control, int cancelAfterFile,
                           GameHistory& history, RunHeader& header) {
        std::vector<Written> written;
        BatchCallbacks callbacks;
        callbacks.control = control;
        callbacks.writeFile
            = [&](const std::string& path, const RunHeader& h, const GameHistory& runs) {
                  written.push_back({ path, h, runs });
                  return true;
              };
        callbacks.fileWritten = [&](std::int32_t run, const std::string&, int) {
            if (run == cancelAfterFile)
                control->RequestCancel();
        };
        const BatchResult result
            = RunBatchSimulation(slot, request, "/tmp/b.hbx", history, header, callbacks);
        return std::make_pair(result, written);
    };

    Slot plainSlot { RandomSource(9) };
    GameHistory plainHistory;
    RunHeader plainHeader;
    const auto [plainResult, plainFiles] = batch(plainSlot, nullptr, 0, plainHistory, plainHeader);
    ASSERT_EQ(plainResult, BatchResult::Completed);
    ASSERT_EQ(plainFiles.size(), 4u);

    // Uncancelled, the controlled batch writes the same files.
    Slot slot { RandomSource(9) };
    GameHistory history;
    RunHeader header;
    RunControl control;
    const auto [result, files] = batch(slot, &control, 0, history, header);
    EXPECT_EQ(result, BatchResult::Completed);
    EXPECT_EQ(files, plainFiles);
    EXPECT_EQ(history, plainHistory);
    EXPECT_EQ(header, plainHeader);
    EXPECT_EQ(slot.random.state, plainSlot.random.state);
    EXPECT_EQ(control.Read().runsFinished, 4);
    EXPECT_EQ(control.Read().lastFile, plainFiles.back().path);

    // A cancel after the second file: two files, the machine of the second run; the batch gave
    // back the second run's history once its file was written. A cancel before the first run:
    // nothing written, nothing changed.
    for (const int cancelAfter : { 2, 0 }) {
        SCOPED_TRACE(cancelAfter);
        Slot cancelled { RandomSource(9) };
        GameHistory kept;
        kept.push_back({ 1, 2, 3, 0, 0, 0, 0, 0, 0, 0 });
        const GameHistory keptBefore = kept;
        RunHeader keptHeader { 5, 1 };
        RunControl stop;
        if (cancelAfter == 0)
            stop.RequestCancel();
        const auto [end, some] = batch(cancelled, &stop, cancelAfter, kept, keptHeader);
        EXPECT_EQ(end, BatchResult::Cancelled);
        ASSERT_EQ(some.size(), static_cast<std::size_t>(cancelAfter));
        EXPECT_TRUE(std::equal(some.begin(), some.end(), plainFiles.begin()));
        if (cancelAfter == 0) {
            EXPECT_EQ(kept, keptBefore);
            EXPECT_EQ(keptHeader, (RunHeader { 5, 1 }));
            EXPECT_EQ(cancelled.random.state, Slot { RandomSource(9) }.random.state);
        } else {
            EXPECT_TRUE(kept.empty());
            EXPECT_EQ(keptHeader, some.back().header);
            // The machine goes on as after the second run: its next run is the batch's third.
            GameHistory third;
            RunSimulation(cancelled, request.games, request.setting, third);
            EXPECT_EQ(third, plainFiles[2].history);
        }
    }
}

TEST(BackgroundRun, ProgressPositionFollowsRunsAndGames)
{
    struct Case
    {
        std::int32_t finished, played, games, runs;
        int position;
    };
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {
        { 0, 0, 1000, 1, 0 }, { 0, 999, 1000, 1, 99 }, { 0, 1000, 1000, 1, 100 },
        { 1, 50, 100, 3, 50 }, // half of the second of three runs
        { 0, 1, 100, 3, 0 }, { 0, kMax, kMax, 1, 100 }, { kMax - 1, kMax - 1, kMax, kMax, 99 },
        { kMax, 0, kMax, kMax, 100 }, { 7, 5000, 100, 3, 100 }, // out-of-range counters are clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.finished << " " << c.played);
        EXPECT_EQ(
            ProgressPosition({ c.finished, c.played, "" }, { c.games, c.runs, {} }), c.position);
    }
    // Between runs the bar stands where the batch puts it after each file.
    for (std::int32_t runs = 1; runs <= 7; ++runs)
        for (std::int32_t i = 0; i <= runs; ++i)
            EXPECT_EQ(ProgressPosition({ i, 0, "" }, { 123, runs, {} }), BatchProgress(i, runs));
}

TEST(BackgroundRun, StatusTexts)
{
    EXPECT_EQ(ProgressText({ 0, 1234567, "" }, { 100000000, 1, {} }),
        "シミュレーション実行中・・・ 1234567/100000000 Play");
    EXPECT_EQ(ProgressText({ 1, 20, "a.hbx" }, { 500, 5, {} }),
        "シミュレーション実行中・・・ 2/5回目 20/500 Play");
    EXPECT_EQ(ProgressText({ 5, 0, "a.hbx" }, { 500, 5, {} }),
        "シミュレーション実行中・・・ 5/5回目 0/500 Play");
    EXPECT_EQ(CancelledText({ 500, 1, {} }, 0), "シミュレーションを中止しました。");
    EXPECT_EQ(CancelledText({ 500, 4, {} }, 2),
        "シミュレーションを中止しました。保存したファイルは2件です。");
}
