/*
 * Each test runs the tool through CallCli, which captures the exit status, stdout and stderr as
 * strings. The expected output is rebuilt by calling the simulation, results and simulation-file
 * code directly with the same seed, games and setting, so the tool must take exactly the same
 * path. Tests that touch files use the CliFiles fixture's `folder` and empty it before each case,
 * so the folder listing shows only what that case wrote. FileSizeLimit and /dev/full force write
 * failures. The checks cover the 0/1/2 exit statuses, batch file naming, that a failed write
 * leaves no partial or temporary file, and each command's own help.
 */
#include "cli/cli.h"
#include "cli/cli_test_support.h"
#include "results/results.h"
#include "simfile/simulation_file.h"
#include "simulation/simulation_run.h"
#include "testing/file_size_limit.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

using CliFiles = TempFolderTest;

// Every case must exit with 2, print nothing on stdout, and put the case's fragment somewhere in
// stderr. "12 " fails because its trailing space makes it not an integer. 4294967296 is one past
// the largest 32-bit unsigned value and is refused like -1. No arguments at all yields a message
// that names the program.
TEST(Cli, RejectedInputsExitWithTwoAndTheWindowsMessages)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        { { "run", "--games", "0", "--setting", "1" }, "Play数は、1以上にしてください。" },
        { { "run", "--games", "12 ", "--setting", "1" }, "'12 ' は整数ではありません" },
        { { "run", "--games", "10", "--setting", "1", "--runs", "0" },
            "Sim回数は、1以上にしてください。" },
        { { "run", "--games", "10", "--setting", "9" }, "設定は、1～6または?にしてください。" },
        { { "run", "--games", "10", "--setting", "1", "--seed", "4294967296" }, "--seed" },
        { { "run", "--games", "10", "--setting", "1", "--seed", "-1" }, "--seed" },
        { { "run", "--games", "10" }, "--setting" },
        { { "run", "--games", "10", "--setting" }, "--setting" },
        { { "run", "--bogus" }, "--bogus" },
        { { "frobnicate" }, "frobnicate" },
        { {}, "zoruravuv-sim" },
    };
    // The trace labels a failure with the message the case expected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CliOutcome outcome = CallCli(c.args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
}

TEST(Cli, RunPrintsTheSummaryOfTheSeededRun)
{
    const CliOutcome outcome
        = CallCli({ "run", "--games", "8000", "--setting", "?", "--seed", "42" });
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    // The run rebuilt by hand: a Slot on seed 42 playing 8000 games with SettingChoice {true, 0},
    // which is what "?" means. Any extra random draw in the tool would change the summary.
    Slot slot { RandomSource(42) };
    GameHistory history;
    RunSimulation(slot, 8000, { true, 0 }, history);
    EXPECT_EQ(outcome.out, ComputeResults(history).summary + "\n");
    // Without --out, the summary is the first thing on stdout, with nothing printed before it.
    EXPECT_EQ(outcome.out.find("BIG回数:"), 0u);
}

TEST(Cli, HelpDescribesEveryOption)
{
    const CliOutcome outcome = CallCli({ "--help" });
    EXPECT_EQ(outcome.status, 0);
    // --tables and --plays belong to show, yet they too must appear in the help that --help alone
    // prints.
    for (const char* option :
        { "--games", "--setting", "--runs", "--seed", "--out", "--tables", "--plays" })
        EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
}

TEST_F(CliFiles, BatchWritesOneFilePerRunAndShowReadsThem)
{
    // With --runs 3 the path b.hbx itself is never written. Each file is named from its stem, the
    // setting, the games and the run number, as in b6_500_1.hbx.
    const std::string base = (folder / "b.hbx").string();
    const CliOutcome outcome = CallCli(
        { "run", "--games", "500", "--setting", "6", "--runs", "3", "--seed", "1", "--out", base });
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    std::string expected;
    for (int i = 1; i <= 3; ++i) {
        const fs::path file = folder / ("b6_500_" + std::to_string(i) + ".hbx");
        EXPECT_TRUE(fs::exists(file));
        expected += file.string() + "\n";
    }
    // The three file lines, then the last run's summary.
    ASSERT_EQ(outcome.out.substr(0, expected.size()), expected);

    const std::string last = (folder / "b6_500_3.hbx").string();
    // A budget of 2^40 bytes keeps the memory check from refusing the read.
    const ReadFileResult read = ReadSimulationFile(last, MemoryBudget(1ull << 40));
    const CliOutcome shown = CallCli({ "show", last, "--tables" });
    ASSERT_EQ(shown.status, 0) << shown.err;
    // show prints the setting, Play数 and the record count before the same summary that run prints.
    const std::string head = "設定:6\nPlay数:500\n記録数:" + std::to_string(read.history.size())
        + "\n" + ComputeResults(read.history).summary + "\n";
    EXPECT_EQ(shown.out.substr(0, head.size()), head);
    // A batch prints one summary, that of its last run, which equals the summary of the last file
    // read back.
    EXPECT_EQ(outcome.out.substr(expected.size()), ComputeResults(read.history).summary + "\n");
    std::size_t at = 0;
    for (const char* caption :
        { "[ボーナス情報]", "[1G連情報]", "[小役出現率]", "[モード別滞在率]", "[RT解除情報]" }) {
        // Each caption must be preceded by a blank line. `at` moves past each hit, so the five
        // captions must appear in this order.
        const std::size_t found = shown.out.find(std::string("\n\n") + caption + "\n", at);
        ASSERT_NE(found, std::string::npos) << caption;
        at = found + 1;
    }
    const CliOutcome plays = CallCli({ "show", last, "--plays" });
    EXPECT_NE(plays.out.find("[PLAY情報]\nPLAY数\tPLAY数2\t"), std::string::npos);
    EXPECT_EQ(shown.err, "");

    // A file cut short in its last record shows the records it holds whole, and says how many
    // bytes it left out.
    const fs::path cut = folder / "cut.hbx";
    fs::copy_file(last, cut);
    // Cutting 7 bytes leaves the last record partial. The message counts the 33 bytes of that
    // partial record still in the file, not the 7 removed, and the record count drops by one.
    fs::resize_file(cut, fs::file_size(cut) - 7);
    const CliOutcome shortened = CallCli({ "show", cut.string() });
    EXPECT_EQ(shortened.status, 0) << shortened.err;
    EXPECT_NE(shortened.out.find("記録数:" + std::to_string(read.history.size() - 1) + "\n"),
        std::string::npos);
    EXPECT_EQ(shortened.err, "末尾の33バイトは途中で切れた記録のため無視しました。\n");
}

TEST_F(CliFiles, StreamedFilesAndSummaryEqualTheRecordedRuns)
{
    struct Case
    {
        const char* games;
        const char* setting;
        int runs;
        std::uint32_t seed;
    };
    const Case cases[] = {
        { "1", "3", 1, 9 }, // a 48-byte file
        { "8000", "?", 1, 42 }, { "500", "6", 3, 1 },
        { "20000", "?", 2, 7 }, // each run draws its setting; the names say which
        { "100000", "1", 1, 5 }, // several writes per file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.games << " / " << c.setting << " / " << c.runs);
        fs::remove_all(folder);
        fs::create_directories(folder);
        const CliOutcome outcome = CallCli(
            { "run", "--games", c.games, "--setting", c.setting, "--runs", std::to_string(c.runs),
                "--seed", std::to_string(c.seed), "--out", (folder / "s.hbx").string() });
        ASSERT_EQ(outcome.status, 0) << outcome.err;

        // The same runs recorded in memory, one after the other on one generator.
        Slot slot { RandomSource(c.seed) };
        const std::int32_t games = std::stoi(c.games);
        // "?" means a drawn setting; a digit means a fixed one, for example "6" gives {false, 6}.
        const SettingChoice setting = c.setting[0] == '?'
            ? SettingChoice { true, 0 }
            : SettingChoice { false, c.setting[0] - '0' };
        std::string lines;
        std::set<std::string> names;
        GameHistory history;
        for (int run = 1; run <= c.runs; ++run) {
            RunSimulation(slot, games, setting, history);
            // The header takes the setting the slot actually used. With "?" that drawn value is
            // the one that appears in the file name.
            const RunHeader header { slot.GetSetting(), slot.normalGames };
            std::ostringstream batchName;
            batchName << "s" << header.setting << "_" << c.games << "_" << run << ".hbx";
            // A single run writes to the --out path as given; only batches derive names from it.
            const std::string name = c.runs == 1 ? "s.hbx" : batchName.str();
            names.insert(name);
            lines += (folder / name).string() + "\n";
            std::ifstream file(folder / name, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}),
                EncodeSimulationFile(header, history))
                << name;
        }
        // stdout is one line per written path, followed by the summary of the final run.
        EXPECT_EQ(outcome.out, lines + ComputeResults(history).summary + "\n");
        std::set<std::string> written; // and nothing else, no temporary file
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            written.insert(entry.path().filename().string());
        EXPECT_EQ(written, names);
    }
}

TEST_F(CliFiles, WriteFailuresExitWithOneAndKeepNoPartialFile)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
        // With 100000 games, a file-size cap of 100000 bytes makes the write fail partway through.
        rlim_t sizeLimit; // RLIM_INFINITY: none
        std::string out; // the files written before the failure
        std::set<std::string> files; // what the folder holds afterwards
        const char* reason; // the system's reason the message gives
    };
    const std::string base = (folder / "b.hbx").string();
    const auto run = [](const char* games, const char* runs, const std::string& out) {
        return std::vector<std::string> { "run", "--games", games, "--setting", "6", "--runs", runs,
            "--seed", "1", "--out", out };
    };
    const Case cases[] = {
        { "missing folder", run("10", "1", (folder / "missing" / "x.hbx").string()), RLIM_INFINITY,
            "", {}, "フォルダがありません" },
        { "missing folder, batch", run("10", "2", (folder / "missing" / "x.hbx").string()),
            RLIM_INFINITY, "", {}, "フォルダがありません" },
        { "disk full", run("100000", "1", base), 100000, "", {}, "大きすぎます" },
        { "disk full, batch", run("100000", "2", base), 100000, "", {}, "大きすぎます" },
        // The second file's name is taken by a folder: the first file stays.
        { "second file", run("10", "3", base), RLIM_INFINITY,
            (folder / "b6_10_1.hbx").string() + "\n", { "b6_10_1.hbx", "b6_10_2.hbx" },
            "フォルダです" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        // A folder named like the second batch file is made before every case. In the "second
        // file" case it blocks that write; in the other cases it is a bystander that must survive.
        fs::create_directories(folder / "b6_10_2.hbx");
        CliOutcome outcome;
        {
            const FileSizeLimit limit(c.sizeLimit);
            outcome = CallCli(c.args);
        }
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.err.find("に保存できませんでした: "), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
        // Only files written in full are listed on stdout. The batch stops at the first failure,
        // so b6_10_3.hbx is never attempted.
        EXPECT_EQ(outcome.out, c.out);
        std::set<std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            files.insert(entry.path().filename().string());
        std::set<std::string> expected = c.files;
        expected.insert("b6_10_2.hbx");
        EXPECT_EQ(files, expected);
        // The blocking folder is neither removed nor replaced by the failed write.
        EXPECT_TRUE(fs::is_directory(folder / "b6_10_2.hbx"));
    }
}

TEST(Cli, AFullDeviceEndsEvenTheLongestRunAtOnce)
{
    // No memory check refuses the largest Play数: nothing is kept. The first failed write
    // ends the run, long before its 2^31 games.
    if (!fs::is_character_file("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    // 2147483647 is the largest 32-bit signed count. The test ends quickly only because the first
    // failed write stops the run.
    const CliOutcome outcome = CallCli(
        { "run", "--games", "2147483647", "--setting", "6", "--seed", "1", "--out", "/dev/full" });
    EXPECT_EQ(outcome.status, 1);
    // The message gives the localized reason followed by the system's own text in parentheses.
    EXPECT_EQ(outcome.err,
        "ファイル「/dev/full」に保存できませんでした: ディスクに空きがありません (No space left on "
        "device)。\n");
    EXPECT_EQ(outcome.out, "");
    // The device is still a character file afterwards; the output was not replaced with a regular
    // file.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(CliFiles, FileErrorsExitWithOne)
{
    const CliOutcome unwritable = CallCli({ "run", "--games", "10", "--setting", "1", "--seed", "1",
        "--out", (folder / "missing" / "x.hbx").string() });
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_FALSE(unwritable.err.empty());
    // The batch fails on its first file, so no path is printed.
    const CliOutcome batch = CallCli({ "run", "--games", "10", "--setting", "1", "--runs", "2",
        "--out", (folder / "missing" / "x.hbx").string() });
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.out, "");
    // A missing input is a file error (1), not rejected input (2).
    const CliOutcome unreadable = CallCli({ "show", (folder / "absent.hbx").string() });
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_FALSE(unreadable.err.empty());
}

// What the program cannot have written is rejected input: exit status 2 and the reason on stderr.
TEST_F(CliFiles, ShowRefusesWhatIsNotASimulationFile)
{
    // Short input, foreign bytes and a bad record are all refused with status 2.
    const std::string cases[] = {
        "abc", // shorter than a header
        std::string("\x89PNG\r\n\x1a\n", 8) + std::string(305, 'x'), // an image
        std::string("\x06\0\0\0\x01\0\0\0", 8) + std::string(40, '\x7f'), // a bad record
    };
    for (const std::string& bytes : cases) {
        const fs::path path = folder / "foreign.hbx";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        const CliOutcome shown = CallCli({ "show", path.string() });
        EXPECT_EQ(shown.status, 2);
        EXPECT_EQ(shown.out, "");
        EXPECT_NE(shown.err.find("シミュレーションファイルではありません"), std::string::npos);
    }
    // A header alone is a run without games, as the program writes after opening one.
    const fs::path empty = folder / "empty.hbx";
    std::ofstream(empty, std::ios::binary) << std::string("\x06\0\0\0\0\0\0\0", 8);
    const CliOutcome shown = CallCli({ "show", empty.string() });
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("記録数:0\n"), std::string::npos);
}

TEST(Cli, EachCommandPrintsItsOwnHelp)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* usage; // the command's usage line
        std::vector<const char*> others; // other commands' usage, not printed
    };
    // For each command, the usage lines of other commands listed in `others` must not appear in
    // its help. -h after values and --help after a positional both still print help.
    const Case cases[] = {
        { { "run", "--help" }, "zoruravuv-sim run --games TEXT", { "show PATH", "analyze" } },
        { { "run", "--games", "10", "-h" }, "zoruravuv-sim run --games TEXT", { "show PATH" } },
        { { "show", "--help" }, "zoruravuv-sim show PATH", { "run --games", "estimate" } },
        { { "analyze", "--help" }, "zoruravuv-sim analyze --games TEXT", { "summarize FILE" } },
        { { "summarize", "x.tsv", "--help" }, "zoruravuv-sim summarize FILE",
            { "analyze --games", "replay --seed" } },
        { { "replay", "--help" }, "zoruravuv-sim replay --seed N", { "analyze --games" } },
        { { "estimate", "--help" }, "zoruravuv-sim estimate --games TEXT",
            { "run --games", "analyze" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const CliOutcome outcome = CallCli(c.args);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.out.rfind("使い方:\n", 0), 0u) << outcome.out;
        EXPECT_NE(outcome.out.find(c.usage), std::string::npos) << outcome.out;
        for (const char* other : c.others)
            EXPECT_EQ(outcome.out.find(other), std::string::npos) << other;
    }
    // A value that looks like the option is the value.
    const CliOutcome value = CallCli({ "run", "--out", "--help" });
    EXPECT_EQ(value.status, 2);
    EXPECT_EQ(value.err, "--games と --setting を指定してください。\n");
}

TEST_F(CliFiles, OutputsFollowLinksAndABatchWritesNothingBesideADevice)
{
    // A link to a file stays a link; the file it names gets the run.
    std::ofstream(folder / "target.hbx") << "old";
    // The symlink's target is relative to the link's own folder.
    fs::create_symlink("target.hbx", folder / "link.hbx");
    const auto run = [&](const std::string& out, const char* runs) {
        return CallCli({ "run", "--games", "300", "--setting", "6", "--runs", runs, "--seed", "4",
            "--out", out });
    };
    ASSERT_EQ(run(Path("link.hbx"), "1").status, 0);
    EXPECT_TRUE(fs::is_symlink(folder / "link.hbx"));
    // Reading through the link finds the run's header {6, 300} in target.hbx, replacing its old
    // content.
    const ReadFileResult read = ReadSimulationFile(Path("link.hbx"), MemoryBudget(1ull << 40));
    EXPECT_TRUE(read.status.ok);
    EXPECT_EQ(read.header, (RunHeader { 6, 300 }));

    // A batch names its files after the path: beside a device or a pipe there is no place for
    // them, so it is refused before anything is played.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    for (const std::string& out : { std::string("/dev/null"), Path("pipe") }) {
        SCOPED_TRACE(out);
        // A batch aimed at either output exits with 2 and prints nothing, because there is nowhere
        // to put the derived names.
        const CliOutcome batch = run(out, "3");
        EXPECT_EQ(batch.status, 2);
        EXPECT_EQ(batch.out, "");
        EXPECT_NE(batch.err.find("デバイスやパイプではなくファイル名を指定してください"),
            std::string::npos)
            << batch.err;
    }
    // A batch to /dev/null would derive names such as /dev/null6_300_1; none is created.
    EXPECT_FALSE(fs::exists("/dev/null6_300_1"));
    EXPECT_EQ(run("/dev/null", "1").status, 0);
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    // Only the three starting entries remain: no batch files and no temporary files were left in
    // the folder.
    EXPECT_EQ(names, (std::set<std::string> { "link.hbx", "pipe", "target.hbx" }));
}
