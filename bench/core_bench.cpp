// The game loop with its history, and the simulation file, at the sizes users run.
#include "simfile/simulation_file.h"
#include "simulation/simulation_run.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

// A whole run: SetSetting, Reset and the game loop recording every game.
void BM_RunWithHistory(benchmark::State& state)
{
    // range(0) is the game count and range(1) the setting, as in the Args lists below.
    const auto games = static_cast<std::int32_t>(state.range(0));
    const auto setting = static_cast<std::int32_t>(state.range(1));
    Slot slot { RandomSource(1) };
    std::size_t entries = 0;
    for (auto _ : state) {
        GameHistory history;
        RunSimulation(slot, games, { false, setting }, history);
        // The last iteration's history size feeds the bytes/game counter below.
        entries = history.size();
        benchmark::DoNotOptimize(history.MedalHist.data());
    }
    state.counters["games/s"]
        = benchmark::Counter(static_cast<double>(games) * static_cast<double>(state.iterations()),
            benchmark::Counter::kIsRate);
    // Counts 40 bytes per history entry, the same figure the file benchmarks use: 1,000,000
    // entries over 1,000,000 games read 40.
    state.counters["bytes/game"] = static_cast<double>(entries * 40) / games;
}
BENCHMARK(BM_RunWithHistory)
    ->Args({ 1'000'000, 1 })
    ->Args({ 1'000'000, 6 })
    ->Args({ 10'000'000, 6 })
    ->Unit(benchmark::kMillisecond);

// The machine alone, without recording: the cost of the rules and draws.
void BM_PlayOnly(benchmark::State& state)
{
    Slot slot { RandomSource(1) };
    // The setting and the reset happen once, outside the timed loop.
    slot.SetSetting(6);
    slot.Reset();
    for (auto _ : state) {
        // Only the game counter is rewound, so each iteration plays 1,000,000 more games while
        // medals and the rest of the machine carry on.
        slot.normalGames = 0;
        while (slot.normalGames < 1'000'000)
            slot.Play();
        benchmark::DoNotOptimize(slot.medals);
    }
    state.counters["games/s"] = benchmark::Counter(
        1e6 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayOnly)->Unit(benchmark::kMillisecond);

GameHistory MillionGameHistory(RunHeader& header)
{
    Slot slot { RandomSource(2) };
    GameHistory history;
    RunSimulation(slot, 1'000'000, { false, 6 }, history);
    // The header records the setting and the normal game count the run reached.
    header = { slot.GetSetting(), slot.normalGames };
    return history;
}

std::string BenchPath()
{
    // The process id in the name keeps two benchmark processes from writing the same file.
    return (std::filesystem::temp_directory_path()
        / ("zoruravuv-bench-" + std::to_string(::getpid()) + ".hbx"))
        .string();
}

void BM_WriteFile(benchmark::State& state)
{
    RunHeader header;
    const GameHistory history = MillionGameHistory(header);
    const std::string path = BenchPath();
    for (auto _ : state) {
        // A failed write marks the run as an error instead of reporting a time for nothing
        // written.
        if (!WriteSimulationFile(path, header, history).ok)
            state.SkipWithError("write failed");
    }
    // Each iteration counts 8 bytes plus 40 per entry: one million entries make 40,000,008 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
        * static_cast<std::int64_t>(8 + 40 * history.size()));
    // The temporary file is removed once timing ends.
    std::remove(path.c_str());
}
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond);

void BM_ReadFile(benchmark::State& state)
{
    RunHeader header;
    const GameHistory history = MillionGameHistory(header);
    const std::string path = BenchPath();
    // The file is written once before the loop, so each iteration times only the read.
    WriteSimulationFile(path, header, history);
    for (auto _ : state) {
        // The budget is 1ull << 40 = 1,099,511,627,776 bytes, far above the roughly 40 MB this
        // file holds.
        const ReadFileResult read = ReadSimulationFile(path, MemoryBudget(1ull << 40));
        // Only the entry count is checked, against the history that was written.
        if (read.history.size() != history.size())
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations())
        * static_cast<std::int64_t>(8 + 40 * history.size()));
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

} // namespace
