/*
 * Drives the `estimate` command through CallCli and checks its exit status, error text and output
 * against the estimation core. Rejected inputs, both counts and histories, must exit with 2 and
 * leave standard output empty; an unreadable file exits with 1. Accepted runs rebuild the expected
 * "[設定判別]" table by calling EstimateSetting or EstimateSettingFromHistory with the same numbers,
 * so the printed rows must be exactly the core's figures after formatting. File tests first write
 * a simulation with the `run` command into the temporary folder, then compare the file form of
 * `estimate` with the same counts or history typed as options.
 */
#include "analysis/summary_texts.h"
#include "cli/cli_test_support.h"
#include "estimate/bonus_history.h"
#include "estimate/history_likelihood.h"
#include "estimate/setting_estimate.h"
#include "estimate/shipped_model.h"
#include "results/bonus_list.h"
#include "results/result_stats.h"
#include "simfile/simulation_file.h"
#include "simulation/memory_budget.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using EstimateCommand = TempFolderTest;

// Splits at newlines. A trailing newline adds no empty last line, because getline stops at the end
// of input.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The "[設定判別]" table of the tool's output: the lines from the caption on.
std::vector<std::string> Table(const std::string& out)
{
    const std::vector<std::string> lines = Lines(out);
    // When the caption is absent, find returns end and the range is empty, which the plain-output
    // check relies on.
    const auto caption = std::find(lines.begin(), lines.end(), "[設定判別]");
    return { caption, lines.end() };
}

TEST_F(EstimateCommand, RejectedInputsExitWithTwoAndPrintNothing)
{
    // The file exists but holds no simulation data, so its rejection comes from the file reader
    // rather than from option parsing.
    const std::string text = Path("text.hbx");
    std::ofstream(text) << "not a simulation file";
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    // Each case trips one rule. For example, 20 BIG plus 11 REG is 31, above 30 games, and 91 純ハズレ
    // exceeds 100 − 5 − 5 = 90. The empty --prior, the missing --reg and --bogus are matched only
    // by the option's name, and the last case by the empty string, which any text contains.
    const Case cases[] = {
        { { "estimate", "--games", "30", "--big", "20", "--reg", "11" },
            "BIG回数とREG回数の合計は、ゲーム数以下にしてください。" },
        { { "estimate", "--games", "100", "--big", "-1", "--reg", "0" },
            "BIG回数は、0以上にしてください。" },
        { { "estimate", "--games", "-100", "--big", "0", "--reg", "0" },
            "ゲーム数は、0以上にしてください。" },
        { { "estimate", "--games", "100", "--big", "5", "--reg", "5", "--hazure", "91" },
            "純ハズレ回数は、ゲーム数からBIG回数とREG回数を引いた数以下にしてください。" },
        { { "estimate", "--games", "100", "--big", "5", "--reg", "5", "--hazure", "-1" },
            "純ハズレ回数は、0以上にしてください。" },
        { { "estimate", "--games", "100", "--big", "5", "--reg", "5", "--prior", "0,0,0,0,0,0" },
            "設定配分の重みの合計は、1以上にしてください。" },
        { { "estimate", "--games", "100", "--big", "5", "--reg", "5", "--prior", "1,1,1" },
            "設定配分の重みは、6つをカンマ区切りで指定してください。" },
        { { "estimate", "--games", "100", "--big", "5", "--reg", "5", "--prior", "" }, "--prior" },
        { { "estimate", "--games", "8k", "--big", "5", "--reg", "5" },
            "ゲーム数: '8k' は整数ではありません" },
        { { "estimate", "--games", "100", "--big", "5", "--reg", "5", "--hazure", "" },
            "純ハズレ回数: '' は整数ではありません" },
        { { "estimate", "--games", "100", "--big", "5" }, "--reg" },
        { { "estimate", "--games", "100", "--big", "5", "--reg" }, "--reg には値が必要です。" },
        { { "estimate", "--games", "100", "--big", "5", "--reg", "5", "--bogus" }, "--bogus" },
        { { "estimate", text, "--games", "100" }, "同時には指定できません" },
        { { "estimate", text, text }, "1つだけ" },
        { { "estimate", text }, "" }, // the reader's message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CliOutcome outcome = CallCli(c.args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        // The last case's empty message is found in any text, so this line is what proves that the
        // reader's error was printed.
        EXPECT_FALSE(outcome.err.empty());
        EXPECT_EQ(outcome.out, "");
    }
    // A file that cannot be read gives status 1, not the rejected-input status 2.
    const CliOutcome missing = CallCli({ "estimate", Path("missing.hbx") });
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
}

TEST(EstimateCommandOutput, TablesHoldThePosteriorOfTheCore)
{
    // Counts, a 純ハズレ count and an uneven prior all pass through; --tables adds the tab-separated
    // table after the aligned figures.
    const CliOutcome outcome = CallCli({ "estimate", "--games", "8000", "--big", "24", "--reg",
        "14", "--hazure", "7", "--prior", "4,4,3,2,1,1", "--tables" });
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    // The same counts and prior go straight to the core, so the printed table must equal its
    // figures exactly.
    const SettingEstimate e
        = EstimateSetting(ShippedSettingModel(), { 8000, 24, 14, true, 7 }, { 4, 4, 3, 2, 1, 1 });
    std::vector<std::string> expected { "[設定判別]", "setting\tprobability" };
    for (std::size_t s = 0; s < 6; ++s)
        expected.push_back(std::to_string(s + 1) + "\t" + DecimalText(e.probability[s]));
    expected.push_back("high4\t" + DecimalText(e.high4));
    expected.push_back("high5\t" + DecimalText(e.high5));
    expected.push_back("expected_payout\t" + DecimalText(e.expectedPayout));
    const std::vector<std::string> table = Table(outcome.out);
    EXPECT_EQ(table, expected);
    // The printed probabilities sum to 1.
    double sum = 0;
    // Rows 2 to 7 are the six settings. substr(2) drops the one-digit setting and its tab, so
    // "3\t0.25" reads as 0.25.
    for (std::size_t row = 2; row < 8; ++row)
        sum += std::stod(table[row].substr(2));
    EXPECT_NEAR(sum, 1.0, 1e-9);
    // The first line echoes the typed counts, including 純ハズレ.
    EXPECT_EQ(Lines(outcome.out).front(), "ゲーム数:8000  BIG:24  REG:14  純ハズレ:7");

    // Without --tables, the aligned figures only; without --hazure, 純ハズレ is not used.
    const CliOutcome plain
        = CallCli({ "estimate", "--games", "8000", "--big", "24", "--reg", "14" });
    ASSERT_EQ(plain.status, 0);
    // Without --hazure, the 純ハズレ field shows '-' instead of a number.
    EXPECT_EQ(Lines(plain.out).front(), "ゲーム数:8000  BIG:24  REG:14  純ハズレ:-");
    // Ten lines with no table, so the table's rows come from --tables alone.
    EXPECT_EQ(Lines(plain.out).size(), 10u);
    EXPECT_TRUE(Table(plain.out).empty());
}

// A file's counts are the results core's: normal games, BIG, REG and 純ハズレ.
TEST_F(EstimateCommand, FileGivesTheCountsOfItsRun)
{
    const std::string file = Path("run.hbx");
    // A fixed seed makes the 6000-game run for setting 5, and so its counts, the same every time.
    const CliOutcome run
        = CallCli({ "run", "--games", "6000", "--setting", "5", "--seed", "3", "--out", file });
    ASSERT_EQ(run.status, 0) << run.err;
    const ReadFileResult read = ReadSimulationFile(file, MemoryBudget(1u << 30));
    ASSERT_TRUE(read.status.ok);
    // The expected counts come from the results core, not from the estimate command, and are then
    // typed as options.
    const ResultStats stats = ComputeResultStats(read.history);
    const CliOutcome fromFile = CallCli({ "estimate", file, "--tables" });
    // koyakuCount[4] is typed as --hazure, so the file form must take its 純ハズレ from that same
    // count.
    const CliOutcome typed = CallCli({ "estimate", "--games", std::to_string(stats.gameCount),
        "--big", std::to_string(stats.bigCount), "--reg", std::to_string(stats.regCount),
        "--hazure", std::to_string(stats.koyakuCount[4]), "--tables" });
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, typed.out);
    // Confirms that the file yields the game count given to `run`.
    EXPECT_EQ(stats.gameCount, 6000);
}

TEST_F(EstimateCommand, RejectedHistoriesExitWithTwoAndPrintNothing)
{
    // A real file lets the cases check how --history, --hazure, --games and --from may combine
    // with a file argument.
    const std::string file = Path("run.hbx");
    ASSERT_EQ(
        CallCli({ "run", "--games", "500", "--setting", "1", "--seed", "3", "--out", file }).status,
        0);
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    // The first case shows the sum rule: B50 plus R60 is 110 games, above the 100 given. With 3000
    // games the sum passes and the next rule applies instead. R0 and J60 are named as the second
    // entry. For B50, --hazure 99 with --from reset passes the count rule, since 100 − 1 BIG − 0
    // REG = 99, and is refused only because no weighted setting can produce it.
    const Case cases[] = {
        { { "estimate", "--games", "100", "--history", "B50,R60" },
            "ゲーム数は、履歴のゲーム数の合計 (110) 以上にしてください。" },
        { { "estimate", "--games", "3000", "--history", "B50,R60" }, "1,920以下にしてください。" },
        { { "estimate", "--games", "3000", "--history", "B50,R0" }, "履歴の2番目「R0」" },
        { { "estimate", "--games", "3000", "--history", "B50,J60" }, "履歴の2番目「J60」" },
        { { "estimate", "--games", "-5", "--history", "" }, "ゲーム数は、0以上にしてください。" },
        { { "estimate", "--games", "5k", "--history", "" }, "ゲーム数: '5k' は整数ではありません" },
        { { "estimate", "--history", "B50" }, "--history には --games を指定してください。" },
        { { "estimate", "--games", "100", "--history" }, "--history には履歴" },
        { { "estimate", "--games", "100", "--history", "B50", "--big", "1" }, "同時には" },
        { { "estimate", "--games", "100", "--history", "B50", "--from", "noon" },
            "--from は reset か middle にしてください。" },
        { { "estimate", "--games", "100", "--big", "1", "--reg", "0", "--from", "reset" },
            "--from は --history と一緒に" },
        { { "estimate", "--games", "100", "--history", "B50", "--prior", "1,1" }, "6つ" },
        { { "estimate", "--games", "100", "--history", "B50", "--prior", "0,0,0,0,0,0" },
            "重みの合計" },
        { { "estimate", file, "--history", "B50" }, "--history のあとに履歴を書かないで" },
        { { "estimate", file, "--history", "--games", "500" }, "ファイルと --games" },
        { { "estimate", file, "--history", "--from", "middle" }, "--from は reset だけ" },
        // 純ハズレ with a history: refused as counts refuse it, and from the middle of a day.
        { { "estimate", "--games", "100", "--history", "B50", "--hazure", "100", "--from",
              "reset" },
            "純ハズレ回数は、ゲーム数からBIG回数とREG回数を引いた数以下にしてください。" },
        { { "estimate", "--games", "100", "--history", "B50", "--hazure", "-1", "--from", "reset" },
            "純ハズレ回数は、0以上にしてください。" },
        { { "estimate", "--games", "100", "--history", "B50", "--hazure", "2x", "--from", "reset" },
            "純ハズレ回数: '2x' は整数ではありません" },
        { { "estimate", "--games", "100", "--history", "B50", "--hazure" },
            "--hazure には純ハズレ回数を指定してください。" },
        { { "estimate", "--games", "100", "--history", "B50", "--hazure", "2", "--from", "middle" },
            "リセットから数えた履歴にだけ使えます" },
        { { "estimate", "--games", "100", "--history", "B50", "--hazure", "2" },
            "--from reset を指定してください" },
        // The default start is named only when it alone is in the way.
        { { "estimate", "--games", "100", "--history", "B150", "--hazure", "2" },
            "履歴のゲーム数の合計 (150) 以上" },
        { { "estimate", file, "--history", "--hazure", "3" }, "--hazure のあとに回数を書かないで" },
        // Within the games, but more than the stretches can show.
        { { "estimate", "--games", "100", "--history", "B50", "--hazure", "99", "--from", "reset" },
            "この履歴と純ハズレ回数は、設定配分で重みのあるどの設定でも起こりえません。" },
    };
    // No case here has an empty message, so finding the message already proves that some error
    // text was printed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CliOutcome outcome = CallCli(c.args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
}

TEST(EstimateCommandOutput, HistoryTablesHoldThePosteriorOfTheCore)
{
    // Both start points must give a valid estimate; the expected history differs only in its
    // HistoryStart.
    for (const char* from : { "reset", "middle" }) {
        SCOPED_TRACE(from);
        const CliOutcome outcome = CallCli({ "estimate", "--games", "800", "--history",
            "B123,R45,B1,B310", "--from", from, "--prior", "4,4,3,2,1,1", "--tables" });
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        // 321 is the number of games after the last bonus: 800 minus 123 + 45 + 1 + 310 = 479
        // played up to it.
        const BonusHistory history { { { kBonusBig, 123 }, { kBonusReg, 45 }, { kBonusBig, 1 },
                                         { kBonusBig, 310 } },
            321, std::string(from) == "reset" ? HistoryStart::Reset : HistoryStart::Middle };
        // The core's result is dereferenced without a check, so the test needs it to hold a value
        // for this history and prior.
        const SettingEstimate e = *EstimateSettingFromHistory(history, { 4, 4, 3, 2, 1, 1 });
        std::vector<std::string> expected { "[設定判別]", "setting\tprobability" };
        for (std::size_t s = 0; s < 6; ++s)
            expected.push_back(std::to_string(s + 1) + "\t" + SmallFigureText(e.probability[s]));
        expected.push_back("high4\t" + SmallFigureText(e.high4));
        expected.push_back("high5\t" + SmallFigureText(e.high5));
        expected.push_back("expected_payout\t" + DecimalText(e.expectedPayout));
        EXPECT_EQ(Table(outcome.out), expected);
        // The first line is the core's HistoryCountsText of the same history, start included.
        EXPECT_EQ(Lines(outcome.out).front(), HistoryCountsText(history));
        // The plain figures' ten lines, one more line, then the whole table.
        EXPECT_EQ(Lines(outcome.out).size(), 10u + 1 + expected.size());
    }
    // A typed history counts from the middle unless told otherwise.
    EXPECT_EQ(CallCli({ "estimate", "--games", "800", "--history", "B123,R45,B1,B310" }).out,
        CallCli(
            { "estimate", "--games", "800", "--history", "B123,R45,B1,B310", "--from", "middle" })
            .out);
}

// With --hazure, a typed history's posterior is the core's with the 純ハズレ count, and differs
// from the history's alone.
TEST(EstimateCommandOutput, HistoryWithHazureHoldsThePosteriorOfTheCore)
{
    // No --prior is typed here, so the command falls back on its default prior.
    const CliOutcome outcome = CallCli({ "estimate", "--games", "800", "--history",
        "B123,R45,B1,B310", "--hazure", "2", "--from", "reset", "--tables" });
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // The fourth field carries the 純ハズレ count 2; resetting it below gives the estimate from the
    // history alone.
    const BonusHistory history { { { kBonusBig, 123 }, { kBonusReg, 45 }, { kBonusBig, 1 },
                                     { kBonusBig, 310 } },
        321, HistoryStart::Reset, 2 };
    // kEqualPrior stands for the untyped prior, so the command's default must give the same
    // posterior.
    const SettingEstimate e = *EstimateSettingFromHistory(history, kEqualPrior);
    BonusHistory alone = history;
    alone.hazure.reset();
    // Proves the count reaches the core: if it were dropped, the two estimates would be equal and
    // this check would fail.
    EXPECT_NE(e, *EstimateSettingFromHistory(alone, kEqualPrior));
    const std::vector<std::string> table = Table(outcome.out);
    // Caption, header, six settings, high4, high5 and expected_payout make 11 lines.
    ASSERT_EQ(table.size(), 11u);
    for (std::size_t s = 0; s < 6; ++s)
        EXPECT_EQ(table[2 + s], std::to_string(s + 1) + "\t" + SmallFigureText(e.probability[s]));
    EXPECT_EQ(table[8], "high4\t" + SmallFigureText(e.high4));
    // BIG:3 and REG:1 are counted from the history's entries, and 321 games follow the last bonus.
    EXPECT_EQ(Lines(outcome.out).front(),
        "ゲーム数:800  BIG:3  REG:1  純ハズレ:2  最終ボーナス後:321  数え始め:リセット");
}

// With --history, a file's history is its bonus list: each row's 確定役 and PLAY数2, typed in
// order, with the file's Play数, from a reset.
TEST_F(EstimateCommand, FileHistoryIsItsBonusList)
{
    // A 5000-game run for setting 4, whose bonus list becomes the typed history.
    const std::string file = Path("run.hbx");
    ASSERT_EQ(CallCli({ "run", "--games", "5000", "--setting", "4", "--seed", "8", "--out", file })
                  .status,
        0);
    const ReadFileResult read = ReadSimulationFile(file, MemoryBudget(1u << 30));
    ASSERT_TRUE(read.status.ok);
    std::string text;
    // Each row becomes R when cells[2] is "REG" and B otherwise, followed by cells[1]; rows are
    // joined by commas, e.g. "B123,R45".
    for (const BonusRow& row : BuildBonusRows(read.history)) {
        if (!text.empty())
            text += ',';
        text += row.cells[2] == "REG" ? 'R' : 'B';
        text += row.cells[1];
    }
    const CliOutcome fromFile = CallCli({ "estimate", file, "--history", "--tables" });
    // The file form must equal the typed history with the run's 5000 games and an explicit reset
    // start.
    const CliOutcome typed = CallCli(
        { "estimate", "--games", "5000", "--history", text, "--from", "reset", "--tables" });
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, typed.out);
    // The file history's start shows as リセット in the counts line.
    EXPECT_NE(fromFile.out.find("数え始め:リセット"), std::string::npos);

    // --hazure alone adds the file's 純ハズレ (the results core's count), wherever it stands.
    const std::string hazure = std::to_string(ComputeResultStats(read.history).koyakuCount[4]);
    const CliOutcome typedHazure = CallCli({ "estimate", "--games", "5000", "--history", text,
        "--hazure", hazure, "--from", "reset", "--tables" });
    ASSERT_EQ(typedHazure.status, 0) << typedHazure.err;
    // After a file, --hazure takes no value and may stand before or after the file and the other
    // options; both orders must match the typed count.
    for (const std::vector<std::string>& args :
        { std::vector<std::string> { "estimate", file, "--history", "--hazure", "--tables" },
            { "estimate", "--hazure", "--history", "--tables", file } }) {
        const CliOutcome withHazure = CallCli(args);
        ASSERT_EQ(withHazure.status, 0) << withHazure.err;
        EXPECT_EQ(withHazure.out, typedHazure.out);
    }
    // The count must change the output, or the comparisons above would pass without it.
    EXPECT_NE(typedHazure.out, typed.out);
    // The surrounding spaces make the count match as a whole field, not as part of another number.
    EXPECT_NE(typedHazure.out.find("  純ハズレ:" + hazure + "  "), std::string::npos);
}

TEST(EstimateCommandOutput, HelpDescribesTheCommand)
{
    const CliOutcome outcome = CallCli({ "--help" });
    // "middle" is included, so the help must name the values of --from as well as the options.
    for (const char* option :
        { "estimate", "--big", "--reg", "--hazure", "--prior", "--history", "--from", "middle" })
        EXPECT_NE(outcome.out.find(option), std::string::npos) << option;
}

} // namespace
