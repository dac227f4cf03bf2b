/*
 * Tests CheckAnalysisInputs on typed texts. Accepted texts must become the expected requests, and
 * refused texts must give the message of the first box that fails, with memory checked after every
 * box. It also checks that the mix presets pass CheckAnalysisRequest and that ClockSeed gives a
 * new seed to analyses started in the same second or after the clock was set back.
 */
#include "analysis/analysis_inputs.h"
#include "simulation/integer_conversion.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// The clock seed passed to every check, so a blank seed box must give exactly this value.
constexpr std::uint32_t kClock = 1700000000u;
// The largest figure, so memory never decides the cases in the table.
constexpr std::uint64_t kPlenty = std::numeric_limits<std::uint64_t>::max();

// The seed "7" and threads "2" match the defaults of Request below, so most cases only name games,
// runs and setting.
AnalysisInputTexts Texts(const char* games, const char* runs, const char* setting,
    const char* seed = "7", const char* threads = "2")
{
    AnalysisInputTexts texts;
    texts.games = games;
    texts.runs = runs;
    texts.setting = setting;
    texts.weights = { "1", "1", "1", "1", "1", "1" };
    texts.seed = seed;
    texts.threads = threads;
    return texts;
}

// The setting text 設定配分 chooses the mix, which is the only plan whose weights are read.
AnalysisInputTexts Mix(std::array<std::string, 6> weights)
{
    AnalysisInputTexts texts = Texts("100", "10", "設定配分");
    texts.weights = std::move(weights);
    return texts;
}

// firstRun and bandPoints keep their defaults (run 0, the full band), as CheckAnalysisInputs
// leaves them.
AnalysisRequest Request(std::int32_t games, std::int32_t runs, SettingPlan plan,
    std::uint32_t seed = 7, std::int32_t threads = 2)
{
    AnalysisRequest request;
    request.games = games;
    request.runs = runs;
    request.plan = plan;
    request.seed = seed;
    request.threads = threads;
    return request;
}

SettingPlan Fixed(std::int32_t setting) { return { SettingPlan::Kind::Fixed, setting, {} }; }
// Hidden and All requests compare equal only with setting 1 and no weights, since whole requests
// are compared with ==.
SettingPlan Planned(SettingPlan::Kind kind) { return { kind, 1, {} }; }
SettingPlan Weights(std::array<std::int32_t, 6> weights)
{
    return { SettingPlan::Kind::Mix, 1, weights };
}

using Kind = AnalysisInputRejection::Kind;

} // namespace

TEST(AnalysisInputs, AcceptsTextsIntoRequestsOrSaysWhy)
{
    struct Case
    {
        const char* what;
        AnalysisInputTexts texts;
        std::variant<AnalysisRequest, AnalysisInputRejection> expected;
    };
    // The trailing space makes "8000 " fail to convert, while leading spaces are accepted.
    const AnalysisInputRejection notInteger8000 { Kind::NotInteger, ConversionErrorText("8000 ") };
    // In the refusal cases, later boxes also hold bad text; the expected message is always the
    // first bad box's.
    const Case cases[] = {
        { "a fixed setting", Texts("8000", "100", "6"), Request(8000, 100, Fixed(6)) },
        { "leading spaces and hexadecimal", Texts("  8000", "$10", " 3"),
            Request(8000, 16, Fixed(3)) },
        { "hidden", Texts("50", "3", "?"), Request(50, 3, Planned(SettingPlan::Kind::Hidden)) },
        { "all settings", Texts("50", "3", "全設定"),
            Request(50, 3, Planned(SettingPlan::Kind::All)) },
        { "a mix", Mix({ "1", "0", "0", "0", "0", "2" }),
            Request(100, 10, Weights({ 1, 0, 0, 0, 0, 2 })) },
        { "weights are not read without the mix",
            [] {
                AnalysisInputTexts texts = Texts("50", "3", "2");
                // These weights would each be refused, but with a fixed setting they are never
                // read.
                texts.weights = { "x", "", "-1", "", "", "" };
                return texts;
            }(),
            Request(50, 3, Fixed(2)) },
        { "a blank seed takes the clock", Texts("50", "3", "1", ""),
            Request(50, 3, Fixed(1), kClock) },
        { "spaces are blank too", Texts("50", "3", "1", "   "), Request(50, 3, Fixed(1), kClock) },
        { "the largest seed", Texts("50", "3", "1", "4294967295"),
            Request(50, 3, Fixed(1), 4294967295u) },
        { "the most threads", Texts("50", "3", "1", "7", "256"), Request(50, 3, Fixed(1), 7, 256) },

        { "Play数 not an integer", Texts("8000 ", "x", "9"), notInteger8000 },
        { "Play数 below one comes before later boxes", Texts("0", "x", "9"),
            AnalysisInputRejection { Kind::Invalid, "Play数は、1以上にしてください。" } },
        { "試行回数 not an integer", Texts("10", "1.5", "9"),
            AnalysisInputRejection { Kind::NotInteger, ConversionErrorText("1.5") } },
        { "試行回数 below one", Texts("10", "0", "9"),
            AnalysisInputRejection { Kind::Invalid, "試行回数は、1以上にしてください。" } },
        { "a setting out of range", Texts("10", "5", "7"),
            AnalysisInputRejection {
                Kind::Invalid, "設定は、1～6、?、全設定、設定配分のいずれかにしてください。" } },
        { "a setting that is no choice", Texts("10", "5", "all"),
            AnalysisInputRejection {
                Kind::Invalid, "設定は、1～6、?、全設定、設定配分のいずれかにしてください。" } },
        { "a weight not an integer", Mix({ "1", "1", "a", "1", "1", "1" }),
            AnalysisInputRejection { Kind::NotInteger, ConversionErrorText("a") } },
        { "a negative weight", Mix({ "1", "1", "-1", "1", "1", "1" }),
            AnalysisInputRejection { Kind::Invalid, "設定配分の重みは、0以上にしてください。" } },
        { "weights without a total", Mix({ "0", "0", "0", "0", "0", "0" }),
            AnalysisInputRejection {
                Kind::Invalid, "設定配分の重みの合計は、1以上にしてください。" } },
        { "a seed too large", Texts("10", "5", "1", "4294967296"),
            AnalysisInputRejection { Kind::Invalid,
                "シードは、空欄 (時刻から決めます) または0～4294967295の整数にしてください。" } },
        { "a negative seed", Texts("10", "5", "1", "-1"),
            AnalysisInputRejection { Kind::Invalid,
                "シードは、空欄 (時刻から決めます) または0～4294967295の整数にしてください。" } },
        { "threads not an integer", Texts("10", "5", "1", "", "two"),
            AnalysisInputRejection { Kind::NotInteger, ConversionErrorText("two") } },
        { "no threads", Texts("10", "5", "1", "", "0"),
            AnalysisInputRejection { Kind::Invalid, "スレッド数は、1～256にしてください。" } },
        { "too many threads", Texts("10", "5", "1", "", "257"),
            AnalysisInputRejection { Kind::Invalid, "スレッド数は、1～256にしてください。" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckAnalysisInputs(c.texts, kClock, kPlenty), c.expected);
    }
}

TEST(AnalysisInputs, RefusesAnAnalysisThatDoesNotFitInMemoryLast)
{
    // 8000 games of 100000 runs of all settings make 600000 rows. The memory limit is then tested
    // at its exact boundary: it fits at needed and is refused at needed - 1.
    const AnalysisInputTexts texts = Texts("8000", "100000", "全設定");
    const auto request = std::get<AnalysisRequest>(CheckAnalysisInputs(texts, kClock, kPlenty));
    const std::uint64_t needed = AnalysisMemoryBytes(request);
    EXPECT_TRUE(
        std::holds_alternative<AnalysisRequest>(CheckAnalysisInputs(texts, kClock, needed)));
    const auto refused = CheckAnalysisInputs(texts, kClock, needed - 1);
    ASSERT_TRUE(std::holds_alternative<AnalysisInputRejection>(refused));
    const auto& rejection = std::get<AnalysisInputRejection>(refused);
    EXPECT_EQ(rejection.kind, Kind::Invalid);
    // The refusal carries the same message CheckAnalysisRequest gives for that memory figure.
    EXPECT_EQ(rejection.message, *CheckAnalysisRequest(request, needed - 1));
    // A smaller box refused earlier wins over the memory.
    const AnalysisInputTexts noThreads = Texts("8000", "100000", "全設定", "7", "0");
    // With 0 bytes available, the bad thread count is still reported, because the boxes are
    // checked before the memory.
    EXPECT_EQ(std::get<AnalysisInputRejection>(CheckAnalysisInputs(noThreads, kClock, 0)).message,
        "スレッド数は、1～256にしてください。");
}

TEST(AnalysisInputs, PresetsAreValidMixes)
{
    // Each preset's weights must be non-negative with a positive total.
    for (const SettingMixPreset& preset : kSettingMixPresets) {
        SCOPED_TRACE(preset.name);
        AnalysisRequest request;
        request.plan = Weights(preset.weights);
        EXPECT_FALSE(CheckAnalysisRequest(request, kPlenty));
    }
}

TEST(AnalysisInputs, ClockSeedsOfOneProgramDiffer)
{
    struct Case
    {
        std::uint32_t clock;
        std::optional<std::uint32_t> previous;
        std::uint32_t seed;
    };
    // In the fourth case, clock 1700000001 is not later than the previous 1700000002, so the seed
    // is 1700000003. A clock set back likewise continues from the previous seed.
    const Case cases[] = {
        { 1700000000, std::nullopt, 1700000000 }, // the first: the clock
        { 1700000001, 1700000000, 1700000001 }, // a second later: the clock
        { 1700000000, 1700000000, 1700000001 }, // the same second: the next seed
        { 1700000001, 1700000002, 1700000003 }, // three in two seconds
        { 1600000000, 1700000000, 1700000001 }, // a clock set back
        { 1700000100, 1700000002, 1700000100 }, // later again: the clock
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        EXPECT_EQ(ClockSeed(c.clock, c.previous), c.seed);
    }
}
