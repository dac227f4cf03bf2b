// What running off the interface thread adds to a run: the polled game loop against the plain
// one, and the extra pass that finds the play list's widest texts.
#include "results/widest_texts.h"
#include "simulation/background_run.h"
#include "simulation/simulation_run.h"

#include <benchmark/benchmark.h>

namespace {

// range(0) games at setting 6; range(1): 0 the plain loop, 1 polled by a RunControl.
void BM_Run(benchmark::State& state)
{
    const auto games = static_cast<std::int32_t>(state.range(0));
    const bool polled = state.range(1) != 0;
    Slot slot { RandomSource(1) };
    for (auto _ : state) {
        GameHistory history;
        RunControl control;
        RunSimulation(slot, games, { false, 6 }, history, {}, polled ? &control : nullptr);
        benchmark::DoNotOptimize(history.MedalHist.data());
    }
    state.counters["games/s"]
        = benchmark::Counter(static_cast<double>(games) * static_cast<double>(state.iterations()),
            benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Run)
    ->Args({ 10'000'000, 0 })
    ->Args({ 10'000'000, 1 })
    ->Args({ 10'000'000, 0 })
    ->Args({ 10'000'000, 1 })
    ->Unit(benchmark::kMillisecond);

void BM_PlayListWidestTexts(benchmark::State& state)
{
    Slot slot { RandomSource(1) };
    GameHistory history;
    RunSimulation(slot, static_cast<std::int32_t>(state.range(0)), { false, 6 }, history);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayListWidestTexts(history));
}
BENCHMARK(BM_PlayListWidestTexts)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

} // namespace
