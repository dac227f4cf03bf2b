#include "analysis/analysis_inputs.h"
#include "estimate/bonus_history.h"
#include "estimate/estimate_input.h"
#include "estimate/estimate_texts.h"
#include "estimate/shipped_model.h"
#include "simulation/game_history.h"
#include "simulation/integer_conversion.h"
#include "simulation/simulation_run.h"
#include "web/page_core.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Each text reaches the field it names: the estimate equals the core's for the counts given as
// numbers, and a refusal names the field that holds the bad text.
TEST(PageEstimate, ReadsEachTextIntoItsField)
{
    struct Case
    {
        EstimateTexts texts;
        std::optional<ObservedCounts> counts; // nullopt: refused with `message`
        SettingPrior prior;
        std::string message;
    };
    const Case cases[] = {
        { { "8000", "24", "14", "", "" }, ObservedCounts { 8000, 24, 14, false, 0 }, kEqualPrior,
            "" },
        // BIG and REG swapped give another posterior: the two must not be mixed up.
        { { "8000", "14", "24", "", "" }, ObservedCounts { 8000, 14, 24, false, 0 }, kEqualPrior,
            "" },
        { { "8000", "24", "14", "7", "" }, ObservedCounts { 8000, 24, 14, true, 7 }, kEqualPrior,
            "" },
        { { "3000", "10", "9", "", "50,25,12,7,4,2" }, ObservedCounts { 3000, 10, 9, false, 0 },
            { 50, 25, 12, 7, 4, 2 }, "" },
        { { "0", "0", "0", "", "" }, ObservedCounts { 0, 0, 0, false, 0 }, kEqualPrior, "" },
        { { "x", "1", "1", "", "" }, std::nullopt, {}, "ゲーム数: " + ConversionErrorText("x") },
        { { "100", "1.5", "1", "", "" }, std::nullopt, {},
            "BIG回数: " + ConversionErrorText("1.5") },
        { { "100", "1", "", "", "" }, std::nullopt, {}, "REG回数: " + ConversionErrorText("") },
        { { "100", "1", "1", "a", "" }, std::nullopt, {},
            "純ハズレ回数: " + ConversionErrorText("a") },
        { { "100", "-1", "1", "", "" }, std::nullopt, {}, "BIG回数は、0以上にしてください。" },
        { { "100", "1", "-1", "", "" }, std::nullopt, {}, "REG回数は、0以上にしてください。" },
        { { "10", "6", "5", "", "" }, std::nullopt, {},
            "BIG回数とREG回数の合計は、ゲーム数以下にしてください。" },
        { { "100", "1", "1", "99", "" }, std::nullopt, {},
            "純ハズレ回数は、ゲーム数からBIG回数とREG回数を引いた数以下にしてください。" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.games + " " + c.texts.big + " " + c.texts.reg + " " + c.texts.hazure
            + " " + c.texts.prior);
        const PageEstimate page = EstimateForPage(c.texts);
        ASSERT_EQ(page.ok, c.counts.has_value()) << page.message;
        if (!c.counts) {
            EXPECT_EQ(page.message, c.message);
            continue;
        }
        EXPECT_EQ(page.message, "");
        EXPECT_EQ(page.counts, *c.counts);
        const SettingEstimate expected = EstimateSetting(ShippedSettingModel(), *c.counts, c.prior);
        EXPECT_EQ(page.estimate, expected);
        EXPECT_EQ(page.rows, EstimateRows(expected));
    }
}

// A prior's weights as text refuse like the tool's --prior.
TEST(PageEstimate, RefusesPriorsAsTheToolDoes)
{
    for (const std::string prior : { "1,1,1", "1,1,1,1,1,1,1", "0,0,0,0,0,0", "1,1,x,1,1,1" }) {
        SCOPED_TRACE(prior);
        const PageEstimate page = EstimateForPage({ "100", "1", "1", "", prior });
        EXPECT_FALSE(page.ok);
        const auto parsed = ParseEstimateTexts({ "100", "1", "1", "", prior });
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        EXPECT_EQ(page.message, std::get<std::string>(parsed));
        EXPECT_NE(page.message, "");
    }
}

// The history's texts reach their fields: a pasted list reads as its items, the games since
// the last bonus come from ゲーム数 unless typed, the start and the 純ハズレ (from a reset only)
// are taken; the caption and rows are those of the history and posterior the core makes.
TEST(PageHistoryEstimate, ReadsThePastedHistoryAsTheCoreDoes)
{
    struct Case
    {
        HistoryTexts texts;
        const char* caption; // worked out by hand from the texts
    };
    const Case cases[] = {
        { { "B123\nR45\n\nB1\r\nB310\n", "", "800", "", HistoryStart::Middle, "" },
            "ゲーム数:800  BIG:3  REG:1  最終ボーナス後:321  数え始め:途中" },
        { { "B123,R45,B1,B310", "21", "8000", "", HistoryStart::Middle, "" },
            "ゲーム数:500  BIG:3  REG:1  最終ボーナス後:21  数え始め:途中" },
        { { "B123,R45,B1,B310", "", "800", "", HistoryStart::Reset, "" },
            "ゲーム数:800  BIG:3  REG:1  最終ボーナス後:321  数え始め:リセット" },
        { { "B123,R45,B1,B310", "", "800", "", HistoryStart::Reset, "8" },
            "ゲーム数:800  BIG:3  REG:1  純ハズレ:8  最終ボーナス後:321  数え始め:リセット" },
        // 純ハズレ counted from the middle of a day is not taken.
        { { "B123,R45,B1,B310", "", "800", "", HistoryStart::Middle, "8" },
            "ゲーム数:800  BIG:3  REG:1  最終ボーナス後:321  数え始め:途中" },
        { { "R200, b40", "", "1000", "50,25,12,7,4,2", HistoryStart::Middle, "" },
            "ゲーム数:1000  BIG:1  REG:1  最終ボーナス後:760  数え始め:途中" },
        // No bonus yet, only the games since the counting began.
        { { "", "300", "0", "", HistoryStart::Reset, "" },
            "ゲーム数:300  BIG:0  REG:0  最終ボーナス後:300  数え始め:リセット" },
    };
    std::vector<SettingEstimate> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.bonuses + " / " + c.texts.trailing + " / " + c.texts.games);
        const PageHistoryEstimate page = EstimateHistoryForPage(c.texts);
        ASSERT_TRUE(page.ok) << page.message;
        EXPECT_FALSE(page.empty);
        EXPECT_EQ(page.message, "");
        EXPECT_EQ(page.countsText, c.caption);
        HistoryTexts typed = c.texts;
        typed.bonuses = PastedHistoryText(c.texts.bonuses);
        const auto core = EstimateFromHistoryTexts(typed);
        ASSERT_TRUE(std::holds_alternative<HistoryEstimate>(core));
        const SettingEstimate& expected = std::get<HistoryEstimate>(core).estimate;
        EXPECT_EQ(page.estimate, expected);
        EXPECT_EQ(page.rows, EstimateRows(expected));
        seen.push_back(page.estimate);
    }
    // A reset, 純ハズレ and the prior each change the posterior: none of them is dropped.
    EXPECT_NE(seen[0], seen[2]);
    EXPECT_NE(seen[2], seen[3]);
    EXPECT_EQ(seen[0], seen[4]);
}

// Nothing typed is not a refusal: the page says what to enter. A refused text gives the core's
// message and no figures.
TEST(PageHistoryEstimate, SaysWhatToEnterAndRefusesAsTheCore)
{
    for (const std::string blank : { "", " \n\r\n, ", "\t" }) {
        const PageHistoryEstimate page
            = EstimateHistoryForPage({ blank, " ", "8000", "", HistoryStart::Middle, "" });
        EXPECT_TRUE(page.empty);
        EXPECT_FALSE(page.ok);
        EXPECT_NE(page.message.find("ボーナス履歴を入れる"), std::string::npos) << page.message;
    }
    const HistoryTexts refused[] = {
        { "B123\nX45", "", "800", "", HistoryStart::Middle, "" },
        { "B123,R0", "", "800", "", HistoryStart::Middle, "" },
        { "B100,R50", "", "149", "", HistoryStart::Middle, "" },
        { "B100", "1921", "0", "", HistoryStart::Middle, "" },
        { "B100", "", "x", "", HistoryStart::Middle, "" },
        { "B100", "", "200", "", HistoryStart::Reset, "200" },
        { "B100", "", "200", "1,1,1", HistoryStart::Middle, "" },
        { "B100", "", "200", "0,0,0,0,0,0", HistoryStart::Reset, "" },
        // Within the games, but more 純ハズレ than the stretches can show.
        { "B50", "", "100", "", HistoryStart::Reset, "99" },
    };
    for (const HistoryTexts& texts : refused) {
        SCOPED_TRACE(texts.bonuses + " / " + texts.games + " / " + texts.prior);
        const PageHistoryEstimate page = EstimateHistoryForPage(texts);
        EXPECT_FALSE(page.ok);
        EXPECT_FALSE(page.empty);
        HistoryTexts typed = texts;
        typed.bonuses = PastedHistoryText(texts.bonuses);
        const auto core = EstimateFromHistoryTexts(typed);
        ASSERT_TRUE(std::holds_alternative<std::string>(core));
        EXPECT_EQ(page.message, std::get<std::string>(core));
        EXPECT_NE(page.message, "");
        EXPECT_EQ(page.countsText, "");
    }
}

// The buttons' edits: a bonus added at the end in the text form, each refusal with the text
// left alone; the last item taken back whatever it holds.
TEST(PageHistoryEdit, AddsAndTakesBackTheLastBonus)
{
    constexpr std::int32_t B = kBonusBig;
    constexpr std::int32_t R = kBonusReg;
    struct Case
    {
        const char* pasted;
        std::int32_t kind;
        const char* games;
        const char* text; // nullptr: refused with `message` in its message
        const char* message;
    };
    const Case cases[] = {
        { "", B, "123", "B123", nullptr },
        { "", R, "1921", "R1921", nullptr },
        { "B123\nR45\n", R, "7", "B123,R45,R7", nullptr },
        { " b12 ,", B, "$10", "B12,B16", nullptr },
        { "B1", B, "0", nullptr, "履歴の2番目「B0」: ボーナス間のゲーム数は1～1,921" },
        { "B1,R2", R, "1922", nullptr, "履歴の3番目「R1922」: ボーナス間のゲーム数は1～1,921" },
        { "B1", R, "-5", nullptr, "履歴の2番目「R-5」" },
        { "B1", B, "", nullptr, "ボーナス間のゲーム数を入れてください。" },
        { "B1", B, "12x", nullptr, "ボーナス間のゲーム数: '12x' は整数ではありません" },
        { "X1", B, "5", nullptr, "履歴の1番目「X1」: BIGは「B」" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pasted) + " + " + c.games);
        const PageHistoryEdit edit = AddHistoryBonus(c.pasted, c.kind, c.games);
        ASSERT_EQ(edit.ok, c.text != nullptr) << edit.message;
        if (c.text) {
            EXPECT_EQ(edit.text, c.text);
            EXPECT_EQ(edit.message, "");
            continue;
        }
        EXPECT_EQ(edit.text, "");
        EXPECT_NE(edit.message.find(c.message), std::string::npos) << edit.message;
    }

    const std::pair<const char*, const char*> removals[] = {
        { "B123,R45,B1", "B123,R45" },
        { "B123\nR45\n\n", "B123" },
        { " R7 ", "" },
        { "", "" },
        { "B1,X", "B1" },
        { "B1,R2x\n B3", "B1,R2x" },
        { "B1, ,\n", "" },
    };
    for (const auto& [pasted, left] : removals)
        EXPECT_EQ(RemoveLastHistoryItem(pasted), left) << pasted;
}

// The presets are the analysis window's, each weight text reading back as its weights.
TEST(PagePriorPresets, AreTheWindowsPresetsAsPriorTexts)
{
    const std::vector<PagePriorPreset> presets = PagePriorPresets();
    ASSERT_EQ(presets.size(), kSettingMixPresets.size());
    for (std::size_t i = 0; i < presets.size(); ++i) {
        SCOPED_TRACE(presets[i].name);
        EXPECT_EQ(presets[i].name, kSettingMixPresets[i].name);
        const auto weights = ParseSettingPrior(presets[i].weights);
        ASSERT_TRUE(std::holds_alternative<SettingPrior>(weights));
        EXPECT_EQ(std::get<SettingPrior>(weights), kSettingMixPresets[i].weights);
    }
    EXPECT_EQ(presets.front().weights, "1,1,1,1,1,1");
}

// Six settings in order, each with the figures and zones of its own laws; the figures agree
// with the zone tables where they describe the same thing (a 1G連 is a win in game 1 after a
// bonus; every stretch reaches game 1).
TEST(PageExactSettings, GiveEachSettingsFiguresAndZones)
{
    const std::vector<PageExactSetting> settings = PageExactSettings();
    ASSERT_EQ(settings.size(), static_cast<std::size_t>(kMaxSetting));
    const ExactMachine machine = ShippedExactMachine();
    for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s) {
        SCOPED_TRACE(s);
        const PageExactSetting& page = settings[static_cast<std::size_t>(s - 1)];
        const SettingLaws laws = ComputeSettingLaws(machine, s);
        EXPECT_EQ(page.figures.setting, s);
        EXPECT_EQ(page.figures.payout, ComputeExactFigures(laws).payout);
        EXPECT_EQ(page.afterBonus.reached, ZonesAfterBonus(laws).reached);
        EXPECT_EQ(page.fromReset.reached, ZonesFromReset(laws).reached);
        ASSERT_EQ(page.afterBonus.hazard.size(), page.afterBonus.reached.size());
        ASSERT_EQ(page.fromReset.hazard.size(), page.fromReset.reached.size());
        EXPECT_EQ(page.afterBonus.reached.size(), static_cast<std::size_t>(machine.MaxCountdown()));
        EXPECT_NEAR(page.afterBonus.reached[0], 1.0, 1e-12);
        EXPECT_NEAR(page.fromReset.reached[0], 1.0, 1e-12);
        EXPECT_NEAR(page.afterBonus.hazard[0], page.figures.chainRate, 1e-12);
    }
    // Higher settings pay more.
    for (std::size_t i = 1; i < settings.size(); ++i)
        EXPECT_GT(settings[i].figures.payout, settings[i - 1].figures.payout);
}

// The page's game loop plays the run the simulation records for the same seed and setting.
TEST(PagePlayGames, EndsWhereTheRecordedRunEnds)
{
    struct Case
    {
        std::int32_t setting;
        std::int32_t games;
        std::uint32_t seed;
    };
    const Case cases[]
        = { { 1, 1, 1 }, { 6, 8000, 1 }, { 3, 20000, 4294967295u }, { 5, 12345, 77 }, { 2, 0, 9 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.setting) + " " + std::to_string(c.games) + " "
            + std::to_string(c.seed));
        const PagePlayResult played = PlayGamesForPage(c.setting, c.games, c.seed);
        Slot slot { RandomSource(c.seed) };
        GameHistory history;
        RunSimulation(slot, c.games, { false, c.setting }, history);
        EXPECT_EQ(played.setting, c.setting);
        EXPECT_EQ(played.normalGames, c.games);
        const std::int32_t medals = history.empty() ? 0 : history.MedalHist.back();
        EXPECT_EQ(played.medals, medals);
    }
}

} // namespace
