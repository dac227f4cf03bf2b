/*
 * Checks the estimate's three entry points: CheckEstimateInput against a table of counts and
 * priors with the exact Japanese message each should give, PosteriorFromLogLikelihoods against
 * hand-worked posteriors and their summary figures, and EstimateSetting with the shipped model for
 * the direction its answers move. Each case stands alone; none relies on another's result.
 */
#include "estimate/setting_estimate.h"
#include "estimate/shipped_model.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The 1921-game cases fit games ≤ (BIG + REG + 1) × 1921. So 3842 = 2 × 1921 passes with one bonus
// and 3843 needs two. 100,000 needs 52, since 52 × 1921 = 99,892 falls short while 53 × 1921 =
// 101,813 does not. The int32-maximum cases show the sums are formed without overflowing.
TEST(SettingEstimate, ChecksTheCountsAndThePrior)
{
    struct Case
    {
        ObservedCounts counts;
        SettingPrior prior;
        const char* message; // nullptr: accepted
    };
    const Case cases[] = {
        { { 8000, 25, 15, true, 6 }, kEqualPrior, nullptr },
        { { 0, 0, 0, false, 0 }, kEqualPrior, nullptr },
        { { 40, 30, 10, true, 0 }, kEqualPrior, nullptr }, // every game won a bonus
        { { 40, 20, 10, true, 10 }, { 0, 0, 0, 0, 0, 1 }, nullptr },
        { { -1, 0, 0, false, 0 }, kEqualPrior, "ゲーム数は、0以上にしてください。" },
        { { 100, -1, 0, false, 0 }, kEqualPrior, "BIG回数は、0以上にしてください。" },
        { { 100, 0, -1, false, 0 }, kEqualPrior, "REG回数は、0以上にしてください。" },
        { { 100, 0, 0, true, -1 }, kEqualPrior, "純ハズレ回数は、0以上にしてください。" },
        { { 100, 0, 0, false, -1 }, kEqualPrior, nullptr }, // not counted: not looked at
        { { 40, 30, 11, false, 0 }, kEqualPrior,
            "BIG回数とREG回数の合計は、ゲーム数以下にしてください。" },
        { { 2147483647, 2147483647, 2147483647, false, 0 }, kEqualPrior,
            "BIG回数とREG回数の合計は、ゲーム数以下にしてください。" }, // no overflow
        // No stretch is longer than 1921 games: one bonus at most per 1921 games, counted from
        // anywhere (a reset, or inside a stretch).
        { { 3842, 1, 0, false, 0 }, kEqualPrior, nullptr },
        { { 3843, 1, 0, false, 0 }, kEqualPrior,
            "ボーナスなしで続くのは最長1,921ゲームです。ゲーム数3,"
            "843なら、BIG回数とREG回数の合計は2以上です。" },
        { { 100000, 0, 0, false, 0 }, kEqualPrior,
            "ボーナスなしで続くのは最長1,921ゲームです。ゲーム数100,"
            "000なら、BIG回数とREG回数の合計は52以上です。" },
        { { 100000, 0, 0, true, 100000 }, kEqualPrior,
            "ボーナスなしで続くのは最長1,921ゲームです。ゲーム数100,"
            "000なら、BIG回数とREG回数の合計は52以上です。" },
        { { 2147483647, 1117901, 0, false, 0 }, kEqualPrior, nullptr }, // no overflow
        { { 40, 20, 10, true, 11 }, kEqualPrior,
            "純ハズレ回数は、ゲーム数からBIG回数とREG回数を引いた数以下にしてください。" },
        { { 100, 0, 0, false, 0 }, { 1, 1, -1, 1, 1, 1 },
            "設定配分の重みは、0以上にしてください。" },
        { { 100, 0, 0, false, 0 }, { 0, 0, 0, 0, 0, 0 },
            "設定配分の重みの合計は、1以上にしてください。" },
    };
    // SCOPED_TRACE tags each failure with the four counts, as the cases have no names; the 純ハズレ
    // flag and the prior are not printed.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counts.games << " " << c.counts.big << " "
                                        << c.counts.reg << " " << c.counts.hazure);
        const auto message = CheckEstimateInput(c.counts, c.prior);
        // Streaming *message is only evaluated when the assertion fails, so an unexpected message
        // is shown without dereferencing an empty optional on success.
        if (c.message == nullptr)
            EXPECT_FALSE(message) << *message;
        else
            EXPECT_EQ(message, std::optional<std::string>(c.message));
    }
}

// The posterior is prior × exp(log-likelihood), normalized. In the second case ln 2 doubles
// settings 2 and 5, so weights 1, 2, 1, 1, 2, 1 over a total of 8 give .125 and .25. exp(−9000) is
// 0 in a double, so the fourth case holds only if the logarithms are used relative to one another;
// −1e300 still drops to 0.
TEST(SettingEstimate, AppliesBayesRuleInLogarithms)
{
    // Distinct payouts, so that expectedPayout must weight each setting's own figure.
    const std::array<double, kSettingCount> payout { 0.9, 1.0, 1.0, 1.1, 1.1, 1.2 };
    struct Case
    {
        std::array<double, kSettingCount> log;
        SettingPrior prior;
        std::array<double, kSettingCount> expected;
    };
    const double ln2 = std::log(2.0);
    const Case cases[] = {
        { { 0, 0, 0, 0, 0, 0 }, kEqualPrior, { 1. / 6, 1. / 6, 1. / 6, 1. / 6, 1. / 6, 1. / 6 } },
        { { 0, ln2, 0, 0, ln2, 0 }, kEqualPrior, { .125, .25, .125, .125, .25, .125 } },
        { { 0, 0, 0, 0, 0, 0 }, { 4, 4, 3, 2, 1, 2 },
            { 4. / 16, 4. / 16, 3. / 16, 2. / 16, 1. / 16, 2. / 16 } },
        // Far below any double's range, yet the ratios stay.
        { { -9000, -9000 + ln2, -9000, -1e300, -9000, -9000 }, kEqualPrior,
            { 1. / 6, 2. / 6, 1. / 6, 0, 1. / 6, 1. / 6 } },
        // A setting the prior rules out gets nothing, however likely its counts.
        { { 0, 0, 0, 0, 0, 50 }, { 1, 1, 0, 0, 0, 0 }, { .5, .5, 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        const SettingEstimate e = PosteriorFromLogLikelihoods(c.log, c.prior, payout);
        double payoutSum = 0;
        for (std::size_t s = 0; s < kSettingCount; ++s) {
            EXPECT_NEAR(e.probability[s], c.expected[s], 1e-12) << s;
            // The expected payout comes from the hand-worked probabilities rather than the
            // function's, so an error there does not appear on both sides.
            payoutSum += c.expected[s] * payout[s];
        }
        // Indexes 3..5 are settings 4..6; high5 takes 4..5.
        EXPECT_NEAR(e.high4, c.expected[3] + c.expected[4] + c.expected[5], 1e-12);
        EXPECT_NEAR(e.high5, c.expected[4] + c.expected[5], 1e-12);
        EXPECT_NEAR(e.expectedPayout, payoutSum, 1e-12);
    }
}

// With the shipped model: no counts say nothing; more 純ハズレ at the same bonus counts points to
// higher settings (its weight rises from 18 to 60 of 65536), more bonuses too; a prior on one
// setting is the answer whatever the counts.
TEST(SettingEstimate, ShippedModelMovesTheRightWay)
{
    // Zero counts cannot separate the settings, so the posterior equals the prior: weights 1..6
    // over their total of 21.
    const SettingModel& model = ShippedSettingModel();
    const SettingEstimate none = EstimateSetting(model, { 0, 0, 0, true, 0 }, { 1, 2, 3, 4, 5, 6 });
    for (std::size_t s = 0; s < kSettingCount; ++s)
        EXPECT_NEAR(none.probability[s], (s + 1) / 21.0, 1e-12);

    double previous = 0;
    // P(設定4以上) must rise strictly over 11 steps of 純ハズレ at fixed bonus counts. The next loop does
    // the same with BIG at a fixed REG count and with 純ハズレ not counted.
    for (std::int32_t hazure = 0; hazure <= 20; hazure += 2) {
        const double high4
            = EstimateSetting(model, { 8000, 18, 11, true, hazure }, kEqualPrior).high4;
        EXPECT_GT(high4, previous) << hazure;
        previous = high4;
    }
    previous = 0;
    for (std::int32_t big = 5; big <= 45; big += 5) {
        const double high4 = EstimateSetting(model, { 8000, big, 11, false, 0 }, kEqualPrior).high4;
        EXPECT_GT(high4, previous) << big;
        previous = high4;
    }
    // A prior weighted only on setting 2 (index 1) leaves probability exactly 1 there, and the
    // expected 機械割 equals that setting's long-run figure.
    const SettingEstimate only2
        = EstimateSetting(model, { 20000, 120, 80, true, 20 }, { 0, 1, 0, 0, 0, 0 });
    EXPECT_EQ(only2.probability[1], 1.0);
    EXPECT_DOUBLE_EQ(only2.expectedPayout, LongRunPayouts()[1]);
}

} // namespace
