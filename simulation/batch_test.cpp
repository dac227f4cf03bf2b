/*
 * Tests batch file naming, the per-run progress values, and RunBatchSimulation's loop. The writer
 * callback records each path, header and entry count instead of writing a file. The batch test
 * plays three 300-game runs, then replays the same seed with the second write failing, and checks
 * what the writer, the progress callback and the message point saw.
 */
#include "simulation/batch.h"

#include <gtest/gtest.h>
#include <vector>

TEST(BatchFileName, InsertsBeforeTheFirstDotOfTheFileName)
{
    struct Case
    {
        const char* base;
        std::int32_t setting, games, run;
        const char* name;
    };
    // The search for the dot starts after the last "/" or "\", so a dot in a folder is skipped. A
    // name that begins with its dot, as in ".hbx", gets the text before it.
    const Case cases[] = {
        { "test.hbx", 6, 500, 12, "test6_500_12.hbx" },
        { "D:\\sim\\test.hbx", 6, 500, 1, "D:\\sim\\test6_500_1.hbx" },
        { "/home/u/sim/test.hbx", 3, 8000, 2, "/home/u/sim/test3_8000_2.hbx" },
        { "/home/u/my.data/test.hbx", 6, 500, 1, "/home/u/my.data/test6_500_1.hbx" },
        { "D:\\my.data\\test.hbx", 6, 500, 1, "D:\\my.data\\test6_500_1.hbx" },
        { "/tmp/a.b.hbx", 1, 10, 3, "/tmp/a1_10_3.b.hbx" },
        { "/tmp/noext", 6, 500, 1, "/tmp/noext6_500_1" },
        { "/tmp/my.data/noext", 6, 500, 1, "/tmp/my.data/noext6_500_1" },
        { "/tmp/.hbx", 2, 5, 1, "/tmp/2_5_1.hbx" },
        { "*.hbx", 6, 500, 1, "*6_500_1.hbx" },
        { "x.hbx", -3, 1, 1, "x-3_1_1.hbx" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(BatchFileName(c.base, c.setting, c.games, c.run), c.name);
    }
}

TEST(BatchProgress, RoundsDown)
{
    EXPECT_EQ(BatchProgress(1, 3), 33);
    EXPECT_EQ(BatchProgress(2, 3), 66);
    EXPECT_EQ(BatchProgress(3, 3), 100);
    // 2147483647 * 100 would overflow 32 bits, and BatchProgress multiplies in 64 bits, so this
    // gives 100.
    EXPECT_EQ(BatchProgress(2147483647, 2147483647), 100);
    EXPECT_EQ(BatchProgress(1, 2147483647), 0);
}

TEST(RunBatchSimulation, WritesEachRunAndStopsAtTheFirstFailure)
{
    struct Written
    {
        std::string path;
        RunHeader header;
        std::size_t entries;
    };
    std::vector<Written> written;
    std::vector<int> progress;
    int messagePoints = 0;
    // failAt is compared with the 1-based number of the file being written, so 2 makes the second
    // call fail after the first file was recorded.
    int failAt = 0; // 0: never
    BatchCallbacks callbacks;
    callbacks.writeFile
        = [&](const std::string& path, const RunHeader& header, const GameHistory& history) {
              if (static_cast<int>(written.size()) + 1 == failAt)
                  return false;
              written.push_back({ path, header, history.size() });
              return true;
          };
    callbacks.fileWritten = [&](std::int32_t, const std::string&, int p) { progress.push_back(p); };
    Slot slot { RandomSource(5) };
    GameHistory history;
    // While a run plays, the run before it has given its memory back: one history at a time.
    callbacks.messagePoint = [&] {
        ++messagePoints;
        // The caller's history is still empty during the first run, and it is replaced by a fresh
        // GameHistory after each earlier file is written, so its lists hold no capacity.
        EXPECT_EQ(history.PlayNumHist.capacity() + history.RTHist.capacity(), 0u);
    };

    RunHeader header;
    const StartRequest request { 300, 3, { true, 0 } };
    EXPECT_EQ(RunBatchSimulation(slot, request, "/d/r.hbx", history, header, callbacks),
        BatchResult::Completed);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(progress, (std::vector<int> { 33, 66, 100 }));
    EXPECT_EQ(messagePoints, 3);
    for (int i = 0; i < 3; ++i) {
        const Written& w = written[static_cast<std::size_t>(i)];
        // The setting part is taken from each header, because the batch names a file after
        // slot.GetSetting() once its run has ended.
        EXPECT_EQ(w.path,
            "/d/r" + std::to_string(w.header.setting) + "_300_" + std::to_string(i + 1) + ".hbx");
        EXPECT_EQ(w.header.normalGames, 300);
    }
    EXPECT_EQ(header, written.back().header);
    EXPECT_EQ(history.size(), written.back().entries);

    // The same batch with the second file failing: two runs played, one file written.
    written.clear();
    progress.clear();
    failAt = 2;
    // The history is reset so the capacity check in the message point holds again from the first
    // run.
    history = GameHistory();
    Slot again { RandomSource(5) };
    EXPECT_EQ(RunBatchSimulation(again, request, "/d/r.hbx", history, header, callbacks),
        BatchResult::WriteFailed);
    EXPECT_EQ(written.size(), 1u);
    // WriteFailed returns before fileWritten is called, so only the first file's 33 reaches the
    // progress callback.
    EXPECT_EQ(progress, (std::vector<int> { 33 }));
    EXPECT_EQ(again.normalGames, 300);
}
