/*
 * Tests RunAnalysis and the helpers around it. The results must not change with the thread count.
 * A cancelled analysis must keep a prefix of whole runs that matches a shorter analysis. Band game
 * counts must be spaced evenly. CheckAnalysisRequest must refuse requests that are invalid or too
 * large for the memory given. The runs of one analysis must behave as independent samples. Each
 * RunAnalysis call gets a fresh RunsControl, because the control carries the progress counters,
 * the cancel flag and the cancel-at-rows limit that the call reads and writes.
 */
#include "analysis/analysis.h"
#include "analysis/summary.h"
#include "analysis/summary_texts.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Builds a request from a plan text with a fixed seed, so repeated calls play the same draws.
// std::get throws if ParseSettingPlan did not return a SettingPlan, so a mistyped plan in a test
// fails loudly instead of running some other plan.
AnalysisRequest Request(const char* plan, std::int32_t games, std::int32_t runs)
{
    AnalysisRequest request;
    request.games = games;
    request.runs = runs;
    request.plan = std::get<SettingPlan>(ParseSettingPlan(plan));
    request.seed = 31337;
    return request;
}

// Summarizes the rows together with the band and joins the aligned text to the TSV output.
// Comparing the two strings then catches a difference in either rendering.
std::string SummaryTexts(const AnalysisResult& result)
{
    const AnalysisSummary summary = SummarizeRuns(result.rows, &result.band);
    std::ostringstream out;
    WriteSummaryTsv(out, summary);
    return AlignedSummaryText(summary) + out.str();
}

} // namespace

TEST(Analysis, EveryThreadCountGivesTheSameRowsBandAndSummary)
{
    // The plans cover a single setting, the "?" plan, a weighted mix that includes zero weights,
    // and all settings, which gives six rows per run.
    for (const char* plan : { "6", "?", "mix:1,0,0,0,2,7", "all" }) {
        SCOPED_TRACE(plan);
        AnalysisRequest request = Request(plan, 2000, 23);
        // A nonzero first run checks that run indices are offset by firstRun rather than counted
        // from zero.
        request.firstRun = 100;
        request.threads = 1;
        RunsControl control;
        const AnalysisResult one = RunAnalysis(request, control);
        ASSERT_FALSE(one.partial);
        ASSERT_EQ(one.band.games.size(), static_cast<std::size_t>(kMaxBandPoints));
        // The band keeps one sample per band game count for each row, row after row, so its size
        // is the row count times the count of band points.
        ASSERT_EQ(one.band.medals.size(), one.rows.size() * one.band.games.size());
        // The thread counts include 64, which is more threads than the 23 runs. Every count must
        // reproduce the one-thread rows, band and summary text exactly.
        for (std::int32_t threads : { 2, 3, 64 }) {
            SCOPED_TRACE(threads);
            request.threads = threads;
            RunsControl again;
            const AnalysisResult many = RunAnalysis(request, again);
            EXPECT_FALSE(many.partial);
            EXPECT_EQ(many.rows, one.rows);
            EXPECT_EQ(many.band, one.band);
            EXPECT_EQ(SummaryTexts(many), SummaryTexts(one));
        }
        // A row's last band sample is its final balance; rows come in run order.
        for (std::size_t k = 0; k < one.rows.size(); ++k) {
            const RunRow& row = one.rows[k];
            // Row k belongs to run 100 + k / RowsPerRun. With "all", rows 0 to 5 are run 100 and
            // rows 6 to 11 are run 101.
            EXPECT_EQ(row.run, 100 + static_cast<std::int64_t>(k) / RowsPerRun(request.plan));
            // Row k's samples span indices k*counts to (k+1)*counts - 1. The first sample is taken
            // at zero games, so it is 0. The last is taken at the final game count, so it equals
            // the row's medals.
            EXPECT_EQ(one.band.medals[(k + 1) * one.band.games.size() - 1], row.medals);
            EXPECT_EQ(one.band.medals[k * one.band.games.size()], 0);
        }
    }
}

TEST(Analysis, ACancelledAnalysisKeepsTheCompleteRunsBeforeTheFirstMissingOne)
{
    // Far more work than the first progress call leaves time for.
    AnalysisRequest request = Request("all", 20000, 100000);
    request.threads = 2;
    request.bandPoints = 10;
    RunsControl control;
    std::int64_t seenRuns = -1;
    // The callback runs on the calling thread. It records the progress seen so far, then cancels
    // on its first call, long before 100000 runs of 20000 games could finish.
    const AnalysisResult cancelled = RunAnalysis(request, control, [&] {
        seenRuns = control.runsDone.load();
        control.cancel = true;
    });
    ASSERT_TRUE(cancelled.partial);
    EXPECT_GE(seenRuns, 0);
    // Six is RowsPerRun for "all", so a cancel must never leave a run with only some of its
    // settings.
    ASSERT_EQ(cancelled.rows.size() % 6, 0u);
    const auto kept = static_cast<std::int32_t>(cancelled.rows.size() / 6);
    // The kept rows can never exceed the count the control last published.
    EXPECT_LE(cancelled.rows.size(), static_cast<std::size_t>(control.runsDone.load()));

    // The same as an analysis of that many runs.
    if (kept > 0) {
        request.runs = kept;
        RunsControl whole;
        const AnalysisResult shorter = RunAnalysis(request, whole);
        EXPECT_EQ(cancelled.rows, shorter.rows);
        EXPECT_EQ(cancelled.band, shorter.band);
    }
    // With bandPoints set to 10, a cancelled result still carries exactly ten samples per kept
    // row.
    EXPECT_EQ(cancelled.band.medals.size(), cancelled.rows.size() * 10);

    // A cancel that is already set before the call must give a partial result with no rows and an
    // empty band.
    RunsControl before;
    before.cancel = true;
    const AnalysisResult none = RunAnalysis(Request("6", 100, 5), before);
    EXPECT_TRUE(none.partial);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_TRUE(none.band.medals.empty());
}

// cancelAtRows makes the run loop cancel once that many rows are done. With "all" and a limit of
// 8, run 1 has only two of its six rows, so just run 0's six rows survive. With one row per run, a
// limit of 7 keeps 7 rows.
TEST(Analysis, ACancelAtAKnownRowKeepsTheWholeRunsBeforeIt)
{
    struct Case
    {
        const char* plan;
        std::int64_t cancelAtRows;
        std::size_t keptRows; // whole run indices: six rows each for all settings
    };
    const Case cases[] = {
        { "6", 7, 7 },
        { "?", 1, 1 },
        { "all", 6, 6 },
        { "all", 8, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plan << " at row " << c.cancelAtRows);
        AnalysisRequest request = Request(c.plan, 1500, 40);
        request.threads = 1;
        RunsControl control;
        control.cancelAtRows = c.cancelAtRows;
        const AnalysisResult cancelled = RunAnalysis(request, control);
        EXPECT_TRUE(cancelled.partial);
        ASSERT_EQ(cancelled.rows.size(), c.keptRows);
        // Converts kept rows back to runs: 6 / 6 gives 1 run for "all", and 7 / 1 gives 7 runs for
        // "6".
        request.runs = static_cast<std::int32_t>(c.keptRows) / RowsPerRun(request.plan);
        RunsControl whole;
        const AnalysisResult shorter = RunAnalysis(request, whole);
        EXPECT_EQ(cancelled.rows, shorter.rows);
        EXPECT_EQ(cancelled.band, shorter.band);
    }
}

TEST(Analysis, BandGameCountsAreEvenlySpacedFromZeroToThePlayNum)
{
    struct Case
    {
        std::int32_t games;
        std::int32_t points;
        std::vector<std::int32_t> counts;
    };
    // The expected counts hold min(points, games + 1) entries running from 0 to games. For
    // example, 10 games with 4 points gives 0, 10/3 floored to 3, 20/3 floored to 6, then 10. One
    // point keeps only the end, and zero points gives nothing.
    const Case cases[] = {
        { 10, 200, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } },
        { 1, 200, { 0, 1 } },
        { 8000, 5, { 0, 2000, 4000, 6000, 8000 } },
        { 10, 4, { 0, 3, 6, 10 } },
        { 7, 1, { 7 } },
        { 7, 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.games << " games, " << c.points << " points");
        EXPECT_EQ(BandGameCounts(c.games, c.points), c.counts);
    }
    // At the largest int32 Play数, 200 points must neither overflow nor lose the exact end value,
    // and the counts must stay ascending.
    const std::vector<std::int32_t> wide = BandGameCounts(2147483647, 200);
    ASSERT_EQ(wide.size(), 200u);
    EXPECT_EQ(wide.back(), 2147483647);
    EXPECT_TRUE(std::is_sorted(wide.begin(), wide.end()));
}

TEST(Analysis, RefusesRequestsThatCannotRunOrDoNotFit)
{
    // Each case starts from a valid request (plan "6", 8000 games, 1000 runs) and changes one
    // field, so each refusal can be traced to that field.
    const auto with = [](auto change) {
        AnalysisRequest request = Request("6", 8000, 1000);
        change(request);
        return request;
    };
    // Gives 2^40 available bytes, so only the validity checks can refuse these cases.
    constexpr std::uint64_t kPlenty = std::uint64_t { 1 } << 40;
    struct Case
    {
        AnalysisRequest request;
        std::uint64_t available;
        const char* message; // "" when accepted
    };
    // An empty message means the request must be accepted. Any other message is a fragment the
    // refusal must contain. In the memory cases, 530 rows fit in 1.5 MiB, and with six rows per
    // run under "all" that allows 530 / 6 = 88 runs.
    const Case cases[] = {
        { with([](AnalysisRequest&) {}), kPlenty, "" },
        { with([](AnalysisRequest& r) { r.games = 0; }), kPlenty, "Play数は、1以上" },
        { with([](AnalysisRequest& r) { r.runs = 0; }), kPlenty, "試行回数は、1以上" },
        { with([](AnalysisRequest& r) { r.threads = 0; }), kPlenty, "スレッド数は、1～256" },
        { with([](AnalysisRequest& r) { r.firstRun = -1; }), kPlenty, "開始番号は、0以上" },
        { with([](AnalysisRequest& r) { r.firstRun = kMaxRunIndex - 999; }), kPlenty, "" },
        { with([](AnalysisRequest& r) { r.firstRun = kMaxRunIndex - 998; }), kPlenty,
            "14,531,912以下" },
        { with([](AnalysisRequest& r) { r.plan.setting = 7; }), kPlenty, "設定は" },
        { with([](AnalysisRequest& r) {
             r.plan.kind = SettingPlan::Kind::Mix;
             r.plan.weights = {};
         }),
            kPlenty, "合計は、1以上" },
        { with([](AnalysisRequest& r) { r.bandPoints = 201; }), kPlenty, "200" },
        // 1000 rows of 88 + 800 + 100 bytes and 1 MiB: fit in 2 MiB; 1.5 MiB holds 524288 / 988.
        { with([](AnalysisRequest&) {}), 2u << 20, "" },
        { with([](AnalysisRequest&) {}), 3u << 19, "試行回数は、530以下" },
        { with([](AnalysisRequest& r) { r.plan.kind = SettingPlan::Kind::All; }), 3u << 19,
            "試行回数は、88以下" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::optional<std::string> refusal = CheckAnalysisRequest(c.request, c.available);
        if (c.message[0] == '\0') {
            EXPECT_EQ(refusal, std::nullopt);
        } else {
            ASSERT_TRUE(refusal.has_value());
            // On a mismatch, prints the whole refusal so the failing fragment is easy to compare.
            EXPECT_NE(refusal->find(c.message), std::string::npos) << *refusal;
        }
    }
    // Memory does not grow with the Play数.
    EXPECT_EQ(AnalysisMemoryBytes(with([](AnalysisRequest& r) { r.games = 2147483647; })),
        AnalysisMemoryBytes(with([](AnalysisRequest&) {})));
}

// Slow (about 200 M games: 3 s in Release), so CTest runs it on its own, in the Release build
// only (analysis_runs_uncorrelated). If the runs of one
// analysis were correlated, the mean balance would spread between seeds by more than the
// standard error that each analysis states from its own runs (a stride of exactly 2^40 gives
// a ratio of about 1.9; independent runs give 1 within about 7%).
TEST(Analysis, RunsOfOneAnalysisAreUncorrelated)
{
    // Plays 100 analyses that differ only in their seed. It compares how far their mean balances
    // spread with the average standard error each analysis states, sd / sqrt(runs). The ratio of
    // the two should be near 1.
    constexpr int kSeeds = 100;
    double sumOfMeans = 0;
    double sumOfSquaredMeans = 0;
    double sumOfErrors = 0;
    for (int k = 0; k < kSeeds; ++k) {
        AnalysisRequest request = Request("6", 2000, 1000);
        request.seed = static_cast<std::uint32_t>(1000 + k);
        request.threads = 2;
        // Zero band points skips the band, since only the final rows feed the summary here.
        request.bandPoints = 0;
        RunsControl control;
        const AnalysisSummary summary = SummarizeRuns(RunAnalysis(request, control).rows);
        const GroupSummary& group = summary.groups.at(0);
        sumOfMeans += group.medalsMean;
        sumOfSquaredMeans += group.medalsMean * group.medalsMean;
        sumOfErrors += group.medalsSd / std::sqrt(static_cast<double>(group.runs));
    }
    const double mean = sumOfMeans / kSeeds;
    // The sample standard deviation of the 100 means, using (sum of squares - n * mean^2) / (n -
    // 1).
    const double between = std::sqrt((sumOfSquaredMeans - kSeeds * mean * mean) / (kSeeds - 1));
    const double stated = sumOfErrors / kSeeds;
    // The window from 0.75 to 1.3 lets independent runs pass and catches the ratio near 1.9 that
    // correlated runs give.
    EXPECT_LT(between / stated, 1.3) << "between seeds " << between << ", stated " << stated;
    EXPECT_GT(between / stated, 0.75) << "between seeds " << between << ", stated " << stated;
}
