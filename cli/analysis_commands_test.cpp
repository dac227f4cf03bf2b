#include "analysis/row_file.h"
#include "cli/analysis_commands.h"
#include "cli/cli.h"
#include "cli/cli_test_support.h"
#include "runs/replay.h"
#include "simfile/simulation_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

using AnalysisCommands = TempFolderTest;

} // namespace

TEST_F(AnalysisCommands, RejectedInputsExitWithTwoAndWriteNothing)
{
    const std::string rows = Path("rows.tsv");
    const std::vector<std::string> ok { "--games", "100", "--runs", "3", "--setting", "6" };
    const auto analyze = [&](std::vector<std::string> changes) {
        std::vector<std::string> args { "analyze", "--rows", rows };
        args.insert(args.end(), changes.begin(), changes.end());
        return args;
    };
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        { analyze({ "--games", "0", "--runs", "3", "--setting", "6" }), "Play数は、1以上" },
        { analyze({ "--games", "1e3", "--runs", "3", "--setting", "6" }),
            "'1e3' は整数ではありません" },
        { analyze({ "--games", "100", "--runs", "-2", "--setting", "6" }), "試行回数は、1以上" },
        { analyze({ "--games", "100", "--runs", "3 ", "--setting", "6" }),
            "'3 ' は整数ではありません" },
        { analyze({ "--games", "100", "--runs", "3", "--setting", "7" }), "設定は、1～6" },
        { analyze({ "--games", "100", "--runs", "3", "--setting", "mix:1,2,3" }), "6つ" },
        { analyze({ "--games", "100", "--runs", "3", "--setting", "mix:0,0,0,0,0,0" }),
            "合計は、1以上" },
        { analyze({ "--games", "100", "--runs", "3", "--setting", "mix:1,1,-1,1,1,1" }), "0以上" },
        { analyze({ "--games", "100", "--runs", "3", "--setting", "6", "--threads", "0" }),
            "スレッド数は、1～256" },
        { analyze({ "--games", "100", "--runs", "3", "--setting", "6", "--first-run", "-1" }),
            "開始番号は、0以上" },
        { analyze({ "--games", "100", "--runs", "3", "--setting", "6", "--first-run", "14531911" }),
            "14,531,912以下" },
        { analyze({ "--games", "100", "--runs", "3", "--setting", "6", "--seed", "-1" }),
            "--seed" },
        { analyze({ "--games", "100", "--setting", "6" }), "--runs" },
        { analyze({ "--games", "100", "--runs", "3", "--setting", "6", "--bogus" }), "--bogus" },
        { analyze({ "--games", "100", "--runs", "3", "--setting", "6", "extra" }), "extra" },
        { { "summarize" }, "行ファイル" },
        { { "replay", "--seed", "1", "--run", "0", "--games", "10", "--setting", "all", "--out",
              rows },
            "その回の設定" },
        { { "replay", "--seed", "1", "--run", "14531913", "--games", "10", "--setting", "1",
              "--out", rows },
            "0～14531912" },
        { { "replay", "--seed", "1", "--run", "0", "--games", "0", "--setting", "1", "--out",
              rows },
            "Play数は、1以上" },
        { { "replay", "--seed", "1", "--run", "0", "--games", "10", "--setting", "1" }, "--out" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CliOutcome outcome = CallCli(c.args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
        EXPECT_FALSE(fs::exists(rows));
    }
    EXPECT_EQ(CallCli(analyze(ok)).status, 0);
    EXPECT_TRUE(fs::exists(rows));
}

TEST_F(AnalysisCommands, PiecesOfAnAnalysisAddUpToTheWhole)
{
    for (const char* setting : { "?", "all" }) {
        SCOPED_TRACE(setting);
        const auto analyze = [&](const char* first, const char* runs, const std::string& rows,
                                 const char* threads) {
            return CallCli(
                { "analyze", "--games", "1500", "--runs", runs, "--setting", setting, "--seed",
                    "99", "--first-run", first, "--threads", threads, "--rows", rows, "--tables" });
        };
        const CliOutcome whole = analyze("10", "20", Path("whole.tsv"), "3");
        ASSERT_EQ(whole.status, 0) << whole.err;
        const CliOutcome a = analyze("10", "7", Path("a.tsv"), "1");
        const CliOutcome b = analyze("17", "13", Path("b.tsv"), "2");
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;

        // The row files concatenate, header once, into the whole one.
        const std::string header = RunRowHeaderLine();
        const std::string piecesRows
            = Contents(Path("a.tsv")) + Contents(Path("b.tsv")).substr(header.size());
        EXPECT_EQ(piecesRows, Contents(Path("whole.tsv")));

        const CliOutcome pieces
            = CallCli({ "summarize", Path("a.tsv"), Path("b.tsv"), "--tables" });
        ASSERT_EQ(pieces.status, 0) << pieces.err;
        const CliOutcome summarized = CallCli({ "summarize", Path("whole.tsv"), "--tables" });
        EXPECT_EQ(pieces.out, summarized.out);
        // analyze prints its seed and request, then exactly the summary.
        ASSERT_GT(whole.out.size(), pieces.out.size());
        EXPECT_EQ(whole.out.substr(whole.out.size() - pieces.out.size()), pieces.out);
        EXPECT_EQ(whole.out.rfind("シード:99\nPlay数:1500  試行回数:20  設定:", 0), 0u);
        EXPECT_NE(pieces.out.find("\n[分析結果]\nsetting\truns\t"), std::string::npos);
        // The pieces in the other order summarise the same.
        EXPECT_EQ(
            CallCli({ "summarize", Path("b.tsv"), Path("a.tsv"), "--tables" }).out, pieces.out);
    }
}

TEST_F(AnalysisCommands, ReplayWritesTheRunOfARow)
{
    const CliOutcome analyzed = CallCli({ "analyze", "--games", "2000", "--runs", "4", "--setting",
        "mix:1,0,0,0,0,3", "--seed", "5", "--first-run", "30", "--rows", Path("rows.tsv") });
    ASSERT_EQ(analyzed.status, 0) << analyzed.err;
    std::vector<RunRow> rows;
    ASSERT_EQ(ReadRunRowFile(Path("rows.tsv"), rows), std::nullopt);
    ASSERT_EQ(rows.size(), 4u);
    const RunRow& row = rows[2];

    const std::string hbx = Path("run.hbx");
    const CliOutcome replayed = CallCli({ "replay", "--seed", "5", "--run", std::to_string(row.run),
        "--games", "2000", "--setting", "mix:1,0,0,0,0,3", "--out", hbx });
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out.rfind(hbx + "\n設定:" + std::to_string(row.setting) + "\n", 0), 0u);
    const ReadFileResult file = ReadSimulationFile(hbx, MemoryBudget(1ull << 40));
    ASSERT_TRUE(file.status.ok);
    EXPECT_EQ(file.header, (RunHeader { row.setting, 2000 }));
    EXPECT_EQ(file.history.size(), static_cast<std::size_t>(row.allGames));
    EXPECT_EQ(file.history.MedalHist.back(), row.medals);
    EXPECT_EQ(Contents(hbx),
        EncodeSimulationFile(file.header,
            ReplayRun(5, std::get<SettingPlan>(ParseSettingPlan("mix:1,0,0,0,0,3")), row.run, 2000)
                .history));

    const CliOutcome unwritable = CallCli({ "replay", "--seed", "5", "--run", "1", "--games", "10",
        "--setting", "6", "--out", Path("missing/run.hbx") });
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.out, "");
    const CliOutcome damaged = CallCli({ "summarize", hbx });
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("見出し"), std::string::npos) << damaged.err;
}

TEST(AnalysisCommandTexts, HelpAndProgress)
{
    const CliOutcome help = CallCli({ "--help" });
    for (const char* word : { "analyze", "summarize", "replay", "--first-run", "--threads",
             "--rows", "mix:w1,w2,w3,w4,w5,w6" })
        EXPECT_NE(help.out.find(word), std::string::npos) << word;

    struct Case
    {
        std::int64_t done;
        std::int64_t total;
        std::int64_t games;
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        { 0, 10000, 0, 0, "[--------------------]   0%  0/10000回" },
        { 4000, 10000, 32000000, 0.5,
            "[########------------]  40%  4000/10000回  6400万G/秒  残り 1秒" },
        { 10000, 10000, 80000000, 1.25, "[####################] 100%  10000/10000回  6400万G/秒" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnalysisProgressText(c.done, c.total, c.games, c.seconds), c.text);
}
