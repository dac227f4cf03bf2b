#include "cli/cli.h"
#include "results/results.h"
#include "simfile/simulation_file.h"
#include "simulation/simulation_run.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Outcome
{
    int status;
    std::string out;
    std::string err;
};

Outcome Cli(std::vector<std::string> args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCli(args, out, err);
    return { status, out.str(), err.str() };
}

class CliFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("zoruravuv-cli-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

} // namespace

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome outcome = Cli(c.args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
}

TEST(Cli, RunPrintsTheSummaryOfTheSeededRun)
{
    const Outcome outcome = Cli({ "run", "--games", "8000", "--setting", "?", "--seed", "42" });
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    Slot slot { RandomSource(42) };
    GameHistory history;
    RunSimulation(slot, 8000, { true, 0 }, history);
    EXPECT_EQ(outcome.out, ComputeResults(history).summary + "\n");
    EXPECT_EQ(outcome.out.find("BIG回数:"), 0u);
}

TEST(Cli, HelpDescribesEveryOption)
{
    const Outcome outcome = Cli({ "--help" });
    EXPECT_EQ(outcome.status, 0);
    for (const char* option :
        { "--games", "--setting", "--runs", "--seed", "--out", "--tables", "--plays" })
        EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
}

TEST_F(CliFiles, BatchWritesOneFilePerRunAndShowReadsThem)
{
    const std::string base = (folder / "b.hbx").string();
    const Outcome outcome = Cli(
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
    const ReadFileResult read = ReadSimulationFile(last, MemoryBudget(1ull << 40));
    const Outcome shown = Cli({ "show", last, "--tables" });
    ASSERT_EQ(shown.status, 0) << shown.err;
    const std::string head = "設定:6\nPlay数:500\n記録数:" + std::to_string(read.history.size())
        + "\n" + ComputeResults(read.history).summary + "\n";
    EXPECT_EQ(shown.out.substr(0, head.size()), head);
    EXPECT_EQ(outcome.out.substr(expected.size()), ComputeResults(read.history).summary + "\n");
    std::size_t at = 0;
    for (const char* caption :
        { "[ボーナス情報]", "[1G連情報]", "[小役出現率]", "[モード別滞在率]", "[RT解除情報]" }) {
        const std::size_t found = shown.out.find(std::string("\n\n") + caption + "\n", at);
        ASSERT_NE(found, std::string::npos) << caption;
        at = found + 1;
    }
    const Outcome plays = Cli({ "show", last, "--plays" });
    EXPECT_NE(plays.out.find("[PLAY情報]\nPLAY数\tPLAY数2\t"), std::string::npos);
}

TEST_F(CliFiles, FileErrorsExitWithOne)
{
    const Outcome unwritable = Cli({ "run", "--games", "10", "--setting", "1", "--seed", "1",
        "--out", (folder / "missing" / "x.hbx").string() });
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_FALSE(unwritable.err.empty());
    const Outcome batch = Cli({ "run", "--games", "10", "--setting", "1", "--runs", "2", "--out",
        (folder / "missing" / "x.hbx").string() });
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.out, "");
    const Outcome unreadable = Cli({ "show", (folder / "absent.hbx").string() });
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_FALSE(unreadable.err.empty());
}

// What the program cannot have written is rejected input: exit status 2 and the reason on stderr.
TEST_F(CliFiles, ShowRefusesWhatIsNotASimulationFile)
{
    const std::string cases[] = {
        "abc", // shorter than a header
        std::string("\x89PNG\r\n\x1a\n", 8) + std::string(305, 'x'), // an image
        std::string("\x06\0\0\0\x01\0\0\0", 8) + std::string(40, '\x7f'), // a bad record
    };
    for (const std::string& bytes : cases) {
        const fs::path path = folder / "foreign.hbx";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        const Outcome shown = Cli({ "show", path.string() });
        EXPECT_EQ(shown.status, 2);
        EXPECT_EQ(shown.out, "");
        EXPECT_NE(shown.err.find("シミュレーションファイルではありません"), std::string::npos);
    }
    // A header alone is a run without games, as the program writes after opening one.
    const fs::path empty = folder / "empty.hbx";
    std::ofstream(empty, std::ios::binary) << std::string("\x06\0\0\0\0\0\0\0", 8);
    const Outcome shown = Cli({ "show", empty.string() });
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(shown.out.find("記録数:0\n"), std::string::npos);
}
