/*
 * Plays a small expected-value pass once per suite for each stretch kind and setting, writes its
 * sums and zone tables to a temporary file and reads them back as the page's twelve shipped texts.
 * The tests feed these texts to PageExpectedTables and check four things. Each file lands in its
 * own table whatever the order. Misfitting files are refused with nothing kept. Each setting's row
 * and the posterior-weighted row match figures worked out here from the sums. The section's texts
 * are refused with the core's messages. A last test compares the page's one-thread pass with the
 * tool's pass for the same runs.
 */
#include "estimate/shipped_model.h"
#include "expected/expected_runs.h"
#include "output/output_file.h"
#include "web/page_expected.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr std::array<EntryStretches, 2> kFroms { EntryStretches::AfterBonus,
    EntryStretches::FromReset };

// One setting's pass on run indices of its own, as the page's build plays them (smaller).
ExpectedValueResult SettingPass(EntryStretches from, std::int32_t setting)
{
    // Setting s plays its own block of run indices starting at (s - 1) * runs. For example, reset
    // setting 3 plays runs 300 to 449, each of 1921 games. After a bonus, each setting plays 60
    // runs of 4000 games.
    ExpectedValueRequest request;
    const bool reset = from == EntryStretches::FromReset;
    request.games = reset ? 1921 : 4000;
    request.runs = reset ? 150 : 60;
    request.firstRun = std::int64_t { setting - 1 } * request.runs;
    request.plan = std::get<SettingPlan>(ParseSettingPlan(std::to_string(setting)));
    request.seed = 5;
    request.stretches = from;
    request.threads = 2;
    RunsControl control;
    return RunExpectedValue(request, control);
}

template <class Write>
std::string WrittenText(Write write)
{
    // The process id keeps concurrent test processes from sharing the file. The file is removed
    // once its bytes are read back in binary mode.
    const std::string path = (std::filesystem::temp_directory_path()
        / ("zoruravuv-page-sums-" + std::to_string(::getpid()) + ".tsv"))
                                 .string();
    EXPECT_EQ(WriteWholeFile(path, [&](OutputFile& file) { return write(file); }), std::nullopt);
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return text;
}

struct ShippedFile
{
    std::string name;
    std::string sums;
    std::string zones;
    ExpectedValueResult result;
};

ShippedFile FileOf(EntryStretches from, std::int32_t setting)
{
    ShippedFile file { PageExpectedFileName(from, setting), "", "", SettingPass(from, setting) };
    const ExpectedValueResult& r = file.result;
    // The zone table records the single pass that made the sums, as PassRecordOf builds it from
    // the request and the complete runs.
    const std::vector<PassRecord> passes { PassRecordOf(r.request, r.completeRuns) };
    file.sums = WrittenText([&](OutputFile& f) { return WriteSumsTable(f, r.sums); });
    file.zones = WrittenText([&](OutputFile& f) { return WriteZoneTable(f, r.sums, passes); });
    return file;
}

// The twelve files of the page, played once for all the tests.
class PageExpectedTest : public testing::Test
{
protected:
    // The twelve passes are played once for the suite and held through a static pointer, which
    // TearDownTestSuite deletes.
    static void SetUpTestSuite()
    {
        files = new std::vector<ShippedFile>;
        for (const EntryStretches from : kFroms)
            for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s)
                files->push_back(FileOf(from, s));
    }
    static void TearDownTestSuite()
    {
        delete files;
        files = nullptr;
    }
    // Adds every file in the order they were played. Each add is expected to be accepted.
    static PageExpectedTables AllTables()
    {
        PageExpectedTables tables;
        for (const ShippedFile& file : *files)
            EXPECT_EQ(tables.Add(file.name, file.sums, file.zones), std::nullopt);
        return tables;
    }
    // Reset files follow the six after-bonus files, as SetUpTestSuite pushed them, so reset
    // setting 2 is at index 7.
    static const ShippedFile& File(EntryStretches from, std::int32_t setting)
    {
        return (*files)[(from == EntryStretches::FromReset ? kMaxSetting : 0)
            + static_cast<std::size_t>(setting - 1)];
    }
    static std::vector<ShippedFile>* files;
};

std::vector<ShippedFile>* PageExpectedTest::files = nullptr;

// By default the estimate texts count zero games, so the weighted row uses the prior alone.
PageExpectedInput InputOf(EntryStretches from, std::int32_t g, std::int32_t quit,
    const char* exchange, EstimateTexts estimate = { "0", "0", "0", "", "" })
{
    return { from, std::to_string(g), quit, exchange, std::move(estimate) };
}

} // namespace

// Each file lands in the table of its own stretches and setting, its sums and passes whole,
// whatever the order the files come in.
TEST_F(PageExpectedTest, ReadsEachFileIntoItsTable)
{
    PageExpectedTables tables;
    // Walking backwards adds the reset files first, so the after-bonus table stays incomplete
    // until its six files come last.
    for (auto file = files->rbegin(); file != files->rend(); ++file) {
        EXPECT_FALSE(tables.Complete(EntryStretches::AfterBonus)); // its files come last
        ASSERT_EQ(tables.Add(file->name, file->sums, file->zones), std::nullopt);
    }
    EXPECT_EQ(tables.QuitGames(),
        std::vector<std::int32_t>(kDefaultQuitGames.begin(), kDefaultQuitGames.end()));
    for (const EntryStretches from : kFroms) {
        EXPECT_TRUE(tables.Complete(from));
        for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s) {
            SCOPED_TRACE(PageExpectedFileName(from, s));
            const ExpectedValueResult& r = File(from, s).result;
            EXPECT_EQ(tables.Sums(from, s), r.sums.OfSetting(s));
            EXPECT_EQ(tables.Passes(from, s),
                std::vector<PassRecord> { PassRecordOf(r.request, r.completeRuns) });
        }
    }
}

TEST_F(PageExpectedTest, RefusesFilesThatDoNotFit)
{
    // Two passes that do not fit are built. One runs plan "?" for 30 runs, which must play several
    // settings. The other is setting 2 with the quit list {0, 50}.
    const ShippedFile& one = File(EntryStretches::AfterBonus, 1);
    ExpectedValueRequest request = one.result.request;
    request.plan = std::get<SettingPlan>(ParseSettingPlan("?"));
    request.runs = 30;
    RunsControl control;
    const ExpectedValueResult mixed = RunExpectedValue(request, control);
    // Without more than one played setting, the "several settings" case would not reach its
    // refusal.
    ASSERT_GT(mixed.sums.PlayedSettings().size(), 1u);
    const std::vector<PassRecord> mixedPasses { PassRecordOf(request, mixed.completeRuns) };
    request.plan = std::get<SettingPlan>(ParseSettingPlan("2"));
    request.quitGames = { 0, 50 };
    const ExpectedValueResult otherQuits = RunExpectedValue(request, control);
    const std::vector<PassRecord> otherPasses { PassRecordOf(request, otherQuits.completeRuns) };

    struct Case
    {
        const char* name;
        std::string sums;
        std::string zones;
        std::string message;
    };
    // The damaged sums keep the first half plus a stray "x" line, and the damaged zones keep 40
    // bytes. The zone message names "f.tsv.zones". The other-quit case uses setting 2, which is
    // not yet read, so only the quit check can refuse it.
    const Case cases[] = {
        { "a damaged sums file", one.sums.substr(0, one.sums.size() / 2) + "x\n", one.zones,
            "ファイル「f.tsv」の" },
        { "a damaged zone file", one.sums, one.zones.substr(0, 40), "ファイル「f.tsv.zones」" },
        { "several settings",
            WrittenText([&](OutputFile& f) { return WriteSumsTable(f, mixed.sums); }),
            WrittenText([&](OutputFile& f) { return WriteZoneTable(f, mixed.sums, mixedPasses); }),
            "ファイル「f.tsv」は、設定1つの回の集計ではありません。" },
        { "another quit list",
            WrittenText([&](OutputFile& f) { return WriteSumsTable(f, otherQuits.sums); }),
            WrittenText(
                [&](OutputFile& f) { return WriteZoneTable(f, otherQuits.sums, otherPasses); }),
            "ファイル「f.tsv」は、ヤメ時の一覧が他のファイルと異なります。" },
        { "a setting read twice", one.sums, one.zones,
            "ファイル「f.tsv」の設定1は、すでに読み込んであります。" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageExpectedTables tables;
        // Each case starts from a table holding only after-bonus setting 1, then adds the misfit
        // under the name "f.tsv".
        ASSERT_EQ(tables.Add(one.name, one.sums, one.zones), std::nullopt);
        const auto message = tables.Add("f.tsv", c.sums, c.zones);
        ASSERT_TRUE(message.has_value());
        // rfind at position 0 checks that the message starts with the expected text.
        EXPECT_EQ(message->rfind(c.message, 0), 0u) << *message;
        // Nothing of a refused file is kept.
        EXPECT_EQ(tables.Sums(EntryStretches::AfterBonus, 1), one.result.sums.OfSetting(1));
        EXPECT_FALSE(tables.Sums(EntryStretches::AfterBonus, 2).Allocated());
    }
}

// Each setting's row is the tool's figure of that setting's sums at g, in medals and in yen,
// with the 狙い目 of its curve.
TEST_F(PageExpectedTest, GivesEachSettingsFiguresAtG)
{
    PageExpectedTables tables = AllTables();
    std::int32_t aims = 0;
    std::int32_t past = 0;
    for (const EntryStretches from : kFroms) {
        for (const std::int32_t quit : kDefaultQuitGames) {
            for (const std::int32_t g : { 0, 1, 150, 1200, 1920 }) {
                // Even g uses 5 medals per 100 yen and odd g uses 5.6, so g = 1 is checked at a
                // fractional rate.
                const char* exchange = g % 2 == 0 ? "5" : "5.6";
                SCOPED_TRACE(std::string(EntryStretchesText(from)) + " quit " + std::to_string(quit)
                    + " g " + std::to_string(g));
                const PageExpected page = ExpectedForPage(tables, InputOf(from, g, quit, exchange));
                ASSERT_TRUE(page.ok) << page.message;
                EXPECT_EQ(page.g, g);
                const double rate = std::get<double>(ParseExchange(exchange));
                // y is the quit rule's position in kDefaultQuitGames, the same index the tables
                // use.
                const auto y = static_cast<std::size_t>(
                    std::find(kDefaultQuitGames.begin(), kDefaultQuitGames.end(), quit)
                    - kDefaultQuitGames.begin());
                for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s) {
                    const SettingSums& sums = File(from, s).result.sums.OfSetting(s);
                    const ExpectedPoint expected = ExpectedAt(sums, y, static_cast<std::size_t>(g));
                    const PageExpectedFigure& shown
                        = page.settings[static_cast<std::size_t>(s - 1)];
                    EXPECT_EQ(shown.point.entries, expected.entries);
                    // Medals are compared only with at least one entry, and the interval only with
                    // more than one. Below those counts, only NaN-ness must agree.
                    EXPECT_EQ(std::isnan(shown.point.medals), std::isnan(expected.medals));
                    if (expected.entries > 0) {
                        EXPECT_EQ(shown.point.medals, expected.medals);
                        EXPECT_EQ(shown.point.games, expected.games);
                        // For example, 56 medals at a rate of 5.6 is 56 * 100 / 5.6 = 1000 yen.
                        EXPECT_EQ(shown.yen, expected.medals * 100 / rate);
                    }
                    if (expected.entries > 1) {
                        EXPECT_EQ(shown.point.interval, expected.interval);
                        EXPECT_EQ(shown.yenLow, expected.interval.low * 100 / rate);
                        EXPECT_EQ(shown.yenHigh, expected.interval.high * 100 / rate);
                    }
                    const AimPoint aim = FindAim(sums, y);
                    EXPECT_EQ(shown.aim.g, aim.g);
                    EXPECT_EQ(shown.pastAim, aim.g && g >= *aim.g);
                    // aims counts rows whose curve has an aim, and past counts rows at or beyond
                    // it. The checks at the end need both sides reached.
                    aims += aim.g.has_value();
                    past += shown.pastAim;
                }
            }
        }
    }
    // The cases reach both sides of some 狙い目.
    EXPECT_GT(past, 0);
    EXPECT_GT(aims, past);
}

// The weighted row against the mixture worked out here from each setting's figures and the
// posterior that the estimate core gives for the typed counts: Σ p R, Σ p G, half-width
// √(Σ p² h²) from the settings' half-widths h, and the 狙い目 of that curve.
TEST_F(PageExpectedTest, MixesTheSettingsByThePosterior)
{
    PageExpectedTables tables = AllTables();
    // The prior "0,0,1,0,0,1" leaves four zero weights, so the mixture draws on two settings only.
    const EstimateTexts cases[] = {
        { "8000", "24", "14", "", "" }, { "8000", "14", "24", "7", "1,1,1,1,1,1" },
        { "6000", "22", "18", "", "4,4,3,2,1,1" },
        { "3000", "12", "9", "", "0,0,1,0,0,1" }, // two settings only
        { "0", "0", "0", "", "50,25,12,7,4,2" }, // no counts: the prior itself
    };
    for (const EstimateTexts& texts : cases) {
        const auto input = std::get<EstimateInput>(ParseEstimateTexts(texts));
        const SettingEstimate posterior
            = EstimateSetting(ShippedSettingModel(), input.counts, input.prior);
        for (const EntryStretches from : kFroms) {
            for (const std::size_t y : { std::size_t { 0 }, std::size_t { 3 } }) {
                const std::int32_t quit = kDefaultQuitGames[y];
                SCOPED_TRACE(texts.games + " " + texts.big + " " + texts.reg + " " + texts.prior
                    + " " + std::string(EntryStretchesText(from)) + " quit "
                    + std::to_string(quit));
                std::vector<ExpectedPoint> curve(kEntryPoints);
                for (std::size_t g = 0; g < kEntryPoints; ++g) {
                    double medals = 0;
                    double games = 0;
                    double variance = 0;
                    // Starting at the int64 maximum lets the first weighted setting set the
                    // minimum. Zero-weight settings are skipped, so their entries never lower it.
                    std::int64_t entries = std::numeric_limits<std::int64_t>::max();
                    for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s) {
                        const double p = posterior.probability[static_cast<std::size_t>(s - 1)];
                        if (p == 0)
                            continue;
                        const ExpectedPoint point
                            = ExpectedAt(File(from, s).result.sums.OfSetting(s), y, g);
                        const double half = (point.interval.high - point.interval.low) / 2;
                        medals += p * point.medals;
                        games += p * point.games;
                        // Variances add as p² h². For example, two settings at p = 0.5 with h = 10
                        // and 20 give 25 + 100 = 125, a half-width of about 11.18.
                        variance += p * p * half * half;
                        entries = std::min(entries, point.entries);
                    }
                    curve[g].entries = entries;
                    curve[g].medals = medals;
                    curve[g].games = games;
                    curve[g].interval
                        = { medals - std::sqrt(variance), medals + std::sqrt(variance) };
                }
                const AimPoint aim = FindAim(curve);
                for (const std::int32_t g : { 0, 300, 1300 }) {
                    const PageExpected page
                        = ExpectedForPage(tables, InputOf(from, g, quit, "5.6", texts));
                    ASSERT_TRUE(page.ok && page.weighted) << page.message << page.weightsMessage;
                    EXPECT_EQ(page.weights, posterior.probability);
                    EXPECT_EQ(page.priorOnly, input.counts.games == 0);
                    const ExpectedPoint& expected = curve[static_cast<std::size_t>(g)];
                    const ExpectedPoint& shown = page.mixed.point;
                    // The tolerance grows with the size of the medals, so large and small expected
                    // values are held to the same relative error.
                    const double tolerance = 1e-9 * (1 + std::fabs(expected.medals));
                    EXPECT_EQ(shown.entries, expected.entries);
                    EXPECT_NEAR(shown.medals, expected.medals, tolerance);
                    EXPECT_NEAR(shown.interval.low, expected.interval.low, tolerance);
                    EXPECT_NEAR(shown.interval.high, expected.interval.high, tolerance);
                    EXPECT_NEAR(shown.games, expected.games, 1e-9 * expected.games);
                    EXPECT_NEAR(page.mixed.yen, expected.medals * 100 / 5.6, 100 / 5.6 * tolerance);
                    EXPECT_EQ(page.mixed.aim.g, aim.g);
                    EXPECT_EQ(page.mixed.pastAim, aim.g && g >= *aim.g);
                }
                // The chart's curve: the mixture where every weighted setting has 100 entries.
                const PageExpected page
                    = ExpectedForPage(tables, InputOf(from, 0, quit, "5", texts));
                ASSERT_EQ(page.curveMedals.size(), kEntryPoints);
                for (std::size_t g = 0; g < kEntryPoints; ++g) {
                    if (curve[g].entries < kMinAimEntries) {
                        EXPECT_TRUE(std::isnan(page.curveMedals[g]) && std::isnan(page.curveLow[g])
                            && std::isnan(page.curveHigh[g]))
                            << g;
                    } else {
                        EXPECT_NEAR(page.curveMedals[g], curve[g].medals,
                            1e-9 * (1 + std::fabs(curve[g].medals)))
                            << g;
                        // Only the interval's width is compared here, against the hand-built
                        // width.
                        EXPECT_NEAR(page.curveHigh[g] - page.curveLow[g],
                            curve[g].interval.high - curve[g].interval.low, 1e-9)
                            << g;
                    }
                }
            }
        }
    }
}

// With no count typed the weights are the prior's own, scaled to total 1.
TEST_F(PageExpectedTest, WeighsByThePriorWhenNothingIsCounted)
{
    PageExpectedTables tables = AllTables();
    // The prior weights total 100, so each weight is its prior over 100. For example, setting 1
    // gets 50 / 100 = 0.5.
    const PageExpected page = ExpectedForPage(tables,
        InputOf(EntryStretches::AfterBonus, 0, 1, "5", { "0", "0", "0", "", "50,25,12,7,4,2" }));
    ASSERT_TRUE(page.weighted);
    EXPECT_TRUE(page.priorOnly);
    const double prior[] = { 50, 25, 12, 7, 4, 2 };
    for (std::size_t s = 0; s < kMaxSetting; ++s)
        EXPECT_NEAR(page.weights[s], prior[s] / 100, 1e-12) << s + 1;
}

// The section's own texts are refused with the core's messages; texts the 設定判別 refuses
// leave the settings' rows and take only the weighted one away.
TEST_F(PageExpectedTest, RefusesItsTextsAsTheCoreDoes)
{
    PageExpectedTables tables = AllTables();
    struct Case
    {
        std::string games;
        std::string exchange;
        std::string message;
    };
    const auto gamesMessage
        = [](const char* text) { return std::get<std::string>(ParseEntryGames(text)); };
    const auto exchangeMessage
        = [](const char* text) { return std::get<std::string>(ParseExchange(text)); };
    // The last case has both texts bad and expects the games message, because the games are parsed
    // first.
    const Case cases[] = {
        { "1921", "5", gamesMessage("1921") }, { "-1", "5", gamesMessage("-1") },
        { "", "5", gamesMessage("") }, { "12G", "5", gamesMessage("12G") },
        { "100", "0", exchangeMessage("0") }, { "100", "", exchangeMessage("") },
        { "100", "5,6", exchangeMessage("5,6") },
        { "x", "x", gamesMessage("x") }, // the games first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.games + " / " + c.exchange);
        // Refused texts return before the quit rule is looked up, so quit 0 is never searched for.
        PageExpectedInput input = InputOf(EntryStretches::AfterBonus, 0, 0, "5");
        input.games = c.games;
        input.exchange = c.exchange;
        const PageExpected page = ExpectedForPage(tables, input);
        EXPECT_FALSE(page.ok);
        EXPECT_EQ(page.message, c.message);
    }

    // 6 BIG plus 5 REG exceed 10 games, so the estimate refuses its texts while the games and
    // exchange rate are accepted.
    const PageExpected refused = ExpectedForPage(
        tables, InputOf(EntryStretches::AfterBonus, 100, 32, "5", { "10", "6", "5", "", "" }));
    ASSERT_TRUE(refused.ok);
    EXPECT_FALSE(refused.weighted);
    EXPECT_NE(refused.weightsMessage, "");
    EXPECT_EQ(refused.settings[0].point.entries,
        File(EntryStretches::AfterBonus, 1).result.sums.OfSetting(1).entries[100]);
    // The chart arrays stay empty because the refusal returns before they are sized.
    EXPECT_TRUE(refused.curveMedals.empty());
}

// The single-threaded pass the page would play gives the tool's sums for the same runs.
TEST(PagePlayExpected, GivesTheToolsSums)
{
    struct Case
    {
        std::int32_t setting;
        std::int32_t games;
        std::int32_t runs;
        std::uint32_t seed;
    };
    // The cases cover the largest 32-bit seed and a pass of a single game.
    const Case cases[] = { { 1, 3000, 7, 1 }, { 6, 500, 20, 4294967295u }, { 3, 1, 3, 9 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        ExpectedValueRequest request;
        request.games = c.games;
        request.runs = c.runs;
        request.plan = std::get<SettingPlan>(ParseSettingPlan(std::to_string(c.setting)));
        request.seed = c.seed;
        // The tool plays on two threads while the page plays on one, so equal sums show the thread
        // count does not change the result.
        request.threads = 2;
        RunsControl control;
        const ExpectedValueResult tool = RunExpectedValue(request, control);
        const ExpectedValueSums page = PlayExpectedForPage(c.setting, c.games, c.runs, c.seed);
        EXPECT_EQ(page, tool.sums);
        // The page's sums must count every requested run for the setting.
        EXPECT_EQ(page.OfSetting(c.setting).runs, c.runs);
    }
}
