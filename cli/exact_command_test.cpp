/*
 * Drives the `exact` command through CallCli and checks rejected inputs, the tab-separated
 * sections and the player's table against the exact core. Expected rows are rebuilt from
 * ShippedExactMachine with ComputeSettingLaws and ComputeExactFigures, then formatted with
 * DecimalText, or with printf formats for the player's table. The helpers split the output into
 * lines, captioned sections and tab-separated cells.
 */
#include "analysis/summary_texts.h"
#include "cli/cli_test_support.h"
#include "exact/exact_figures.h"
#include "results/table_text.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines of the section under `caption`, up to the next empty line.
std::vector<std::string> Section(const std::string& out, const std::string& caption)
{
    // The caption line itself is left out. With no caption the result is empty, and with no empty
    // line after it the section runs to the end.
    const std::vector<std::string> lines = Lines(out);
    auto it = std::find(lines.begin(), lines.end(), caption);
    if (it == lines.end())
        return {};
    const auto end = std::find(it, lines.end(), "");
    return { it + 1, end };
}

std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    std::istringstream in(line);
    // An empty cell between two tabs is kept, but a trailing empty cell is not.
    for (std::string cell; std::getline(in, cell, '\t');)
        cells.push_back(cell);
    return cells;
}

TEST(ExactCommand, RejectedInputsExitWithTwoAndPrintNothing)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    // Setting values are matched exactly, so "ALL" and an empty value fail like 0 and 7; --games
    // is unknown to this command, and a bare 6 counts as a positional argument.
    const Case cases[] = {
        { { "exact", "--setting", "0" }, "--setting は、1～6 または all にしてください。" },
        { { "exact", "--setting", "7" }, "--setting は、1～6 または all にしてください。" },
        { { "exact", "--setting", "x" }, "--setting は、1～6 または all にしてください。" },
        { { "exact", "--setting", "" }, "--setting は、1～6 または all にしてください。" },
        { { "exact", "--setting", "ALL" }, "--setting は、1～6 または all にしてください。" },
        { { "exact", "--setting" }, "--setting には値が必要です。" },
        { { "exact", "--games", "100" }, "不明なオプションです: --games" },
        { { "exact", "6" }, "不明な引数です: 6" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CliOutcome outcome = CallCli(c.args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
}

// The sections hold the core's figures, one row per setting, and the zone rows g = 1..1921
// after a bonus, then after Reset, setting by setting.
TEST(ExactCommand, TablesHoldTheCoresFiguresAndZones)
{
    const CliOutcome outcome = CallCli({ "exact", "--tables" });
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const std::vector<std::string> figures = Section(outcome.out, "[解析値]");
    // A header row plus one row per setting.
    ASSERT_EQ(figures.size(), 7u);
    EXPECT_EQ(figures[0],
        "setting\tpayout\tbig\treg\tbonus\tmedals_per_1000\tbig_medals\treg_medals\tchain_rate\t"
        "mode1\tmode2\tmode3");
    const std::vector<std::string> zones = Section(outcome.out, "[ゾーン解析]");
    // A header plus, for each of the six settings, 1921 rows after a bonus and 1921 after Reset.
    ASSERT_EQ(zones.size(), 1 + 6 * 2 * 1921u);
    EXPECT_EQ(zones[0], "setting\tfrom\tg\treached\thazard");

    const ExactMachine machine = ShippedExactMachine();
    for (std::int32_t s = 1; s <= 6; ++s) {
        SCOPED_TRACE(s);
        const SettingLaws laws = ComputeSettingLaws(machine, s);
        const ExactFigures f = ComputeExactFigures(laws);
        const std::vector<std::string> expected { std::to_string(s), DecimalText(f.payout),
            DecimalText(f.bigGames), DecimalText(f.regGames), DecimalText(f.bonusGames),
            DecimalText(f.medalsPer1000), DecimalText(f.bigMedals), DecimalText(f.regMedals),
            DecimalText(f.chainRate), DecimalText(f.modeShare[0]), DecimalText(f.modeShare[1]),
            DecimalText(f.modeShare[2]) };
        EXPECT_EQ(Cells(figures[static_cast<std::size_t>(s)]), expected);

        // The index of setting s's first zone row: for s = 2 it is 1 + 1 × 2 × 1921 = 3843.
        const std::size_t first = 1 + static_cast<std::size_t>(s - 1) * 2 * 1921;
        for (const auto& [from, curve] : { std::pair { "bonus", ZonesAfterBonus(laws) },
                 std::pair { "reset", ZonesFromReset(laws) } }) {
            // The reset curve follows the same setting's bonus curve, 1921 rows later.
            const std::size_t begin = first + (std::string(from) == "bonus" ? 0 : 1921);
            // Samples both ends and two inner games. g counts from 1, so g = 1921 reads curve
            // index 1920 and zone row begin + 1920.
            for (const std::size_t g : { 1u, 2u, 194u, 1921u }) {
                EXPECT_EQ(Cells(zones[begin + g - 1]),
                    (std::vector<std::string> { std::to_string(s), from, std::to_string(g),
                        DecimalText(curve.reached[g - 1]), DecimalText(curve.hazard[g - 1]) }));
            }
        }
    }
}

// Without --tables: the player's table alone, one line per setting asked for, the core's figures
// in percent and as 1/x.
TEST(ExactCommand, PlayerTableForOneSettingOrAll)
{
    const CliOutcome one = CallCli({ "exact", "--setting", "4" });
    ASSERT_EQ(one.status, 0) << one.err;
    const std::vector<std::string> lines = Lines(one.out);
    // One setting gives three lines, with the headers on the second and the row on the third.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Section(one.out, "[解析値]").empty());
    for (const char* header : { "設定", "機械割", "BIG確率", "REG確率", "合成確率", "1G連率" })
        EXPECT_NE(lines[1].find(header), std::string::npos) << header;
    const ExactFigures f = ComputeExactFigures(ComputeSettingLaws(ShippedExactMachine(), 4));
    const auto text = [](const char* format, double value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, value);
        return std::string(buffer);
    };
    std::vector<std::string> cells;
    std::istringstream row(lines[2]);
    // The player's row is aligned with spaces, so it is split on whitespace, not on tabs.
    for (std::string cell; row >> cell;)
        cells.push_back(cell);
    // Rates print as percents with two decimals, game figures as 1/x with one decimal, e.g. a
    // bigGames of 300 gives "1/300.0".
    EXPECT_EQ(cells,
        (std::vector<std::string> { "4", text("%.2f%%", f.payout * 100), text("1/%.1f", f.bigGames),
            text("1/%.1f", f.regGames), text("1/%.1f", f.bonusGames),
            text("%.2f%%", f.chainRate * 100) }));
    // Right-aligned under the headers.
    EXPECT_EQ(DisplayWidth(lines[1]), DisplayWidth(lines[2]));

    const CliOutcome all = CallCli({ "exact", "--setting", "all" });
    ASSERT_EQ(all.status, 0);
    // Eight lines: the two before the rows, then one per setting.
    EXPECT_EQ(Lines(all.out).size(), 8u);
    EXPECT_EQ(all.out, CallCli({ "exact" }).out);
    // Setting 4's row sits at index 2 + (4 − 1) = 5 and must match the single-setting row.
    EXPECT_EQ(Lines(all.out)[5], lines[2]);
}

TEST(ExactCommand, HelpDescribesTheCommand)
{
    const CliOutcome own = CallCli({ "exact", "--help" });
    EXPECT_EQ(own.status, 0);
    EXPECT_EQ(own.err, "");
    for (const char* word : { "zoruravuv-sim exact", "--setting", "--tables", "解析値" })
        EXPECT_NE(own.out.find(word), std::string::npos) << word;
    // --help gives the same text whatever other flags come with it.
    EXPECT_EQ(CallCli({ "exact", "--tables", "--help" }).out, own.out);
    const CliOutcome tool = CallCli({ "--help" });
    // The tool's help contains the command's full help text.
    EXPECT_NE(tool.out.find(own.out), std::string::npos);
}

} // namespace
