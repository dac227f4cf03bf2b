/*
 * Table tests of the number texts, each case an input and its exact text; most cases sit on the
 * borders between forms, such as 0.0001 against 9.9999E-5, or on rounding that carries into a new
 * digit.
 */
#include "results/number_text.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

TEST(NumberText, IntegerText)
{
    struct Case
    {
        std::int64_t value;
        const char* text;
    };
    // The int64 minimum checks that the whole range prints, its magnitude having no positive
    // int64.
    const Case cases[] = {
        { 0, "0" },
        { -12800, "-12800" },
        { 1234567, "1234567" }, // no digit grouping
        { std::numeric_limits<std::int64_t>::min(), "-9223372036854775808" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(IntegerText(c.value), c.text);
    }
}

TEST(NumberText, GeneralNumberText)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // -0.0 equals 0 and takes the early "0"; 999999999999999.9 rounds to an exponent of 15 and so
    // switches to "1E15", while 0.000099999999999999991 rounds up to exponent -4 and stays plain
    // as "0.0001".
    const Case cases[] = {
        { 0.0, "0" },
        { -0.0, "0" },
        { 1.0 / 3.0, "0.333333333333333" },
        { 2.0 / 3.0, "0.666666666666667" }, // the 15th digit rounds up
        { 5.0 / 1000000.0, "5E-6" },
        { 8000.0 / 1024.0, "7.8125" },
        { 0.0000125, "1.25E-5" },
        { -0.000005, "-5E-6" },
        { 2e15, "2E15" },
        { 0.0625, "0.0625" },
        { -0.0625, "-0.0625" },
        { -2.5, "-2.5" },
        { 615.0, "615" },
        { 100.0, "100" },
        { 0.0001, "0.0001" }, // the smallest value without exponent
        { 0.00015, "0.00015" },
        { 0.000099999, "9.9999E-5" },
        { 999999999999999.0, "999999999999999" }, // the largest fifteen-digit integer
        { 123456789.125, "123456789.125" },
        { 1.23456789012345678e20, "1.23456789012346E20" },
        { 1e-300, "1E-300" },
        // Values whose rounding reaches a new digit take the rounded value's form.
        { 9.9999999999999999, "10" },
        { 9.9999999999999991, "10" },
        { -9.9999999999999991, "-10" },
        { 0.99999999999999989, "1" },
        { 999999999999999.9, "1E15" },
        { 0.000099999999999999991, "0.0001" },
        { std::numeric_limits<double>::infinity(), "INF" },
        { -std::numeric_limits<double>::infinity(), "-INF" },
        { std::numeric_limits<double>::quiet_NaN(), "NAN" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GeneralNumberText(c.value), c.text);
    }
}

TEST(NumberText, ShareAndRateText)
{
    struct Case
    {
        std::int64_t count;
        std::int64_t total;
        const char* share;
        const char* rate; // RateText(count, total as gameCount)
    };
    // Each row checks both texts from one pair: with count 3 and total 8000 the share 0.000375
    // sits at exponent -4 and stays plain, and the rate 8000/3 rounds to 15 digits as
    // 2666.66666666667.
    const Case cases[] = {
        { 1, 3, "0.333333333333333", "1/3" },
        { 1024, 8000, "0.128", "1/7.8125" },
        { 3, 3, "1", "1/1" },
        { 0, 8000, "0", "0" }, // never appeared: no "1/"
        { 0, 0, "0", "0" },
        { 5, 0, "0", "1/0" }, // a zero total divides nothing
        { 5, 1000000, "5E-6", "1/200000" },
        { 3, 8000, "0.000375", "1/2666.66666666667" },
    };
    // The pair is traced as count/total, since the expected texts alone repeat, as "0" does.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << "/" << c.total);
        EXPECT_EQ(ShareText(c.count, c.total), c.share);
        EXPECT_EQ(RateText(c.count, c.total), c.rate);
    }
}

TEST(NumberText, DecimalTextsKeepSixToTenSignificantDigits)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // -260 has exponent 2, prints with 7 decimals and keeps 3, giving "-260.000"; 123456789012.7
    // has exponent 11, gets no decimals and prints rounded as "123456789013".
    const Case cases[] = {
        { 1.1, "1.10000" },
        { 1.0213, "1.02130" },
        { 0.4517, "0.451700" },
        { -260, "-260.000" },
        { 287.45678912345, "287.4567891" },
        { 0.000123456789012, "0.000123456789" },
        { 123456789012.7, "123456789013" },
        { 1e15, "1000000000000000" },
        { -0.5, "-0.500000" },
        // Rounding up to the next power of ten keeps six significant digits.
        { 0.99999999999, "1.00000" },
        { 9.99999999999, "10.0000" },
        { -0.0999999999999, "-0.100000" },
        { 0, "0" },
        { std::numeric_limits<double>::quiet_NaN(), "" },
        { std::numeric_limits<double>::infinity(), "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecimalText(c.value), c.text) << c.value;
}

TEST(NumberText, GroupedIntegerText)
{
    struct Case
    {
        std::int64_t value;
        const char* text;
    };
    // The int64 minimum checks that the sign is split off before grouping, so no comma follows the
    // "-".
    const Case cases[] = {
        { 0, "0" },
        { 999, "999" },
        { 1000, "1,000" },
        { 65536, "65,536" },
        { 1048575, "1,048,575" },
        { -1234567, "-1,234,567" },
        { std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupedIntegerText(c.value), c.text) << c.value;
}

TEST(NumberText, SmallFiguresInExponentForm)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // 1e-9 is the smallest value DecimalText still takes, printed with 18 decimals and trimmed to
    // 14; 9.99e-10 falls below it and takes "%.9e".
    const Case cases[] = {
        { 0.25, "0.250000" },
        { 0.000001, "0.00000100000" },
        { 1e-9, "0.00000000100000" },
        { 9.99e-10, "9.990000000e-10" },
        { 2.718281828459e-250, "2.718281828e-250" },
        { -3e-12, "-3.000000000e-12" },
        { 0, "0" },
        { std::numeric_limits<double>::quiet_NaN(), "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SmallFigureText(c.value), c.text) << c.value;
}
