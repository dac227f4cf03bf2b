#include "estimate/estimate_input.h"

#include <gtest/gtest.h>

namespace {

TEST(EstimateInput, ParsesTheTextsOrSaysWhatIsWrong)
{
    struct Case
    {
        EstimateTexts texts;
        std::optional<EstimateInput> input;
        const char* message;
    };
    const Case cases[] = {
        { { "8000", "25", "15", "", "" }, EstimateInput { { 8000, 25, 15, false, 0 }, kEqualPrior },
            nullptr },
        { { " 8000", "$19", "0x0F", "6", "4,4,3,2,1,1" },
            EstimateInput { { 8000, 25, 15, true, 6 }, { 4, 4, 3, 2, 1, 1 } }, nullptr },
        { { "0", "0", "0", "0", "" }, EstimateInput { { 0, 0, 0, true, 0 }, kEqualPrior },
            nullptr },
        { { "8000x", "25", "15", "", "" }, {}, "ゲーム数: '8000x' は整数ではありません" },
        { { "8000", "", "15", "", "" }, {}, "BIG回数: '' は整数ではありません" },
        { { "8000", "25", "1.5", "", "" }, {}, "REG回数: '1.5' は整数ではありません" },
        { { "8000", "25", "15", "六", "" }, {}, "純ハズレ回数: '六' は整数ではありません" },
        { { "8000", "25", "15", "", "1,1,1,1,1" }, {},
            "設定配分の重みは、6つをカンマ区切りで指定してください。" },
        { { "8000", "25", "15", "", "1,1,1,1,1,1,1" }, {},
            "設定配分の重みは、6つをカンマ区切りで指定してください。" },
        { { "8000", "25", "15", "", "1,1,,1,1,1" }, {}, "設定配分: '' は整数ではありません" },
        { { "8000", "25", "15", "", "0,0,0,0,0,0" }, {},
            "設定配分の重みの合計は、1以上にしてください。" },
        { { "8000", "25", "15", "", "1,-1,1,1,1,1" }, {},
            "設定配分の重みは、0以上にしてください。" },
        { { "30", "25", "15", "", "" }, {},
            "BIG回数とREG回数の合計は、ゲーム数以下にしてください。" },
        { { "50", "25", "15", "11", "" }, {},
            "純ハズレ回数は、ゲーム数からBIG回数とREG回数を引いた数以下にしてください。" },
        { { "-5", "0", "0", "", "" }, {}, "ゲーム数は、0以上にしてください。" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.games + "|" + c.texts.big + "|" + c.texts.reg + "|" + c.texts.hazure
            + "|" + c.texts.prior);
        const auto parsed = ParseEstimateTexts(c.texts);
        if (c.input) {
            ASSERT_TRUE(std::holds_alternative<EstimateInput>(parsed))
                << std::get<std::string>(parsed);
            EXPECT_EQ(std::get<EstimateInput>(parsed), *c.input);
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
            EXPECT_EQ(std::get<std::string>(parsed), c.message);
        }
    }
}

} // namespace
