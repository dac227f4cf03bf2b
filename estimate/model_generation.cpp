/*
 * Builds a setting model from simulated play. It counts runs of every setting at checkpoints, fits
 * the count models at each grid point and pools each setting's bonus rates. It then judges a
 * separate set of curve runs with the new model, and again by their bonus histories. Long, short
 * and curve runs take disjoint stream indices of one seed. The steps fill one SettingModel and
 * must run in order: the grid and rates first, then the model-based accuracy, then the history
 * accuracy, which fills the same accuracy points; a cancelled stage ends everything with nullopt.
 */
#include "estimate/model_generation.h"

#include "estimate/count_runs.h"
#include "estimate/history_calibration.h"
#include "estimate/history_hazure.h"
#include "estimate/model_fit.h"
#include "estimate/setting_estimate.h"
#include "runs/parallel_runs.h"
#include "simulation/run_signature.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace {

// Keeps the grid's game counts up to `games`, in the grid's ascending order. Every call takes a
// prefix of the same grid, so index j names the same game count in the long and the short runs'
// lists. For 3000 games that is the 24 points 25..3000.
std::vector<std::int32_t> GridUpTo(std::int32_t games)
{
    std::vector<std::int32_t> grid;
    for (std::int32_t g : kModelGridGames)
        if (g <= games)
            grid.push_back(g);
    return grid;
}

// Checkpoints every curveStep games up to curveGames. A curveGames that is not a multiple of the
// step ends at the last multiple below it: step 500 and 1200 games give 500 and 1000.
// CheckModelRequest keeps at least one checkpoint, which the history accuracy needs.
std::vector<std::int32_t> CurveGames(const ModelRequest& request)
{
    std::vector<std::int32_t> games;
    for (std::int32_t g = request.curveStep; g <= request.curveGames; g += request.curveStep)
        games.push_back(g);
    return games;
}

SettingPlan AllSettings()
{
    SettingPlan plan;
    plan.kind = SettingPlan::Kind::All;
    return plan;
}

// Runs firstRun.. of the model's seed at all settings, counted at the checkpoints.
CountRunsRequest AllSettingRuns(const ModelRequest& request, std::int64_t firstRun,
    std::int32_t runs, std::int32_t games, std::vector<std::int32_t> checkpoints)
{
    CountRunsRequest counting;
    counting.games = games;
    counting.runs = runs;
    counting.plan = AllSettings();
    counting.seed = request.seed;
    counting.firstRun = firstRun;
    counting.threads = request.threads;
    counting.checkpoints = std::move(checkpoints);
    return counting;
}

// Long runs take stream indices 0..longRuns-1 and are counted at every grid point up to longGames.
CountRunsRequest LongRuns(const ModelRequest& request)
{
    return AllSettingRuns(
        request, 0, request.longRuns, request.longGames, GridUpTo(request.longGames));
}

// Short runs follow at longRuns..runs-1, so no index serves twice. With runs == longRuns this asks
// for 0 runs, and callers then leave it out.
CountRunsRequest ShortRuns(const ModelRequest& request)
{
    return AllSettingRuns(request, request.longRuns, request.runs - request.longRuns,
        request.shortGames, GridUpTo(request.shortGames));
}

// Curve runs start at kCurveFirstRun, apart from the fitting runs, and are counted at evenly
// spaced checkpoints rather than at the grid.
CountRunsRequest CurveRuns(const ModelRequest& request)
{
    return AllSettingRuns(
        request, kCurveFirstRun, request.curveRuns, request.curveGames, CurveGames(request));
}

// Every model's runs of `setting` at grid point j, long runs first: run order.
std::vector<RunCounts> CountsAt(
    const CountedRuns& longRuns, const CountedRuns* shortRuns, std::int32_t setting, std::size_t j)
{
    std::vector<RunCounts> counts;
    for (const CountedRuns* part : { &longRuns, shortRuns }) {
        // Short runs stop at a smaller grid point, so beyond their last checkpoint only the long
        // runs count; a null shortRuns means there were no short runs.
        if (part == nullptr || j >= part->checkpoints.size())
            continue;
        for (std::size_t row = 0; row < part->Rows(); ++row)
            if (part->settings[row] == setting)
                counts.push_back(part->At(row, j));
    }
    return counts;
}

// Fits one SettingCountModel per setting at each of the long runs' checkpoints, which cover the
// grid up to longGames. Point j + 1 holds checkpoint j because point 0 is the origin.
void FitGrid(SettingModel& model, const CountedRuns& longRuns, const CountedRuns* shortRuns)
{
    // The grid opens at 0 games, where every count is 0; its share terms are those of the
    // first fitted point, so that interpolation below that point moves only the counts.
    model.grid.resize(longRuns.checkpoints.size() + 1);
    for (std::size_t j = 0; j < longRuns.checkpoints.size(); ++j) {
        SettingModel::GridPoint& point = model.grid[j + 1];
        point.games = longRuns.checkpoints[j];
        for (std::size_t s = 0; s < kSettingCount; ++s) {
            const auto setting = static_cast<std::int32_t>(s + 1);
            // Settings are 1-based in the counted rows, so index s fits setting s + 1.
            point.settings[s] = FitCountModel(CountsAt(longRuns, shortRuns, setting, j));
        }
    }
    SettingModel::GridPoint& origin = model.grid.front();
    origin.games = 0;
    for (std::size_t s = 0; s < kSettingCount; ++s) {
        // The models with and without 純ハズレ get the same origin, each reached through a pointer to
        // member.
        for (auto member : { &SettingCountModel::withHazure, &SettingCountModel::withoutHazure }) {
            const CountModel& next = model.grid[1].settings[s].*member;
            CountModel& zero = origin.settings[s].*member;
            // Zeroing the whole model first leaves the mean and variance terms at 0 before the
            // share terms are copied in.
            zero = {};
            zero.bigShare = next.bigShare;
            zero.bigSharePerBonus = next.bigSharePerBonus;
            zero.bigSharePerHazure = next.bigSharePerHazure;
            zero.bigShareCorrelation = next.bigShareCorrelation;
        }
    }
}

// Pools each setting's BIG and REG totals over all its runs and divides by all the games they
// played, so a run weighs by its length: 300 BIG in one 100000-game run and 60 in one 30000-game
// run give 360 / 130000, about 0.00277 per game.
void MeasureRates(SettingModel& model, const CountedRuns& longRuns, const CountedRuns* shortRuns)
{
    std::array<std::int64_t, kSettingCount> big {};
    std::array<std::int64_t, kSettingCount> reg {};
    std::array<std::int64_t, kSettingCount> games {};
    for (const CountedRuns* part : { &longRuns, shortRuns }) {
        if (part == nullptr)
            continue;
        for (std::size_t row = 0; row < part->Rows(); ++row) {
            // Settings run 1..kSettingCount in the rows, hence the minus one for the array index.
            const auto s = static_cast<std::size_t>(part->settings[row] - 1);
            big[s] += part->totals[row].big;
            reg[s] += part->totals[row].reg;
            // part->games is the length every run of that part played.
            games[s] += part->games;
        }
    }
    for (std::size_t s = 0; s < kSettingCount; ++s) {
        model.bigPerGame[s] = static_cast<double>(big[s]) / static_cast<double>(games[s]);
        model.regPerGame[s] = static_cast<double>(reg[s]) / static_cast<double>(games[s]);
    }
}

// Judges every row of the curve's runs at every checkpoint with the new model.
bool MeasureAccuracy(SettingModel& model, const CountedRuns& curve, std::int32_t threads,
    RunsControl& control, const std::function<void()>& whileWaiting)
{
    const std::size_t width = curve.checkpoints.size();
    // Per row and checkpoint, four bits: top and high4 right, with and without 純ハズレ.
    std::vector<unsigned char> right(curve.Rows() * width);
    // Each call judges one row and writes only that row's bytes of `right`, so rows judged on
    // different threads never share a byte.
    const auto judge = [&](std::int64_t row, std::int32_t) {
        const auto r = static_cast<std::size_t>(row);
        const std::int32_t setting = curve.settings[r];
        for (std::size_t j = 0; j < width; ++j) {
            const RunCounts& c = curve.At(r, j);
            unsigned char bits = 0;
            // Each checkpoint is judged twice: once with the row's 純ハズレ count, once with it marked
            // unknown and passed as 0.
            for (const bool known : { true, false }) {
                const ObservedCounts counts { curve.checkpoints[j], c.big, c.reg, known,
                    known ? c.hazure : 0 };
                const SettingEstimate e = EstimateSetting(model, counts, kEqualPrior);
                // std::max_element returns the first of equal maxima, so a tie goes to the lowest
                // setting.
                const auto* const top
                    = std::max_element(e.probability.begin(), e.probability.end());
                const bool topRight = top - e.probability.begin() == setting - 1;
                // Right when the 設定4以上 probability is at least 0.5 for settings 4 to 6, or below
                // 0.5 for settings 1 to 3.
                const bool high4Right = (e.high4 >= 0.5) == (setting >= 4);
                // Bits 0 and 1 hold top and high4 with 純ハズレ, bits 2 and 3 the same without it.
                // Setting 5 judged top and high4 right with 純ハズレ, but only high4 right without it,
                // gives 1 | 2 | 8 = 11.
                const int shift = known ? 0 : 2;
                bits |= static_cast<unsigned char>((topRight ? 1 : 0) << shift);
                bits |= static_cast<unsigned char>((high4Right ? 2 : 0) << shift);
            }
            right[r * width + j] = bits;
        }
        return true;
    };
    const auto rows = static_cast<std::int64_t>(curve.Rows());
    // RunInOrder returns how many rows it finished; fewer than all means cancellation, and the
    // partial bits are dropped.
    if (RunInOrder(rows, threads, control.cancel, judge, whileWaiting) < rows)
        return false;
    // Sizes the accuracy points to the curve's checkpoints; MeasureHistoryAccuracy later fills
    // their history fields and asserts this size.
    model.accuracy.resize(width);
    for (std::size_t j = 0; j < width; ++j) {
        std::array<std::int64_t, 4> hits {};
        for (std::size_t r = 0; r < curve.Rows(); ++r)
            for (std::size_t bit = 0; bit < hits.size(); ++bit)
                hits[bit] += (right[r * width + j] >> bit) & 1;
        const auto share = [&](std::size_t bit) {
            return static_cast<double>(hits[bit]) / static_cast<double>(curve.Rows());
        };
        // The bits map across the struct's order: share(0) and share(2) are top with and without
        // 純ハズレ, share(1) and share(3) the 設定4以上 pair. The four history shares stay 0 until
        // MeasureHistoryAccuracy sets them.
        model.accuracy[j]
            = { curve.checkpoints[j], share(0), share(2), share(1), share(3), 0, 0, 0, 0 };
    }
    return true;
}

// Plays the curve's runs again, each setting on each run index, and judges every row at every
// checkpoint by its bonus history from the reset, alone and with the 純ハズレ counted over the
// same games (both exact, so no model is needed).
bool MeasureHistoryAccuracy(SettingModel& model, const ModelRequest& request,
    const std::vector<std::int32_t>& checkpoints, RunsControl& control,
    const std::function<void()>& whileWaiting)
{
    const std::size_t width = checkpoints.size();
    // One row per curve run and setting, with the setting cycling fastest.
    const std::size_t rows = static_cast<std::size_t>(request.curveRuns) * kSettingCount;
    // Per row and checkpoint, four bits: top and high4 right by the history, then by the history
    // with 純ハズレ.
    std::vector<unsigned char> right(rows * width);
    const HistoryLaws& laws = ShippedHistoryLaws();
    const HistoryHazureLaws& hazureLaws = ShippedHistoryHazureLaws();
    const SettingPlan plan = AllSettings();
    const auto judge = [&](std::int64_t row, std::int32_t) {
        const auto r = static_cast<std::size_t>(row);
        // Row r plays setting r % kSettingCount + 1 on stream index kCurveFirstRun + r /
        // kSettingCount. With six settings, row 13 is setting 2 on kCurveFirstRun + 2.
        const auto setting = static_cast<std::int32_t>(r % kSettingCount + 1);
        const auto rightBits = [setting](const std::optional<SettingEstimate>& e) {
            // A history no setting can show (none the machine plays) is judged wrong.
            if (!e)
                return 0;
            const auto* const top = std::max_element(e->probability.begin(), e->probability.end());
            const bool topRight = top - e->probability.begin() == setting - 1;
            const bool high4Right = (e->high4 >= 0.5) == (setting >= 4);
            return (topRight ? 1 : 0) | (high4Right ? 2 : 0);
        };
        Slot slot = RunMachine(
            request.seed, kCurveFirstRun + row / static_cast<std::int64_t>(kSettingCount));
        StartRun(slot, plan, setting);
        struct Seen
        {
            std::size_t bonuses = 0;
            std::int32_t trailingGames = 0;
            std::int32_t hazure = 0;
        };
        std::vector<Seen> seen(width);
        // PlayHistoryRun calls back at each checkpoint in turn. The plain history is judged there,
        // and seen[j] keeps what the 純ハズレ pass below needs.
        const std::vector<HistoryBonus> bonuses = PlayHistoryRun(slot, laws, HistoryStart::Reset, 0,
            checkpoints, [&](std::size_t j, const HistoryCheckpoint& at) {
                const std::optional<SettingEstimate> e
                    = HistoryPosterior(at.history->LogLikelihoods(at.trailingGames), kEqualPrior);
                // The plain history's posterior is asserted to exist here, while the 純ハズレ one
                // below goes through rightBits' nullopt case.
                assert(e);
                right[r * width + j] = static_cast<unsigned char>(rightBits(e));
                seen[j] = { at.bonuses, at.trailingGames, at.counts.hazure };
            });
        // One pass over the run's bonuses serves every checkpoint: it carries the 純ハズレ totals
        // up to the last one's.
        HistoryHazureForward forward(laws, hazureLaws, seen.back().hazure);
        std::size_t added = 0;
        // Bonuses are added cumulatively: checkpoint j adds only those between seen[j - 1].bonuses
        // and seen[j].bonuses, which relies on the count not falling as the checkpoints rise.
        for (std::size_t j = 0; j < width; ++j) {
            for (; added < seen[j].bonuses; ++added)
                forward.Add(bonuses[added]);
            const std::optional<SettingEstimate> e = HistoryPosterior(
                forward.LogLikelihoods(seen[j].trailingGames, seen[j].hazure), kEqualPrior);
            // These results take bits 2 and 3, above the plain history's bits 0 and 1.
            right[r * width + j] |= static_cast<unsigned char>(rightBits(e) << 2);
        }
        // An atomic add, so rows on different threads can report their games to the progress count
        // at once.
        control.gamesDone.fetch_add(slot.normalGames, std::memory_order_relaxed);
        return true;
    };
    const auto count = static_cast<std::int64_t>(rows);
    if (RunInOrder(count, request.threads, control.cancel, judge, whileWaiting) < count)
        return false;
    // MeasureAccuracy must have run first on the same checkpoints; this pass only fills the
    // history fields of its points.
    assert(model.accuracy.size() == width);
    for (std::size_t j = 0; j < width; ++j) {
        std::array<std::int64_t, 4> hits {};
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t bit = 0; bit < hits.size(); ++bit)
                hits[bit] += (right[r * width + j] >> bit) & 1;
        const auto share = [&](std::size_t bit) {
            return static_cast<double>(hits[bit]) / static_cast<double>(rows);
        };
        // Here the bits follow the fields: bit 0 top and bit 1 high4 by the history, bits 2 and 3
        // the same with 純ハズレ.
        SettingModel::AccuracyPoint& point = model.accuracy[j];
        point.topWithHistory = share(0);
        point.high4WithHistory = share(1);
        point.topWithHistoryHazure = share(2);
        point.high4WithHistoryHazure = share(3);
    }
    return true;
}

} // namespace

// Curve runs count twice because MeasureHistoryAccuracy plays them again. With the defaults this
// is 6 × (4000 × 100000 + 16000 × 30000 + 2 × 4000 × 30000) = 6720000000, which exceeds int32, so
// the products are widened first.
std::int64_t ModelRequestGames(const ModelRequest& request)
{
    const std::int64_t settings = kSettingCount;
    return settings
        * (std::int64_t { request.longRuns } * request.longGames
            + std::int64_t { request.runs - request.longRuns } * request.shortGames
            + 2 * std::int64_t { request.curveRuns } * request.curveGames);
}

std::optional<std::string> CheckModelRequest(
    const ModelRequest& request, std::uint64_t availableBytes)
{
    // The checks run in this order and report only the first failure.
    if (request.runs < 1 || request.longRuns < 1 || request.longRuns > request.runs)
        return std::string("試行回数は1以上、長い回の数は1～試行回数にしてください。");
    // Short runs must reach the first grid point, so every run has a fitted checkpoint. longGames
    // ≥ shortGames keeps the short grid a prefix of the long one.
    if (request.shortGames < kModelGridGames.front() || request.longGames < request.shortGames)
        return "Play数は、" + std::to_string(kModelGridGames.front())
            + "以上で、短い回≦長い回にしてください。";
    if (request.curveStep < 1 || request.curveGames < request.curveStep || request.curveRuns < 1)
        return std::string("精度曲線のPlay数・間隔・試行回数は、1以上にしてください。");
    if (request.threads < 1)
        return std::string("スレッド数は、1以上にしてください。");
    // Long, short and curve counts are all held at once in GenerateSettingModel, so their memory
    // adds up; short runs count only when there are any.
    std::uint64_t bytes
        = CountRunsMemoryBytes(LongRuns(request)) + CountRunsMemoryBytes(CurveRuns(request));
    if (request.runs > request.longRuns)
        bytes += CountRunsMemoryBytes(ShortRuns(request));
    if (bytes > availableBytes)
        return std::string("試行回数が多すぎて、集計がメモリに収まりません。");
    return std::nullopt;
}

std::optional<SettingModel> GenerateSettingModel(
    const ModelRequest& request, RunsControl& control, const std::function<void()>& whileWaiting)
{
    // With an unlimited memory budget, this assert checks every rule except the memory one.
    assert(!CheckModelRequest(request, ~std::uint64_t { 0 }));
    const std::optional<CountedRuns> longRuns = CountRuns(LongRuns(request), control, whileWaiting);
    if (!longRuns)
        return std::nullopt;
    std::optional<CountedRuns> shortRuns;
    // With runs == longRuns there are no short runs, and shortRuns stays empty.
    if (request.runs > request.longRuns) {
        shortRuns = CountRuns(ShortRuns(request), control, whileWaiting);
        if (!shortRuns)
            return std::nullopt;
    }
    SettingModel model;
    model.seed = request.seed;
    model.runs = request.runs;
    model.longRuns = request.longRuns;
    model.curveRuns = request.curveRuns;
    // Stored so that a later check can compare it with the machine's current signature.
    model.machineSignature = MachineSignature();
    const CountedRuns* shortPart = shortRuns ? &*shortRuns : nullptr;
    // The grid and rates come from the fitting runs alone; the curve runs, on their own stream
    // indices, only judge the finished model.
    FitGrid(model, *longRuns, shortPart);
    MeasureRates(model, *longRuns, shortPart);

    const std::optional<CountedRuns> curve = CountRuns(CurveRuns(request), control, whileWaiting);
    // MeasureAccuracy sizes model.accuracy, which MeasureHistoryAccuracy then fills further, so
    // this order is needed.
    if (!curve || !MeasureAccuracy(model, *curve, request.threads, control, whileWaiting))
        return std::nullopt;
    if (!MeasureHistoryAccuracy(model, request, curve->checkpoints, control, whileWaiting))
        return std::nullopt;
    return model;
}
