/*
 * Drives the ev and ev-merge commands through CallCli in a temporary folder and checks their files
 * and output. Rejected inputs must exit 2 with nothing written, and a sums file must equal sums
 * built by replaying the same runs literally. Pieces of a pass, once merged, must give the whole
 * pass's file and figures whatever the thread count. Help and an unwritable sums path have their
 * own statuses.
 */
#include "cli/cli_test_support.h"
#include "expected/literal_check_test_util.h"
#include "expected/sums_file.h"
#include "runs/replay.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using ExpectedCommands = TempFolderTest;

// Appends tail to head, so each case can vary a shared base argument list.
std::vector<std::string> Joined(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Reads a sums file; a read failure counts as a test failure, but whatever was read is still
// returned.
SumsFileContent ReadSums(const std::string& path)
{
    SumsFileContent content;
    std::ifstream in(path, std::ios::binary);
    const auto failure = ReadSumsTable(in, path, content);
    EXPECT_EQ(failure, std::nullopt);
    return content;
}

} // namespace

TEST_F(ExpectedCommands, RejectedInputsExitWithTwoAndWriteNothing)
{
    const std::string sums = Path("sums.tsv");
    const auto ev = [&](const std::vector<std::string>& changes) {
        return Joined(
            { "ev", "--games", "100", "--runs", "3", "--setting", "6", "--sums", sums }, changes);
    };
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    // Each case changes one thing in an otherwise valid ev call, drops --runs, or gives ev-merge a
    // bad argument. The expected text is only a part of the message.
    const Case cases[] = {
        { ev({ "--quit", "1921" }), "ヤメ時は、0～1920" },
        { ev({ "--quit", "-1" }), "ヤメ時は、0～1920" },
        { ev({ "--quit", "" }), "ヤメ時を1つ以上" },
        { ev({ "--quit", "0,,5" }), "ヤメ時: '' は整数ではありません" },
        { ev({ "--quit", "0,x" }), "ヤメ時: 'x' は整数ではありません" },
        { ev({ "--from", "noon" }), "--from は、bonus" },
        { ev({ "--from", "" }), "--from は、bonus" },
        { ev({ "--exchange", "0" }), "0より大きい数" },
        { ev({ "--exchange", "-5" }), "0より大きい数" },
        { ev({ "--exchange", "five" }), "0より大きい数" },
        { ev({ "--exchange", "nan" }), "0より大きい数" },
        { ev({ "--exchange", "inf" }), "0より大きい数" },
        { ev({ "--exchange", "5.6 " }), "0より大きい数" },
        { ev({ "--games", "0" }), "Play数は、1以上" },
        { ev({ "--games", "1000000001" }), "Play数は、1,000,000,000以下" },
        { ev({ "--games", "1e3" }), "'1e3' は整数ではありません" },
        { ev({ "--runs", "0" }), "試行回数は、1以上" },
        { ev({ "--setting", "7" }), "設定は、1～6" },
        { ev({ "--setting", "mix:0,0,0,0,0,0" }), "合計は、1以上" },
        { ev({ "--threads", "0" }), "スレッド数は、1～256" },
        { ev({ "--first-run", "-1" }), "開始番号は、0以上" },
        { ev({ "--first-run", "14531911" }), "14,531,912以下" },
        { ev({ "--seed", "-1" }), "--seed" },
        { ev({ "--bogus" }), "--bogus" },
        { ev({ "extra" }), "extra" },
        { { "ev", "--games", "100", "--setting", "6", "--sums", sums }, "--runs" },
        { { "ev-merge", "--sums", sums }, "合計ファイルを1つ以上" },
        { { "ev-merge", sums, "--exchange", "0" }, "0より大きい数" },
    };
    // The sums path must stay absent after every refusal, because no check may come after a write.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CliOutcome outcome = CallCli(c.args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
        EXPECT_FALSE(fs::exists(sums));
    }
    // The unchanged base call succeeds and writes both the sums file and its .zones companion, so
    // the refusals above came from the changes alone.
    EXPECT_EQ(CallCli(ev({})).status, 0);
    EXPECT_TRUE(fs::exists(sums));
    EXPECT_TRUE(fs::exists(sums + ".zones"));
}

TEST_F(ExpectedCommands, SumsFileHoldsTheLiteralDefinitionsSums)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* setting;
        std::vector<std::int32_t> quits;
        EntryStretches from;
    };
    // The first case lists its quits out of order and sits only after a reset. The second uses the
    // defaults, which match the usage text's 0,1,32,193.
    const Case cases[] = {
        { { "--setting", "?", "--quit", "193,0,5", "--from", "reset" }, "?", { 0, 5, 193 },
            EntryStretches::FromReset },
        { { "--setting", "all" }, "all", { 0, 1, 32, 193 }, EntryStretches::AfterBonus },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        const CliOutcome outcome
            = CallCli(Joined({ "ev", "--games", "600", "--runs", "3", "--seed", "31", "--first-run",
                                 "8", "--sums", Path("s.tsv") },
                c.args));
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const SumsFileContent file = ReadSums(Path("s.tsv"));

        ExpectedValueSums literal(c.quits);
        const SettingPlan plan = std::get<SettingPlan>(ParseSettingPlan(c.setting));
        std::vector<std::int64_t> reached(table_weights::kMaxCountdown + 1, 0);
        // Runs 8, 9 and 10 are the three runs of --first-run 8 --runs 3, and each is replayed for
        // every row the plan gives a run.
        for (std::int64_t run = 8; run < 11; ++run) {
            for (std::int32_t s = 1; s <= RowsPerRun(plan); ++s) {
                const ReplayedRun replayed = ReplayRun(31, plan, run, 600 + 20000, s);
                // Adds each run by the definitions into the sums of the setting the replay drew,
                // with one reached vector shared by all runs.
                ASSERT_TRUE(AddRunLiterally(PlayedGamesOf(replayed.history), 600, c.quits, c.from,
                    literal.ForSetting(replayed.header.setting), reached));
            }
        }
        // The sums file carries no zone counts of its own.
        for (SettingSums& s : literal.settings) {
            if (s.Allocated()) {
                s.big.assign(s.big.size(), 0);
                s.reg.assign(s.reg.size(), 0);
            }
        }
        EXPECT_TRUE(file.sums == literal);
    }
}

TEST_F(ExpectedCommands, PiecesMergeIntoTheWholePass)
{
    const auto ev
        = [&](const char* first, const char* runs, const std::string& sums, const char* threads) {
              return CallCli({ "ev", "--games", "2000", "--runs", runs, "--setting", "all",
                  "--seed", "99", "--first-run", first, "--threads", threads, "--quit", "0,2,193",
                  "--sums", sums, "--tables", "--exchange", "5.6" });
          };
    // The same pass with 3 threads and with 1 must give identical sums files and identical output.
    const CliOutcome whole = ev("10", "12", Path("whole.tsv"), "3");
    ASSERT_EQ(whole.status, 0) << whole.err;
    const CliOutcome single = ev("10", "12", Path("single.tsv"), "1");
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_EQ(ReadAll(Path("single.tsv")), ReadAll(Path("whole.tsv")));
    EXPECT_EQ(single.out, whole.out);

    // Pieces 10 to 14 and 15 to 21 together cover runs 10 to 21, the whole pass, and they are
    // merged in reverse order.
    ASSERT_EQ(ev("10", "5", Path("a.tsv"), "2").status, 0);
    ASSERT_EQ(ev("15", "7", Path("b.tsv"), "1").status, 0);
    const CliOutcome merged = CallCli({ "ev-merge", Path("b.tsv"), Path("a.tsv"), "--tables",
        "--exchange", "5.6", "--sums", Path("merged.tsv") });
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.err, "");
    EXPECT_EQ(ReadAll(Path("merged.tsv")), ReadAll(Path("whole.tsv")));
    // ev prints its seed and request, ev-merge its files; the figures after them are the same.
    const std::string figures = "設定1 (";
    ASSERT_NE(whole.out.find(figures), std::string::npos);
    EXPECT_EQ(
        merged.out.substr(merged.out.find(figures)), whole.out.substr(whole.out.find(figures)));
    EXPECT_NE(merged.out.find("[ゾーン]"), std::string::npos);
    // The passes are listed in the order the files were given.
    EXPECT_NE(merged.out.find("種99 の 15～21  種99 の 10～14"), std::string::npos) << merged.out;

    // Refusals: the same runs twice, another quit list; a damaged file; no zone file.
    const CliOutcome twice = CallCli({ "ev-merge", Path("a.tsv"), Path("whole.tsv") });
    EXPECT_EQ(twice.status, 2);
    EXPECT_NE(twice.err.find("回 10 が重複"), std::string::npos) << twice.err;
    // c.tsv uses the default quits rather than 0,2,193, so its quit list differs from a.tsv's.
    ASSERT_EQ(CallCli({ "ev", "--games", "2000", "--runs", "1", "--setting", "all", "--seed", "99",
                          "--first-run", "30", "--sums", Path("c.tsv") })
                  .status,
        0);
    const CliOutcome otherQuits = CallCli({ "ev-merge", Path("a.tsv"), Path("c.tsv") });
    EXPECT_EQ(otherQuits.status, 2);
    EXPECT_NE(otherQuits.err.find("ヤメ時の一覧"), std::string::npos) << otherQuits.err;
    {
        // A header line alone must fail to read, giving exit 1, the same as a missing file.
        std::ofstream damaged(Path("bad.tsv"));
        damaged << "setting\tquit\n";
    }
    EXPECT_EQ(CallCli({ "ev-merge", Path("a.tsv"), Path("bad.tsv") }).status, 1);
    EXPECT_EQ(CallCli({ "ev-merge", Path("missing.tsv") }).status, 1);
    // Without b's zone file the merge still gives the whole pass's sums, but it warns and prints
    // no zone table.
    fs::remove(Path("b.tsv.zones"));
    const CliOutcome bare = CallCli(
        { "ev-merge", Path("a.tsv"), Path("b.tsv"), "--tables", "--sums", Path("merged.tsv") });
    ASSERT_EQ(bare.status, 0) << bare.err;
    EXPECT_NE(bare.err.find("b.tsv.zones」がないため"), std::string::npos) << bare.err;
    EXPECT_EQ(bare.out.find("[ゾーン]"), std::string::npos);
    EXPECT_EQ(ReadAll(Path("merged.tsv")), ReadAll(Path("whole.tsv")));
    // The merged file's old zone file would not describe it any more.
    EXPECT_FALSE(fs::exists(Path("merged.tsv.zones")));
}

TEST_F(ExpectedCommands, HelpAndAFileThatCannotBeWritten)
{
    // ev --help prints only this command group's usage, starting at its heading, and exits 0.
    const CliOutcome help = CallCli({ "ev", "--help" });
    EXPECT_EQ(help.status, 0);
    for (const char* word :
        { "ev-merge", "--quit", "--from", "--exchange", "--sums", "持ちメダル" })
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    // Its own help, not the whole tool's.
    EXPECT_EQ(help.out.rfind("期待値コマンド:\n", 0), 0u);
    EXPECT_EQ(help.out.find("分析コマンド"), std::string::npos);
    // The tool's own help includes this usage.
    EXPECT_NE(CallCli({ "--help" }).out.find("zoruravuv-sim ev-merge"), std::string::npos);

    // The sums go into a folder that does not exist. The result is exit 1 and the refusal message,
    // yet the figures for setting 6 over 2 runs are printed.
    const CliOutcome unwritable = CallCli({ "ev", "--games", "300", "--runs", "2", "--setting", "6",
        "--seed", "1", "--sums", Path("missing/s.tsv") });
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("保存できませんでした"), std::string::npos);
    // The figures are printed all the same.
    EXPECT_NE(unwritable.out.find("設定6 (2回)"), std::string::npos) << unwritable.out;
}
