/*
 * Tests the start command's checks and the memory budget behind them. CheckStartInputs is driven
 * through a table of typed texts that pins the order of the checks and each refusal's kind and
 * message, and CheckStartTexts must agree with it on every refusal except the memory one. The
 * MemoryBudget tests rebuild the byte estimate by hand and check that each largest Play数 fits
 * while one more does not, and that the refusal names that largest value.
 */
#include "simulation/integer_conversion.h"
#include "simulation/memory_budget.h"
#include "simulation/start_check.h"

#include <array>
#include <gtest/gtest.h>

namespace {

// Plenty for every accepted case below; the 2^31-entry limit still refuses the largest Play数.
const MemoryBudget kAmple(~0ull / 4);

} // namespace

// Each row gives its texts as Play数, setting, Sim回数, the order CheckStartInputs takes them. The
// first failing check alone decides: in the row "-2147483648", "x", "x" all three texts are bad,
// yet the refusal is PlayNumBelowOne.
TEST(StartCheck, ChecksInOrderWithTheirMessages)
{
    using Kind = StartRejection::Kind;
    struct Case
    {
        const char* games;
        const char* setting;
        const char* runs;
        std::optional<Kind> rejection; // nullopt: accepted
        // Left empty where the exact text is not pinned. The memory refusal's wording comes from
        // TooLargeMessage and depends on the budget, so only its presence is checked.
        std::string message;
    };
    // Leading spaces and a sign are accepted ("  $c" reads as 12 and "+2" as 2, as the next test
    // shows), but a trailing space is refused. 2147483648, one past the int32 maximum, is a
    // conversion error rather than a range refusal.
    const Case cases[] = {
        { "0", "1", "1", Kind::PlayNumBelowOne, "Play数は、1以上にしてください。" },
        { "-5", "1", "0", Kind::PlayNumBelowOne, "Play数は、1以上にしてください。" },
        { "-2147483648", "x", "x", Kind::PlayNumBelowOne, "Play数は、1以上にしてください。" },
        { "abc", "1", "1", Kind::PlayNumNotInteger, "'abc' は整数ではありません" },
        { "12 ", "1", "1", Kind::PlayNumNotInteger, "'12 ' は整数ではありません" },
        { "", "1", "1", Kind::PlayNumNotInteger, "'' は整数ではありません" },
        { "2147483648", "1", "1", Kind::PlayNumNotInteger,
            "'2147483648' は大きすぎます。2,147,483,647以下にしてください" },
        { "100", "1", "0", Kind::SimNumBelowOne, "Sim回数は、1以上にしてください。" },
        { "100", "1", "x", Kind::SimNumNotInteger, "'x' は整数ではありません" },
        { "100", "7", "1", Kind::SettingInvalid, "設定は、1～6または?にしてください。" },
        { "100", "0", "1", Kind::SettingInvalid, "設定は、1～6または?にしてください。" },
        { "100", "abc", "1", Kind::SettingInvalid, "設定は、1～6または?にしてください。" },
        { "100", "\xEF\xBC\x9F", "1", Kind::SettingInvalid, "設定は、1～6または?にしてください。" },
        { "100", "??", "1", Kind::SettingInvalid, "設定は、1～6または?にしてください。" },
        { "100", " ?", "1", Kind::SettingInvalid, "設定は、1～6または?にしてください。" },
        { "2147483647", "6", "1", Kind::TooLargeForMemory, "" },
        { "100", "1", "1", std::nullopt, "" },
        { "  $c", "?", "+2", std::nullopt, "" },
        { "8000", "0x6", "1", std::nullopt, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.games << " / " << c.setting << " / " << c.runs);
        const auto result = CheckStartInputs(c.games, c.setting, c.runs, kAmple);
        if (!c.rejection) {
            EXPECT_TRUE(std::holds_alternative<StartRequest>(result));
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<StartRejection>(result));
        const auto& rejection = std::get<StartRejection>(result);
        EXPECT_EQ(rejection.kind, *c.rejection);
        if (!c.message.empty())
            EXPECT_EQ(rejection.message, c.message);
        else
            EXPECT_FALSE(rejection.message.empty());
    }
}

TEST(StartCheck, AcceptedValues)
{
    const auto result = CheckStartInputs("  $c", "?", "+2", kAmple);
    ASSERT_TRUE(std::holds_alternative<StartRequest>(result));
    const auto& request = std::get<StartRequest>(result);
    EXPECT_EQ(request.games, 12);
    EXPECT_EQ(request.runs, 2);
    EXPECT_TRUE(request.setting.hidden);

    // "0x6" is accepted as fixed setting 6, so a fixed setting is any integer text that converts
    // into 1..6, not only a single digit.
    const auto fixed = ParseSetting("0x6");
    ASSERT_TRUE(std::holds_alternative<SettingChoice>(fixed));
    EXPECT_EQ(std::get<SettingChoice>(fixed), (SettingChoice { false, 6 }));
}

TEST(StartCheck, TextChecksAloneLeaveOutTheMemoryCheck)
{
    // Every Play数 passes without the memory check; the other refusals stay the same.
    const auto largest = CheckStartTexts("2147483647", "6", "3");
    // With no memory check, even 2147483647 games starts, while CheckStartInputs refuses the same
    // texts under kAmple.
    ASSERT_TRUE(std::holds_alternative<StartRequest>(largest));
    EXPECT_EQ(std::get<StartRequest>(largest).games, 2147483647);
    EXPECT_EQ(std::get<StartRequest>(largest).runs, 3);
    ASSERT_TRUE(
        std::holds_alternative<StartRejection>(CheckStartInputs("2147483647", "6", "3", kAmple)));
    // One triple for each non-memory check (Play数 0, setting 7, Sim回数 x): both functions must
    // refuse it with the same kind.
    for (const auto& [games, setting, runs] : { std::array { "0", "6", "1" },
             std::array { "10", "7", "1" }, std::array { "10", "6", "x" } }) {
        SCOPED_TRACE(testing::Message() << games << " / " << setting << " / " << runs);
        const auto texts = CheckStartTexts(games, setting, runs);
        const auto inputs = CheckStartInputs(games, setting, runs, kAmple);
        ASSERT_TRUE(std::holds_alternative<StartRejection>(texts));
        ASSERT_TRUE(std::holds_alternative<StartRejection>(inputs));
        EXPECT_EQ(std::get<StartRejection>(texts).kind, std::get<StartRejection>(inputs).kind);
    }
}

TEST(MemoryBudget, LargestPlayNumFitsAndTheNextDoesNot)
{
    // Each largest count is checked from both sides against 4 GiB, for settings 1 and 6 and a
    // hidden setting (the empty optional).
    const std::uint64_t gib = 1ull << 30;
    const MemoryBudget budget(4 * gib);
    for (std::optional<std::int32_t> setting : { std::optional<std::int32_t>(1),
             std::optional<std::int32_t>(6), std::optional<std::int32_t>() }) {
        struct Case
        {
            std::int32_t max;
            std::uint64_t displayBytes;
        };
        // A shown run holds its history and display, a batch run its history alone.
        for (const Case& c : { Case { budget.MaxShownGames(setting), 36 },
                 Case { budget.MaxBatchGames(setting), 0 } }) {
            // The estimate is 40 bytes per history entry, plus 36 per game when a shown run keeps
            // its display. For g games and e entries a shown run needs 40·e + 36·g bytes and a
            // batch run 40·e.
            const auto bytes = [&](std::int32_t games) {
                return EstimatedHistoryEntries(games, setting) * 40
                    + std::uint64_t(games) * c.displayBytes;
            };
            EXPECT_LE(bytes(c.max), 4 * gib);
            EXPECT_GT(bytes(c.max + 1), 4 * gib);
        }
        // About 80 bytes a shown game: 4 GiB holds some 50 million games.
        EXPECT_GT(budget.MaxShownGames(setting), 45'000'000);
        EXPECT_LT(budget.MaxShownGames(setting), 60'000'000);
    }
    // A hidden setting is judged by the largest share of bonus games.
    EXPECT_EQ(budget.MaxShownGames(std::nullopt), budget.MaxShownGames(6));
    // Fewer than 2^31 entries, whatever the memory.
    EXPECT_LE(EstimatedHistoryEntries(kAmple.MaxBatchGames(6), 6), 2147483647u);
    // A zero budget allows no games and no file records. 76,000 bytes allow exactly 1000 records,
    // so each record is counted at 76 bytes.
    EXPECT_EQ(MemoryBudget(0).MaxShownGames(1), 0);
    EXPECT_EQ(MemoryBudget(0).MaxFileRecords(), 0u);
    EXPECT_EQ(MemoryBudget(76 * 1000).MaxFileRecords(), 1000u);
}

// A small budget refuses a run, and a batch, that the same texts would start with more memory;
// the message names the largest Play数 that fits.
TEST(MemoryBudget, StartCheckRefusesWhatDoesNotFit)
{
    // For a shown run (Sim回数 1) and a batch (3), the largest Play数 under 10 MB starts and one more
    // is refused with TooLargeMessage(max). The same text then starts under kAmple, so only the
    // budget refused it.
    const MemoryBudget small(10'000'000); // 10 MB
    struct Case
    {
        const char* runs;
        std::int32_t max;
    };
    for (const Case& c :
        { Case { "1", small.MaxShownGames(6) }, Case { "3", small.MaxBatchGames(6) } }) {
        SCOPED_TRACE(c.runs);
        const std::string fits = std::to_string(c.max);
        const std::string tooMany = std::to_string(c.max + 1);
        EXPECT_TRUE(
            std::holds_alternative<StartRequest>(CheckStartInputs(fits, "6", c.runs, small)));
        const auto refused = CheckStartInputs(tooMany, "6", c.runs, small);
        ASSERT_TRUE(std::holds_alternative<StartRejection>(refused));
        EXPECT_EQ(std::get<StartRejection>(refused).kind, StartRejection::Kind::TooLargeForMemory);
        EXPECT_EQ(std::get<StartRejection>(refused).message, TooLargeMessage(c.max));
        EXPECT_TRUE(
            std::holds_alternative<StartRequest>(CheckStartInputs(tooMany, "6", c.runs, kAmple)));
    }
    // A batch run holds no display, so it may be longer than a shown one.
    EXPECT_GT(small.MaxBatchGames(6), small.MaxShownGames(6));
}
