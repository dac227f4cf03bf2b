#include "estimate/history_calibration.h"
#include "estimate/shipped_model.h"

#include <gtest/gtest.h>

namespace {

TEST(HistoryCalibration, IsTheSameForEveryThreadCount)
{
    for (const HistoryStart start : { HistoryStart::Reset, HistoryStart::Middle }) {
        HistoryCalibrationRequest request;
        request.games = { 300, 1500 };
        request.runs = 30;
        request.prior = { 3, 1, 1, 1, 1, 3 };
        request.start = start;
        std::vector<std::vector<HistoryCalibrationResult>> results;
        for (std::int32_t threads : { 1, 2 }) {
            request.threads = threads;
            RunsControl control;
            results.push_back(*RunHistoryCalibration(ShippedSettingModel(), request, control));
        }
        for (std::size_t j = 0; j < 2; ++j) {
            EXPECT_EQ(results[0][j].games, request.games[j]);
            // The history with 純ハズレ is judged from a reset only.
            EXPECT_EQ(results[0][j].historyWithHazure.runs, start == HistoryStart::Reset ? 30 : 0);
            for (auto member :
                { &HistoryCalibrationResult::history, &HistoryCalibrationResult::historyOtherStart,
                    &HistoryCalibrationResult::countsWithHazure,
                    &HistoryCalibrationResult::historyWithHazure }) {
                const CalibrationFigures& a = results[0][j].*member;
                const CalibrationFigures& b = results[1][j].*member;
                if (a.runs == 0)
                    continue;
                EXPECT_EQ(a.runs, 30);
                EXPECT_EQ(a.logLoss, b.logLoss);
                EXPECT_EQ(a.high4Accuracy, b.high4Accuracy);
                EXPECT_EQ(ExpectedCalibrationError(a.pooled.bins),
                    ExpectedCalibrationError(b.pooled.bins));
                EXPECT_EQ(ExpectedCalibrationError(a.high4.reference),
                    ExpectedCalibrationError(b.high4.reference));
            }
        }
    }
}

// The history's probabilities mean what they say on held-out runs, from a reset and from the
// middle of a day, with an equal and a hall's prior: every reliability diagram's expected
// calibration error is at most 0.02 at 1,000 to 20,000 games, and the log-loss beats the count
// model of BIG and REG (the same bonuses, without their order and lengths) and the naive model
// on the same runs. From a reset the same holds for the history with the 純ハズレ count, whose
// log-loss beats the count model with 純ハズレ. The full check plays 12,000 runs to 20,000 games
// and 6,000 to 8,000 (a few seconds in Release); an unoptimised build (the sanitizer build)
// checks the log-loss on fewer, shorter runs.
TEST(HistoryCalibration, HoldsOnHeldOutRuns)
{
    struct Case
    {
        SettingPrior prior;
        HistoryStart start;
        std::int32_t runs;
        std::vector<std::int32_t> games;
    };
#ifdef NDEBUG
    const Case cases[] = {
        { kEqualPrior, HistoryStart::Reset, 8000, { 1000, 3000, 8000, 20000 } },
        { { 50, 25, 12, 7, 4, 2 }, HistoryStart::Reset, 4000, { 1000, 3000, 8000, 20000 } },
        { kEqualPrior, HistoryStart::Middle, 6000, { 1000, 3000, 8000 } },
    };
    constexpr bool kFull = true;
#else
    const Case cases[] = { { kEqualPrior, HistoryStart::Reset, 800, { 1000, 3000 } } };
    constexpr bool kFull = false;
#endif
    for (const Case& c : cases) {
        HistoryCalibrationRequest request;
        request.games = c.games;
        request.runs = c.runs;
        request.prior = c.prior;
        request.start = c.start;
        request.threads = 2;
        RunsControl control;
        const auto results = RunHistoryCalibration(ShippedSettingModel(), request, control);
        ASSERT_TRUE(results);
        for (const HistoryCalibrationResult& r : *results) {
            SCOPED_TRACE(testing::Message()
                << r.games << " games, prior " << c.prior[0] << ", "
                << (c.start == HistoryStart::Reset ? "reset" : "middle"));
            EXPECT_LT(r.history.logLoss, r.countsWithoutHazure.logLoss);
            EXPECT_LT(r.history.logLoss, r.naiveWithoutHazure.logLoss);
            const bool withHazure = c.start == HistoryStart::Reset;
            EXPECT_EQ(r.historyWithHazure.runs, withHazure ? c.runs : 0);
            if (withHazure) {
                EXPECT_LT(r.historyWithHazure.logLoss, r.countsWithHazure.logLoss);
                EXPECT_LT(r.historyWithHazure.logLoss, r.history.logLoss);
            }
            if (!kFull)
                continue;
            for (const CalibrationFigures* f : { &r.history, &r.historyWithHazure }) {
                if (f->runs == 0)
                    continue;
                EXPECT_LE(ExpectedCalibrationError(f->pooled.bins), 0.02);
                EXPECT_LE(ExpectedCalibrationError(f->top.bins), 0.02);
                EXPECT_LE(ExpectedCalibrationError(f->high4.bins), 0.02);
                EXPECT_LE(ExpectedCalibrationError(f->high5.bins), 0.02);
            }
        }
    }
}

} // namespace
