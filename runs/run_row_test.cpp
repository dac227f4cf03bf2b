/*
 * Tests run rows: ordering by a column with ties and extreme values, the shared list table, and
 * the refusal of a replay too large to show. It also tests CheckRunRow, both against rows from
 * real runs and against rows altered one figure at a time. RowsOf plays planned runs through
 * PlayPlannedRuns and builds each row from that run's tally, so the checks meet rows as an
 * analysis produces them.
 */
#include "runs/planned_runs.h"
#include "runs/replay.h"
#include "runs/run_row.h"
#include "simulation/start_check.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Every row shares the same games, all_games and bet. Out is derived so that medals = out - in
// holds for any `medals`.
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
    // An empty list returns before any minimum or maximum is taken.
    EXPECT_TRUE(RunRowOrder({}, 6, true).empty());
}

TEST(RunRow, TheListTableShowsTheRowsInTheGivenOrder)
{
    auto rows = std::make_shared<std::vector<RunRow>>(
        std::vector<RunRow> { Row(7, 6, 50, 300), Row(8, 1, -1234, 90), Row(9, 3, 0, 12) });
    const std::vector<RunRow> kept = *rows;
    // Only positions 2 and 0 are shown, so the table has two rows although three are shared.
    const TextTable table = RunRowsTable(rows, { 2, 0 });
    rows.reset(); // the table shares them
    ASSERT_EQ(table.headers.size(), kRunRowFieldCount);
    EXPECT_EQ(table.headers[0], "番号");
    EXPECT_EQ(table.headers[6], "差枚");
    ASSERT_EQ(table.rowCount, 2u);
    for (std::size_t r = 0; r < 2; ++r) {
        std::vector<std::string> cells(table.headers.size());
        table.rowTexts(r, cells);
        // Table row r is rows[order[r]]: position 2 first, then position 0.
        const auto expected = RunRowCells(kept[r == 0 ? 2 : 0]);
        EXPECT_EQ(cells, std::vector<std::string>(expected.begin(), expected.end()));
    }
}

TEST(RunRow, AReplayIsRefusedWhenItsDisplayWouldNotFit)
{
    const MemoryBudget budget(400'000'000);
    const std::int32_t most = budget.MaxShownGames(6);
    ASSERT_GT(most, 1000);
    // The largest allowed length passes, and one game more is refused with the message naming that
    // largest length.
    EXPECT_EQ(CheckReplayShown(most, 6, budget), std::nullopt);
    EXPECT_EQ(CheckReplayShown(most + 1, 6, budget), TooLargeMessage(most));
}

namespace {

std::vector<RunRow> RowsOf(const char* plan, std::int32_t games, std::int32_t runs)
{
    RunsRequest request;
    request.games = games;
    request.runs = runs;
    // std::get throws if the text is refused, so only plans that parse can be passed here.
    request.plan = std::get<SettingPlan>(ParseSettingPlan(plan));
    request.seed = 4242;
    request.threads = 2;
    // The visitor writes rows by index k, so the vector is sized to the planned row count before
    // the runs start.
    std::vector<RunRow> rows(static_cast<std::size_t>(RunsRowCount(request)));
    PlannedRunVisitor visitor;
    visitor.finished = [&](std::size_t k, std::int64_t run, std::int32_t, const Slot& played,
                           const RunTally& tally) { rows[k] = tally.Row(played, run); };
    RunsControl control;
    PlayPlannedRuns(request, {}, visitor, control);
    return rows;
}

} // namespace

TEST(RunRowChecks, EveryRowOfRealRunsPasses)
{
    // Short runs (the last normal game often starts a bonus not yet played) and long ones.
    struct Case
    {
        const char* plan;
        std::int32_t games;
        std::int32_t runs;
    };
    // Runs of one or two games often end on a normal game that won a bonus not yet played, which
    // is the case the lower all_games bound allows for.
    const Case cases[] = {
        { "all", 1, 300 },
        { "all", 2, 300 },
        { "?", 30, 2000 },
        { "all", 500, 200 },
        { "mix:1,0,0,0,0,3", 8000, 100 },
        { "6", 100000, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plan << " " << c.games);
        for (const RunRow& row : RowsOf(c.plan, c.games, c.runs)) {
            const auto refusal = CheckRunRow(row);
            // The streamed message is evaluated only when the assertion fails, that is, only when
            // refusal holds a reason.
            ASSERT_EQ(refusal, std::nullopt) << *refusal << " in run " << row.run;
        }
    }
}

TEST(RunRowChecks, RowsNoRunCanGiveAreRefused)
{
    // A real row with both bonuses, changed one way at a time.
    RunRow base;
    for (const RunRow& row : RowsOf("6", 8000, 20)) {
        // A base with two BIGs and a REG gives every bonus bound something to work on.
        if (row.big >= 2 && row.reg >= 1) {
            base = row;
            break;
        }
    }
    // A default RunRow has big 0, so this stops the test if no run produced such a row.
    ASSERT_GE(base.big, 2);
    ASSERT_EQ(CheckRunRow(base), std::nullopt);
    const std::int64_t bonusGames = base.allGames - base.games;
    // The test's own figures for what the counted normal games pay, so that the cases can sit
    // exactly at the out bounds.
    const std::int64_t normalPayout = 4 * std::int64_t { base.koyaku[0] }
        + 10 * std::int64_t { base.koyaku[1] } + 5 * std::int64_t { base.koyaku[2] }
        + 15 * (std::int64_t { base.big } + base.reg);
    // The least bet is 3 per normal game not following a replay plus 1 per bonus game.
    const std::int64_t leastBet = 3 * (std::int64_t { base.games } - base.koyaku[3]) + bonusGames;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const auto withInOut = [](RunRow row, std::int64_t in, std::int64_t out) {
        row.medalsIn = in;
        row.medalsOut = out;
        // Medals follows in and out, so the medals check passes and only the in or out bound is
        // tested.
        row.medals = out - in;
        return row;
    };
    struct Case
    {
        const char* name;
        std::function<void(RunRow&)> change;
        const char* reason; // "" when still possible
    };
    const Case cases[] = {
        { "run -1", [](RunRow& r) { r.run = -1; }, "負の値" },
        { "run past the layout", [](RunRow& r) { r.run = 14531913; }, "(run) が0～14531912" },
        { "the last run", [](RunRow& r) { r.run = 14531912; }, "" },
        { "setting 7", [](RunRow& r) { r.setting = 7; }, "設定 (setting)" },
        { "no games", [](RunRow& r) { r.games = 0; }, "(games) が1以上" },
        { "negative chain", [](RunRow& r) { r.chain = -1; }, "負の値" },
        { "negative small role", [](RunRow& r) { r.koyaku[2] = -1; }, "負の値" },
        { "medals", [](RunRow& r) { ++r.medals; }, "medals が out - in" },
        { "medals at the extremes", [](RunRow& r) { r.medals = kMin; }, "medals が out - in" },
        { "all_games below games", [](RunRow& r) { r.allGames = r.games - 1; },
            "all_games が games" },
        { "big beyond games", [](RunRow& r) { r.big = r.games; }, "合計が games を超えて" },
        { "a small role beyond games", [](RunRow& r) { r.koyaku[4] += r.games; },
            "合計が games を超えて" },
        { "big_first beyond big", [](RunRow& r) { r.bigFirst = r.big + 1; }, "big_first と chain" },
        { "chain beyond the wins", [](RunRow& r) { r.chain = r.big + r.reg - r.bigFirst + 1; },
            "big_first と chain" },
        { "max_drought beyond games", [](RunRow& r) { r.maxDrought = r.games + 1; },
            "max_drought" },
        { "max_drought of every game", [](RunRow& r) { r.maxDrought = r.games; }, "" },
        { "more bonus games than the bonuses play",
            [](RunRow& r) { r.allGames = r.games + 54LL * r.big + 8LL * r.reg + 1; },
            "all_games が big、reg" },
        { "fewer bonus games than the bonuses play",
            [](RunRow& r) { r.allGames = r.games + 27LL * r.big + 8LL * r.reg - 28; },
            "all_games が big、reg" },
        { "out below what the normal games pay",
            [&](RunRow& r) { r = withInOut(r, r.medalsIn, normalPayout - 1); }, "out が" },
        { "out beyond a win per bonus game",
            [&](RunRow& r) { r = withInOut(r, r.medalsIn, normalPayout + 15 * bonusGames + 1); },
            "out が" },
        { "out of every bonus game won",
            [&](RunRow& r) { r = withInOut(r, leastBet, normalPayout + 15 * bonusGames); }, "" },
        { "in beyond a full bet per game",
            [&](RunRow& r) { r = withInOut(r, 3 * r.allGames + 1, r.medalsOut); }, "in が" },
        { "in below the least bet", [&](RunRow& r) { r = withInOut(r, leastBet - 1, r.medalsOut); },
            "in が" },
        { "the largest values",
            [&](RunRow& r) {
                // All_games at its largest gives far more bonus games than the BIGs and REGs play.
                // The check reaches that bound in 128-bit arithmetic without overflow.
                r.allGames = kMax;
                r = withInOut(r, kMax, kMax);
            },
            "all_games が big、reg" },
        { "the largest balance", [&](RunRow& r) { r = withInOut(r, 0, kMax); }, "out が" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunRow row = base;
        c.change(row);
        const auto refusal = CheckRunRow(row);
        // An empty reason marks a row at a bound that must still pass.
        if (c.reason[0] == '\0') {
            // *refusal is read only in the failure message, which is built only when refusal holds
            // a value.
            EXPECT_EQ(refusal, std::nullopt) << *refusal;
        } else {
            ASSERT_TRUE(refusal.has_value());
            EXPECT_NE(refusal->find(c.reason), std::string::npos) << *refusal;
        }
    }
}
