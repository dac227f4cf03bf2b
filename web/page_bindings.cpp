// The page's script sees the core through these functions; each returns plain JavaScript
// objects (numbers, texts, arrays, Float64Array) so that the script keeps no C++ object alive.
#include "web/page_core.h"
#include "web/page_expected.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

namespace {

using emscripten::val;

val Float64ArrayOf(const std::vector<double>& values)
{
    // A copy: a view into the module's memory would go stale when the memory grows.
    return val::global("Float64Array")
        .new_(emscripten::typed_memory_view(values.size(), values.data()));
}

// Builds a plain JavaScript array by pushing each element in turn, for any container whose
// elements convert to numbers.
template <class Container>
val NumberArrayOf(const Container& values)
{
    val array = val::array();
    for (const auto value : values)
        array.call<void>("push", value);
    return array;
}

// Turns the display rows into an array of two-element [label, text] arrays, keeping their order.
val RowsOf(const std::array<std::array<std::string, 2>, kSettingCount + 3>& rows)
{
    val array = val::array();
    for (const auto& [label, text] : rows) {
        val row = val::array();
        row.call<void>("push", label);
        row.call<void>("push", text);
        array.call<void>("push", row);
    }
    return array;
}

// The figures of a posterior as both estimates hand them to the page.
void SetEstimate(val& result, const SettingEstimate& estimate,
    const std::array<std::array<std::string, 2>, kSettingCount + 3>& rows)
{
    result.set("probability", NumberArrayOf(estimate.probability));
    result.set("high4", estimate.high4);
    result.set("high5", estimate.high5);
    result.set("expectedPayout", estimate.expectedPayout);
    result.set("rows", RowsOf(rows));
}

// On a refused input only `ok` and `message` are set, so the script must check `ok` before reading
// the estimate fields.
val Estimate(const std::string& games, const std::string& big, const std::string& reg,
    const std::string& hazure, const std::string& prior)
{
    const PageEstimate page = EstimateForPage({ games, big, reg, hazure, prior });
    val result = val::object();
    result.set("ok", page.ok);
    result.set("message", page.message);
    if (!page.ok)
        return result;
    SetEstimate(result, page.estimate, page.rows);
    // Only this estimate reports hazureKnown, taken from the counts that EstimateForPage keeps for
    // this purpose.
    result.set("hazureKnown", page.counts.hazureKnown);
    return result;
}

// `start` is the 数え始め box's value: "reset" (朝一) or "middle" (途中から); the tool's --from.
HistoryStart StartOf(const std::string& start)
{
    // Any text other than "reset" counts as "middle", including an empty or misspelled one.
    return start == "reset" ? HistoryStart::Reset : HistoryStart::Middle;
}

val HistoryEstimateOf(const std::string& bonuses, const std::string& trailing,
    const std::string& games, const std::string& prior, const std::string& start,
    const std::string& hazure)
{
    HistoryTexts texts;
    texts.bonuses = bonuses;
    texts.trailing = trailing;
    texts.games = games;
    texts.prior = prior;
    texts.start = StartOf(start);
    texts.hazure = hazure;
    const PageHistoryEstimate page = EstimateHistoryForPage(texts);
    val result = val::object();
    result.set("ok", page.ok);
    // The result has three states. `ok` false with `empty` true means nothing to estimate yet, and
    // its `message` asks for input rather than refusing it.
    result.set("empty", page.empty);
    result.set("message", page.message);
    if (!page.ok)
        return result;
    SetEstimate(result, page.estimate, page.rows);
    result.set("countsText", page.countsText);
    return result;
}

// Both edit bindings return this shape. `text` is meant for the box only when `ok` is true;
// otherwise `message` explains the refusal.
val EditOf(const PageHistoryEdit& edit)
{
    val result = val::object();
    result.set("ok", edit.ok);
    result.set("text", edit.text);
    result.set("message", edit.message);
    return result;
}

// `kind` is the button's: "BIG" or "REG".
val AddBonus(const std::string& pasted, const std::string& kind, const std::string& games)
{
    // Any kind other than "REG" adds a BIG bonus.
    return EditOf(AddHistoryBonus(pasted, kind == "REG" ? kBonusReg : kBonusBig, games));
}

std::string RemoveLastBonus(const std::string& pasted) { return RemoveLastHistoryItem(pasted); }

// Each preset becomes { name, weights }, with the weights kept as their comma-joined text so the
// script can put them straight into the prior box.
val PriorPresets()
{
    val presets = val::array();
    for (const PagePriorPreset& preset : PagePriorPresets()) {
        val item = val::object();
        item.set("name", preset.name);
        item.set("weights", preset.weights);
        presets.call<void>("push", item);
    }
    return presets;
}

// Both curves are copied into Float64Array objects under "reached" and "hazard".
val ZonesOf(const ZoneCurve& curve)
{
    val zones = val::object();
    zones.set("reached", Float64ArrayOf(curve.reached));
    zones.set("hazard", Float64ArrayOf(curve.hazard));
    return zones;
}

// One object per setting, in the order PageExactSettings returns them, each carrying its long-run
// figures and both zone curves.
val ExactSettingsOfPage()
{
    val settings = val::array();
    for (const PageExactSetting& s : PageExactSettings()) {
        const ExactFigures& f = s.figures;
        val item = val::object();
        item.set("setting", f.setting);
        item.set("payout", f.payout);
        item.set("bigGames", f.bigGames);
        item.set("regGames", f.regGames);
        item.set("bonusGames", f.bonusGames);
        item.set("medalsPer1000", f.medalsPer1000);
        item.set("bigMedals", f.bigMedals);
        item.set("regMedals", f.regMedals);
        item.set("chainRate", f.chainRate);
        item.set("modeShare", NumberArrayOf(f.modeShare));
        item.set("afterBonus", ZonesOf(s.afterBonus));
        item.set("fromReset", ZonesOf(s.fromReset));
        settings.call<void>("push", item);
    }
    return settings;
}

// Returns only the run's end state; the page times the call itself.
val PlayGames(std::int32_t setting, std::int32_t games, std::uint32_t seed)
{
    const PagePlayResult played = PlayGamesForPage(setting, games, seed);
    val result = val::object();
    result.set("setting", played.setting);
    result.set("normalGames", played.normalGames);
    result.set("medals", played.medals);
    return result;
}

// The 期待値 tables the page has read so far; the script hands them the shipped files.
PageExpectedTables& ExpectedTables()
{
    // A function-local static: it is built on first use and keeps every table loaded by
    // LoadExpected for the life of the module, so ExpectedTablesInfo and ExpectedValue see what
    // earlier calls added.
    static PageExpectedTables tables;
    return tables;
}

// Returns nullopt when the text does not parse as an EntryStretches, discarding the parser's
// message.
std::optional<EntryStretches> StretchesOf(const std::string& from)
{
    const auto parsed = ParseEntryStretches(from);
    if (const auto* stretches = std::get_if<EntryStretches>(&parsed))
        return *stretches;
    return std::nullopt;
}

// The files to fetch: their names, and which table and setting each one fills.
val ExpectedFiles()
{
    val files = val::array();
    // Lists AfterBonus first and then FromReset, each with settings kMinSetting through
    // kMaxSetting, so there is one entry per table and setting. Each entry names a sums file and
    // its zone file, derived by ZoneFilePath.
    for (const EntryStretches from : { EntryStretches::AfterBonus, EntryStretches::FromReset }) {
        for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s) {
            val file = val::object();
            const std::string name = PageExpectedFileName(from, s);
            file.set("sums", name);
            file.set("zones", ZoneFilePath(name));
            file.set("from", std::string(EntryStretchesText(from)));
            file.set("setting", s);
            files.call<void>("push", file);
        }
    }
    return files;
}

val LoadExpected(const std::string& name, const std::string& sums, const std::string& zones)
{
    // Add returns an optional failure text. An empty optional means the table was taken, so `ok`
    // is its absence and `message` is empty on success.
    const auto failure = ExpectedTables().Add(name, sums, zones);
    val result = val::object();
    result.set("ok", !failure);
    result.set("message", failure.value_or(""));
    return result;
}

// What the tables hold: their quit rules and, per table, whether it is complete and the passes
// of each setting's runs.
val ExpectedTablesInfo()
{
    const PageExpectedTables& tables = ExpectedTables();
    val info = val::object();
    info.set("quitGames", NumberArrayOf(tables.QuitGames()));
    for (const EntryStretches from : { EntryStretches::AfterBonus, EntryStretches::FromReset }) {
        val table = val::object();
        table.set("complete", tables.Complete(from));
        val passes = val::array();
        for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s) {
            for (const PassRecord& pass : tables.Passes(from, s)) {
                val item = val::object();
                item.set("setting", s);
                item.set("seed", pass.seed);
                // These counts are cast to double so the script receives plain numbers. Values are
                // exact up to 2^53.
                item.set("firstRun", static_cast<double>(pass.firstRun));
                item.set("runs", static_cast<double>(pass.runs));
                item.set("games", pass.games);
                passes.call<void>("push", item);
            }
        }
        table.set("passes", passes);
        // Each table is stored under its EntryStretchesText key, the same text ExpectedFiles puts
        // in each file's "from".
        info.set(std::string(EntryStretchesText(from)), table);
    }
    return info;
}

val FigureOf(const PageExpectedFigure& figure)
{
    val item = val::object();
    item.set("entries", static_cast<double>(figure.point.entries));
    item.set("medals", figure.point.medals);
    item.set("low", figure.point.interval.low);
    item.set("high", figure.point.interval.high);
    item.set("games", figure.point.games);
    item.set("yen", figure.yen);
    item.set("yenLow", figure.yenLow);
    item.set("yenHigh", figure.yenHigh);
    // `aim` is null when the figure has no aim, and a number otherwise.
    item.set("aim", figure.aim.g ? val(*figure.aim.g) : val::null());
    item.set("pastAim", figure.pastAim);
    return item;
}

val ExpectedValue(const std::string& from, const std::string& games, std::int32_t quitGames,
    const std::string& exchange, const std::string& estimateGames, const std::string& big,
    const std::string& reg, const std::string& hazure, const std::string& prior)
{
    val result = val::object();
    const auto stretches = StretchesOf(from);
    // An unreadable `from` and a table not yet complete both give the same not-loaded message, so
    // ExpectedForPage only ever runs on a complete table.
    if (!stretches || !ExpectedTables().Complete(*stretches)) {
        result.set("ok", false);
        result.set("message", std::string("期待値の表がまだ読み込まれていません。"));
        return result;
    }
    const PageExpected page = ExpectedForPage(ExpectedTables(),
        { *stretches, games, quitGames, exchange, { estimateGames, big, reg, hazure, prior } });
    result.set("ok", page.ok);
    result.set("message", page.message);
    if (!page.ok)
        return result;
    result.set("g", page.g);
    result.set("exchange", page.exchange);
    val settings = val::array();
    // Settings are reported by index: element s is setting s + 1, so the first is setting 1.
    for (std::size_t s = 0; s < page.settings.size(); ++s) {
        val item = FigureOf(page.settings[s]);
        item.set("setting", static_cast<std::int32_t>(s + 1));
        settings.call<void>("push", item);
    }
    result.set("settings", settings);
    result.set("weighted", page.weighted);
    result.set("weightsMessage", page.weightsMessage);
    // Without weights the result stops here, and priorOnly, weights, mixed and curve are absent,
    // so the script must check `weighted` first.
    if (!page.weighted)
        return result;
    result.set("priorOnly", page.priorOnly);
    result.set("weights", NumberArrayOf(page.weights));
    result.set("mixed", FigureOf(page.mixed));
    val curve = val::object();
    // The curve comes as three parallel Float64Arrays, each copied by Float64ArrayOf.
    curve.set("medals", Float64ArrayOf(page.curveMedals));
    curve.set("low", Float64ArrayOf(page.curveLow));
    curve.set("high", Float64ArrayOf(page.curveHigh));
    result.set("curve", curve);
    return result;
}

// The benchmark's 期待値 pass: the games it played and, to check it against the tool, the
// entries and Σ net at g = 0 of the first quit rule.
val PlayExpected(std::int32_t setting, std::int32_t games, double runs, std::uint32_t seed)
{
    // `runs` comes from the script as a double and is truncated to int64 before the pass.
    const ExpectedValueSums sums
        = PlayExpectedForPage(setting, games, static_cast<std::int64_t>(runs), seed);
    const SettingSums& played = sums.OfSetting(setting);
    val result = val::object();
    result.set("runs", static_cast<double>(played.runs));
    result.set("entries", static_cast<double>(played.entries[0]));
    result.set("net", static_cast<double>(played.quits[0].net[0]));
    return result;
}

} // namespace

// Registers each function under the name the page's script calls it by. The JavaScript names
// differ from some C++ names, e.g. historyEstimate is HistoryEstimateOf.
EMSCRIPTEN_BINDINGS(zoruravuv_page)
{
    emscripten::function("estimate", &Estimate);
    emscripten::function("historyEstimate", &HistoryEstimateOf);
    emscripten::function("addHistoryBonus", &AddBonus);
    emscripten::function("removeLastHistoryBonus", &RemoveLastBonus);
    emscripten::function("priorPresets", &PriorPresets);
    emscripten::function("exactSettings", &ExactSettingsOfPage);
    emscripten::function("playGames", &PlayGames);
    emscripten::function("expectedFiles", &ExpectedFiles);
    emscripten::function("loadExpected", &LoadExpected);
    emscripten::function("expectedTables", &ExpectedTablesInfo);
    emscripten::function("expectedValue", &ExpectedValue);
    emscripten::function("playExpected", &PlayExpected);
}
