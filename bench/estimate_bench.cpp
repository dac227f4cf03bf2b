// The setting estimate: the time of one posterior, and its calibration on held-out runs beside
// the naive independent-Poisson baseline (figures in docs/ESTIMATION.md).
//
//   estimate_bench --benchmark_filter=Posterior
//   estimate_bench --benchmark_filter='BM_Calibration'  (about a minute on two cores)
//   estimate_bench --benchmark_filter=HistoryCalibration (the history against counts, a few
//                                                         minutes on two cores)
#include "analysis/analysis_inputs.h"
#include "estimate/calibration.h"
#include "estimate/history_calibration.h"
#include "estimate/history_hazure.h"
#include "estimate/history_likelihood.h"
#include "estimate/setting_estimate.h"
#include "estimate/shipped_model.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// A typical machine of each length: setting 6's rates.
ObservedCounts TypicalCounts(std::int32_t games, bool hazureKnown)
{
    const SettingModel& model = ShippedSettingModel();
    return { games, static_cast<std::int32_t>(model.bigPerGame[5] * games),
        static_cast<std::int32_t>(model.regPerGame[5] * games), hazureKnown,
        static_cast<std::int32_t>(HazureProbability(6) * games) };
}

void BM_Posterior(benchmark::State& state)
{
    const ObservedCounts counts
        = TypicalCounts(static_cast<std::int32_t>(state.range(0)), state.range(1) != 0);
    const SettingModel& model = ShippedSettingModel();
    for (auto _ : state)
        benchmark::DoNotOptimize(EstimateSetting(model, counts, kEqualPrior));
}
BENCHMARK(BM_Posterior)
    ->ArgNames({ "games", "hazure" })
    ->ArgsProduct({ { 1000, 8000, 100000 }, { 1, 0 } })
    ->Unit(benchmark::kMicrosecond);

// A day of `bonuses` bonuses as a typical setting 6 machine plays it from a reset, and the
// posterior of its history: the first call computes the laws, later ones reuse them. The
// 純ハズレ shown over its games, for the history that counts it.
BonusHistory TypicalHistory(std::int32_t bonuses)
{
    BonusHistory history;
    Slot slot = RunMachine(kModelSeed, kHistoryCalibrationBenchFirstRun - 1);
    SettingPlan plan;
    plan.setting = 6;
    StartRun(slot, plan, 0);
    std::int32_t hazure = 0;
    while (static_cast<std::int32_t>(history.bonuses.size()) < bonuses) {
        slot.Play();
        if (slot.bonusGame != 0)
            continue;
        if (slot.outcome == kOutcomeBigWon || slot.outcome == kOutcomeRegWon)
            history.bonuses.push_back(
                { slot.outcome == kOutcomeBigWon ? kBonusBig : kBonusReg, slot.gamesSinceBonus });
        else if (slot.outcome == kOutcomeHazure)
            ++hazure;
    }
    history.trailingGames = 100;
    history.hazure = hazure;
    return history;
}

void BM_HistoryPosterior(benchmark::State& state)
{
    BonusHistory history = TypicalHistory(static_cast<std::int32_t>(state.range(0)));
    history.start = state.range(1) == 0 ? HistoryStart::Reset : HistoryStart::Middle;
    history.hazure.reset();
    for (auto _ : state)
        benchmark::DoNotOptimize(EstimateSettingFromHistory(history, kEqualPrior));
}
BENCHMARK(BM_HistoryPosterior)
    ->ArgNames({ "bonuses", "middle" })
    ->ArgsProduct({ { 10, 100, 300 }, { 0, 1 } })
    ->Unit(benchmark::kMicrosecond);

// The same histories from the reset with their 純ハズレ count.
void BM_HistoryHazurePosterior(benchmark::State& state)
{
    const BonusHistory history = TypicalHistory(static_cast<std::int32_t>(state.range(0)));
    state.counters["hazure"] = *history.hazure;
    for (auto _ : state)
        benchmark::DoNotOptimize(EstimateSettingFromHistory(history, kEqualPrior));
}
BENCHMARK(BM_HistoryHazurePosterior)
    ->ArgNames({ "bonuses" })
    ->Arg(10)
    ->Arg(100)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond);

// The first posterior of a program: the laws of six settings computed, then one history.
void BM_HistoryPosteriorFirstCall(benchmark::State& state)
{
    BonusHistory history = TypicalHistory(100);
    history.hazure.reset();
    for (auto _ : state) {
        const HistoryLaws laws(ShippedExactMachine());
        benchmark::DoNotOptimize(HistoryLogLikelihoods(laws, history));
    }
}
BENCHMARK(BM_HistoryPosteriorFirstCall)->Unit(benchmark::kMillisecond);

// The same with the 純ハズレ count: both sets of laws, then one history.
void BM_HistoryHazurePosteriorFirstCall(benchmark::State& state)
{
    const BonusHistory history = TypicalHistory(100);
    for (auto _ : state) {
        const HistoryLaws laws(ShippedExactMachine());
        const HistoryHazureLaws hazureLaws(ShippedExactMachine(), kMaxStretchHazure);
        benchmark::DoNotOptimize(HistoryHazureLogLikelihoods(laws, hazureLaws, history));
    }
}
BENCHMARK(BM_HistoryHazurePosteriorFirstCall)->Unit(benchmark::kMillisecond);

std::int32_t Threads()
{
    return static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
}

void PrintFigures(const char* name, std::int32_t games, const CalibrationFigures& f)
{
    std::printf("| %6d | %-21s | %7.4f | %6.4f (%6.4f) | %6.4f (%6.4f) | %6.4f (%6.4f) | %6.4f "
                "(%6.4f) | %5.3f |\n",
        games, name, f.logLoss, ExpectedCalibrationError(f.pooled.bins),
        ExpectedCalibrationError(f.pooled.reference), ExpectedCalibrationError(f.top.bins),
        ExpectedCalibrationError(f.top.reference), ExpectedCalibrationError(f.high4.bins),
        ExpectedCalibrationError(f.high4.reference), ExpectedCalibrationError(f.high5.bins),
        ExpectedCalibrationError(f.high5.reference), f.accuracy);
}

void PrintDiagram(const char* name, const Reliability& r)
{
    std::printf("%s:", name);
    for (const ReliabilityBin& bin : r.bins) {
        if (bin.count == 0)
            continue;
        std::printf(" %.3f/%.3f(%lld)", bin.statedSum / static_cast<double>(bin.count),
            static_cast<double>(bin.happened) / static_cast<double>(bin.count),
            static_cast<long long>(bin.count));
    }
    std::printf("\n");
}

// Held-out runs with the setting drawn from the prior, judged at several lengths; one table
// row per estimator and length. In brackets: the same figure for a perfectly calibrated
// estimator on as many runs (sampling noise).
void Calibrate(benchmark::State& state, std::vector<std::int32_t> games, std::int32_t runs,
    const SettingPrior& prior)
{
    CalibrationRequest request;
    request.games = std::move(games);
    request.runs = runs;
    request.firstRun = kCalibrationBenchFirstRun;
    request.prior = prior;
    request.threads = Threads();
    std::optional<std::vector<CalibrationResult>> results;
    for (auto _ : state) {
        RunsControl control;
        results = RunCalibration(ShippedSettingModel(), request, control);
    }
    std::printf("\nprior %d,%d,%d,%d,%d,%d; %d held-out runs from run %lld of seed %u\n", prior[0],
        prior[1], prior[2], prior[3], prior[4], prior[5], runs,
        static_cast<long long>(request.firstRun), request.seed);
    std::printf("| games | estimator | log-loss | ECE six | ECE top | ECE 4以上 | ECE 5以上 | "
                "accuracy |\n");
    for (const CalibrationResult& r : *results) {
        PrintFigures("model, hazure", r.games, r.withHazure);
        PrintFigures("model", r.games, r.withoutHazure);
        PrintFigures("naive Poisson, hazure", r.games, r.baselineWithHazure);
        PrintFigures("naive Poisson", r.games, r.baselineWithoutHazure);
        PrintFigures("product, hazure", r.games, r.productWithHazure);
        state.counters["logloss_" + std::to_string(r.games)] = r.withoutHazure.logLoss;
        state.counters["naive_" + std::to_string(r.games)] = r.baselineWithoutHazure.logLoss;
    }
    for (const CalibrationResult& r : *results) {
        std::printf("reliability at %d games (mean stated/frequency(count)):\n", r.games);
        PrintDiagram("  4以上, 純ハズレ", r.withHazure.high4);
        PrintDiagram("  4以上", r.withoutHazure.high4);
        PrintDiagram("  six, 純ハズレ", r.withHazure.pooled);
        PrintDiagram("  six", r.withoutHazure.pooled);
    }
}

void BM_Calibration(benchmark::State& state)
{
    Calibrate(
        state, { 1000, 3000, 8000, 20000 }, static_cast<std::int32_t>(state.range(0)), kEqualPrior);
}
BENCHMARK(BM_Calibration)->Arg(20000)->Iterations(1)->Unit(benchmark::kSecond);

// Lengths between grid points and past the last one, and a hall's uneven 設定配分.
void BM_CalibrationElsewhere(benchmark::State& state)
{
    Calibrate(state, { 1700, 13000, 30000 }, static_cast<std::int32_t>(state.range(0)),
        SettingPrior { 4, 4, 3, 2, 1, 1 });
}
BENCHMARK(BM_CalibrationElsewhere)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_CalibrationLong(benchmark::State& state)
{
    Calibrate(
        state, { 60000, 100000, 150000 }, static_cast<std::int32_t>(state.range(0)), kEqualPrior);
}
BENCHMARK(BM_CalibrationLong)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);

void PrintHistoryFigures(const char* name, std::int32_t games, const CalibrationFigures& f)
{
    std::printf("| %6d | %-20s | %7.4f | %6.4f (%6.4f) | %6.4f (%6.4f) | %6.4f (%6.4f) | %6.4f "
                "(%6.4f) | %5.3f | %5.3f |\n",
        games, name, f.logLoss, ExpectedCalibrationError(f.pooled.bins),
        ExpectedCalibrationError(f.pooled.reference), ExpectedCalibrationError(f.top.bins),
        ExpectedCalibrationError(f.top.reference), ExpectedCalibrationError(f.high4.bins),
        ExpectedCalibrationError(f.high4.reference), ExpectedCalibrationError(f.high5.bins),
        ExpectedCalibrationError(f.high5.reference), f.accuracy, f.high4Accuracy);
}

// The history's exact posterior against the count model and the naive model on the same
// held-out runs (stream indices from kHistoryCalibrationBenchFirstRun), with the prior of the
// analysis window's preset range(0) (0: 均等, 1: 低設定中心), counted from a reset (range(1) =
// 0) or from a point 3,000 to 4,999 games into each run (1).
void BM_HistoryCalibration(benchmark::State& state)
{
    const SettingMixPreset& preset = kSettingMixPresets[static_cast<std::size_t>(state.range(0))];
    HistoryCalibrationRequest request;
    request.games = { 1000, 3000, 8000, 20000 };
    request.runs = static_cast<std::int32_t>(state.range(2));
    request.firstRun = kHistoryCalibrationBenchFirstRun;
    request.prior = preset.weights;
    request.start = state.range(1) == 0 ? HistoryStart::Reset : HistoryStart::Middle;
    request.threads = Threads();
    std::optional<std::vector<HistoryCalibrationResult>> results;
    for (auto _ : state) {
        RunsControl control;
        results = RunHistoryCalibration(ShippedSettingModel(), request, control);
    }
    const SettingPrior& prior = request.prior;
    std::printf("\n%s prior %d,%d,%d,%d,%d,%d, counted from %s; %d held-out runs from run %lld "
                "of seed %u\n",
        std::string(preset.name).c_str(), prior[0], prior[1], prior[2], prior[3], prior[4],
        prior[5], request.start == HistoryStart::Reset ? "reset" : "middle", request.runs,
        static_cast<long long>(request.firstRun), request.seed);
    std::printf("| games | estimator | log-loss | ECE six | ECE top | ECE 4以上 | ECE 5以上 | "
                "accuracy | 4以上 accuracy |\n");
    for (const HistoryCalibrationResult& r : *results) {
        PrintHistoryFigures("history", r.games, r.history);
        if (r.historyWithHazure.runs > 0)
            PrintHistoryFigures("history, hazure", r.games, r.historyWithHazure);
        PrintHistoryFigures(
            request.start == HistoryStart::Reset ? "history as middle" : "history as reset",
            r.games, r.historyOtherStart);
        PrintHistoryFigures("counts, hazure", r.games, r.countsWithHazure);
        PrintHistoryFigures("counts", r.games, r.countsWithoutHazure);
        PrintHistoryFigures("naive Poisson, hazure", r.games, r.naiveWithHazure);
        PrintHistoryFigures("naive Poisson", r.games, r.naiveWithoutHazure);
        state.counters["history_" + std::to_string(r.games)] = r.history.logLoss;
        if (r.historyWithHazure.runs > 0)
            state.counters["history_hazure_" + std::to_string(r.games)]
                = r.historyWithHazure.logLoss;
        state.counters["counts_" + std::to_string(r.games)] = r.countsWithoutHazure.logLoss;
    }
    for (const HistoryCalibrationResult& r : *results) {
        std::printf("reliability at %d games (mean stated/frequency(count)):\n", r.games);
        PrintDiagram("  history six", r.history.pooled);
        PrintDiagram("  history 4以上", r.history.high4);
        if (r.historyWithHazure.runs > 0) {
            PrintDiagram("  history, hazure six", r.historyWithHazure.pooled);
            PrintDiagram("  history, hazure 4以上", r.historyWithHazure.high4);
        }
    }
}
BENCHMARK(BM_HistoryCalibration)
    ->ArgNames({ "prior", "middle", "runs" })
    ->ArgsProduct({ { 0, 1 }, { 0, 1 }, { 20000 } })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
