// The phone page's game loop (PlayGamesForPage) built natively: the baseline for its
// WebAssembly build, which web/test/page_bench.mjs times in Chromium side by side with this.
// Wall time, as the page can only measure that.
#include "web/page_core.h"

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

} // namespace
