/*
 * Checks the summary tables' captions and column headers against the named layouts, and zero
 * counts and zero totals showing as zero. Worked shares and rates are checked as text. It also
 * checks that a table's text pads short rows and keeps answering after the caller drops its table.
 */
#include "results/summary_tables.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Collects each column's header so that header lists can be compared in one assertion.
std::vector<std::string_view> Headers(const SummaryTable& table)
{
    std::vector<std::string_view> headers;
    for (const ListColumn& column : table.columns)
        headers.push_back(column.header);
    return headers;
}

}

TEST(SummaryTables, CaptionsAndColumns)
{
    // Default statistics, so captions and columns are checked with zero counts.
    const auto tables = BuildSummaryTables(ResultStats {});
    // The named layouts are the tables' own.
    for (std::size_t t = 0; t < kTableCount; ++t) {
        const auto columns = SummaryTableColumns(static_cast<SummaryTableIndex>(t));
        EXPECT_EQ(tables[t].columns, std::vector<ListColumn>(columns.begin(), columns.end()));
        EXPECT_EQ(tables[t].caption, kSummaryTableCaptions[t]);
    }
    using Headers_ = std::vector<std::string_view>;
    EXPECT_EQ(tables[kTableRen].caption, "1G連情報");
    EXPECT_EQ(Headers(tables[kTableRen]), (Headers_ { "種別", "出現回数", "割合" }));
    EXPECT_EQ(tables[kTableKoyaku].caption, "小役出現率");
    EXPECT_EQ(
        Headers(tables[kTableKoyaku]), (Headers_ { "絵柄", "出現回数", "出現率", "出現率(1/X)" }));
    EXPECT_EQ(tables[kTableModeStay].caption, "モード別滞在率");
    EXPECT_EQ(Headers(tables[kTableModeStay]),
        (Headers_ { "モード", "滞在プレイ数", "滞在率", "滞在率(1/X)" }));
    EXPECT_EQ(tables[kTableRtCancel].caption, "RT解除情報");
    EXPECT_EQ(Headers(tables[kTableRtCancel]), (Headers_ { "種別", "解除回数", "割合" }));
}

TEST(SummaryTables, ATableTextFillsShortRowsAndOutlivesItsTable)
{
    auto table = std::make_shared<SummaryTable>();
    table->columns = { { "a", 10 }, { "b", 10 }, { "c", 10 } };
    // Rows of three, one and zero texts test full, short and empty rows.
    table->rows = { { "1", "2", "3" }, { "x" }, {} };
    const TextTable text = SummaryTableText(table);
    // Drops the test's only reference, so the text must keep the table alive on its own.
    table.reset();
    EXPECT_EQ(text.headers, (std::vector<std::string> { "a", "b", "c" }));
    ASSERT_EQ(text.rowCount, 3u);
    const Rows expected { { "1", "2", "3" }, { "x", "", "" }, { "", "", "" } };
    for (std::size_t r = 0; r < text.rowCount; ++r) {
        // Pre-filled with "stale", so any cell not overwritten shows up in the comparison.
        std::vector<std::string> cells(3, "stale");
        text.rowTexts(r, cells);
        EXPECT_EQ(cells, expected[r]);
    }
}

TEST(SummaryTables, ZeroCountsAndZeroTotalsShowZero)
{
    // An empty history, or a file whose last TotalPlayHist is 0: no division by zero.
    ResultStats stats;
    // The game count stays 0, so these non-zero counts are divided by a zero total.
    stats.koyakuCount = { 3, 0, 0, 0, 0 };
    stats.modeStayCount = { 3, 0, 0 };
    stats.chainCount = 2; // every bonus was a 1G連: rtCancelTotal is 0
    const auto tables = BuildSummaryTables(stats);

    EXPECT_EQ(tables[kTableRen].rows,
        (Rows { { "7揃い（シングル）", "0", "0" }, { "7揃い（ダブル）", "0", "0" },
            { "純ハズレ", "0", "0" }, { "JACハズレ", "0", "0" }, { "8連俵", "0", "0" },
            { "2パン", "0", "0" }, { "1パン", "0", "0" }, { "0パン", "0", "0" } }));
    EXPECT_EQ(tables[kTableKoyaku].rows,
        (Rows { { "チェリー", "3", "0", "1/0" }, { "俵", "0", "0", "0" }, { "松", "0", "0", "0" },
            { "リプレイ", "0", "0", "0" }, { "純ハズレ", "0", "0", "0" } }));
    EXPECT_EQ(tables[kTableModeStay].rows,
        (Rows { { "モード1", "3", "0", "1/0" }, { "モード2", "0", "0", "0" },
            { "モード3", "0", "0", "0" } }));
    EXPECT_EQ(tables[kTableRtCancel].rows,
        (Rows { { "規定RT消化", "0", "0" }, { "BIG解除", "0", "0" }, { "REG解除", "0", "0" },
            { "チェリー解除", "0", "0" }, { "松解除", "0", "0" }, { "純ハズレ解除", "0", "0" },
            { "1G連", "2", "0" } }));
}

TEST(SummaryTables, SharesAndRates)
{
    ResultStats stats;
    // 1024 of 8000 games gives a share of 0.128 and a rate of 1/7.8125, and 2000 of 8000 gives
    // 0.25 and 1/4.
    stats.gameCount = 8000;
    stats.koyakuCount = { 1024, 0, 0, 0, 0 };
    stats.modeStayCount = { 5000, 2000, 1000 };
    stats.renCount = { 1, 2, 0, 0, 0, 0, 0, 0 };
    stats.renTotal = 3;
    stats.rtCancelCount = { 3, 1, 0, 0, 0, 0 };
    stats.rtCancelTotal = 4;
    stats.chainCount = 2;
    const auto tables = BuildSummaryTables(stats);

    EXPECT_EQ(tables[kTableKoyaku].rows[0],
        (std::vector<std::string> { "チェリー", "1024", "0.128", "1/7.8125" }));
    EXPECT_EQ(tables[kTableModeStay].rows[1],
        (std::vector<std::string> { "モード2", "2000", "0.25", "1/4" }));
    // One third and two thirds, written to fifteen significant digits.
    EXPECT_EQ(tables[kTableRen].rows[0][2], "0.333333333333333");
    EXPECT_EQ(tables[kTableRen].rows[1][2], "0.666666666666667");
    // The 1G連 row is a share of the other rows' total, so the shares add up to more than 1.
    EXPECT_EQ(tables[kTableRtCancel].rows[0][2], "0.75");
    EXPECT_EQ(tables[kTableRtCancel].rows[1][2], "0.25");
    EXPECT_EQ(tables[kTableRtCancel].rows[6], (std::vector<std::string> { "1G連", "2", "0.5" }));
}
