/*
 * Checks the three texts against exact strings, using crafted figures whose rounding shows in the
 * output. ExactFigureCells and ExactListTable must agree cell for cell, the terminal table must
 * right-align by display width, and the tab-separated sections must keep their order and
 * DecimalText precision.
 */
#include "exact/exact_texts.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// Figures chosen for their texts, not taken from a machine.
ExactFigures Crafted(std::int32_t setting, double payout)
{
    ExactFigures f;
    f.setting = setting;
    f.payout = payout;
    // Values sit just past a rounding step: 542.06 becomes "1/542.1" and 338.98 becomes "1/339.0".
    f.bigGames = 542.06;
    f.regGames = 904.78;
    f.bonusGames = 338.98;
    f.medalsPer1000 = -150.81;
    f.bigMedals = 802.53;
    f.regMedals = 119.91;
    f.chainRate = 0.18254;
    f.modeShare = { 0.4882, 0.44753, 0.06427 };
    return f;
}

} // namespace

TEST(ExactTexts, APlayersCellsOfOneSetting)
{
    EXPECT_EQ(ExactFigureCells(Crafted(1, 0.946287)),
        (std::array<std::string, 12> { "1", "94.63%", "1/542.1", "1/904.8", "1/339.0", "18.25%",
            "-150.8", "802.5", "119.9", "48.82%", "44.75%", "6.43%" }));
    const TextTable table = ExactListTable(std::make_shared<const std::vector<ExactFigures>>(
        std::vector<ExactFigures> { Crafted(1, 0.946287), Crafted(6, 1.174148) }));
    ASSERT_EQ(table.rowCount, 2u);
    ASSERT_EQ(table.headers.size(), 12u);
    EXPECT_EQ(table.headers[1], "機械割");
    std::vector<std::string> cells(12);
    // Row 1 is the second setting, 6, where 1.174148 shows as "117.41%".
    table.rowTexts(1, cells);
    EXPECT_EQ(cells[0], "6");
    EXPECT_EQ(cells[1], "117.41%");
}

// Here the 合成確率 header is 8 columns wide, wider than "1/339.0", so that column's cells get one
// extra space.
TEST(ExactTexts, TheToolsTableLinesUpItsColumns)
{
    // Headers are full-width: two terminal columns a character.
    EXPECT_EQ(ExactPlayerText({ Crafted(1, 0.946287), Crafted(6, 1.174148) }),
        "解析値 (台の抽選表から計算した長期の理論値)\n"
        "設定   機械割  BIG確率  REG確率  合成確率  1G連率\n"
        "   1   94.63%  1/542.1  1/904.8   1/339.0  18.25%\n"
        "   6  117.41%  1/542.1  1/904.8   1/339.0  18.25%\n");
}

TEST(ExactTexts, TheSectionsForOtherPrograms)
{
    SettingZones zones;
    zones.setting = 3;
    // The first list is reached and the second is hazard, as the expected rows show.
    zones.afterBonus = { { 1, 0.5 }, { 0.5, 1 } };
    zones.fromReset = { { 1, 0.25 }, { 0.75, 1 } };
    std::ostringstream out;
    WriteExactTables(out, { Crafted(3, 1.02) }, { zones });
    // DecimalText keeps six significant digits: 1.02 gives "1.02000" and 0.06427 gives
    // "0.0642700".
    EXPECT_EQ(out.str(),
        "\n[解析値]\n"
        "setting\tpayout\tbig\treg\tbonus\tmedals_per_1000\tbig_medals\treg_medals\tchain_rate\t"
        "mode1\tmode2\tmode3\n"
        "3\t1.02000\t542.060\t904.780\t338.980\t-150.810\t802.530\t119.910\t0.182540\t0.488200\t"
        "0.447530\t0.0642700\n"
        "\n[ゾーン解析]\n"
        "setting\tfrom\tg\treached\thazard\n"
        "3\tbonus\t1\t1.00000\t0.500000\n"
        "3\tbonus\t2\t0.500000\t1.00000\n"
        "3\treset\t1\t1.00000\t0.750000\n"
        "3\treset\t2\t0.250000\t1.00000\n");
}
