/*
 * Checks ConvertInteger and ConversionErrorText against tables of texts, each row naming the
 * expected result. The first test gives each text with the integer it must become, or nullopt
 * where it must be rejected. The second gives rejected texts with the exact error they must
 * produce. Each loop tags its checks with the text, so a failure names the row.
 */
#include "simulation/integer_conversion.h"

#include <gtest/gtest.h>

// The accepted rows cover signs, leading spaces and zeros, the hexadecimal prefixes and both
// 32-bit limits. The rejected rows cover overflow, trailing or inner characters, tabs, bare
// prefixes and full-width digits.
TEST(IntegerConversion, AcceptsAndRejects)
{
    struct Case
    {
        const char* text;
        // nullopt means the text must be rejected. A value means it must convert to exactly that
        // number.
        std::optional<std::int32_t> value;
    };
    const Case cases[] = {
        { "12", 12 },
        { "   12", 12 }, // leading spaces
        { "+12", 12 },
        { "012", 12 }, // leading zero
        { "-12", -12 },
        { "-0", 0 },
        { "$c", 12 }, // hexadecimal after "$", either case
        { "$C", 12 },
        { "0x0C", 12 },
        { "0X0c", 12 },
        { "xC", 12 },
        { "XC", 12 },
        { "  $0000000C", 12 }, // leading zeros keep the value within 32 bits
        { "$FFFFFFFF", -1 }, // a 32-bit pattern
        { "$80000000", -2147483647 - 1 },
        { "-$10", 16 }, // a sign before the prefix has no effect
        { "+0x10", 16 },
        { "2147483647", 2147483647 },
        { "-2147483648", -2147483647 - 1 },
        { "2147483648", std::nullopt }, // out of range
        { "-2147483649", std::nullopt },
        { "99999999999999999999", std::nullopt },
        { "$100000000", std::nullopt }, // more than 32 bits
        { "12 ", std::nullopt }, // trailing space
        { "", std::nullopt },
        { "   ", std::nullopt },
        { "+", std::nullopt },
        { "-", std::nullopt },
        { "$", std::nullopt },
        { "0x", std::nullopt },
        { "$G", std::nullopt },
        { "1 2", std::nullopt },
        { "\t12", std::nullopt },
        { "abc", std::nullopt },
        { "1.5", std::nullopt },
        { "1e3", std::nullopt },
        { "--1", std::nullopt },
        { "\xEF\xBC\x91\xEF\xBC\x92", std::nullopt }, // full-width "１２"
        { "\xEF\xBC\x9F", std::nullopt }, // full-width "？"
        { "?", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing the optionals checks presence and value together. So a rejected row fails if
        // any number comes back, and an accepted row fails on a wrong number or a rejection.
        EXPECT_EQ(ConvertInteger(c.text), c.value);
    }
}

// Out-of-range rows name the limit of their base. A decimal text over the maximum gets the
// 2,147,483,647 limit and one under the minimum gets -2,147,483,648. A hexadecimal text over 32
// bits gets $FFFFFFFF.
TEST(IntegerConversion, ErrorTextQuotesTheTextAndSaysWhenItIsOutOfRange)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        { "abc", "'abc' は整数ではありません" },
        { "", "'' は整数ではありません" },
        { "12 ", "'12 ' は整数ではありません" },
        { "1e9", "'1e9' は整数ではありません" },
        { "$", "'$' は整数ではありません" },
        { "$12345678x", "'$12345678x' は整数ではありません" },
        { "--5", "'--5' は整数ではありません" },
        // An integer, only too large or too small for 32 bits: say so, with the limit.
        { "99999999999", "'99999999999' は大きすぎます。2,147,483,647以下にしてください" },
        { "2147483648", "'2147483648' は大きすぎます。2,147,483,647以下にしてください" },
        { " +2147483648", "' +2147483648' は大きすぎます。2,147,483,647以下にしてください" },
        { "-2147483649", "'-2147483649' は小さすぎます。-2,147,483,648以上にしてください" },
        { "$100000000", "'$100000000' は大きすぎます。16進数は$FFFFFFFF以下にしてください" },
        { "0x1FFFFFFFF", "'0x1FFFFFFFF' は大きすぎます。16進数は$FFFFFFFF以下にしてください" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // ASSERT stops the test at the first text that converts, so an error text is only ever
        // checked for a text that really fails.
        ASSERT_EQ(ConvertInteger(c.text), std::nullopt);
        EXPECT_EQ(ConversionErrorText(c.text), c.message);
    }
}
