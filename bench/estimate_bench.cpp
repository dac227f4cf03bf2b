// The setting estimate: the time of one posterior, and its calibration on held-out runs beside
// the naive independent-Poisson baseline (figures in docs/ESTIMATION.md).
//
//   estimate_bench --benchmark_filter=Posterior
//   estimate_bench --benchmark_filter=Calibration      (about a minute on two cores)
#include "estimate/calibration.h"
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

} // namespace
