/*
 * Checks the text tables built from expected-value figures: the quit-rule and aim lists, the list
 * over every entry point, the zone list, and the line stating the figures' conditions. Each test
 * builds figures from crafted sums through Figures, reads rows back cell by cell through Row, and
 * compares the headers with those taken from the column arrays. A change to a column's text or
 * order therefore shows up both in the headers and in the rows.
 */
#include "exact/exact_figures.h"
#include "expected/crafted_sums_test_util.h"
#include "expected/expected_lists.h"
#include "results/figure_text.h"

#include <gtest/gtest.h>

namespace {

// Always computes with AfterBonus stretches; only the exchange rate differs between tests.
std::shared_ptr<const ExpectedValueFigures> Figures(const ExpectedValueSums& sums, double exchange)
{
    return std::make_shared<const ExpectedValueFigures>(
        ComputeExpectedValueFigures(sums, EntryStretches::AfterBonus, exchange));
}

std::vector<std::string> Row(const TextTable& table, std::size_t row)
{
    // The cells are sized from the headers before rowTexts writes into them, so each row gives one
    // string per column.
    std::vector<std::string> cells(table.headers.size());
    table.rowTexts(row, cells);
    return cells;
}

template <std::size_t N>
std::vector<std::string> Headers(const std::array<ListColumn, N>& columns)
{
    std::vector<std::string> headers;
    for (const ListColumn& column : columns)
        headers.emplace_back(column.header);
    return headers;
}

using Cells = std::vector<std::string>;

} // namespace

TEST(ExpectedLists, QuitRulesAndAims)
{
    // Setting 2 at 5.6 medals per 100 yen: 10 medals are 178.57 yen.
    const auto figures = Figures(TwoSettings(), 5.6);
    const TextTable quits = QuitListTable(figures);
    EXPECT_EQ(quits.headers, Headers(kQuitListColumns));
    ASSERT_EQ(quits.rowCount, 6u); // three groups, two rules
    EXPECT_EQ(Row(quits, 0),
        (Cells { "設定2", "0G", "+10.0", "+0.2～+19.8", "12.5", "+179円", "4", "2" }));
    EXPECT_EQ(Row(quits, 1),
        (Cells { "設定2", "193G", "-2.0", "-2.0～-2.0", "225.0", "-36円", "4", "2" }));
    // Setting 5 has no entries at 0G here, so its figure cells show "-" and its entry count is 0.
    EXPECT_EQ(Row(quits, 2), (Cells { "設定5", "0G", "-", "-", "-", "-", "0", "1" }));
    // Row 4 is the first row of 全体, after two rows for each setting. Its mean equals setting 2's,
    // but its interval is narrower. Its last column, 3, is setting 2's 2 plus setting 5's 1.
    EXPECT_EQ(Row(quits, 4),
        (Cells { "全体", "0G", "+10.0", "+1.5～+18.5", "12.5", "+179円", "4", "3" }));

    const TextTable aims = AimListTable(figures);
    EXPECT_EQ(aims.headers, Headers(kAimListColumns));
    ASSERT_EQ(aims.rowCount, 6u);
    EXPECT_EQ(Row(aims, 0), (Cells { "設定2", "0G", "なし", "-", "-" }));

    // At exchange 5.0 a medal is 20 yen, so the -30 medals in row 0 of this quit list show as
    // -600円.
    const auto steady = Figures(SteadySetting({ -30, 12, 5 }), 5.0);
    const TextTable steadyAims = AimListTable(steady);
    ASSERT_EQ(steadyAims.rowCount, 3u);
    EXPECT_EQ(Row(steadyAims, 0), (Cells { "設定6", "0G", "1,000G～", "+40.0", "+40.0" }));
    EXPECT_EQ(Row(steadyAims, 2), (Cells { "設定6", "193G", "0G～", "+5.0", "+5.0" }));
    EXPECT_EQ(Row(QuitListTable(steady), 0),
        (Cells { "設定6", "0G", "-30.0", "-30.0～-30.0", "100.0", "-600円", "200", "100" }));
}

TEST(ExpectedLists, EveryEntryPointAndZone)
{
    const auto figures = Figures(TwoSettings(), 5.0);
    const TextTable expected = ExpectedListTable(figures);
    EXPECT_EQ(expected.headers, Headers(kExpectedListColumns));
    // Rows run by group, then by rule, then by g. Row kEntryPoints + 1920 is therefore setting 2's
    // second rule at g = 1920, and row 4 * kEntryPoints is 全体's first rule at g = 0.
    ASSERT_EQ(expected.rowCount, 3 * 2 * kEntryPoints);
    // At 20 yen a medal, +10.0 medals show as +200円 here, where the test above showed +179円 at
    // 5.6.
    EXPECT_EQ(Row(expected, 0),
        (Cells { "設定2", "0G", "0", "4", "+10.0", "+0.2～+19.8", "12.5", "+200円" }));
    EXPECT_EQ(Row(expected, 1), (Cells { "設定2", "0G", "1", "0", "-", "-", "-", "-" }));
    EXPECT_EQ(Row(expected, kEntryPoints + 1920),
        (Cells { "設定2", "193G", "1,920", "0", "-", "-", "-", "-" }));
    EXPECT_EQ(Row(expected, 4 * kEntryPoints),
        (Cells { "全体", "0G", "0", "4", "+10.0", "+1.5～+18.5", "12.5", "+200円" }));

    const TextTable zones = ZoneListTable(figures);
    EXPECT_EQ(zones.headers, Headers(kZoneListColumns));
    // Each group has one row per g from 1 to 1921, so row g - 1 holds g, and row 1921 + 1920 is
    // setting 5's g = 1,921.
    ASSERT_EQ(zones.rowCount, 3u * 1921);
    // One stretch, won by a BIG at g = 3: Wilson's 95% bounds of 1 of 1 are 0.2065 and 1.
    const ZoneCurve two = ZonesAfterBonus(ComputeSettingLaws(ShippedExactMachine(), 2));
    EXPECT_EQ(Row(zones, 2),
        (Cells { "設定2", "3", "1", "1", "0", "100.000%", "20.655%～100.000%",
            PercentText(two.hazard[2], 3) }));
    EXPECT_EQ(Row(zones, 3),
        (Cells { "設定2", "4", "0", "0", "0", "-", "-", PercentText(two.hazard[3], 3) }));
    EXPECT_EQ(Row(zones, 1921 + 1920),
        (Cells { "設定5", "1,921", "1", "0", "1", "100.000%", "20.655%～100.000%", "100.000%" }));
}

TEST(ExpectedLists, TheConditionsOfTheFigures)
{
    ExpectedValueFigures figures;
    figures.exchange = 5.6;
    // 17.86 is 100 / 5.6 rounded to two places. With FromReset and an integer rate, both halves of
    // the text change, and 5 prints without a decimal.
    EXPECT_EQ(ExpectedConditionsText(figures),
        "座る台: 通常 (ボーナス後)、交換率: 5.6枚/100円 (1枚 17.86円)");
    figures.stretches = EntryStretches::FromReset;
    figures.exchange = 5;
    EXPECT_EQ(ExpectedConditionsText(figures),
        "座る台: 朝一 (リセット後)、交換率: 5枚/100円 (1枚 20.00円)");
}
