/*
 * Loads the shipped sums and zone texts of each setting into two tables, one for stretches counted
 * after a bonus and one for stretches counted from a reset. As each file is read, its setting's
 * sums become a curve of expected points over every entry g for each quit rule, with that curve's
 * aim point. ExpectedForPage parses the typed games and exchange rate, then looks up the figures
 * of the chosen quit rule for one row per setting. When the estimate texts are accepted, it also
 * mixes the six curves by the posterior into a weighted row and a chart curve. All six settings of
 * a stretch kind must be added before Figures or ExpectedForPage is used for it, and both tables
 * share one quit list.
 */
#include "web/page_expected.h"

#include "expected/expected_runs.h"
#include "runs/stream_layout.h"
#include "web/page_core.h"

#include <algorithm>
#include <cassert>
#include <sstream>

namespace {

// FromReset picks slot 1 and any other value picks slot 0, matching the tables' order: after a
// bonus, then from a reset.
std::size_t TableIndex(EntryStretches from) { return from == EntryStretches::FromReset ? 1 : 0; }

// pastAim is set only when the curve has an aim. For example, g = 1300 against an aim at 1200 is
// past it, while a curve with no aim is never past.
PageExpectedFigure FigureAt(
    const ExpectedPoint& point, const AimPoint& aim, std::int32_t g, double exchange)
{
    PageExpectedFigure figure;
    figure.point = point;
    figure.yen = YenOf(point.medals, exchange);
    figure.yenLow = YenOf(point.interval.low, exchange);
    figure.yenHigh = YenOf(point.interval.high, exchange);
    figure.aim = aim;
    figure.pastAim = aim.g && g >= *aim.g;
    return figure;
}

} // namespace

std::string PageExpectedFileName(EntryStretches from, std::int32_t setting)
{
    assert(IsValidSetting(setting));
    return "ev-" + std::string(EntryStretchesText(from)) + "-" + std::to_string(setting) + ".tsv";
}

PageExpectedTables::Table& PageExpectedTables::TableOf(EntryStretches from)
{
    return tables[TableIndex(from)];
}

const PageExpectedTables::Table& PageExpectedTables::TableOf(EntryStretches from) const
{
    return tables[TableIndex(from)];
}

std::optional<std::string> PageExpectedTables::Add(
    std::string_view name, const std::string& sumsText, const std::string& zonesText)
{
    // The sums reader and then the zone reader fill one content. Either reader's message is
    // returned before anything in the tables changes.
    SumsFileContent content;
    std::istringstream sumsIn(sumsText);
    if (auto failure = ReadSumsTable(sumsIn, name, content))
        return failure;
    std::istringstream zonesIn(zonesText);
    if (auto failure = ReadZoneTable(zonesIn, ZoneFilePath(std::string(name)), content))
        return failure;

    // Every refusal below comes before the first write, so a refused file leaves the tables and
    // the quit list as they were.
    const std::string file = "ファイル「" + std::string(name) + "」";
    const std::vector<std::int32_t> played = content.sums.PlayedSettings();
    if (played.size() != 1)
        return file + "は、設定1つの回の集計ではありません。";
    // The first file accepted fixes the quit list. Every later file, for either table, must carry
    // exactly the same list.
    if (!quitGames.empty() && content.sums.quitGames != quitGames)
        return file + "は、ヤメ時の一覧が他のファイルと異なります。";
    const std::int32_t setting = played.front();
    const auto s = static_cast<std::size_t>(setting - 1);
    // Every pass of one file counts the same stretches (AddSumsFile refuses others).
    Table& table = TableOf(content.passes.front().stretches);
    // A setting already allocated in this stretch kind's table is a duplicate, even when its texts
    // are identical.
    if (table.sums.OfSetting(setting).Allocated())
        return file + "の設定" + std::to_string(setting) + "は、すでに読み込んであります。";

    quitGames = content.sums.quitGames;
    // A table gets its empty sums and one figures entry per quit rule only when its first file
    // arrives.
    if (table.sums.quitGames.empty()) {
        table.sums = ExpectedValueSums(quitGames);
        table.figures.resize(quitGames.size());
    }
    // Only slot s is moved out of the content, so settings put in by earlier files keep their
    // sums.
    const SettingSums& sums = table.sums.settings[s] = std::move(content.sums.settings[s]);
    table.passes[s] = std::move(content.passes);
    // Each quit index gets kEntryPoints points, one per g from 0, and its aim is found once here.
    // This leaves later page requests only lookups.
    for (std::size_t y = 0; y < quitGames.size(); ++y) {
        std::vector<ExpectedPoint>& curve = table.figures[y].curves[s];
        curve.clear();
        curve.reserve(kEntryPoints);
        for (std::size_t g = 0; g < kEntryPoints; ++g)
            curve.push_back(ExpectedAt(sums, y, g));
        table.figures[y].aims[s] = FindAim(curve);
    }
    return std::nullopt;
}

bool PageExpectedTables::Complete(EntryStretches from) const
{
    // A table is complete once its sums report kMaxSetting played settings.
    return TableOf(from).sums.PlayedSettings().size() == kMaxSetting;
}

const std::vector<PassRecord>& PageExpectedTables::Passes(
    EntryStretches from, std::int32_t setting) const
{
    assert(IsValidSetting(setting));
    return TableOf(from).passes[static_cast<std::size_t>(setting - 1)];
}

const SettingSums& PageExpectedTables::Sums(EntryStretches from, std::int32_t setting) const
{
    return TableOf(from).sums.OfSetting(setting);
}

const PageExpectedTables::QuitFigures& PageExpectedTables::Figures(
    EntryStretches from, std::size_t quit) const
{
    assert(Complete(from) && quit < quitGames.size());
    return TableOf(from).figures[quit];
}

PageExpected ExpectedForPage(const PageExpectedTables& tables, const PageExpectedInput& input)
{
    PageExpected page;
    // The games are parsed before the exchange rate, so when both texts are bad the games message
    // is the one shown.
    const auto games = ParseEntryGames(input.games);
    if (const auto* message = std::get_if<std::string>(&games)) {
        page.message = *message;
        return page;
    }
    const auto exchange = ParseExchange(input.exchange);
    if (const auto* message = std::get_if<std::string>(&exchange)) {
        page.message = *message;
        return page;
    }
    const std::vector<std::int32_t>& quits = tables.QuitGames();
    // input.quitGames must equal one of the read quit rules; its position in the list selects the
    // figures.
    const auto quit = std::find(quits.begin(), quits.end(), input.quitGames);
    assert(quit != quits.end());
    page.ok = true;
    page.g = std::get<std::int32_t>(games);
    page.exchange = std::get<double>(exchange);
    // The g that ParseEntryGames accepts is used directly as an index into each setting's curve.
    const auto g = static_cast<std::size_t>(page.g);

    const PageExpectedTables::QuitFigures& figures
        = tables.Figures(input.from, static_cast<std::size_t>(quit - quits.begin()));
    for (std::size_t s = 0; s < kMaxSetting; ++s)
        page.settings[s] = FigureAt(figures.curves[s][g], figures.aims[s], page.g, page.exchange);

    // A refused estimate keeps the per-setting rows, leaves weighted false and returns before the
    // chart arrays are sized, so they stay empty.
    const PageEstimate estimate = EstimateForPage(input.estimate);
    if (!estimate.ok) {
        page.weightsMessage
            = "設定判別の入力に誤りがあるため、設定の確率で重み付けした期待値は出せません。";
        return page;
    }
    page.weighted = true;
    // With zero games counted, the posterior weights are the prior's own.
    page.priorOnly = estimate.counts.games == 0;
    page.weights = estimate.estimate.probability;
    std::vector<ExpectedPoint> mixed(kEntryPoints);
    std::array<ExpectedPoint, kMaxSetting> points;
    // At each g, the six settings' points at that g are mixed with the same weights. FindAim then
    // scans the whole mixed curve.
    for (std::size_t at = 0; at < kEntryPoints; ++at) {
        for (std::size_t s = 0; s < kMaxSetting; ++s)
            points[s] = figures.curves[s][at];
        mixed[at] = MixExpected(points, page.weights);
    }
    page.mixed = FigureAt(mixed[g], FindAim(mixed), page.g, page.exchange);
    // The chart arrays start undefined, and a g is filled only where the mixed point's entries
    // reach kMinAimEntries.
    page.curveMedals.resize(kEntryPoints, ExpectedPoint::kUndefined);
    page.curveLow = page.curveHigh = page.curveMedals;
    for (std::size_t at = 0; at < kEntryPoints; ++at) {
        if (mixed[at].entries < kMinAimEntries)
            continue;
        page.curveMedals[at] = mixed[at].medals;
        page.curveLow[at] = mixed[at].interval.low;
        page.curveHigh[at] = mixed[at].interval.high;
    }
    return page;
}

ExpectedValueSums PlayExpectedForPage(
    std::int32_t setting, std::int32_t games, std::int64_t runs, std::uint32_t seed)
{
    // A fresh slot seeded with 0 is kept. Each run restarts the working slot from it with the seed
    // and the run index, then starts it on the one-setting plan. This lets every run be played on
    // its own, as the tool's pass does.
    assert(IsValidSetting(setting) && games >= 1 && runs >= 0);
    const SettingPlan plan = std::get<SettingPlan>(ParseSettingPlan(std::to_string(setting)));
    const Slot fresh { RandomSource(0) };
    Slot slot = fresh;
    StretchGatherer gatherer(kDefaultQuitGames, EntryStretches::AfterBonus);
    for (std::int64_t run = 0; run < runs; ++run) {
        RestartRun(slot, fresh, seed, run);
        StartRun(slot, plan, setting);
        PlayExpectedRun(slot, games, gatherer);
    }
    return gatherer.TakeSums();
}
