#include "estimate/bonus_history.h"
#include "results/bonus_list.h"
#include "results/code_texts.h"
#include "results/number_text.h"
#include "results/result_stats.h"
#include "simulation/simulation_run.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t B = kBonusBig;
constexpr std::int32_t R = kBonusReg;

// Typed histories: what is read, and every way a text or its games can be refused, with the
// words the message must hold.
TEST(BonusHistory, ReadsTypedHistoriesAndRefusesWhatNoMachineShows)
{
    struct Case
    {
        const char* text;
        std::int32_t games;
        std::vector<HistoryBonus> bonuses; // when accepted
        std::int32_t trailing;
        const char* message; // when refused
    };
    const Case cases[] = {
        { "B123,R45,B1,B310", 500, { { B, 123 }, { R, 45 }, { B, 1 }, { B, 310 } }, 21, nullptr },
        { " b12 , r1921 ", 1933, { { B, 12 }, { R, 1921 } }, 0, nullptr },
        { "", 1920, {}, 1920, nullptr },
        { "  ", 0, {}, 0, nullptr },
        { "B$10", 20, { { B, 16 } }, 4, nullptr }, // the program's integer conversion
        { "B0", 100, {}, 0, "履歴の1番目「B0」: ボーナス間のゲーム数は1～1,921にしてください。" },
        { "B1,R1922", 3000, {}, 0, "履歴の2番目「R1922」: ボーナス間のゲーム数は1～1,921" },
        { "B1,R-3", 3000, {}, 0, "履歴の2番目「R-3」: ボーナス間のゲーム数は1～1,921" },
        { "B1,,R3", 100, {}, 0, "履歴の2番目「」: BIGは「B」、REGは「R」のあとに" },
        { "B1,", 100, {}, 0, "履歴の2番目「」" },
        { "X12", 100, {}, 0, "履歴の1番目「X12」: BIGは「B」" },
        { "B12x", 100, {}, 0, "履歴の1番目「B12x」: '12x' は整数ではありません" },
        { "B", 100, {}, 0, "履歴の1番目「B」: '' は整数ではありません" },
        { "B99999999999", 100, {}, 0, "'99999999999' は大きすぎます" },
        { "B100,R50", 149, {}, 0, "ゲーム数は、履歴のゲーム数の合計 (150) 以上にしてください。" },
        { "B100", 2021, {}, 0,
            "最長1,921ゲームです。最後のボーナスからのゲーム数 (ゲーム数 − 履歴の合計 = 1,921) "
            "は、1,920以下" },
        { "", 5000, {}, 0, "(ゲーム数 − 履歴の合計 = 5,000)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = ParseHistoryText(c.text);
        std::variant<BonusHistory, std::string> made = std::string();
        if (auto* bonuses = std::get_if<std::vector<HistoryBonus>>(&parsed))
            made = MakeBonusHistory(c.games, *bonuses, HistoryStart::Middle);
        else
            made = std::get<std::string>(parsed);
        if (c.message == nullptr) {
            ASSERT_TRUE(std::holds_alternative<BonusHistory>(made)) << std::get<std::string>(made);
            const BonusHistory expected { c.bonuses, c.trailing, HistoryStart::Middle };
            EXPECT_EQ(std::get<BonusHistory>(made), expected);
            EXPECT_EQ(CheckBonusHistory(expected), std::nullopt);
            // The text form reads back to the same bonuses.
            EXPECT_EQ(
                std::get<std::vector<HistoryBonus>>(ParseHistoryText(HistoryItemsText(c.bonuses))),
                c.bonuses);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<std::string>(made));
        EXPECT_NE(std::get<std::string>(made).find(c.message), std::string::npos)
            << std::get<std::string>(made);
    }
}

// A list pasted line by line, or typed with blank lines and a trailing comma, reads as the same
// items; a wrong item is still named by its place among the items and with its own text.
TEST(BonusHistory, PastedTextReadsAsItsItems)
{
    struct Case
    {
        const char* pasted;
        const char* text;
        std::vector<HistoryBonus> bonuses; // when read
        const char* message; // when refused
    };
    const Case cases[] = {
        { "B123,R45,B1,B310", "B123,R45,B1,B310", { { B, 123 }, { R, 45 }, { B, 1 }, { B, 310 } },
            nullptr },
        { "B123\nR45\r\nB1\n\nB310\n", "B123,R45,B1,B310",
            { { B, 123 }, { R, 45 }, { B, 1 }, { B, 310 } }, nullptr },
        { " b12 ,\n\tR3 ,, \r", "b12,R3", { { B, 12 }, { R, 3 } }, nullptr },
        { "\r\n \n\t,", "", {}, nullptr },
        { "", "", {}, nullptr },
        { "B12\n\nX3\nR4", "B12,X3,R4", {}, "履歴の2番目「X3」: BIGは「B」" },
        { "B1 2\nR4", "B1 2,R4", {}, "履歴の1番目「B1 2」: " },
        { "R7\nB0", "R7,B0", {}, "履歴の2番目「B0」: ボーナス間のゲーム数は1～1,921" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        const std::string text = PastedHistoryText(c.pasted);
        EXPECT_EQ(text, c.text);
        const auto parsed = ParseHistoryText(text);
        if (c.message == nullptr) {
            ASSERT_TRUE(std::holds_alternative<std::vector<HistoryBonus>>(parsed))
                << std::get<std::string>(parsed);
            EXPECT_EQ(std::get<std::vector<HistoryBonus>>(parsed), c.bonuses);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        EXPECT_NE(std::get<std::string>(parsed).find(c.message), std::string::npos)
            << std::get<std::string>(parsed);
    }
}

// A history built in code is checked by the same rules as a typed one.
TEST(BonusHistory, CheckRefusesImpossibleHistories)
{
    struct Case
    {
        BonusHistory history;
        bool accepted;
    };
    const Case cases[] = {
        { { { { B, 1921 } }, 1920, HistoryStart::Reset }, true },
        { { { { B, 1922 } }, 0, HistoryStart::Reset }, false },
        { { { { R, 0 } }, 0, HistoryStart::Reset }, false },
        { { { { 0, 5 } }, 0, HistoryStart::Reset }, false },
        { { {}, 1921, HistoryStart::Middle }, false },
        { { {}, -1, HistoryStart::Middle }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(!CheckBonusHistory(c.history), c.accepted) << HistoryItemsText(c.history.bonuses);
}

// 純ハズレ counted over the history's games is refused as the count estimate refuses it (below 0,
// above the games that won no bonus), and with a history counted from the middle of a day; the
// first line of the output says it.
TEST(BonusHistory, HazureIsCheckedAgainstTheGames)
{
    struct Case
    {
        std::int32_t games;
        std::vector<HistoryBonus> bonuses;
        HistoryStart start;
        std::int32_t hazure;
        const char* message; // when refused
    };
    const Case cases[] = {
        { 500, { { B, 123 }, { R, 45 } }, HistoryStart::Reset, 0, nullptr },
        { 500, { { B, 123 }, { R, 45 } }, HistoryStart::Reset, 498, nullptr },
        { 0, {}, HistoryStart::Reset, 0, nullptr },
        { 500, { { B, 123 }, { R, 45 } }, HistoryStart::Reset, 499,
            "純ハズレ回数は、ゲーム数からBIG回数とREG回数を引いた数以下にしてください。" },
        { 0, {}, HistoryStart::Reset, 1, "ゲーム数からBIG回数とREG回数を引いた数以下" },
        { 500, { { B, 123 } }, HistoryStart::Reset, -1, "純ハズレ回数は、0以上にしてください。" },
        { 500, { { B, 123 } }, HistoryStart::Middle, 3, "リセットから数えた履歴にだけ使えます" },
        // The bonuses and the games are checked first.
        { 100, { { B, 123 } }, HistoryStart::Reset, -1, "履歴のゲーム数の合計 (123) 以上" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.games << " games, " << c.hazure << " 純ハズレ");
        const auto made = MakeBonusHistory(c.games, c.bonuses, c.start, c.hazure);
        BonusHistory history { c.bonuses, 0, c.start, c.hazure };
        for (const HistoryBonus& bonus : c.bonuses)
            history.trailingGames -= bonus.games;
        history.trailingGames += c.games;
        const std::optional<std::string> checked = CheckBonusHistory(history);
        if (c.message == nullptr) {
            ASSERT_TRUE(std::holds_alternative<BonusHistory>(made)) << std::get<std::string>(made);
            EXPECT_EQ(std::get<BonusHistory>(made), history);
            EXPECT_EQ(checked, std::nullopt);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<std::string>(made));
        EXPECT_NE(std::get<std::string>(made).find(c.message), std::string::npos)
            << std::get<std::string>(made);
        EXPECT_EQ(checked, std::get<std::string>(made));
    }
    EXPECT_EQ(
        HistoryCountsText({ { { B, 123 }, { R, 45 }, { B, 1 } }, 31, HistoryStart::Reset, 7 }),
        "ゲーム数:200  BIG:2  REG:1  純ハズレ:7  最終ボーナス後:31  数え始め:リセット");
}

// A recorded run's history is its bonus list: each win's kind (確定役) and PLAY数2, in order;
// its games leave the games since the last bonus.
TEST(BonusHistory, RunHistoryIsItsBonusList)
{
    for (const std::int32_t setting : { 1, 6 }) {
        Slot slot { RandomSource(static_cast<std::uint32_t>(40 + setting)) };
        GameHistory games;
        RunSimulation(slot, 6000, { false, setting }, games);
        const std::vector<HistoryBonus> bonuses = BonusesOfRun(games);
        const std::vector<BonusRow> rows = BuildBonusRows(games);
        ASSERT_EQ(bonuses.size(), rows.size());
        ASSERT_GT(rows.size(), 5u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].cells[1], IntegerText(bonuses[i].games)) << i;
            EXPECT_EQ(rows[i].cells[2], RoleText(BonusWonOutcome(bonuses[i].kind))) << i;
        }
        const ResultStats stats = ComputeResultStats(games);
        const auto history = MakeBonusHistory(stats.gameCount, bonuses, HistoryStart::Reset);
        ASSERT_TRUE(std::holds_alternative<BonusHistory>(history));
        // The games after the last bonus are the last normal game's PLAY数2 (0 after a win).
        const std::size_t last = games.size() - 1;
        const bool lastWon
            = games.YakuHist[last] == kOutcomeBigWon || games.YakuHist[last] == kOutcomeRegWon;
        EXPECT_EQ(
            std::get<BonusHistory>(history).trailingGames, lastWon ? 0 : games.PlayNumHist[last]);
        EXPECT_EQ(HistoryCountsText(std::get<BonusHistory>(history)),
            "ゲーム数:6000  BIG:" + std::to_string(stats.bigCount)
                + "  REG:" + std::to_string(stats.regCount) + "  最終ボーナス後:"
                + std::to_string(std::get<BonusHistory>(history).trailingGames)
                + "  数え始め:リセット");
    }
}

} // namespace
