/*
 * Table-driven tests of how the exchange rate and the games since the bonus are read. Each case
 * gives a text and either the value or the refusal expected, and SCOPED_TRACE names the failing
 * text.
 */
#include "expected/expected_request.h"
#include "simulation/integer_conversion.h"

#include <gtest/gtest.h>

namespace {

const std::string kExchangeRefusal = "交換率 (100円あたりの枚数) は、0より大きい数にしてください。";

} // namespace

TEST(ExpectedRequest, ReadsAnExchangeRateAsAPlainDecimal)
{
    struct Case
    {
        const char* text;
        std::optional<double> value; // nullopt: refused
    };
    // Accepted: digits with at most one point, including leading zeros and a bare leading or
    // trailing point. Refused: a sign, a space, a comma, an exponent, a "0x" prefix, words, a
    // full-width digit, and values that read as zero. All refusals share one message.
    const Case cases[] = {
        { "5", 5.0 }, { "5.6", 5.6 }, { "6.0", 6.0 }, { "0005.60", 5.6 }, { "5.", 5.0 },
        { ".5", 0.5 },
        // Rounded to the nearest double, as a longer text of the same number would be.
        { "5.60000000000000000000000001", 5.6 }, { "0.1", 0.1 }, { "", std::nullopt },
        { ".", std::nullopt }, { "0", std::nullopt }, { "0.000", std::nullopt },
        { "-5", std::nullopt }, { "+5", std::nullopt }, { " 5", std::nullopt },
        { "5.6 ", std::nullopt }, { "5,6", std::nullopt }, { "5..6", std::nullopt },
        { "1e3", std::nullopt }, { "0x5", std::nullopt }, { "nan", std::nullopt },
        { "inf", std::nullopt }, { "５", std::nullopt }, // a full-width digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ParseExchange(c.text);
        if (c.value) {
            // On an unexpected refusal, the message is streamed into the failure output.
            ASSERT_TRUE(std::holds_alternative<double>(parsed)) << std::get<std::string>(parsed);
            EXPECT_EQ(std::get<double>(parsed), *c.value);
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
            EXPECT_EQ(std::get<std::string>(parsed), kExchangeRefusal);
        }
    }
}

TEST(ExpectedRequest, ReadsGamesSinceTheBonusWithinTheEntryPoints)
{
    const std::string range = "ボーナス後のゲーム数は、0～1920にしてください。";
    struct Case
    {
        std::string text;
        std::variant<std::int32_t, std::string> result;
    };
    // Numbers outside 0..1920 get the range message. Texts the integer conversion rejects get its
    // own error text after the prefix, including 2147483648, one past the int32 maximum.
    const Case cases[] = {
        { "0", 0 },
        { "1920", 1920 },
        { "  135", 135 }, // the program's integer conversion: leading spaces
        { "$c", 12 }, // and hexadecimal after "$"
        { "1921", range },
        { "-1", range },
        { "2147483648", "ボーナス後のゲーム数: " + ConversionErrorText("2147483648") },
        { "", "ボーナス後のゲーム数: " + ConversionErrorText("") },
        { "12G", "ボーナス後のゲーム数: " + ConversionErrorText("12G") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseEntryGames(c.text), c.result);
    }
}
