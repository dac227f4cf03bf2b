#include "runs/replay.h"
#include "runs/run_row.h"
#include "simulation/start_check.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

RunRow Row(std::int64_t run, std::int32_t setting, std::int64_t medals, std::int32_t drought)
{
    RunRow row;
    row.run = run;
    row.setting = setting;
    row.games = 100;
    row.allGames = 110;
    row.medalsIn = 300;
    row.medalsOut = 300 + medals;
    row.medals = medals;
    row.maxDrought = drought;
    return row;
}

} // namespace

TEST(RunRow, OrderByAnyColumnKeepsTiesInListOrder)
{
    // Positions 0..5; 差枚 has a tie (positions 1 and 4) and the extremes of int64 order.
    const std::vector<RunRow> rows {
        Row(0, 6, 50, 300),
        Row(1, 6, -20, 100),
        Row(2, 1, std::numeric_limits<std::int64_t>::min() / 2, 300),
        Row(3, 2, 900, 50),
        Row(4, 1, -20, 700),
        Row(5, 3, 0, 300),
    };
    struct Case
    {
        std::size_t column;
        bool descending;
        std::vector<std::uint32_t> order;
    };
    const Case cases[] = {
        { 0, false, { 0, 1, 2, 3, 4, 5 } }, // run
        { 0, true, { 5, 4, 3, 2, 1, 0 } },
        { 1, false, { 2, 4, 3, 5, 0, 1 } }, // setting: ties keep the list order either way
        { 1, true, { 0, 1, 5, 3, 2, 4 } }, { 6, false, { 2, 1, 4, 5, 0, 3 } }, // 差枚
        { 6, true, { 3, 0, 5, 1, 4, 2 } }, { 11, true, { 4, 0, 2, 5, 1, 3 } }, // 最大ハマり
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << (c.descending ? " desc" : ""));
        EXPECT_EQ(RunRowOrder(rows, c.column, c.descending), c.order);
    }
    EXPECT_TRUE(RunRowOrder({}, 6, true).empty());
}

TEST(RunRow, TheListTableShowsTheRowsInTheGivenOrder)
{
    auto rows = std::make_shared<std::vector<RunRow>>(
        std::vector<RunRow> { Row(7, 6, 50, 300), Row(8, 1, -1234, 90), Row(9, 3, 0, 12) });
    const std::vector<RunRow> kept = *rows;
    const TextTable table = RunRowsTable(rows, { 2, 0 });
    rows.reset(); // the table shares them
    ASSERT_EQ(table.headers.size(), kRunRowFieldCount);
    EXPECT_EQ(table.headers[0], "番号");
    EXPECT_EQ(table.headers[6], "差枚");
    ASSERT_EQ(table.rowCount, 2u);
    for (std::size_t r = 0; r < 2; ++r) {
        std::vector<std::string> cells(table.headers.size());
        table.rowTexts(r, cells);
        const auto expected = RunRowCells(kept[r == 0 ? 2 : 0]);
        EXPECT_EQ(cells, std::vector<std::string>(expected.begin(), expected.end()));
    }
}

TEST(RunRow, AReplayIsRefusedWhenItsDisplayWouldNotFit)
{
    const MemoryBudget budget(400'000'000);
    const std::int32_t most = budget.MaxShownGames(6);
    ASSERT_GT(most, 1000);
    EXPECT_EQ(CheckReplayShown(most, 6, budget), std::nullopt);
    EXPECT_EQ(CheckReplayShown(most + 1, 6, budget), TooLargeMessage(most));
}
