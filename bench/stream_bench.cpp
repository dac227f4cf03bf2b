// A long run written to disk: the tool's streamed run against a plain C loop that plays and
// writes as it goes, and against the run recorded in memory first. All write a new file of
// the same bytes (10,000,000 games at setting 6: 463 MB) and delete it outside the timing.
// Compare them side by side, interleaved:
//   stream_bench --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
#include "cli/cli.h"
#include "results/result_stats.h"
#include "simfile/simulation_file.h"
#include "simulation/simulation_run.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

constexpr std::int32_t kGames = 10'000'000;
constexpr std::int32_t kSetting = 6;
constexpr std::uint32_t kSeed = 1;

// The files go to $ZORURAVUV_BENCH_DIR if set (for example /dev/shm, to leave the disk's own
// noise out), else to the temporary folder.
std::string BenchPath(const char* name)
{
    const char* folder = std::getenv("ZORURAVUV_BENCH_DIR");
    return (
        (folder != nullptr ? std::filesystem::path(folder) : std::filesystem::temp_directory_path())
        / ("zoruravuv-stream-" + std::to_string(::getpid()) + "-" + name + ".hbx"))
        .string();
}

void RemoveUntimed(benchmark::State& state, const std::string& path)
{
    state.PauseTiming();
    std::remove(path.c_str());
    state.ResumeTiming();
}

void SetCounters(benchmark::State& state)
{
    state.counters["games/s"]
        = benchmark::Counter(static_cast<double>(kGames) * static_cast<double>(state.iterations()),
            benchmark::Counter::kIsRate);
}

// The baseline: the machine and stdio, nothing else. Each game's ten fields go into a row of
// a 1.3 MB buffer, written out whenever it is full; the header is written first. This is the
// least a program can do to play and keep every game on disk (on a little-endian machine,
// where the rows are the file's records as they lie in memory).
void BM_PlainCLoopToFile(benchmark::State& state)
{
    const std::string path = BenchPath("plain");
    constexpr std::size_t kRows = 1 << 15;
    auto rows = std::make_unique<std::int32_t[]>(kRows * 10);
    Slot slot { RandomSource(kSeed) };
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) {
            state.SkipWithError("cannot create the file");
            break;
        }
        slot.SetSetting(kSetting);
        slot.Reset();
        const std::int32_t header[2] = { kSetting, kGames };
        std::fwrite(header, sizeof header, 1, file);
        std::size_t n = 0;
        while (slot.normalGames < kGames) {
            slot.Play();
            std::int32_t* row = rows.get() + 10 * n;
            row[0] = slot.gamesSinceBonus;
            row[1] = slot.medals;
            row[2] = slot.normalGames;
            row[3] = slot.mode;
            row[4] = slot.bonusKind;
            row[5] = slot.outcome;
            row[6] = slot.specialControl;
            row[7] = slot.bonusGame;
            row[8] = slot.bonusEvent;
            row[9] = slot.rtGames;
            if (++n == kRows) {
                std::fwrite(rows.get(), 40, n, file);
                n = 0;
            }
        }
        std::fwrite(rows.get(), 40, n, file);
        if (std::fclose(file) != 0)
            state.SkipWithError("write failed");
        RemoveUntimed(state, path);
    }
    SetCounters(state);
}
BENCHMARK(BM_PlainCLoopToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The tool as the user runs it: `zoruravuv-sim run --games 10000000 --setting 6 --out F`,
// which streams the run into its file and its statistics and prints the summary.
void BM_ToolStreamedRun(benchmark::State& state)
{
    const std::string path = BenchPath("tool");
    const std::vector<std::string> args { "run", "--games", std::to_string(kGames), "--setting",
        std::to_string(kSetting), "--seed", std::to_string(kSeed), "--out", path };
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        if (RunCli(args, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        RemoveUntimed(state, path);
    }
    SetCounters(state);
}
BENCHMARK(BM_ToolStreamedRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the tool did before it streamed: the whole history recorded, then written, then
// counted (the window's path for a run it shows and saves).
void BM_RecordedRunThenFile(benchmark::State& state)
{
    const std::string path = BenchPath("recorded");
    Slot slot { RandomSource(kSeed) };
    for (auto _ : state) {
        GameHistory history;
        RunSimulation(slot, kGames, { false, kSetting }, history);
        if (!WriteSimulationFile(path, { slot.GetSetting(), slot.normalGames }, history).ok) {
            state.SkipWithError("write failed");
            break;
        }
        benchmark::DoNotOptimize(ComputeResultStats(history));
        RemoveUntimed(state, path);
    }
    SetCounters(state);
}
BENCHMARK(BM_RecordedRunThenFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
