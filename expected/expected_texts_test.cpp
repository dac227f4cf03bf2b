#include "expected/crafted_sums_test_util.h"
#include "expected/expected_statistics.h"
#include "expected/expected_texts.h"
#include "results/number_text.h"
#include "testing/temp_folder.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace {

// The lines of each section of the tables, by caption, without the header.
std::map<std::string, std::vector<std::string>> Sections(const std::string& text)
{
    std::map<std::string, std::vector<std::string>> sections;
    std::istringstream in(text);
    std::string line;
    std::string caption;
    bool header = false;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        if (line.front() == '[') {
            caption = line;
            header = true;
            sections[caption];
        } else if (header) {
            header = false;
            sections[caption + " header"].push_back(line);
        } else {
            sections[caption].push_back(line);
        }
    }
    return sections;
}

} // namespace

TEST(ExpectedTexts, TablesHaveTheirCaptionsHeadersAndRows)
{
    std::ostringstream out;
    WriteExpectedTables(out, TwoSettings(), 5.6);
    const std::string text = out.str();
    EXPECT_EQ(text.substr(0, text.find("yen\n") + 4),
        "\n[期待値]\nsetting\tquit\tg\tentries\tev\tev_lo\tev_hi\tgames\tyen\n");
    auto sections = Sections(text);
    EXPECT_EQ(sections["[ゾーン] header"][0],
        "setting\tg\treached\tbig\treg\thazard\thazard_lo\thazard_hi");
    EXPECT_EQ(sections["[ヤメ時] header"][0], "setting\tquit\tev\tev_lo\tev_hi\tgames\tyen");
    EXPECT_EQ(sections["[狙い目] header"][0], "setting\tquit\tg\tev\tev_lo");
    // Settings 2 and 5 and all of them together.
    EXPECT_EQ(sections["[期待値]"].size(), 6 * kEntryPoints); // three groups, two rules
    EXPECT_EQ(sections["[ゾーン]"].size(), 3u * 1921);
    EXPECT_EQ(sections["[ヤメ時]"].size(), 6u);
    EXPECT_EQ(sections["[狙い目]"].size(), 6u);

    // Setting 2, Y = 0: e = 30 and 10 over n = 2 and 2, so R = 10, residual squares 200,
    // SE = sqrt(200 / 2) / 2 = 5 and the interval 10 -/+ 1.959964 * 5; 12.5 games an entry;
    // 10 medals at 5.6 medals per 100 yen.
    const std::vector<std::string>& ev = sections["[期待値]"];
    EXPECT_EQ(ev[0], "2\t0\t0\t4\t10.0000\t0.2001800773\t19.79981992\t12.5000\t178.5714286");
    EXPECT_EQ(ev[1], "2\t0\t1\t0\t\t\t\t\t");
    // Y = 193: e = -4 and -4, no spread.
    EXPECT_EQ(
        ev[kEntryPoints], "2\t193\t0\t4\t-2.00000\t-2.00000\t-2.00000\t225.000\t-35.71428571");
    EXPECT_EQ(ev[2 * kEntryPoints], "5\t0\t0\t0\t\t\t\t\t");
    // All settings: the runs of setting 5 have no entries but count among the runs, so
    // SE = sqrt(200 / (3 * 2)) / (4 / 3).
    EXPECT_EQ(ev[4 * kEntryPoints],
        "全体\t0\t0\t4\t10.0000\t1.513106994\t18.48689301\t12.5000\t178.5714286");

    // A BIG at g = 3 of setting 2, a REG at g = 1921 of setting 5: one of one (Wilson's lower
    // bound 0.2065493144 at 95%).
    const std::vector<std::string>& zones = sections["[ゾーン]"];
    EXPECT_EQ(zones[2], "2\t3\t1\t1\t0\t1.00000\t0.2065493144\t1.00000");
    EXPECT_EQ(zones[3], "2\t4\t0\t0\t0\t\t\t");
    EXPECT_EQ(zones[1921 + 1920], "5\t1921\t1\t0\t1\t1.00000\t0.2065493144\t1.00000");
    const std::string& overall = zones[std::size_t { 2 } * 1921];
    EXPECT_EQ(overall.substr(0, overall.find("\t0\t0\t0\t")), "全体\t1\t2");

    EXPECT_EQ(
        sections["[ヤメ時]"][1], "2\t193\t-2.00000\t-2.00000\t-2.00000\t225.000\t-35.71428571");
    EXPECT_EQ(sections["[ヤメ時]"][2], "5\t0\t\t\t\t\t");
    // Four entries are too few for a 狙い目.
    EXPECT_EQ(sections["[狙い目]"][0], "2\t0\t\t\t");

    std::ostringstream without;
    WriteExpectedTables(without, TwoSettings(), 5.6, false);
    EXPECT_EQ(without.str().find("[ゾーン]"), std::string::npos);
}

TEST(ExpectedTexts, TheSummaryRanksTheQuitRulesAndNamesTheAim)
{
    // Y = 1 best at g = 0.
    const ExpectedValueSums sums = SteadySetting({ -30, 12, 5 });
    const std::string text = ExpectedSummaryText(sums, 5.0);
    EXPECT_EQ(text,
        "設定6 (100回)\n"
        "  ヤメ時 (0Gから打った1回の期待値、高い順)\n"
        "    1.   1G  +12.0枚 (95%区間 +12.0～+12.0)  平均 100.0G  +240円\n"
        "    2. 193G  +5.0枚 (95%区間 +5.0～+5.0)  平均 100.0G  +100円\n"
        "    3.   0G  -30.0枚 (95%区間 -30.0～-30.0)  平均 100.0G  -600円\n"
        "  狙い目 (期待値の95%下限がそこから先ずっとプラスになるG)\n"
        "    ヤメ時0G: 1,000G～ (期待値 +40.0枚、下限 +40.0枚)\n"
        "    ヤメ時1G: 0G～ (期待値 +12.0枚、下限 +12.0枚)\n"
        "    ヤメ時193G: 0G～ (期待値 +5.0枚、下限 +5.0枚)\n");
}

class ExpectedTablesFile : public TempFolderTest
{
};

TEST_F(ExpectedTablesFile, HoldsTheSectionsAsTheToolPrintsThem)
{
    std::ostringstream out;
    WriteExpectedTables(out, TwoSettings(), 6.0);
    EXPECT_EQ(WriteExpectedTablesFile(Path("tables.tsv"), TwoSettings(), 6.0), std::nullopt);
    EXPECT_EQ(ReadAll(Path("tables.tsv")), out.str().substr(1));
    // A folder that is not there: the message names the file and nothing is written.
    const auto failure = WriteExpectedTablesFile(Path("missing/tables.tsv"), TwoSettings(), 6.0);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("missing/tables.tsv"), std::string::npos);
    EXPECT_EQ(FileCount(), 1u);
}
