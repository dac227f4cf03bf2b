// What a results display costs over one run: statistics, bonus rows, summary tables and chart
// feeds (ComputeResults), its passes one by one, and the play-list rows a list repaint asks
// for. The histories are played by the machine with a fixed seed and setting.

#include "machine/slot.h"
#include "plotting/prepared_feeds.h"
#include "results/play_list.h"
#include "results/results.h"
#include "results/run_display.h"
#include "simulation/simulation_run.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

const GameHistory& History(std::int32_t games)
{
    static std::map<std::int32_t, GameHistory> histories;
    auto it = histories.find(games);
    if (it == histories.end()) {
        Slot slot { RandomSource(20240601) };
        GameHistory history;
        RunSimulation(slot, games, SettingChoice { false, 6 }, history);
        history.shrink_to_fit();
        it = histories.emplace(games, std::move(history)).first;
    }
    return it->second;
}

template <typename T>
double Megabytes(const std::vector<T>& list)
{
    return static_cast<double>(list.capacity() * sizeof(T)) / (1024.0 * 1024.0);
}

double ChartFeedMegabytes(const ChartFeeds& feeds)
{
    double total
        = static_cast<double>(feeds.modeLine.MemoryBytes() + feeds.balanceLine.MemoryBytes())
            / (1024.0 * 1024.0)
        + Megabytes(feeds.bars);
    for (const MarkerFeed& marker : feeds.markers)
        total += Megabytes(marker.points);
    return total;
}

void SetGameCounters(benchmark::State& state, const GameHistory& history)
{
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["entries"] = static_cast<double>(history.size());
    state.counters["history_MB"]
        = static_cast<double>(history.size() * GameHistory::kBytesPerGame) / (1024.0 * 1024.0);
}

// The process's resident memory: what a summary holds is the growth across it.
std::size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// The summary of a run: what the window computes between its last game and the results on the
// window, without the widgets (the display's results and the lists' widest texts, the chart feeds
// and their level of detail), against playing the same run, side by side. Run one at a time on a
// quiet machine: `--benchmark_filter='Summary|PlayTheRun'`.
void BM_Summary(benchmark::State& state)
{
    const GameHistory& history = History(static_cast<std::int32_t>(state.range(0)));
    const std::shared_ptr<const GameHistory> shared(&history, [](const GameHistory*) {});
    double heldMegabytes = 0;
    for (auto _ : state) {
        const std::size_t before = ResidentBytes();
        auto display = std::make_shared<const RunDisplay>(ComputeRunDisplay(shared));
        auto charts = PrepareChartFeeds(
            std::shared_ptr<const ChartFeeds>(display->results, &display->results->charts));
        benchmark::DoNotOptimize(charts);
        state.PauseTiming();
        heldMegabytes = static_cast<double>(ResidentBytes() - before) / (1024.0 * 1024.0);
        // Released outside the timing: the window releases a display when the next one comes.
        charts.reset();
        display.reset();
        state.ResumeTiming();
    }
    SetGameCounters(state, history);
    state.counters["summary_MB"] = heldMegabytes;
}

void BM_PlayTheRun(benchmark::State& state)
{
    const auto games = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        Slot slot { RandomSource(20240601) };
        auto history = std::make_unique<GameHistory>();
        RunSimulation(slot, games, SettingChoice { false, 6 }, *history);
        benchmark::DoNotOptimize(history->size());
        state.PauseTiming();
        history.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ComputeResults(benchmark::State& state)
{
    const GameHistory& history = History(static_cast<std::int32_t>(state.range(0)));
    Results results;
    for (auto _ : state) {
        results = ComputeResults(history);
        benchmark::DoNotOptimize(results);
    }
    SetGameCounters(state, history);
    state.counters["feeds_MB"] = ChartFeedMegabytes(results.charts);
    state.counters["bonus_rows"] = static_cast<double>(results.bonusRows.size());
    // Inline string storage only: the cell texts are short enough to need no heap block.
    state.counters["bonus_rows_MB"] = Megabytes(results.bonusRows);
}

void BM_ResultStats(benchmark::State& state)
{
    const GameHistory& history = History(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeResultStats(history));
    SetGameCounters(state, history);
}

void BM_BonusRows(benchmark::State& state)
{
    const GameHistory& history = History(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildBonusRows(history));
    SetGameCounters(state, history);
}

void BM_ChartFeeds(benchmark::State& state)
{
    const GameHistory& history = History(static_cast<std::int32_t>(state.range(0)));
    const ResultStats stats = ComputeResultStats(history);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildChartFeeds(history, stats));
    SetGameCounters(state, history);
}

// One screen of the play list (40 rows) anywhere in a long run.
void BM_PlayListScreen(benchmark::State& state)
{
    const GameHistory& history = History(static_cast<std::int32_t>(state.range(0)));
    const PlayListTexts texts(history);
    constexpr std::size_t kRows = 40;
    std::size_t first = 0;
    for (auto _ : state) {
        for (std::size_t row = first; row < first + kRows; ++row)
            benchmark::DoNotOptimize(texts.Row(row));
        first = (first + 7919 * kRows) % (texts.size() - kRows);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRows));
}

}

BENCHMARK(BM_ComputeResults)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResultStats)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BonusRows)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartFeeds)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Summary)
    ->Arg(20'000'000)
    ->Arg(100'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_PlayTheRun)
    ->Arg(20'000'000)
    ->Arg(100'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_PlayListScreen)->Arg(10'000'000)->Unit(benchmark::kMicrosecond);
