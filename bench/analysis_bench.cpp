// Analyses: the streaming run beside the machine alone and the recording run, thread scaling,
// the 80 M-game analysis of the tool, and the summary.
#include "analysis/analysis.h"
#include "analysis/summary.h"
#include "runs/run_tally.h"
#include "simulation/simulation_run.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::int32_t kLongRun = 1'000'000;

void SetGamesRate(benchmark::State& state, double gamesPerIteration)
{
    state.counters["games/s"] = benchmark::Counter(
        gamesPerIteration * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The machine alone: Play until the count, nothing observed.
void BM_MachineAlone(benchmark::State& state)
{
    Slot slot { RandomSource(1) };
    for (auto _ : state) {
        slot.SetSetting(6);
        slot.Reset();
        while (slot.normalGames < kLongRun)
            slot.Play();
        benchmark::DoNotOptimize(slot.medals);
    }
    SetGamesRate(state, kLongRun);
}
BENCHMARK(BM_MachineAlone)->Unit(benchmark::kMillisecond);

// The streaming run of an analysis: every game counted, no history.
void BM_StreamingRun(benchmark::State& state)
{
    Slot slot { RandomSource(1) };
    for (auto _ : state) {
        slot.SetSetting(6);
        slot.Reset();
        RunTally tally;
        PlayRun(slot, kLongRun, tally);
        benchmark::DoNotOptimize(tally.Row(slot, 0));
    }
    SetGamesRate(state, kLongRun);
}
BENCHMARK(BM_StreamingRun)->Unit(benchmark::kMillisecond);

// The window's run: every game recorded into the history.
void BM_RecordingRun(benchmark::State& state)
{
    Slot slot { RandomSource(1) };
    for (auto _ : state) {
        GameHistory history;
        RunSimulation(slot, kLongRun, { false, 6 }, history);
        benchmark::DoNotOptimize(history.MedalHist.data());
    }
    SetGamesRate(state, kLongRun);
}
BENCHMARK(BM_RecordingRun)->Unit(benchmark::kMillisecond);

// Runs of 8,000 games as an analysis plays them on one thread: a fresh machine at its stream
// position, the setting, the 200 band checkpoints and the row.
void BM_AnalysisRuns8000(benchmark::State& state)
{
    const Slot fresh { RandomSource(0) };
    Slot slot = fresh;
    SettingPlan plan;
    plan.setting = 6;
    const std::vector<std::int32_t> checkpoints = BandGameCounts(8000, kMaxBandPoints);
    std::vector<std::int32_t> band(checkpoints.size());
    std::int64_t run = 0;
    for (auto _ : state) {
        RestartRun(slot, fresh, 1, run++);
        StartRun(slot, plan, 6);
        RunTally tally;
        PlayRun(slot, 8000, tally, checkpoints,
            [&](std::size_t j, const Slot& played, const RunTally&) { band[j] = played.medals; });
        benchmark::DoNotOptimize(tally.Row(slot, run));
    }
    SetGamesRate(state, 8000);
}
BENCHMARK(BM_AnalysisRuns8000)->Unit(benchmark::kMicrosecond);

// A whole analysis on 1 and 2 threads: 2,000 runs of 8,000 games at setting 6. Real time
// gives the speed-up; the CPU time of the process shows that a thread plays as fast beside
// another as alone, whatever else the machine runs.
void BM_AnalysisThreads(benchmark::State& state)
{
    AnalysisRequest request;
    request.games = 8000;
    request.runs = 2000;
    request.plan.setting = 6;
    request.seed = 1;
    request.threads = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        RunsControl control;
        benchmark::DoNotOptimize(RunAnalysis(request, control).rows.data());
    }
    SetGamesRate(state, 8000.0 * 2000);
}
BENCHMARK(BM_AnalysisThreads)
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The tool's `analyze --games 8000 --runs 10000 --setting 6` on two threads: the runs, then
// the summary with its band.
void BM_Analysis80M(benchmark::State& state)
{
    AnalysisRequest request;
    request.games = 8000;
    request.runs = 10000;
    request.plan.setting = 6;
    request.seed = 1;
    request.threads = 2;
    for (auto _ : state) {
        RunsControl control;
        const AnalysisResult result = RunAnalysis(request, control);
        benchmark::DoNotOptimize(SummarizeRuns(result.rows, &result.band).groups.data());
    }
    SetGamesRate(state, 8000.0 * 10000);
}
BENCHMARK(BM_Analysis80M)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// The summary alone of 1,000 and 10,000 runs of all settings (6,000 and 60,000 rows, seven
// groups), with and without the band.
void BM_Summary(benchmark::State& state)
{
    AnalysisRequest request;
    request.games = 2000; // the summary's cost does not depend on the Play数
    request.runs = static_cast<std::int32_t>(state.range(0));
    request.plan.kind = SettingPlan::Kind::All;
    request.seed = 1;
    request.threads = 2;
    RunsControl control;
    const AnalysisResult result = RunAnalysis(request, control);
    const bool band = state.range(1) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            SummarizeRuns(result.rows, band ? &result.band : nullptr).groups.data());
    }
    state.counters["rows"] = static_cast<double>(result.rows.size());
}
BENCHMARK(BM_Summary)
    ->Args({ 1000, 1 })
    ->Args({ 10000, 1 })
    ->Args({ 10000, 0 })
    ->Unit(benchmark::kMillisecond);

// The run list sorted by one column (差枚, descending), as a click on its header does, for
// 100,000 and 600,000 rows (100,000 runs of all settings). Rows with spread-out balances.
void BM_RunRowOrder(benchmark::State& state)
{
    std::vector<RunRow> rows(static_cast<std::size_t>(state.range(0)));
    std::uint64_t x = 88172645463325252u;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        rows[i].run = static_cast<std::int64_t>(i);
        rows[i].medals = static_cast<std::int64_t>(x % 40001) - 20000;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(RunRowOrder(rows, 6, true).data());
}
BENCHMARK(BM_RunRowOrder)->Arg(100'000)->Arg(600'000)->Unit(benchmark::kMillisecond);

} // namespace
