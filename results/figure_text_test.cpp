/*
 * Table tests of the three figure texts: each case pairs an input with its expected text, and
 * SCOPED_TRACE labels any failure with that text.
 */
#include "results/figure_text.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

TEST(FigureText, PercentText)
{
    struct Case
    {
        double fraction;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        { 0.946287, 2, "94.63%" },
        { 1.174148, 3, "117.415%" },
        { 0.18254, 2, "18.25%" },
        { 0.0032643, 3, "0.326%" },
        { 0, 2, "0.00%" },
        { 1, 0, "100%" },
        { kNan, 2, "-" },
        { kInfinity, 2, "-" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PercentText(c.fraction, c.decimals), c.text);
    }
}

TEST(FigureText, OneInText)
{
    struct Case
    {
        double games;
        const char* text;
    };
    // 542.05 lies just below its decimal value in binary, so "%.1f" rounds it down to 542.0 while
    // 542.06 rounds up; zero and negative games fail the "above 0" test and give "-".
    const Case cases[] = {
        { 542.05, "1/542.0" }, // 542.05 is 542.04999... in binary
        { 542.06, "1/542.1" },
        { 226.07, "1/226.1" },
        { 1, "1/1.0" },
        { 0, "-" }, // no events
        { -3, "-" },
        { kNan, "-" },
        { kInfinity, "-" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OneInText(c.games), c.text);
    }
}

TEST(FigureText, SignedFixedText)
{
    struct Case
    {
        double value;
        int decimals;
        const char* text;
    };
    // -0.04 prints as "-0.0" and is turned to "+0.0", while -0.05000001 lies past the halfway
    // point and keeps its minus as "-0.1"; with 0 decimals -0.4 gives "+0".
    const Case cases[] = {
        { 172.44, 1, "+172.4" },
        { -52.86, 1, "-52.9" },
        { 0, 1, "+0.0" },
        { -0.04, 1, "+0.0" }, // rounds to zero: no minus
        { -0.05000001, 1, "-0.1" },
        { -150.81, 0, "-151" },
        { -0.4, 0, "+0" },
        { kNan, 1, "-" },
        { -kInfinity, 1, "-" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SignedFixedText(c.value, c.decimals), c.text);
    }
}
