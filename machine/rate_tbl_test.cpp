/*
 * Checks Rate_TBL::Pick against hand-traced ranges, including zero weights, negative numbers,
 * numbers past the last range and empty tables. It then counts every result over a full range of
 * 640 numbers.
 */
#include "machine/rate_tbl.h"

#include <gtest/gtest.h>

TEST(RateTable, PickFindsTheHalfOpenRange)
{
    struct Case
    {
        Rate_TBL<int> table;
        int r;
        int index;
    };
    // With weights 8, 3, 3, 2 the ranges are [0,8), [8,11), [11,14) and [14,16), so 15 picks 3,
    // and 16 onward picks 4, the entry count.
    const Case cases[] = {
        { { 8, 3, 3, 2 }, 0, 0 },
        { { 8, 3, 3, 2 }, 7, 0 },
        { { 8, 3, 3, 2 }, 8, 1 },
        { { 8, 3, 3, 2 }, 15, 3 },
        { { 8, 3, 3, 2 }, 16, 4 },
        { { 8, 3, 3, 2 }, 639, 4 },
        { { 50, 0, 20 }, 49, 0 },
        { { 50, 0, 20 }, 50, 2 }, // the zero weight never matches but keeps index 1
        { { 50, 0, 20 }, 70, 3 },
        { { 8, 94, 90 }, 101, 1 },
        { { 8, 94, 90 }, 102, 2 },
        { { 8, 94, 90 }, 127, 2 },
        { { 8, 3, 3, 2 }, -1, 4 }, // never drawn; no range holds a negative number
        { {}, 0, 0 },
        { {}, 5, 0 },
        { { 0 }, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r=" << c.r << " entries=" << c.table.size());
        EXPECT_EQ(c.table.Pick(c.r), c.index);
    }
}

TEST(RateTable, RtLengthTableStartsAnRtForSixteenOf640)
{
    const Rate_TBL<int> table { 8, 3, 3, 2 };
    // Five slots are needed because Pick returns 4, the entry count, for the 624 numbers from 16
    // up.
    int counts[5] = {};
    for (int r = 0; r < 640; ++r)
        ++counts[table.Pick(r)];
    EXPECT_EQ(counts[0], 8);
    EXPECT_EQ(counts[1], 3);
    EXPECT_EQ(counts[2], 3);
    EXPECT_EQ(counts[3], 2);
    EXPECT_EQ(counts[4], 624);
}
