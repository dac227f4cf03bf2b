#include "analysis/progress_text.h"

#include <gtest/gtest.h>
#include <limits>

TEST(ProgressText, RunsRateAndTimeRemaining)
{
    struct Case
    {
        std::int64_t runsDone;
        std::int64_t totalRuns;
        std::int64_t gamesDone;
        std::int32_t games;
        double seconds;
        AnalysisProgressTexts expected;
    };
    const Case cases[] = {
        // Nothing timed yet: no rate, no estimate.
        { 0, 10000, 0, 8000, 0, { 0, "0 / 10,000回", "", "" } },
        { 0, 10000, 0, 8000, 0.4, { 0, "0 / 10,000回", "", "" } },
        // 20 M of 80 M games in 0.5 s: 4,000万 a second, 60 M games left take 1.5 s (rounded up).
        { 2500, 10000, 20'000'000, 8000, 0.5,
            { 25, "2,500 / 10,000回", "4,000万G/秒", "残り 2秒" } },
        // Below 10万 a second one decimal; minutes and seconds.
        { 0, 10, 5000, 1'000'000, 1.0, { 0, "0 / 10回", "0.5万G/秒", "残り 33分19秒" } },
        // Hours and minutes: 3,725 s left.
        { 1, 2, 1000, 1'863'000, 1.0, { 0, "1 / 2回", "0.1万G/秒", "残り 1時間02分" } },
        // The end: the bar full, no estimate.
        { 10, 10, 80'000, 8000, 2.0, { 100, "10 / 10回", "4.0万G/秒", "" } },
        // Every row done though the last polls have not added their games yet.
        { 10, 10, 79'000, 8000, 2.0, { 100, "10 / 10回", "4.0万G/秒", "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.runs);
        const AnalysisProgressTexts texts
            = DescribeAnalysisProgress(c.runsDone, c.totalRuns, c.gamesDone, c.games, c.seconds);
        EXPECT_EQ(texts.percent, c.expected.percent);
        EXPECT_EQ(texts.runs, c.expected.runs);
        EXPECT_EQ(texts.rate, c.expected.rate);
        EXPECT_EQ(texts.remaining, c.expected.remaining);
    }
}

TEST(ProgressText, OutcomeOfCompleteAndCancelledAnalyses)
{
    AnalysisResult result;
    result.request.games = 8000;
    result.request.plan.kind = SettingPlan::Kind::All;
    result.request.runs = 10;
    result.rows.resize(12);
    EXPECT_EQ(AnalysisOutcomeText(result, 1.26), "分析完了: 2回 × 8,000G (96,000G、1.3秒)");
    result.partial = true;
    result.request.firstRun = 5;
    EXPECT_EQ(
        AnalysisOutcomeText(result, 1.25), "中止しました。完了した 2回 (回 5～6) の集計です。");
    result.rows.clear();
    EXPECT_EQ(AnalysisOutcomeText(result, 0.1), "中止しました。完了した回はありません。");
}

TEST(ProgressText, GroupsThousands)
{
    struct Case
    {
        std::int64_t value;
        const char* text;
    };
    const Case cases[] = {
        { 0, "0" },
        { 999, "999" },
        { 1000, "1,000" },
        { -1234567, "-1,234,567" },
        { std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupedText(c.value), c.text);
}
