// 解析値: the time to compute the machine's exact figures and zone tables (figures in
// docs/PERFORMANCE.md). One core; the computation uses no threads.
//
//   exact_bench
#include "cli/cli.h"
#include "exact/exact_figures.h"
#include "exact/stretch_hazure_law.h"

#include <benchmark/benchmark.h>
#include <sstream>

namespace {

// Everything the tool prints, for all six settings: the laws, the figures, both zone tables.
void BM_ExactAllSettings(benchmark::State& state)
{
    for (auto _ : state) {
        const ExactMachine machine = ShippedExactMachine();
        for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s) {
            const SettingLaws laws = ComputeSettingLaws(machine, s);
            benchmark::DoNotOptimize(ComputeExactFigures(laws));
            benchmark::DoNotOptimize(ZonesAfterBonus(laws));
            benchmark::DoNotOptimize(ZonesFromReset(laws));
        }
    }
}
BENCHMARK(BM_ExactAllSettings)->Unit(benchmark::kMillisecond);

// The parts of one setting: the stretch laws (the only part that walks the games) and the rest.
void BM_StretchLaws(benchmark::State& state)
{
    const ExactMachine machine = ShippedExactMachine();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeStretchLaws(machine, 6));
}
BENCHMARK(BM_StretchLaws)->Unit(benchmark::kMicrosecond);

// The same stretch laws with their 純ハズレ count, the counts the history estimate keeps.
void BM_StretchHazureLaws(benchmark::State& state)
{
    const ExactMachine machine = ShippedExactMachine();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeStretchHazureLaws(machine, 6, kMaxStretchHazure));
}
BENCHMARK(BM_StretchHazureLaws)->Unit(benchmark::kMillisecond);

void BM_ZoneTables(benchmark::State& state)
{
    const SettingLaws laws = ComputeSettingLaws(ShippedExactMachine(), 6);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZonesAfterBonus(laws));
        benchmark::DoNotOptimize(ZonesFromReset(laws));
    }
}
BENCHMARK(BM_ZoneTables)->Unit(benchmark::kMicrosecond);

// The tool's whole command with its texts: `exact --tables`, 23,072 lines.
void BM_ExactCommandTables(benchmark::State& state)
{
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        benchmark::DoNotOptimize(RunCli({ "exact", "--tables" }, out, err));
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_ExactCommandTables)->Unit(benchmark::kMillisecond);

} // namespace
