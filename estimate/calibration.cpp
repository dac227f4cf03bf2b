/*
 * Measures how well setting posteriors match the truth on held-out simulated runs. RunCalibration
 * has CountRuns play runs with settings drawn from the prior and record the counts at each
 * checkpoint. It then judges every row under five estimator variants, possibly on several threads,
 * keeping each posterior and a setting drawn from it in a flat Judged array. A serial pass folds
 * these into one CalibrationResult per checkpoint. Each Reliability keeps the bins against what
 * was played next to reference bins against the drawn setting.
 */
#include "estimate/calibration.h"

#include "estimate/count_runs.h"
#include "machine/random_source.h"
#include "runs/parallel_runs.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// The smallest probability a log-loss takes, so that one run the baseline rules out entirely
// costs much but not infinitely much.
constexpr double kMinProbability = 1e-300;

std::size_t BinOf(double p)
{
    // Tenths by truncation: 0.95 gives 9.5, so bin 9; a negative p goes to bin 0, and p = 1.0
    // would give bin 10, so it is clamped to the last bin.
    const auto bin = static_cast<std::size_t>(std::max(0.0, p) * kReliabilityBins);
    return std::min(bin, kReliabilityBins - 1);
}

void AddTo(std::array<ReliabilityBin, kReliabilityBins>& bins, double stated, bool happened)
{
    ReliabilityBin& bin = bins[BinOf(stated)];
    ++bin.count;
    bin.statedSum += stated;
    bin.happened += happened ? 1 : 0;
}

// One per CalibrationFigures member of CalibrationResult, in the order listed at the end of
// RunCalibration.
constexpr std::size_t kVariants = 5;

// One row's posteriors at one checkpoint, and a setting drawn from each (for the
// reference diagrams).
struct Judged
{
    std::array<std::array<double, kSettingCount>, kVariants> probability {};
    std::array<std::int32_t, kVariants> drawn {};
};

// Adds one run to every figure; logLoss and accuracy stay sums until RunCalibration divides them
// by runs.
void Count(CalibrationFigures& figures, const std::array<double, kSettingCount>& p,
    std::int32_t played, std::int32_t drawn)
{
    ++figures.runs;
    const auto truth = static_cast<std::size_t>(played - 1);
    // Only the probability given to the setting actually played enters the log-loss; the floor
    // keeps a zero probability finite.
    figures.logLoss -= std::log(std::max(p[truth], kMinProbability));
    // On a tie max_element takes the first, so the lowest of the tied settings counts as the top.
    const auto top = static_cast<std::size_t>(std::max_element(p.begin(), p.end()) - p.begin());
    figures.accuracy += top == truth ? 1 : 0;
    for (std::size_t s = 0; s < kSettingCount; ++s)
        figures.pooled.Add(p[s], s == truth, static_cast<std::int32_t>(s + 1) == drawn);
    figures.top.Add(p[top], top == truth, static_cast<std::int32_t>(top + 1) == drawn);
    // Indices 3 to 5 are settings 4 to 6.
    figures.high4.Add(p[3] + p[4] + p[5], played >= 4, drawn >= 4);
    figures.high5.Add(p[4] + p[5], played >= 5, drawn >= 5);
}

// A setting drawn from p with the uniform number u in [0, 1).
std::int32_t Draw(const std::array<double, kSettingCount>& p, double u)
{
    // Walks the cumulative sum: with p = {0.5, 0.5, 0, ...} and u = 0.7, running is 0.5 and then
    // 1.0, so setting 2 is drawn.
    double running = 0;
    for (std::size_t s = 0; s < kSettingCount; ++s) {
        running += p[s];
        if (u < running)
            return static_cast<std::int32_t>(s + 1);
    }
    // Reached only if rounding leaves the sum at or below u, so the last setting takes that
    // remainder.
    return static_cast<std::int32_t>(kSettingCount);
}

double HazureFactor(std::int32_t setting, const ObservedCounts& counts)
{
    // Summed in 64 bits; the binomial's trials are the games that won no bonus, and its assertion
    // needs the 純ハズレ count to lie in 0..trials.
    const std::int64_t bonuses = std::int64_t { counts.big } + counts.reg;
    return BinomialLogProbability(
        counts.hazure, counts.games - bonuses, HazureProbability(setting));
}

} // namespace

void Reliability::Add(double stated, bool happened, bool referenceHappened)
{
    AddTo(bins, stated, happened);
    AddTo(reference, stated, referenceHappened);
}

double ExpectedCalibrationError(const std::array<ReliabilityBin, kReliabilityBins>& bins)
{
    std::int64_t count = 0;
    double gaps = 0;
    for (const ReliabilityBin& bin : bins) {
        count += bin.count;
        gaps += std::abs(bin.statedSum - static_cast<double>(bin.happened));
    }
    // Test example: gaps 0 and 0.5 over 150 counted give 0.5 / 150; all-empty bins give 0.
    return count > 0 ? gaps / static_cast<double>(count) : 0.0;
}

std::array<double, kSettingCount> NaiveLogLikelihoods(
    const SettingModel& model, const ObservedCounts& counts)
{
    std::array<double, kSettingCount> log {};
    for (std::size_t s = 0; s < kSettingCount; ++s) {
        log[s] = PoissonLogProbability(counts.big, model.bigPerGame[s] * counts.games)
            + PoissonLogProbability(counts.reg, model.regPerGame[s] * counts.games);
        if (counts.hazureKnown)
            log[s] += HazureFactor(static_cast<std::int32_t>(s + 1), counts);
    }
    return log;
}

std::array<double, kSettingCount> ProductLogLikelihoods(
    const SettingModel& model, const ObservedCounts& counts)
{
    assert(counts.hazureKnown);
    // The copy clears hazureKnown so that the bonus model ignores 純ハズレ; the factor is then added
    // once from the original counts.
    ObservedCounts bonusesOnly = counts;
    bonusesOnly.hazureKnown = false;
    std::array<double, kSettingCount> log = SettingLogLikelihoods(model, bonusesOnly);
    for (std::size_t s = 0; s < kSettingCount; ++s)
        log[s] += HazureFactor(static_cast<std::int32_t>(s + 1), counts);
    return log;
}

std::optional<std::vector<CalibrationResult>> RunCalibration(const SettingModel& model,
    const CalibrationRequest& request, RunsControl& control,
    const std::function<void()>& whileWaiting)
{
    assert(!request.games.empty() && !CheckEstimateInput({}, request.prior));
    CountRunsRequest runs;
    runs.seed = request.seed;
    runs.firstRun = request.firstRun;
    runs.runs = request.runs;
    runs.plan.kind = SettingPlan::Kind::Mix;
    runs.plan.weights = request.prior;
    // games is ascending, so the last checkpoint is the longest a run must play.
    runs.games = request.games.back();
    runs.checkpoints = request.games;
    runs.threads = request.threads;
    const std::optional<CountedRuns> counted = CountRuns(runs, control, whileWaiting);
    if (!counted)
        return std::nullopt;

    const std::size_t width = request.games.size();
    // Row-major: row r's checkpoint j sits at r * width + j.
    std::vector<Judged> judged(counted->Rows() * width);
    const auto judge = [&](std::int64_t row, std::int32_t) {
        const auto r = static_cast<std::size_t>(row);
        // The reference draws take their numbers from the machine's generator, seeded per row.
        RandomSource draws(static_cast<std::uint32_t>(row));
        for (std::size_t j = 0; j < width; ++j) {
            const RunCounts& c = counted->At(r, j);
            Judged& out = judged[r * width + j];
            // The variants in the order of CalibrationResult's figures.
            for (std::size_t variant = 0; variant < kVariants; ++variant) {
                // Even variants (0, 2, 4) use the 純ハズレ count, so the product variant's assertion
                // holds.
                const bool known = variant % 2 == 0;
                const ObservedCounts counts { request.games[j], c.big, c.reg, known,
                    known ? c.hazure : 0 };
                const auto log = variant < 2 ? SettingLogLikelihoods(model, counts)
                    : variant < 4            ? NaiveLogLikelihoods(model, counts)
                                             : ProductLogLikelihoods(model, counts);
                out.probability[variant]
                    = PosteriorFromLogLikelihoods(log, request.prior, LongRunPayouts()).probability;
                // Divides the generator's number by 2^31 to map it to u for Draw.
                const double u = draws.NextRandom() / 2147483648.0;
                out.drawn[variant] = Draw(out.probability[variant], u);
            }
        }
        return true;
    };
    const auto rows = static_cast<std::int64_t>(counted->Rows());
    // Fewer finished rows than asked means the run was cancelled.
    if (RunInOrder(rows, request.threads, control.cancel, judge, whileWaiting) < rows)
        return std::nullopt;

    std::vector<CalibrationResult> results(width);
    for (std::size_t j = 0; j < width; ++j) {
        CalibrationResult& result = results[j];
        result.games = request.games[j];
        const std::array<CalibrationFigures*, kVariants> figures { &result.withHazure,
            &result.withoutHazure, &result.baselineWithHazure, &result.baselineWithoutHazure,
            &result.productWithHazure };
        // The serial fold visits rows in order, so the sums come out the same for every thread
        // count.
        for (std::size_t r = 0; r < counted->Rows(); ++r) {
            const Judged& row = judged[r * width + j];
            for (std::size_t variant = 0; variant < kVariants; ++variant)
                Count(*figures[variant], row.probability[variant], counted->settings[r],
                    row.drawn[variant]);
        }
        for (CalibrationFigures* f : figures) {
            f->logLoss /= static_cast<double>(f->runs);
            f->accuracy /= static_cast<double>(f->runs);
        }
    }
    return results;
}
