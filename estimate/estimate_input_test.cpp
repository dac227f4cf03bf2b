/*
 * Checks that typed estimate and history texts give the expected input or the exact Japanese
 * message, and that a simulated run's evidence matches its statistics and bonus list. The history
 * test rebuilds the expected history and posterior directly with ParseHistoryText,
 * MakeBonusHistory and EstimateSettingFromHistory, so it checks that the text path hands the core
 * the same values instead of comparing fixed probabilities. The evidence test plays real runs and
 * compares the shortcut from results with a full replay of the games.
 */
#include "estimate/estimate_input.h"
#include "estimate/history_likelihood.h"
#include "machine/slot.h"
#include "simulation/simulation_run.h"

#include <gtest/gtest.h>

namespace {

TEST(EstimateInput, ParsesTheTextsOrSaysWhatIsWrong)
{
    // A case with an input expects success with that value; a case without one expects its message
    // exactly.
    struct Case
    {
        EstimateTexts texts;
        std::optional<EstimateInput> input;
        const char* message;
    };
    // The second case shows the conversion taking " 8000", "$19" and "0x0F" as 8000, 25 and 15;
    // zero games with a 純ハズレ of 0 is valid; 30 games cannot hold 25 + 15 bonuses, and 50 games
    // leave 10 for 純ハズレ, so 11 is refused.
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
            // The streamed message is read only when the assertion fails, and parsed then holds a
            // string.
            ASSERT_TRUE(std::holds_alternative<EstimateInput>(parsed))
                << std::get<std::string>(parsed);
            EXPECT_EQ(std::get<EstimateInput>(parsed), *c.input);
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
            EXPECT_EQ(std::get<std::string>(parsed), c.message);
        }
    }
}

TEST(EstimateInput, AHistoryAsTypedGivesItsPosteriorOrSaysWhatIsWrong)
{
    struct Case
    {
        HistoryTexts texts;
        // games 0 with no message expects monostate; otherwise games and trailing describe the
        // history made.
        std::int32_t games; // of the history made, when it is estimated; 0: nothing to estimate
        std::int32_t trailing;
        const char* message;
    };
    const auto middle = HistoryStart::Middle;
    const auto reset = HistoryStart::Reset;
    // B123,R45,B1,B310 sums to 479 games, so ゲーム数 800 leaves 321 trailing; with 100 trailing given
    // the total is 579 and the unparsable ゲーム数 "x" is never read; B123,R456 sums to 579, above the
    // 500 typed.
    const Case cases[] = {
        { { "", "", "8000", "", middle, "" }, 0, 0, nullptr }, // nothing typed
        { { " ", " ", "", "", middle, "" }, 0, 0, nullptr },
        { { "B123,R45,B1,B310", "", "800", "", middle, "" }, 800, 321, nullptr },
        { { "B123,R45,B1,B310", "", "800", "4,4,3,2,1,1", reset, "" }, 800, 321, nullptr },
        // The games since the last bonus given: the ゲーム数 box is not read.
        { { "B123,R45,B1,B310", "100", "x", "", middle, "" }, 579, 100, nullptr },
        { { "", "100", "", "", middle, "" }, 100, 100, nullptr },
        { { "B12,X3", "", "800", "", middle, "" }, 0, 0,
            "履歴の2番目「X3」: BIGは「B」、REGは「R」のあとにゲーム数を書いてください (例: "
            "B123,R45)。" },
        { { "B123", "abc", "", "", middle, "" }, 0, 0,
            "最終ボーナス後のゲーム数: 'abc' は整数ではありません" },
        { { "B123", "-1", "", "", middle, "" }, 0, 0,
            "最終ボーナス後のゲーム数は、0以上にしてください。" },
        { { "B123", "1921", "", "", middle, "" }, 0, 0,
            "ボーナスなしで続くのは最長1,921ゲームです。最後のボーナスからのゲーム数 (ゲーム数 − "
            "履歴の合計 = 1,921) は、1,920以下にしてください。" },
        { { "B123", "", "8,000", "", middle, "" }, 0, 0, "ゲーム数: '8,000' は整数ではありません" },
        { { "B123,R456", "", "500", "", middle, "" }, 0, 0,
            "ゲーム数は、履歴のゲーム数の合計 (579) 以上にしてください。" },
        { { "B123", "", "800", "1,1,1", middle, "" }, 0, 0,
            "設定配分の重みは、6つをカンマ区切りで指定してください。" },
        { { "B123", "", "800", "0,0,0,0,0,0", middle, "" }, 0, 0,
            "設定配分の重みの合計は、1以上にしてください。" },
        // 純ハズレ enters the history counted from a reset; from the middle it is left out.
        { { "B123,R45,B1,B310", "", "800", "", reset, "7" }, 800, 321, nullptr },
        { { "B123,R45,B1,B310", "", "800", "", reset, " " }, 800, 321, nullptr },
        { { "B123,R45,B1,B310", "", "800", "", middle, "7" }, 800, 321, nullptr },
        { { "B123,R45,B1,B310", "", "800", "", middle, "x" }, 800, 321, nullptr },
        { { "B123", "", "800", "", reset, "x" }, 0, 0, "純ハズレ回数: 'x' は整数ではありません" },
        { { "B123", "", "800", "", reset, "-1" }, 0, 0, "純ハズレ回数は、0以上にしてください。" },
        { { "B123", "", "800", "", reset, "800" }, 0, 0,
            "純ハズレ回数は、ゲーム数からBIG回数とREG回数を引いた数以下にしてください。" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.bonuses + "|" + c.texts.trailing + "|" + c.texts.games + "|"
            + c.texts.prior + "|" + c.texts.hazure);
        const auto estimated = EstimateFromHistoryTexts(c.texts);
        if (c.message != nullptr) {
            ASSERT_TRUE(std::holds_alternative<std::string>(estimated));
            EXPECT_EQ(std::get<std::string>(estimated), c.message);
            continue;
        }
        // Checked after the message, so a case that expects an error never reaches the monostate
        // test.
        if (c.games == 0) {
            EXPECT_TRUE(std::holds_alternative<std::monostate>(estimated));
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<HistoryEstimate>(estimated))
            << std::get<std::string>(estimated);
        const HistoryEstimate& got = std::get<HistoryEstimate>(estimated);
        EXPECT_EQ(got.history.trailingGames, c.trailing);
        EXPECT_EQ(got.history.start, c.texts.start);
        // The core's posterior of that history, with the prior typed.
        auto bonuses = std::get<std::vector<HistoryBonus>>(ParseHistoryText(c.texts.bonuses));
        // The expected 純ハズレ rule mirrors the code's: a reset start and a box that is not blank;
        // stoi reads the count because these cases use plain digits there.
        const bool hazureCounted
            = c.texts.start == reset && c.texts.hazure.find_first_not_of(' ') != std::string::npos;
        const auto history
            = std::get<BonusHistory>(MakeBonusHistory(c.games, bonuses, c.texts.start,
                hazureCounted ? std::optional(std::stoi(c.texts.hazure)) : std::nullopt));
        EXPECT_EQ(got.history.hazure.has_value(), hazureCounted);
        // Equality with the rebuilt history covers the bonuses, the trailing games, the start and
        // the 純ハズレ count together.
        EXPECT_EQ(got.history, history);
        const SettingPrior prior = c.texts.prior.empty()
            ? kEqualPrior
            : std::get<SettingPrior>(ParseSettingPrior(c.texts.prior));
        // The estimate must equal the core's posterior for the same history and prior; every case
        // reaching here has one.
        EXPECT_EQ(got.estimate, *EstimateSettingFromHistory(history, prior));
    }
}

TEST(EstimateInput, ARunsEvidenceIsItsCountsAndItsBonusList)
{
    // Each setting gets its own seed (72 and 75) and a 9000-game run, so the two runs differ.
    for (const std::int32_t setting : { 2, 5 }) {
        SCOPED_TRACE(setting);
        Slot slot { RandomSource(static_cast<std::uint32_t>(70 + setting)) };
        GameHistory games;
        RunSimulation(slot, 9000, { false, setting }, games);
        const Results results = ComputeResults(games);
        const RunEvidence evidence = EvidenceOfResults(results, games);
        EXPECT_EQ(evidence.counts, CountsOfResults(results.stats));
        // EvidenceOfResults reads bonuses from the result rows while BonusesOfRun walks the whole
        // history; equality shows the shortcut gives the same list.
        EXPECT_EQ(evidence.bonuses, BonusesOfRun(games));
        // More than ten bonuses keeps the comparison from passing on a near-empty list.
        EXPECT_GT(evidence.bonuses.size(), 10u);
    }
}

} // namespace
