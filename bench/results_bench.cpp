// What a results display costs over one run: statistics, bonus rows, summary tables and chart
// feeds (ComputeResults), its passes one by one, and the play-list rows a list repaint asks
// for. The histories are played by the machine with a fixed seed and setting.

#include "machine/slot.h"
#include "results/play_list.h"
#include "results/results.h"
#include "simulation/simulation_run.h"

#include <benchmark/benchmark.h>
#include <map>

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
BENCHMARK(BM_PlayListScreen)->Arg(10'000'000)->Unit(benchmark::kMicrosecond);
