/*
 * Tests CheckExpectedValueInputs and AddQuitGames through tables of cases. Texts builds valid
 * boxes by default, so each case breaks only the box it names, or several boxes to show which one
 * is refused first. The tests cover the order of refusals, the request built from accepted texts,
 * the memory check with its exact boundary and its place after the other boxes, and that added
 * quit rules come back ascending without repeats.
 */
#include "expected/expected_inputs.h"
#include "simulation/integer_conversion.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// A fixed clock, so a blank seed box yields a known seed.
constexpr std::uint32_t kClock = 1700000000u;
// Memory that cannot run out, so only the boxes themselves can cause a refusal.
constexpr std::uint64_t kPlenty = std::numeric_limits<std::uint64_t>::max();

ExpectedValueInputTexts Texts(const char* games, const char* runCount, const char* setting,
    const char* quits = "0,1,32,193", const char* from = "通常 (ボーナス後)",
    const char* exchange = "5.0")
{
    // Valid runs' boxes: weight 1 for each setting, seed 9 and 2 threads.
    RunsInputTexts runs { games, runCount, setting, { "1", "1", "1", "1", "1", "1" }, "9", "2" };
    return { std::move(runs), std::string(quits), std::string(from), std::string(exchange) };
}

using Kind = RunsInputRejection::Kind;

} // namespace

TEST(ExpectedInputs, RefusesTheFirstBadBoxWithItsMessage)
{
    struct Case
    {
        const char* what;
        ExpectedValueInputTexts texts;
        RunsInputRejection refusal;
    };
    const std::string quitRange = "ヤメ時は、0～1920の整数にしてください。";
    const std::string exchange = "交換率 (100円あたりの枚数) は、0より大きい数にしてください。";
    const Case cases[] = {
        { "Play数 not an integer", Texts("8,000", "10", "6"),
            { Kind::NotInteger, ConversionErrorText("8,000") } },
        // Play数 is refused before the ヤメ時 list, which is also wrong.
        { "no games", Texts("0", "10", "6", ""),
            { Kind::Invalid, "Play数は、1以上にしてください。" } },
        { "no runs", Texts("100", "0", "6"),
            { Kind::Invalid, "試行回数は、1以上にしてください。" } },
        { "no setting", Texts("100", "10", "7"),
            { Kind::Invalid, "設定は、1～6、?、全設定、設定配分のいずれかにしてください。" } },
        { "an empty quit list", Texts("100", "10", "6", ""),
            { Kind::Invalid, "ヤメ時を1つ以上指定してください。" } },
        { "a quit rule past the longest countdown", Texts("100", "10", "6", "0,1921"),
            { Kind::Invalid, quitRange } },
        { "a quit rule below 0", Texts("100", "10", "6", "-1"), { Kind::Invalid, quitRange } },
        { "a quit rule that is no integer", Texts("100", "10", "6", "0,x"),
            { Kind::Invalid, std::string("ヤメ時: ").append(ConversionErrorText("x")) } },
        { "somewhere else to sit", Texts("100", "10", "6", "0", "夕方"),
            { Kind::Invalid, "座る台は、通常 (ボーナス後) か朝一 (リセット後) にしてください。" } },
        { "an exchange rate of 0", Texts("100", "10", "6", "0", "朝一 (リセット後)", "0"),
            { Kind::Invalid, exchange } },
        { "an exchange rate in words", Texts("100", "10", "6", "0", "朝一 (リセット後)", "等価"),
            { Kind::Invalid, exchange } },
        { "a blank exchange rate", Texts("100", "10", "6", "0", "朝一 (リセット後)", ""),
            { Kind::Invalid, exchange } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets the same clock and unlimited memory, so its refusal comes from its texts
        // alone.
        const auto checked = CheckExpectedValueInputs(c.texts, kClock, kPlenty);
        ASSERT_TRUE(std::holds_alternative<RunsInputRejection>(checked));
        // Comparing the whole rejection checks both its kind and its message text.
        EXPECT_EQ(std::get<RunsInputRejection>(checked), c.refusal);
    }
}

TEST(ExpectedInputs, AcceptedTextsMakeTheRequest)
{
    // A mixed plan weighting settings 3 and 6, a seed box of spaces, and quit rules out of order
    // with a stray space. The request is expected to hold them parsed and sorted.
    ExpectedValueInputTexts texts
        = Texts("8000", "2000", "設定配分", "193, 0,32", "朝一 (リセット後)", "5.6");
    texts.runs.weights = { "0", "0", "1", "0", "0", "2" };
    texts.runs.seed = "  ";
    const auto checked = CheckExpectedValueInputs(texts, kClock, kPlenty);
    ASSERT_TRUE(std::holds_alternative<ExpectedValueInputs>(checked));
    const ExpectedValueInputs& inputs = std::get<ExpectedValueInputs>(checked);
    ExpectedValueRequest expected;
    expected.games = 8000;
    expected.runs = 2000;
    expected.plan = { SettingPlan::Kind::Mix, 1, { 0, 0, 1, 0, 0, 2 } };
    expected.seed = kClock; // blank: the clock's
    expected.threads = 2;
    expected.quitGames = { 0, 32, 193 };
    expected.stretches = EntryStretches::FromReset;
    EXPECT_EQ(inputs.request, expected);
    EXPECT_EQ(inputs.exchange, 5.6);

    const auto plain = std::get<ExpectedValueInputs>(
        CheckExpectedValueInputs(Texts("300", "4", "全設定"), kClock, kPlenty));
    EXPECT_EQ(plain.request.plan.kind, SettingPlan::Kind::All);
    // With a seed box of 9, that value is used instead of the clock.
    EXPECT_EQ(plain.request.seed, 9u);
    EXPECT_EQ(plain.request.stretches, EntryStretches::AfterBonus);
    EXPECT_EQ(plain.exchange, 5.0);
}

TEST(ExpectedInputs, APassThatDoesNotFitInMemoryIsRefusedLast)
{
    ExpectedValueInputTexts texts = Texts("8000", "100", "全設定");
    const auto accepted
        = std::get<ExpectedValueInputs>(CheckExpectedValueInputs(texts, kClock, kPlenty));
    // The bytes the accepted request needs set the boundary: that many pass, and one byte fewer is
    // refused.
    const std::uint64_t needed = ExpectedValueMemoryBytes(accepted.request);
    EXPECT_TRUE(std::holds_alternative<ExpectedValueInputs>(
        CheckExpectedValueInputs(texts, kClock, needed)));
    EXPECT_EQ(std::get<RunsInputRejection>(CheckExpectedValueInputs(texts, kClock, needed - 1)),
        (RunsInputRejection {
            Kind::Invalid, "ヤメ時やスレッド数が多すぎて、集計がメモリに収まりません。" }));
    // A bad exchange rate is said before the memory.
    texts.exchange = "-5";
    // With 0 bytes both the exchange rate and the memory would fail, and the exchange rate's
    // message is the one returned.
    EXPECT_EQ(std::get<RunsInputRejection>(CheckExpectedValueInputs(texts, kClock, 0)).message,
        "交換率 (100円あたりの枚数) は、0より大きい数にしてください。");
}

TEST(ExpectedInputs, AddingQuitRulesKeepsTheListAscendingWithoutRepeats)
{
    using List = std::vector<std::int32_t>;
    struct Case
    {
        List before;
        const char* typed;
        std::variant<List, std::string> after;
    };
    const Case cases[] = {
        { { 0, 1, 32, 193 }, "400", List { 0, 1, 32, 193, 400 } },
        { { 0, 1, 32, 193 }, "16", List { 0, 1, 16, 32, 193 } },
        { { 0, 1, 32, 193 }, "32", List { 0, 1, 32, 193 } }, // already there
        { {}, "100,5,100", List { 5, 100 } },
        { { 0 }, "1921", std::string("ヤメ時は、0～1920の整数にしてください。") },
        { { 0 }, "", std::string("ヤメ時を1つ以上指定してください。") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Comparing variants checks the alternative as well as its value, so a list returned where
        // a message is expected fails the test.
        EXPECT_EQ(AddQuitGames(c.before, c.typed), c.after);
    }
}
