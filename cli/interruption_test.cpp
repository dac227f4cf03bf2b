/*
 * Tests what SIGINT and SIGTERM do to the commands, raising them from inside the work through the
 * stop probe. A stopped command must exit 128 plus the signal, leave no temporary file and keep
 * every file it was to replace. An interrupted analysis or ev pass saves its complete runs under a
 * partial name, and that file reads back as a shorter run of the same command. A pipe gets
 * nothing, a signal that ends the process removes its temporaries, and leftovers of ended runs are
 * removed at the next start.
 */
#include "analysis/row_file.h"
#include "cli/cli_test_support.h"
#include "cli/interruption.h"
#include "output/output_file.h"
#include "simfile/simulation_file.h"
#include "simulation/simulation_run.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Raises a signal from inside a command's work: at its n-th look for one (StopSignal), or at the
// first look when `when` holds.
class RaiseAt
{
public:
    // The probe counts every StopSignal call and raises sig only once: at call nth, or, when
    // `when` is given, at the first call where it holds.
    RaiseAt(int sig, int nth, std::function<bool()> when = {})
    {
        SetStopProbe([this, sig, nth, when] {
            ++calls;
            if (raised || (when ? !when() : calls != nth))
                return;
            raised = true;
            // std::raise returns only after the handler has run, so the signal arrives at this
            // known point of the work.
            std::raise(sig);
        });
    }
    // Removing the probe keeps later commands in the same test free of it. The object must outlive
    // the command, since the probe captures this.
    ~RaiseAt() { SetStopProbe({}); }
    RaiseAt(const RaiseAt&) = delete;
    RaiseAt& operator=(const RaiseAt&) = delete;

    bool raised = false;
    int calls = 0;
};

class Interruptions : public TempFolderTest
{
protected:
    // Sorted, so the lists compare the same whatever the directory order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The complete runs an interrupted analysis reports ("完了した K 回").
std::int64_t CompleteRuns(const std::string& out)
{
    // Gives -1 when the phrase is absent; stoll reads the digits after it and stops at the first
    // non-digit.
    const std::string word = "完了した ";
    const std::size_t at = out.find(word);
    return at == std::string::npos ? -1 : std::stoll(out.substr(at + word.size()));
}

} // namespace

TEST_F(Interruptions, ARunStopsKeepingTheFilesWrittenBefore)
{
    // The same batch, whole, for the bytes of its first file.
    fs::create_directory(folder / "whole");
    // The whole batch, in its own folder, gives the bytes that a first file saved before an
    // interruption must have.
    const auto batch = [](const std::string& out, const char* runs) {
        return std::vector<std::string> { "run", "--games", "100000", "--setting", "6", "--runs",
            runs, "--seed", "1", "--out", out };
    };
    ASSERT_EQ(CallCli(batch((folder / "whole" / "b.hbx").string(), "3")).status, 0);
    const std::string firstWhole = ReadAll(folder / "whole" / "b6_100000_1.hbx");
    fs::remove_all(folder / "whole");

    // Exists before every case and must keep its contents, including in the case that replaces it.
    std::ofstream(folder / "old.hbx") << "previous contents";
    const fs::path first = folder / "b6_100000_1.hbx";
    struct Case
    {
        const char* name;
        int signal;
        std::vector<std::string> args;
        int nth; // 0: once the first file of the batch exists
        std::string out;
        std::string err;
        std::vector<std::string> names;
    };
    // Ctrl+C once the first of three files exists, so one run is saved. SIGTERM at the second look
    // while old.hbx is being replaced, so it keeps its contents and nothing is saved. Ctrl+C in a
    // run with no --out, which only reports that it stopped.
    const Case cases[] = {
        { "Ctrl+C in the second run of a batch", SIGINT, batch(Path("b.hbx"), "3"), 0,
            first.string() + "\n", "中止しました。保存した回は、Sim回数 3 のうち 1 回です。\n",
            { "b6_100000_1.hbx", "old.hbx" } },
        { "SIGTERM while an old file is replaced", SIGTERM, batch(Path("old.hbx"), "1"), 2, "",
            "中止しました。保存した回は、Sim回数 1 のうち 0 回です。\n", { "old.hbx" } },
        { "Ctrl+C without a file", SIGINT,
            { "run", "--games", "100000", "--setting", "?", "--runs", "2", "--seed", "1" }, 1, "",
            "中止しました。\n", { "old.hbx" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(first);
        CliOutcome outcome;
        {
            // nth 0 selects the predicate, raising at the first look after the first file exists.
            const RaiseAt raise(c.signal, c.nth,
                c.nth == 0 ? [&] { return fs::exists(first); } : std::function<bool()> {});
            outcome = CallCli(c.args);
            EXPECT_TRUE(raise.raised);
        }
        EXPECT_EQ(outcome.status, 128 + c.signal);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
        // No temporary file is left, and what was there before stays.
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(ReadAll(folder / "old.hbx"), "previous contents");
        // A first file saved before the stop must match the one from the whole batch byte for
        // byte.
        if (fs::exists(first)) {
            EXPECT_EQ(ReadAll(first), firstWhole);
        }
    }
}

TEST_F(Interruptions, AnInterruptedAnalysisKeepsTheOldRowsAndSaysWhereTheNewOnesAre)
{
    const std::string rows = Path("rows.tsv");
    const auto analyze = [&](const char* games, const char* runs, const std::string& into) {
        return std::vector<std::string> { "analyze", "--games", games, "--runs", runs, "--setting",
            "?", "--seed", "5", "--threads", "2", "--rows", into };
    };
    std::ofstream(rows) << "the old rows\n";

    // Stopped before any run is complete (the first look is before the work): nothing to save.
    {
        CliOutcome none;
        {
            const RaiseAt raise(SIGINT, 1);
            none = CallCli(analyze("20000", "100000", rows));
        }
        EXPECT_EQ(none.status, 130);
        EXPECT_NE(none.out.find("中止しました。完了した 0 回"), std::string::npos) << none.out;
        EXPECT_NE(none.err.find("完了した回がないので、行ファイルは書きませんでした。"),
            std::string::npos)
            << none.err;
        EXPECT_EQ(ReadAll(rows), "the old rows\n");
        EXPECT_EQ(Names(), std::vector<std::string> { "rows.tsv" });
    }

    // Stopped at the first progress call: far more work than that leaves time for.
    CliOutcome stopped;
    {
        // SIGTERM at the second look, the first progress call, with far more runs than can finish;
        // the rows file keeps its old contents and the exit status is 143.
        const RaiseAt raise(SIGTERM, 2);
        stopped = CallCli(analyze("20000", "100000", rows));
    }
    EXPECT_EQ(stopped.status, 143);
    EXPECT_EQ(ReadAll(rows), "the old rows\n");
    const std::int64_t complete = CompleteRuns(stopped.out);
    ASSERT_GE(complete, 0) << stopped.out;
    // When no run completed by then there is nothing to check, so the test skips rather than
    // fails.
    if (complete == 0) {
        EXPECT_EQ(Names(), std::vector<std::string> { "rows.tsv" });
        GTEST_SKIP() << "no run was complete at the first progress call";
    }
    const std::string partial = Path("rows.partial.tsv");
    EXPECT_NE(stopped.err.find("行ファイル「" + rows + "」は書き換えていません。完了した "
                  + std::to_string(complete) + " 回の行は「" + partial + "」に保存しました。"),
        std::string::npos)
        << stopped.err;
    EXPECT_EQ(Names(), (std::vector<std::string> { "rows.partial.tsv", "rows.tsv" }));

    // The partial file holds exactly the rows of an analysis of that many runs, and its mark.
    const CliOutcome shorter
        = CallCli(analyze("20000", std::to_string(complete).c_str(), Path("k.tsv")));
    ASSERT_EQ(shorter.status, 0) << shorter.err;
    RunRowFiles read;
    ASSERT_EQ(ReadRunRowFile(partial, read), std::nullopt);
    RunRowFiles whole;
    ASSERT_EQ(ReadRunRowFile(Path("k.tsv"), whole), std::nullopt);
    EXPECT_EQ(read.rows, whole.rows);
    // The mark holds the first run, the complete runs and the 100000 requested, matching the note
    // that summarize prints.
    EXPECT_EQ(read.files[0].partial, (PartialMark { 0, complete, 100000 }));

    // Summarised, it says it is partial and gives what the analysis gave, with the same status
    // as an interrupted analysis.
    const CliOutcome summarized = CallCli({ "summarize", partial });
    // summarize prints the note on both streams, then the same summary that ends the interrupted
    // analysis's output.
    EXPECT_EQ(summarized.status, 130);
    const std::string note = "中止した分析の行ファイルです: 「" + partial
        + "」 (回 0 から、試行回数 100000 のうち完了した " + std::to_string(complete) + " 回)。\n";
    EXPECT_EQ(summarized.out.rfind(note, 0), 0u) << summarized.out;
    EXPECT_EQ(summarized.err, note);
    const std::string summary = summarized.out.substr(note.size());
    ASSERT_GT(stopped.out.size(), summary.size());
    EXPECT_EQ(stopped.out.substr(stopped.out.size() - summary.size()), summary);
}

TEST_F(Interruptions, AnInterruptedEvPassKeepsTheOldSumsAndSavesAShorterPass)
{
    const std::string sums = Path("sums.tsv");
    const auto ev = [&](const char* runs, const std::string& into) {
        return std::vector<std::string> { "ev", "--games", "3000", "--runs", runs, "--setting",
            "all", "--seed", "9", "--threads", "2", "--sums", into };
    };
    std::ofstream(sums) << "the old sums\n";
    CliOutcome stopped;
    {
        // At the third look, some 100 ms into the work: the shorter pass is not empty.
        const RaiseAt raise(SIGINT, 3);
        stopped = CallCli(ev("20000", sums));
        ASSERT_TRUE(raise.raised);
    }
    EXPECT_EQ(stopped.status, 130);
    EXPECT_EQ(ReadAll(sums), "the old sums\n");
    const std::int64_t complete = CompleteRuns(stopped.out);
    // Some runs but not all 20000 must be saved, so the partial file is a real shorter pass.
    ASSERT_GT(complete, 0) << stopped.out;
    ASSERT_LT(complete, 20000);
    const fs::path partial = folder / "sums.partial.tsv";
    EXPECT_NE(stopped.err.find("「" + partial.string() + "」に保存しました"), std::string::npos)
        << stopped.err;
    // What was saved is exactly the sums of the shorter pass.
    const std::string shorter = Path("shorter.tsv");
    // Rerunning with that run count must give the same bytes as the partial sums file.
    ASSERT_EQ(CallCli(ev(std::to_string(complete).c_str(), shorter)).status, 0);
    EXPECT_EQ(ReadAll(partial), ReadAll(shorter));
}

TEST_F(Interruptions, AnInterruptedAnalysisWritesNothingIntoAPipe)
{
    // A named pipe as the rows output: an interrupted analysis must not write into it and must
    // leave it a pipe.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    CliOutcome stopped;
    {
        const RaiseAt raise(SIGINT, 2);
        stopped = CallCli({ "analyze", "--games", "20000", "--runs", "100000", "--setting", "6",
            "--seed", "1", "--threads", "2", "--rows", Path("pipe") });
    }
    EXPECT_EQ(stopped.status, 130);
    // The expected message depends on whether any run completed before the stop.
    const bool someRuns = CompleteRuns(stopped.out) > 0;
    EXPECT_NE(stopped.err.find(someRuns
                      ? "中止したので、行の出力先「" + Path("pipe") + "」には書きませんでした。"
                      : std::string("完了した回がないので")),
        std::string::npos)
        << stopped.err;
    EXPECT_EQ(Names(), std::vector<std::string> { "pipe" });
    EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
}

TEST_F(Interruptions, ASignalThatEndsTheProcessRemovesItsTemporaryFiles)
{
    std::ofstream(folder / "old.tsv") << "previous contents";
    // Runs in the EXPECT_EXIT child. It opens a replacement for old.tsv with some bytes written
    // and a new file, then raises. With stopFirst the first raise only records the stop, so the
    // second must end the process.
    const auto writeAndRaise = [&](bool stopFirst, int signal) {
        const SignalScope signals;
        std::optional<StopOnSignal> stop;
        if (stopFirst) {
            stop.emplace();
            std::raise(signal); // only asks to stop
        }
        OutputFile file;
        // A truthy Open result ends the child with status 3, which fails the KilledBySignal check.
        if (file.Open(Path("old.tsv")))
            std::_Exit(3);
        file.Write("half of the new");
        OutputFile other;
        if (other.Open(Path("new.tsv")))
            std::_Exit(3);
        std::raise(signal);
        std::_Exit(4); // not reached: the signal ends the process
    };
    EXPECT_EXIT(writeAndRaise(false, SIGTERM), testing::KilledBySignal(SIGTERM), "");
    EXPECT_EXIT(writeAndRaise(false, SIGINT), testing::KilledBySignal(SIGINT), "");
    // A second signal ends a command that was asked to stop.
    EXPECT_EXIT(writeAndRaise(true, SIGINT), testing::KilledBySignal(SIGINT), "");
    // Back in the test process: old.tsv keeps its contents, and neither a temporary nor new.tsv
    // remains.
    EXPECT_EQ(ReadAll(folder / "old.tsv"), "previous contents");
    EXPECT_EQ(Names(), std::vector<std::string> { "old.tsv" });
}

TEST_F(Interruptions, TemporaryFilesOfEndedRunsAreRemovedAtTheNextStart)
{
    // A left-over temporary holding the first 1000 bytes of a simulation file encoded from a short
    // run.
    Slot slot { RandomSource(3) };
    GameHistory history;
    RunSimulation(slot, 200, { false, 2 }, history);
    const std::string left = ".zoruravuv-00000000000000c1.tmp";
    std::ofstream(folder / left, std::ios::binary)
        << EncodeSimulationFile({ slot.GetSetting(), slot.normalGames }, history).substr(0, 1000);
    // A file named like a temporary but with other contents, which the next start must leave
    // alone.
    const std::string foreign = ".zoruravuv-00000000000000c2.tmp";
    std::ofstream(folder / foreign) << "run\tsetting\n";

    const CliOutcome outcome = CallCli(
        { "run", "--games", "10", "--setting", "1", "--seed", "1", "--out", Path("x.hbx") });
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The run succeeds and reports removing only the left-over simulation temporary.
    EXPECT_EQ(outcome.err, "中断された回が残した一時ファイルを削除しました: " + left + "\n");
    EXPECT_EQ(Names(), (std::vector<std::string> { foreign, "x.hbx" }));
}
