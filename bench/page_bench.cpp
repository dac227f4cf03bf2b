// The phone page's loops (PlayGamesForPage, PlayExpectedForPage) built natively: the baselines
// for their WebAssembly builds, which web/test/page_bench.mjs times in Chromium side by side
// with these. Wall time, as the page can only measure that.
#include "web/page_core.h"
#include "web/page_expected.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PagePlayGames(benchmark::State& state)
{
    const auto games = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        const PagePlayResult played = PlayGamesForPage(6, games, 1);
        benchmark::DoNotOptimize(played.medals);
    }
    state.counters["games/s"]
        = benchmark::Counter(static_cast<double>(games) * static_cast<double>(state.iterations()),
            benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PagePlayGames)->Arg(10'000'000)->UseRealTime()->Unit(benchmark::kMillisecond);

// A 期待値 pass of `runs` runs of 8,000 games at setting 1 on one thread; its rate counts the
// Play数 of each run (the runs play on a little past it until their entries have quit).
void BM_PagePlayExpected(benchmark::State& state)
{
    constexpr std::int32_t kGames = 8000;
    const std::int64_t runs = state.range(0);
    for (auto _ : state) {
        const ExpectedValueSums sums = PlayExpectedForPage(1, kGames, runs, 1);
        benchmark::DoNotOptimize(sums.OfSetting(1).entries[0]);
    }
    state.counters["games/s"] = benchmark::Counter(
        static_cast<double>(kGames * runs) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PagePlayExpected)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
