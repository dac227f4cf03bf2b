#include "estimate/calibration.h"
#include "estimate/shipped_model.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Calibration, ExpectedCalibrationErrorWeighsTheBinsGaps)
{
    struct Case
    {
        const char* name;
        std::array<ReliabilityBin, kReliabilityBins> bins;
        double expected;
    };
    std::array<ReliabilityBin, kReliabilityBins> calibrated {};
    calibrated[2] = { 100, 25.0, 25 };
    calibrated[8] = { 50, 42.5, 42 }; // half a run off
    std::array<ReliabilityBin, kReliabilityBins> overconfident {};
    overconfident[9] = { 200, 190.0, 150 }; // states 0.95, happens 0.75
    overconfident[0] = { 200, 10.0, 50 }; // states 0.05, happens 0.25
    const Case cases[] = {
        { "empty", {}, 0.0 },
        { "calibrated", calibrated, 0.5 / 150 },
        { "overconfident", overconfident, (40.0 + 40.0) / 400 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ExpectedCalibrationError(c.bins), c.expected) << c.name;
}

TEST(Calibration, IsTheSameForEveryThreadCount)
{
    CalibrationRequest request;
    request.games = { 300, 900 };
    request.runs = 40;
    request.prior = { 3, 1, 1, 1, 1, 3 };
    std::vector<std::vector<CalibrationResult>> results;
    for (std::int32_t threads : { 1, 2 }) {
        request.threads = threads;
        RunsControl control;
        results.push_back(*RunCalibration(ShippedSettingModel(), request, control));
    }
    for (std::size_t j = 0; j < 2; ++j) {
        EXPECT_EQ(results[0][j].games, request.games[j]);
        for (auto member : { &CalibrationResult::withHazure, &CalibrationResult::withoutHazure,
                 &CalibrationResult::baselineWithHazure, &CalibrationResult::productWithHazure }) {
            const CalibrationFigures& a = results[0][j].*member;
            const CalibrationFigures& b = results[1][j].*member;
            EXPECT_EQ(a.runs, 40);
            EXPECT_EQ(a.logLoss, b.logLoss);
            EXPECT_EQ(a.accuracy, b.accuracy);
            EXPECT_EQ(
                ExpectedCalibrationError(a.pooled.bins), ExpectedCalibrationError(b.pooled.bins));
            EXPECT_EQ(ExpectedCalibrationError(a.high4.reference),
                ExpectedCalibrationError(b.high4.reference));
        }
    }
}

// The estimate's probabilities mean what they say on runs the model was not built from: for
// 1,000 to 20,000 games, with the setting drawn from the equal prior, every reliability
// diagram's expected calibration error (all six probabilities, the most probable setting's,
// P(設定4以上), P(設定5以上)) is at most 0.02, with and without 純ハズレ, and the log-loss beats
// the naive independent-Poisson model on the same runs. The full check plays 10,000 runs to
// 20,000 games (its time: docs/ESTIMATION.md); an unoptimised build (the sanitizer build) checks
// the log-loss on fewer, shorter runs.
TEST(Calibration, HoldsOnHeldOutRuns)
{
    CalibrationRequest request;
#ifdef NDEBUG
    request.games = { 1000, 3000, 8000, 20000 };
    request.runs = 10000;
    constexpr bool kFull = true;
#else
    request.games = { 1000, 3000 };
    request.runs = 1000;
    constexpr bool kFull = false;
#endif
    request.firstRun = kCalibrationTestFirstRun;
    request.threads = 2;
    RunsControl control;
    const auto results = RunCalibration(ShippedSettingModel(), request, control);
    ASSERT_TRUE(results);
    for (const CalibrationResult& r : *results) {
        for (const bool hazure : { true, false }) {
            SCOPED_TRACE(testing::Message() << r.games << (hazure ? " with" : " without"));
            const CalibrationFigures& model = hazure ? r.withHazure : r.withoutHazure;
            const CalibrationFigures& naive
                = hazure ? r.baselineWithHazure : r.baselineWithoutHazure;
            EXPECT_LT(model.logLoss, naive.logLoss);
            if (!kFull)
                continue;
            EXPECT_LE(ExpectedCalibrationError(model.pooled.bins), 0.02);
            EXPECT_LE(ExpectedCalibrationError(model.top.bins), 0.02);
            EXPECT_LE(ExpectedCalibrationError(model.high4.bins), 0.02);
            EXPECT_LE(ExpectedCalibrationError(model.high5.bins), 0.02);
        }
    }
}

} // namespace
