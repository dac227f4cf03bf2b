/*
 * Tests the analysis commands end to end through CallCli, which returns a command's status along
 * with what it wrote to out and err. Each test works in a temporary folder provided by
 * TempFolderTest's Path and folder. The tests cover refused input, split analyses adding up to the
 * whole, replay reproducing a row, what summarize refuses, where row files are written, the thread
 * limit, and thread-start failure. Several tests first run analyze to make row files and then pass
 * them to summarize or replay, so they depend on analyze's output being fixed by its seed.
 */
#include "analysis/row_file.h"
#include "cli/analysis_commands.h"
#include "cli/cli.h"
#include "cli/cli_test_support.h"
#include "cli/runs_command.h"
#include "runs/replay.h"
#include "simfile/simulation_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary, so byte-for-byte comparisons of row and simulation files are
// unaffected by newline translation.
std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

using AnalysisCommands = TempFolderTest;

} // namespace

TEST_F(AnalysisCommands, RejectedInputsExitWithTwoAndWriteNothing)
{
    // Every case carries --rows. Checking that this file never appears shows that refused input
    // writes nothing, not even an empty file.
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
    // Each case pairs its arguments with a fragment of the expected error, and only the fragment
    // is matched. For example, the case "3 " with a trailing space shows that integer options are
    // not trimmed.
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
    // SCOPED_TRACE labels any failure with the expected fragment, because the cases have no names.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CliOutcome outcome = CallCli(c.args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
        EXPECT_FALSE(fs::exists(rows));
    }
    // The unchanged `ok` arguments succeed and create the file, which shows the refusals above
    // came from each case and not from the rows path.
    EXPECT_EQ(CallCli(analyze(ok)).status, 0);
    EXPECT_TRUE(fs::exists(rows));
}

TEST_F(AnalysisCommands, PiecesOfAnAnalysisAddUpToTheWhole)
{
    // For both the `?` and `all` plans, runs 10..29 played whole on three threads must match the
    // same runs played as 10..16 on one thread and 17..29 on two threads.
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
        // Appending b's rows without its header to a gives exactly whole's bytes. This shows rows
        // come out ordered by run, whatever the thread count.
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
        // --tables adds the tab-separated section whose header begins with setting and runs.
        EXPECT_NE(pieces.out.find("\n[分析結果]\nsetting\truns\t"), std::string::npos);
        // The pieces in the other order summarise the same.
        EXPECT_EQ(
            CallCli({ "summarize", Path("b.tsv"), Path("a.tsv"), "--tables" }).out, pieces.out);
    }
}

TEST_F(AnalysisCommands, ReplayWritesTheRunOfARow)
{
    // Analyzes runs 30..33 with a mix plan and replays the run of the third row with the same
    // seed, games and setting text.
    const CliOutcome analyzed = CallCli({ "analyze", "--games", "2000", "--runs", "4", "--setting",
        "mix:1,0,0,0,0,3", "--seed", "5", "--first-run", "30", "--rows", Path("rows.tsv") });
    ASSERT_EQ(analyzed.status, 0) << analyzed.err;
    RunRowFiles files;
    ASSERT_EQ(ReadRunRowFile(Path("rows.tsv"), files), std::nullopt);
    const std::vector<RunRow>& rows = files.rows;
    ASSERT_EQ(rows.size(), 4u);
    const RunRow& row = rows[2];

    const std::string hbx = Path("run.hbx");
    const CliOutcome replayed = CallCli({ "replay", "--seed", "5", "--run", std::to_string(row.run),
        "--games", "2000", "--setting", "mix:1,0,0,0,0,3", "--out", hbx });
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    // Replay's output must begin with the path and the setting the row recorded, so the mix draw
    // in the replay matches the analysis.
    EXPECT_EQ(replayed.out.rfind(hbx + "\n設定:" + std::to_string(row.setting) + "\n", 0), 0u);
    // A fixed large budget is passed, so reading in the test does not depend on the machine's free
    // memory.
    const ReadFileResult file = ReadSimulationFile(hbx, MemoryBudget(1ull << 40));
    ASSERT_TRUE(file.status.ok);
    // The header holds the row's setting and the requested 2000 games. The history length equals
    // row.allGames, and its last medal value equals row.medals.
    EXPECT_EQ(file.header, (RunHeader { row.setting, 2000 }));
    EXPECT_EQ(file.history.size(), static_cast<std::size_t>(row.allGames));
    EXPECT_EQ(file.history.MedalHist.back(), row.medals);
    // Matching the bytes of a freshly encoded ReplayRun shows the file holds the encoded history
    // and nothing else.
    EXPECT_EQ(Contents(hbx),
        EncodeSimulationFile(file.header,
            ReplayRun(5, std::get<SettingPlan>(ParseSettingPlan("mix:1,0,0,0,0,3")), row.run, 2000)
                .history));

    // A missing folder makes the write fail, giving status 1 and nothing on out.
    const CliOutcome unwritable = CallCli({ "replay", "--seed", "5", "--run", "1", "--games", "10",
        "--setting", "6", "--out", Path("missing/run.hbx") });
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.out, "");
    // A simulation file is not a row file: rejected input.
    const CliOutcome damaged = CallCli({ "summarize", hbx });
    // The file can be read, so the refusal is status 2 with a message about the header, not status
    // 1.
    EXPECT_EQ(damaged.status, 2);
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

// Makes row files from `all` analyses with seed 9: whole holds runs 0..19, a 0..9, b 10..14 and c
// 15..19, and other holds runs 20..24 at 401 games. The test then checks which combinations, and
// which hand-made files, summarize accepts.
TEST_F(AnalysisCommands, SummarizeRefusesWhatCannotBeOneAnalysis)
{
    const auto analyze
        = [&](const char* games, const char* first, const char* runs, const std::string& rows) {
              const CliOutcome outcome = CallCli({ "analyze", "--games", games, "--runs", runs,
                  "--setting", "all", "--seed", "9", "--first-run", first, "--rows", rows });
              ASSERT_EQ(outcome.status, 0) << outcome.err;
          };
    analyze("400", "0", "20", Path("whole.tsv"));
    analyze("400", "0", "10", Path("a.tsv"));
    analyze("400", "10", "5", Path("b.tsv"));
    analyze("400", "15", "5", Path("c.tsv"));
    analyze("401", "20", "5", Path("other.tsv"));
    const std::string header = RunRowHeaderLine();
    // Writes a hand-made file into the temporary folder and returns its path.
    const auto plant = [&](const char* name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return Path(name);
    };
    // good holds a.tsv's rows without the header; firstRow is its first row, including the
    // newline.
    const std::string good = Contents(Path("a.tsv")).substr(header.size(), std::string::npos);
    const std::string firstRow = good.substr(0, good.find('\n') + 1);
    const std::string impossible = plant("impossible.tsv",
        header
            + "0\t6\t400\t9223372036854775807\t9223372036854775807\t9223372036854775807\t0\t0"
              "\t0\t0\t0\t1\t0\t0\t0\t0\t0\n");
    const std::string tooManyBig = plant(
        "big.tsv", header + "0\t6\t400\t400\t1200\t1200\t0\t401\t0\t0\t0\t1\t0\t0\t0\t0\t0\n");
    // A folder named like a row file exercises the status-1 path for an unreadable file.
    fs::create_directory(folder / "dir.tsv");
    struct Case
    {
        const char* name;
        std::vector<std::string> files;
        int status;
        std::string message;
    };
    // Worked example for "a missing piece": a covers runs 0..9 and c covers 15..19, so the range
    // spans 0..19 and runs 10..14, five in all, are reported missing. For "pieces beside the
    // whole", the duplicate is located as the second line of whole.tsv and the second line of
    // a.tsv.
    const Case cases[] = {
        { "the pieces", { Path("c.tsv"), Path("a.tsv"), Path("b.tsv") }, 0, "" },
        { "a file given twice", { Path("a.tsv"), Path("a.tsv") }, 2, "の行が重複しています" },
        { "pieces beside the whole", { Path("whole.tsv"), Path("a.tsv"), Path("b.tsv") }, 2,
            "の行が重複しています: ファイル「" + Path("whole.tsv") + "」の2行目とファイル「"
                + Path("a.tsv") + "」の2行目" },
        { "a missing piece", { Path("a.tsv"), Path("c.tsv") }, 2,
            "回 10～14 の行がありません (回 0～19 のうち、欠けている回は全部で 5 回)" },
        { "another Play数", { Path("whole.tsv"), Path("other.tsv") }, 2,
            "ファイル「" + Path("other.tsv") + "」の2行目の Play数 (games) 401 が" },
        { "values no run gives", { impossible }, 2,
            "ファイル「" + impossible + "」の2行目: all_games が big、reg の回数と合いません" },
        { "more BIG than games", { tooManyBig }, 2, "の2行目: big、reg と小役の回数の合計" },
        { "a byte-order mark", { plant("bom.tsv", "\xEF\xBB\xBF" + header + firstRow) }, 2, "BOM" },
        { "an empty file", { plant("empty.tsv", "") }, 2, "は空です" },
        { "the header alone", { plant("header.tsv", header) }, 2, "回の行がありません" },
        { "a long line", { plant("long.tsv", header + std::string(100000, '7')) }, 2,
            "の2行目: 行が長すぎます" },
        { "a folder", { Path("dir.tsv") }, 1, "を読み込めませんでした: フォルダです" },
        { "a device", { "/dev/zero" }, 1, "を読み込めませんでした: デバイスです" },
        { "a missing file", { Path("absent.tsv") }, 1,
            "を読み込めませんでした: ファイルまたはフォルダがありません" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args { "summarize" };
        args.insert(args.end(), c.files.begin(), c.files.end());
        const CliOutcome outcome = CallCli(args);
        // Only paths that cannot be opened as files (a folder, a device, a missing file) give 1.
        // Every content problem, including a BOM, an empty file, a header alone and an overlong
        // line, gives 2.
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        if (c.status == 0) {
            // An accepted set must print exactly what whole.tsv alone prints, even with the pieces
            // given out of order. Refusals must leave out empty.
            EXPECT_EQ(outcome.out, CallCli({ "summarize", Path("whole.tsv") }).out);
            continue;
        }
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
}

// Checks that the rows path is validated before the analysis, and that links, pipes and devices
// are written through rather than replaced by a new file.
TEST_F(AnalysisCommands, RowsGoWhereTheOutputRuleSaysAndTheirFolderIsCheckedFirst)
{
    const auto analyze = [&](const std::string& rows) {
        return CallCli({ "analyze", "--games", "300", "--runs", "4", "--setting", "6", "--seed",
            "2", "--rows", rows });
    };
    // A missing folder or a folder in place of the file is refused before the analysis: nothing
    // is printed but the reason.
    fs::create_directory(folder / "dir.tsv");
    // err must start with the save-failure text, which shows no progress or other line comes
    // before it.
    for (const std::string& rows : { Path("missing/rows.tsv"), Path("dir.tsv") }) {
        SCOPED_TRACE(rows);
        const CliOutcome refused = analyze(rows);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err.rfind("ファイル「" + rows + "」に保存できませんでした: ", 0), 0u)
            << refused.err;
    }
    ASSERT_EQ(analyze(Path("rows.tsv")).status, 0);
    // The reference rows. The fixed seed makes every later analysis here produce the same bytes.
    const std::string expected = Contents(Path("rows.tsv"));

    // A link stays a link to the rows; a pipe and a device are written in place.
    std::ofstream(folder / "target.tsv") << "old";
    fs::create_symlink("target.tsv", folder / "link.tsv");
    ASSERT_EQ(analyze(Path("link.tsv")).status, 0);
    EXPECT_TRUE(fs::is_symlink(folder / "link.tsv"));
    EXPECT_EQ(Contents(Path("target.tsv")), expected);
    // A FIFO's writer blocks until a reader opens it, so a separate thread reads while analyze
    // writes.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = Contents(Path("pipe")); });
    const CliOutcome piped = analyze(Path("pipe"));
    reader.join();
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(received, expected);
    // Writing to /dev/null must succeed, and /dev/null must still be a character device
    // afterwards.
    EXPECT_EQ(analyze("/dev/null").status, 0);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // The folder must hold only the names the test created: no temporary or partial files remain,
    // and neither the link nor the pipe was replaced.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
        (std::vector<std::string> { "dir.tsv", "link.tsv", "pipe", "rows.tsv", "target.tsv" }));
}

// 1000 threads is refused with status 2 and exactly the range message, while 256, the upper bound,
// runs.
TEST(AnalysisThreads, AreCappedAsInTheWindow)
{
    const auto analyze = [](const char* threads) {
        return CallCli({ "analyze", "--games", "10", "--runs", "300", "--setting", "6", "--seed",
            "1", "--threads", threads });
    };
    const CliOutcome many = analyze("1000");
    EXPECT_EQ(many.status, 2);
    EXPECT_EQ(many.err, "スレッド数は、1～256にしてください。\n");
    EXPECT_EQ(analyze("256").status, 0);
}

#if defined(__SANITIZE_ADDRESS__)
// Set when the build uses the address sanitizer, detected through __SANITIZE_ADDRESS__ or
// __has_feature(address_sanitizer).
#define ZORURAVUV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORURAVUV_ADDRESS_SANITIZER 1
#endif
#endif

TEST(AnalysisThreads, AFailureToStartThemIsAMessage)
{
#ifdef ZORURAVUV_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    // With little address space left, the threads' stacks cannot be made: the tool says so
    // instead of ending on an uncaught exception, for each command that plays many runs.
    const auto limited = [](const std::string& command) {
        // Reads the current virtual size, given in kilobytes, from /proc/self/status so the limit
        // can be set just above what the process already uses.
        std::ifstream process("/proc/self/status");
        std::string line;
        std::uint64_t kilobytes = 0;
        while (std::getline(process, line))
            if (line.rfind("VmSize:", 0) == 0)
                kilobytes = std::stoull(line.substr(7));
        // kilobytes << 10 converts the size to bytes, and 96u << 20 adds 96 MiB on top. The test
        // expects that to be too little for 256 thread stacks.
        const rlimit limit { (kilobytes << 10) + (96u << 20), RLIM_INFINITY };
        setrlimit(RLIMIT_AS, &limit);
        std::ostringstream out;
        // This runs inside the EXPECT_EXIT child, so the limit affects only that child, and
        // std::exit turns RunCli's status into the child's exit code.
        std::exit(RunCli({ command, "--games", "10", "--runs", "256", "--setting", "6", "--seed",
                             "1", "--threads", "256" },
            out, std::cerr));
    };
    // Both analyze and ev play many runs on threads. Each must exit with 1 and a message asking
    // the user to reduce --threads.
    for (const std::string command : { "analyze", "ev" }) {
        SCOPED_TRACE(command);
        EXPECT_EXIT(limited(command), testing::ExitedWithCode(1),
            "スレッドを開始できませんでした: .*--threads を減らしてください。");
    }
#endif
}
