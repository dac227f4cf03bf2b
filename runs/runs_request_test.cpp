/*
 * Table-driven tests of CheckRunsRequest, CheckSettingWeights, ParseWeights and RunThreadsFor.
 * Each case pairs an input with an expected piece of the refusal text, where an empty text means
 * the input is accepted. The loops use SCOPED_TRACE with that text so that a failing row can be
 * found. Each limit is tried on both sides of its boundary.
 */
#include "runs/runs_request.h"
#include "runs/setting_weights.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Starts from a default request with 8000 games and 1000 runs, so each case changes only the field
// it tests while every other field passes.
RunsRequest With(void (*change)(RunsRequest&))
{
    RunsRequest request;
    request.games = 8000;
    request.runs = 1000;
    change(request);
    return request;
}

} // namespace

TEST(RunsRequest, RefusesRunsThatCannotBePlayed)
{
    struct Case
    {
        RunsRequest request;
        // Matched as a substring with find, so a case names only the telling part of the message.
        const char* message; // "" when accepted
    };
    const Case cases[] = {
        { With([](RunsRequest&) {}), "" },
        { With([](RunsRequest& r) { r.games = 0; }), "Play数は、1以上" },
        { With([](RunsRequest& r) { r.runs = 0; }), "試行回数は、1以上" },
        { With([](RunsRequest& r) { r.threads = 0; }), "スレッド数は、1～256" },
        { With([](RunsRequest& r) { r.threads = 256; }), "" },
        { With([](RunsRequest& r) { r.threads = 257; }), "スレッド数は、1～256" },
        { With([](RunsRequest& r) { r.plan.setting = 0; }), "設定は" },
        // A window starts at run 0 and has no 開始番号: the limit is one of 試行回数.
        { With([](RunsRequest& r) { r.runs = kMaxRunIndex + 1; }), "" },
        { With([](RunsRequest& r) { r.runs = 1000000000; }), "試行回数は、14,531,913以下" },
        { With([](RunsRequest& r) {
             // firstRun is not 0 here, so the refusal names the sum against kMaxRunIndex, which
             // the expected text shows as 14,531,912.
             r.firstRun = 5;
             r.runs = kMaxRunIndex;
         }),
            "開始番号 + 試行回数 - 1 は、14,531,912以下" },
        { With([](RunsRequest& r) { r.firstRun = -1; }), "開始番号は、0以上" },
        { With([](RunsRequest& r) {
             r.plan.kind = SettingPlan::Kind::Mix;
             // The total is 65,536, exactly kMaxDrawnWeightTotal and the largest accepted; the
             // next case totals 65,537 and is refused.
             r.plan.weights = { 1, 0, 0, 0, 0, 65535 };
         }),
            "" },
        { With([](RunsRequest& r) {
             r.plan.kind = SettingPlan::Kind::Mix;
             r.plan.weights = { 1, 0, 0, 0, 0, 65536 };
         }),
            "65,536以下" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::optional<std::string> refusal = CheckRunsRequest(c.request);
        // An empty expected text means the request must pass.
        if (c.message[0] == '\0') {
            EXPECT_EQ(refusal, std::nullopt);
        } else {
            ASSERT_TRUE(refusal.has_value());
            // Streaming `*refusal` prints the actual message when the substring is missing.
            EXPECT_NE(refusal->find(c.message), std::string::npos) << *refusal;
        }
    }
}

TEST(SettingWeights, OneRuleForPriorsAndDraws)
{
    struct Case
    {
        SettingWeights weights;
        WeightUse use;
        const char* message; // "" when accepted
    };
    // Six of either value totals far beyond both the draw cap and the 32-bit range.
    constexpr std::int32_t kBillion = 1000000000;
    constexpr std::int32_t kLargest = 2147483647;
    const Case cases[] = {
        { { 1, 1, 1, 1, 1, 1 }, WeightUse::Draw, "" },
        { { 0, 0, 0, 0, 0, 1 }, WeightUse::Draw, "" },
        { { 0, 0, 0, 0, 0, 0 }, WeightUse::Prior, "合計は、1以上" },
        { { 1, -1, 1, 1, 1, 1 }, WeightUse::Prior, "0以上" },
        // Six weights of 10^9 drew settings 1 to 3 only; six of 2^31 - 1 setting 1 every time.
        { { kBillion, kBillion, kBillion, kBillion, kBillion, kBillion }, WeightUse::Draw,
            "合計は、65,536以下" },
        { { kLargest, kLargest, kLargest, kLargest, kLargest, kLargest }, WeightUse::Draw,
            "合計は、65,536以下" },
        // A prior is not drawn: its total may be anything 64 bits hold.
        { { kLargest, kLargest, kLargest, kLargest, kLargest, kLargest }, WeightUse::Prior, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::optional<std::string> refusal = CheckSettingWeights(c.weights, c.use);
        if (c.message[0] == '\0') {
            EXPECT_EQ(refusal, std::nullopt);
        } else {
            ASSERT_TRUE(refusal.has_value());
            EXPECT_NE(refusal->find(c.message), std::string::npos) << *refusal;
        }
    }
    // Six INT32_MAX weights total 12,884,901,882, which only a 64-bit sum can hold.
    EXPECT_EQ(SettingWeightTotal({ kLargest, kLargest, kLargest, kLargest, kLargest, kLargest }),
        6 * std::int64_t { kLargest });
}

TEST(SettingWeights, ParsesSixWeightsInOrder)
{
    // The last item, "$1", is expected to read as 1 through ConvertInteger.
    EXPECT_EQ(std::get<SettingWeights>(ParseWeights("4,4,3,2,1,$1")),
        (SettingWeights { 4, 4, 3, 2, 1, 1 }));
    // Five items fail the count check after the loop, and seven fail it inside the loop when the
    // seventh item is reached.
    EXPECT_EQ(std::get<std::string>(ParseWeights("1,1,1,1,1")),
        "設定配分の重みは、6つをカンマ区切りで指定してください。");
    EXPECT_EQ(std::get<std::string>(ParseWeights("1,1,1,1,1,1,1")),
        "設定配分の重みは、6つをカンマ区切りで指定してください。");
    // The label goes in front of the conversion error for the second item.
    EXPECT_EQ(std::get<std::string>(ParseWeights("1,x,1,1,1,1", "設定配分")),
        "設定配分: 'x' は整数ではありません");
}

TEST(RunsRequest, UsesOneThreadPerCoreUpToTheLimit)
{
    struct Case
    {
        unsigned cores;
        std::int32_t threads;
    };
    // 0 cores gives 1 thread, and 257 or 1024 cores give 256.
    const Case cases[]
        = { { 0, 1 }, { 1, 1 }, { 2, 2 }, { 64, 64 }, { 256, 256 }, { 257, 256 }, { 1024, 256 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cores);
        EXPECT_EQ(RunThreadsFor(c.cores), c.threads);
    }
}
