// How long the window's interface thread goes without running its timers while a long run plays
// on the worker and its results are put on the window: the window is frozen only for that long.
// A 5 ms timer records the longest gap between its ticks (and when that gap ended, against the
// moment the results were on the window); the window's own 100 ms clock is measured too. With a
// second argument of 2 the measured run replaces one shown before, whose results the window then
// lets go.
#include "app/main_form.h"
#include "bench/gui_bench_support.h"
#include "bench/gui_pass_probe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kProbeMs = 5;

// The process's resident memory, in megabytes.
double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE))
        / (1024.0 * 1024.0);
}

void BM_LongestGapDuringARun(benchmark::State& state)
{
    BenchApplication();
    BenchDialogs dialogs;
    BenchShell shell;
    double longestMs = 0;
    double longestEndMs = 0;
    double longestTickMs = 0;
    double toResultsMs = 0;
    double residentMegabytes = 0;
    for (auto _ : state) {
        TMainForm form(dialogs, shell, 20240601u);
        form.findChild<QLineEdit*>("PlayNumEdit")->setText(QString::number(state.range(0)));
        form.show();
        QEventLoop loop;
        QElapsedTimer clock;
        // The runs before the measured one.
        for (std::int64_t run = 1; run < state.range(1); ++run) {
            const auto shown = QObject::connect(&form, &TMainForm::CommandFinished,
                [&] { QTimer::singleShot(300, &loop, &QEventLoop::quit); });
            form.FileStartMenuClick();
            loop.exec();
            QObject::disconnect(shown);
        }
        QTimer probe;
        probe.setInterval(kProbeMs);
        TickGaps gaps(probe);
        TickGaps ticks(*form.findChild<QTimer*>("Timer1"));
        // The tick after the results are on the window closes the measurement.
        QObject::connect(&form, &TMainForm::CommandFinished, [&] {
            toResultsMs = static_cast<double>(clock.elapsed());
            QTimer::singleShot(150, &loop, [&] {
                residentMegabytes = ResidentMegabytes();
                loop.quit();
            });
        });
        gaps.Start();
        ticks.Start();
        probe.start();
        clock.start();
        form.FileStartMenuClick();
        loop.exec();
        probe.stop();
        longestMs = static_cast<double>(gaps.longest);
        longestEndMs = static_cast<double>(gaps.longestEnd);
        longestTickMs = static_cast<double>(ticks.longest);
    }
    state.counters["longest_gap_ms"] = longestMs;
    state.counters["longest_gap_end_ms"] = longestEndMs;
    state.counters["longest_clock_gap_ms"] = longestTickMs;
    state.counters["start_to_results_ms"] = toResultsMs;
    // What the window holds 150 ms after the run is shown (for a run that replaced another,
    // with whatever of the other has not been freed yet).
    state.counters["resident_MB"] = residentMegabytes;
}
BENCHMARK(BM_LongestGapDuringARun)
    ->Args({ 10'000'000, 1 })
    ->Args({ 20'000'000, 1 })
    ->Args({ 20'000'000, 2 })
    ->Args({ 50'000'000, 1 })
    ->Args({ 100'000'000, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
