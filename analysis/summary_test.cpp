/*
 * Checks SummarizeRuns and its texts against figures worked out by hand. Row builds a row of 1000
 * games whose out equals in plus the balance. The hand rows give a single setting group. Other
 * tests check grouping and the overall group, independence from row order, band percentiles and
 * samples, the tab-separated and aligned texts, the written file, and exact sums for values beyond
 * 64 bits.
 */
#include "analysis/summary.h"
#include "analysis/summary_texts.h"
#include "results/table_text.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <unistd.h>

namespace {

// Every row has 1000 normal games, so a group of k rows has 1000 * k games. Out is set to in +
// medals, so each row's balance agrees with its in and out.
RunRow Row(std::int64_t run, std::int32_t setting, std::int64_t in, std::int64_t medals,
    std::int32_t big, std::int32_t reg, std::int32_t bigFirst, std::int32_t drought)
{
    RunRow row;
    row.run = run;
    row.setting = setting;
    row.games = 1000;
    row.allGames = 1100;
    row.medalsIn = in;
    row.medalsOut = in + medals;
    row.medals = medals;
    row.big = big;
    row.reg = reg;
    row.bigFirst = bigFirst;
    row.maxDrought = drought;
    return row;
}

// Five runs of setting 1, 1000 games each, worked by hand:
//   in 1000 1100 900 1000 1000, medals -300 -100 0 200 700, out = in + medals: 5500 / 5000.
const std::vector<RunRow> kHandRows {
    Row(0, 1, 1000, -300, 3, 2, 2, 400),
    Row(1, 1, 1100, -100, 4, 2, 3, 250),
    Row(2, 1, 900, 0, 2, 1, 2, 900),
    Row(3, 1, 1000, 200, 5, 3, 4, 300),
    Row(4, 1, 1000, 700, 6, 2, 4, 600),
};

// Returns the tab-separated text, starting with its empty line, as a string for comparison.
std::string Tsv(const AnalysisSummary& summary)
{
    std::ostringstream out;
    WriteSummaryTsv(out, summary);
    return out.str();
}

} // namespace

TEST(Summary, HandWorkedFiguresOfOneSetting)
{
    const AnalysisSummary summary = SummarizeRuns(kHandRows);
    ASSERT_EQ(summary.groups.size(), 1u);
    const GroupSummary& g = summary.groups[0];
    EXPECT_EQ(g.setting, 1);
    EXPECT_EQ(g.runs, 5);
    EXPECT_EQ(g.games, 5000);
    // Pooled payout: 5500 out over 5000 in.
    EXPECT_DOUBLE_EQ(g.payout, 1.1);
    // Residuals out - 1.1 in: -400 -210 -90 100 600, squares 582200;
    // SE = sqrt(582200 / (5 * 4)) / 1000 = 0.17061652909; z = 1.95996398454.
    EXPECT_NEAR(g.payoutInterval.low, 0.7655977478090109, 1e-12);
    EXPECT_NEAR(g.payoutInterval.high, 1.4344022521909894, 1e-12);
    // Mean 100; deviations -400 -200 -100 100 600, squares 580000 / 4: sd = 380.78865529.
    EXPECT_DOUBLE_EQ(g.medalsMean, 100);
    EXPECT_NEAR(g.medalsSd, 380.7886552931954, 1e-9);
    // h = 4p: P5 at 0.2 (-300 + 0.2 * 200), P95 at 3.8 (200 + 0.8 * 500).
    const std::array<double, 5> percentiles { -260, -100, 0, 200, 600 };
    for (std::size_t i = 0; i < percentiles.size(); ++i)
        EXPECT_DOUBLE_EQ(g.medalsPercentiles[i], percentiles[i]) << i;
    EXPECT_EQ(g.medalsMin, -300);
    EXPECT_EQ(g.medalsMax, 700);
    // Two wins of five; Wilson with z^2 = 3.8414588: centre 0.44345, half-width 0.32583.
    EXPECT_DOUBLE_EQ(g.winRate, 0.4);
    EXPECT_NEAR(g.winInterval.low, 0.11762077423264794, 1e-12);
    EXPECT_NEAR(g.winInterval.high, 0.769275718723987, 1e-12);
    // Mean balance 100 times kYenPerMedal.
    EXPECT_DOUBLE_EQ(g.yenMean, 2000);
    // 5000 games over 20 BIG, 10 REG, 30 together, 15 first BIG.
    EXPECT_DOUBLE_EQ(g.bigRate, 250);
    EXPECT_DOUBLE_EQ(g.regRate, 500);
    EXPECT_DOUBLE_EQ(g.bonusRate, 5000.0 / 30);
    EXPECT_DOUBLE_EQ(g.bigFirstRate, 5000.0 / 15);
    // Droughts 400 250 900 300 600: mean 490, sorted P95 at h = 3.8: 600 + 0.8 * 300.
    EXPECT_DOUBLE_EQ(g.droughtMean, 490);
    EXPECT_DOUBLE_EQ(g.droughtP95, 840);
    EXPECT_EQ(g.droughtMax, 900);

    // Freedman-Diaconis: IQR 300, width 350.9, three bins of 333.3 from -300 to 700.
    ASSERT_EQ(summary.histogram.edges.size(), 4u);
    // Edges -300, 33.3, 366.7 and 700. The balances -300, -100 and 0 fall in the first bin, 200 in
    // the second, and 700, on the top edge, in the last.
    EXPECT_EQ(summary.histogram.counts, (std::vector<std::vector<std::int64_t>> { { 3, 1, 1 } }));

    // Cells are joined by TAB after an empty line and the "[分析結果]" line. Here p50 of 0 is written
    // as "0", while other values carry their decimals.
    EXPECT_EQ(Tsv(summary),
        "\n[分析結果]\nsetting\truns\tgames\tpayout\tpayout_lo\tpayout_hi\tmedals_mean\tmedals_sd\t"
        "p5\tp25\tp50\tp75\tp95\tmin\tmax\twin_rate\twin_lo\twin_hi\tyen_mean\tbig_rate\t"
        "reg_rate\tbonus_rate\tbig_first_rate\tdrought_mean\tdrought_p95\tdrought_max\n"
        "1\t5\t5000\t1.10000\t0.7655977478\t1.434402252\t100.000\t380.7886553\t-260.000\t"
        "-100.000\t0\t200.000\t600.000\t-300\t700\t0.400000\t0.1176207742\t0.7692757187\t"
        "2000.00\t250.000\t500.000\t166.6666667\t333.3333333\t490.000\t840.000\t900\n");

    const SummaryTable table = AnalysisSummaryTable(summary);
    ASSERT_EQ(table.rows.size(), 1u);
    ASSERT_EQ(table.rows[0].size(), table.columns.size());
    // The window texts: percentages with two decimals, intervals joined by "～", rates as 1/x with
    // one decimal, and the mean in whole yen.
    const std::vector<std::string> expected { "設定1", "5", "5000", "110.00%", "76.56～143.44%",
        "100.0", "380.8", "-260.0", "-100.0", "0.0", "200.0", "600.0", "-300", "700", "40.00%",
        "11.76～76.93%", "2000円", "1/250.0", "1/500.0", "1/166.7", "1/333.3", "490.0", "840.0",
        "900" };
    EXPECT_EQ(table.rows[0], expected);
}

TEST(Summary, UndefinedFiguresOfASingleRunStayEmpty)
{
    // One run with 30 in, balance 0, one REG and no BIG.
    const AnalysisSummary summary
        = SummarizeRuns(std::vector<RunRow> { Row(9, 3, 30, 0, 0, 1, 0, 7) });
    const auto cells = SummaryTsvCells(summary.groups.at(0));
    // payout_lo/hi, medals_sd and big_rate, big_first_rate: one run has no spread, no BIG.
    for (std::size_t i : { 4u, 5u, 7u, 19u, 22u })
        EXPECT_EQ(cells[i], "") << kSummaryFields[i];
    // The Wilson lower bound with zero wins is 0, so win_lo below is "0" as well.
    EXPECT_EQ(cells[15], "0"); // win_rate: 差枚 0 is not a win
    EXPECT_EQ(cells[16], "0");
    // 1000 games over one REG.
    EXPECT_EQ(cells[20], "1000.00"); // reg_rate
    const SummaryTable table = AnalysisSummaryTable(summary);
    // Rows read from a file need not be real runs: no bets at all leave the payout undefined.
    const AnalysisSummary noBets = SummarizeRuns(
        std::vector<RunRow> { Row(0, 1, 0, 0, 0, 0, 0, 0), Row(1, 1, 0, 0, 0, 0, 0, 0) });
    EXPECT_EQ(SummaryTsvCells(noBets.groups.at(0))[3], "");
    EXPECT_EQ(AnalysisSummaryTable(noBets).rows.at(0)[3], "-");
    // The single run's payout interval, BIG rate and yen mean: "-", "-" and "0円".
    EXPECT_EQ(table.rows[0][4], "-");
    EXPECT_EQ(table.rows[0][17], "-");
    EXPECT_EQ(table.rows[0][16], "0円");
}

TEST(Summary, GroupsBySettingThenAllInAnyRowOrder)
{
    std::vector<RunRow> rows = kHandRows;
    // These setting-6 rows reuse run numbers 0 to 2 of setting 1. The setting breaks the tie in
    // run order.
    rows.push_back(Row(0, 6, 1000, 500, 9, 1, 7, 200));
    rows.push_back(Row(1, 6, 1000, -50, 7, 2, 6, 300));
    rows.push_back(Row(2, 6, 1000, 150, 8, 3, 6, 350));
    const AnalysisSummary summary = SummarizeRuns(rows);
    ASSERT_EQ(summary.groups.size(), 3u);
    EXPECT_EQ(summary.groups[0].setting, 1);
    EXPECT_EQ(summary.groups[1].setting, 6);
    EXPECT_EQ(summary.groups[2].setting, kOverallGroup);
    EXPECT_EQ(summary.groups[2].runs, 8);
    // Adding another setting does not change the setting 1 group.
    EXPECT_EQ(
        SummaryTsvCells(summary.groups[0]), SummaryTsvCells(SummarizeRuns(kHandRows).groups[0]));

    // The histogram's bins are those of all runs; each group counts its own runs in them.
    std::vector<std::int64_t> total(summary.histogram.edges.size() - 1, 0);
    // Each row falls in exactly one setting group and in the overall group, so the setting groups'
    // counts add up to the overall counts.
    for (std::size_t g = 0; g < 2; ++g)
        for (std::size_t b = 0; b < total.size(); ++b)
            total[b] += summary.histogram.counts[g][b];
    EXPECT_EQ(total, summary.histogram.counts[2]);

    // Reversed rows give the same texts to the last digit.
    std::vector<RunRow> reversed(rows.rbegin(), rows.rend());
    // Reversing the rows changes only the input order. Sorting by run and setting restores the
    // same order, so every floating-point sum matches.
    EXPECT_EQ(Tsv(SummarizeRuns(reversed)), Tsv(summary));
    EXPECT_EQ(AlignedSummaryText(SummarizeRuns(reversed)), AlignedSummaryText(summary));
    // Empty input returns before any group is made.
    EXPECT_TRUE(SummarizeRuns(std::vector<RunRow> {}).groups.empty());
}

TEST(Summary, BandPercentilesAndSampleRunsPerGroup)
{
    // Rows 1..6 of setting 2 with balances at 0, 50 and 100 games.
    std::vector<RunRow> rows;
    BandSamples band;
    band.games = { 0, 50, 100 };
    for (std::int32_t i = 0; i < 6; ++i) {
        // Row i has run 5 - i, so run order reverses the rows. Its band samples are 0 at 0 games,
        // 3i at 50 games, and its balance 10i - 20 at 100 games.
        rows.push_back(Row(5 - i, 2, 100, i * 10 - 20, 1, 1, 1, 10));
        for (std::int32_t medals : { 0, i * 3, i * 10 - 20 })
            band.medals.push_back(medals);
    }
    const AnalysisSummary summary = SummarizeRuns(rows, &band);
    ASSERT_EQ(summary.band.games, band.games);
    ASSERT_EQ(summary.band.percentiles.size(), 1u);
    const auto& lines = summary.band.percentiles[0];
    // At 50 games: 0 3 6 9 12 15, h = 5p: P5 0.75, P25 3.75, P50 7.5, P75 11.25, P95 14.25.
    const std::array<double, 5> at50 { 0.75, 3.75, 7.5, 11.25, 14.25 };
    for (std::size_t p = 0; p < 5; ++p) {
        EXPECT_DOUBLE_EQ(lines[p][0], 0);
        EXPECT_DOUBLE_EQ(lines[p][1], at50[p]) << p;
        // At 100 games the band equals each run's balance, so its percentiles match the group's
        // balance percentiles.
        EXPECT_DOUBLE_EQ(lines[p][2], summary.groups[0].medalsPercentiles[p]) << p;
    }
    // The first five runs in run order are runs 0..4, rows 5..1.
    ASSERT_EQ(summary.band.samples.at(0).size(), kBandSampleRuns);
    EXPECT_EQ(summary.band.samples[0][0].run, 0);
    // Run 0 is row i = 5: samples 0, 15 and 30.
    EXPECT_EQ(summary.band.samples[0][0].medals, (std::vector<std::int32_t> { 0, 15, 30 }));
    EXPECT_EQ(summary.band.samples[0][4].run, 4);
}

TEST(SummaryTexts, TheToolsTableIsAlignedInTerminalColumns)
{
    // Full-width characters count as two columns: 5 of them give 10, plus 3 for "95%".
    EXPECT_EQ(DisplayWidth("機械割95%区間"), 13u);
    EXPECT_EQ(DisplayWidth("76.56～143.44%"), 14u);
    std::vector<RunRow> rows = kHandRows;
    rows.push_back(Row(0, 6, 1000, 500, 9, 1, 7, 200));
    // Two settings, so three groups: 設定1, 設定6 and 全体.
    const std::string text = AlignedSummaryText(SummarizeRuns(rows));
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    // Every cell is right-aligned to its column's width, so each line ends at the same column as
    // the first.
    const std::size_t width = DisplayWidth(line);
    EXPECT_NE(line.find("設定1"), std::string::npos);
    EXPECT_NE(line.find("全体"), std::string::npos);
    std::size_t count = 1;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_EQ(DisplayWidth(line), width) << line;
    }
    // One line per figure: the group label line plus one line per further column.
    EXPECT_EQ(count, AnalysisSummaryTable(SummarizeRuns(rows)).columns.size());
}

TEST(SummaryTexts, TheSummaryFileIsTheToolsTableWithoutItsLeadingLine)
{
    const AnalysisSummary summary = SummarizeRuns(
        std::vector<RunRow> { Row(0, 2, 300, 5, 0, 0, 0, 9), Row(1, 5, 300, -7, 0, 0, 0, 3) });
    std::ostringstream tool;
    WriteSummaryTsv(tool, summary);
    // The process id keeps test processes that run at the same time from writing the same file.
    const std::string path = (std::filesystem::temp_directory_path()
        / ("zoruravuv-summary-" + std::to_string(::getpid()) + ".tsv"))
                                 .string();
    ASSERT_EQ(WriteSummaryTsvFile(path, summary), std::nullopt);
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file is the tool's text without its leading empty line.
    EXPECT_EQ("\n" + text, tool.str());
    EXPECT_EQ(text.rfind("[分析結果]\n", 0), 0u);
    std::filesystem::remove(path);
    // A folder that does not exist makes the write fail, which returns a message.
    EXPECT_NE(WriteSummaryTsvFile("/nonexistent-folder/summary.tsv", summary), std::nullopt);
}

TEST(Summary, SumsAndExtremesOfAnySizeAreExact)
{
    // Values no run gives (the row files' reader refuses them) still add up exactly: the sums
    // of in and out pass 2^63, the balances reach both ends of 64 bits.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
    // Three rows of 2^31 - 1 games and bonuses. In sums to 3 * kMax and out to 3 * (kMax / 2),
    // both beyond 64 bits.
    std::vector<RunRow> rows(3);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        RunRow& row = rows[i];
        row.run = static_cast<std::int64_t>(i);
        row.setting = 4;
        row.games = kMax32;
        row.allGames = kMax;
        row.medalsIn = kMax;
        row.medalsOut = kMax / 2;
        row.big = kMax32;
        row.reg = kMax32;
        row.bigFirst = kMax32;
        row.maxDrought = kMax32;
    }
    // Row 0 keeps balance 0, so the balances are 0, kMax and kMin.
    rows[1].medals = kMax;
    rows[2].medals = kMin;
    const AnalysisSummary summary = SummarizeRuns(rows);
    ASSERT_EQ(summary.groups.size(), 1u);
    const GroupSummary& g = summary.groups[0];
    EXPECT_EQ(g.runs, 3);
    EXPECT_EQ(g.games, 3 * std::int64_t { kMax32 });
    // (3 * (kMax / 2)) / (3 * kMax) rounds to 0.5 as a double.
    EXPECT_DOUBLE_EQ(g.payout, 0.5);
    EXPECT_EQ(g.medalsMax, kMax);
    EXPECT_EQ(g.medalsMin, kMin);
    // (kMax + kMin + 0) / 3 = -1/3, exactly as the integers give it.
    EXPECT_DOUBLE_EQ(g.medalsMean, -1.0 / 3);
    // Equal sums of games and BIG give 1. Counting BIG and REG together doubles the divisor,
    // giving 0.5.
    EXPECT_DOUBLE_EQ(g.bigRate, 1.0);
    EXPECT_DOUBLE_EQ(g.bonusRate, 0.5);
    EXPECT_DOUBLE_EQ(g.droughtMean, kMax32);
    EXPECT_EQ(g.droughtMax, kMax32);
}
