// 期待値: one pass with four quit rules beside an analysis of the same runs, the pass's parts,
// and its tables.
#include "analysis/analysis.h"
#include "expected/expected_runs.h"
#include "expected/expected_texts.h"

#include <benchmark/benchmark.h>
#include <sstream>

namespace {

constexpr std::int32_t kGames = 8000;
constexpr std::int32_t kRuns = 1000;

void SetGamesRate(benchmark::State& state, double gamesPerIteration)
{
    state.counters["games/s"] = benchmark::Counter(
        gamesPerIteration * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

template <class Request>
Request SameRuns(const benchmark::State& state)
{
    Request request;
    request.games = kGames;
    request.runs = kRuns;
    request.plan.setting = static_cast<std::int32_t>(state.range(0));
    request.seed = 1;
    request.threads = static_cast<std::int32_t>(state.range(1));
    return request;
}

// `analyze --games 8000 --runs 1000 --setting S --threads T` without its summary.
void BM_AnalysisPass(benchmark::State& state)
{
    const auto request = SameRuns<AnalysisRequest>(state);
    for (auto _ : state) {
        RunsControl control;
        benchmark::DoNotOptimize(RunAnalysis(request, control).rows.data());
    }
    SetGamesRate(state, double { kGames } * kRuns);
}

// `ev` of the same runs with the quit rules 0, 1, 32 and 193, without its tables. Its runs play
// on past the Play数 until their last entries have quit: games/s counts the Play数 only.
void BM_ExpectedPass(benchmark::State& state)
{
    const auto request = SameRuns<ExpectedValueRequest>(state);
    for (auto _ : state) {
        RunsControl control;
        const ExpectedValueResult result = RunExpectedValue(request, control);
        benchmark::DoNotOptimize(result.sums.settings.data());
        state.counters["games_played/run"] = static_cast<double>(control.gamesDone.load()) / kRuns;
    }
    SetGamesRate(state, double { kGames } * kRuns);
}

// Settings 1 and 6, one thread and two, side by side.
void PassArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({ "setting", "threads" });
    for (const std::int64_t setting : { 1, 6 })
        for (const std::int64_t threads : { 1, 2 })
            b->Args({ setting, threads });
    b->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_AnalysisPass)->Apply(PassArgs);
BENCHMARK(BM_ExpectedPass)->Apply(PassArgs);

// The four tables of a pass of all settings (seven groups) as text.
void BM_ExpectedTables(benchmark::State& state)
{
    ExpectedValueRequest request;
    request.games = 2000;
    request.runs = 50;
    request.plan.kind = SettingPlan::Kind::All;
    request.seed = 1;
    request.threads = 2;
    RunsControl control;
    const ExpectedValueResult result = RunExpectedValue(request, control);
    for (auto _ : state) {
        std::ostringstream out;
        WriteExpectedTables(out, result.sums, kDefaultExchange);
        benchmark::DoNotOptimize(out.str().data());
    }
}
BENCHMARK(BM_ExpectedTables)->Unit(benchmark::kMillisecond);

} // namespace
