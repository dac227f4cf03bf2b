// How long the window's interface thread goes without a clock tick while a long run plays on
// the worker and its results are put on the window: the window is frozen only for that long.
#include "app/main_form.h"
#include "bench/gui_bench_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void BM_LongestTickGapDuringARun(benchmark::State& state)
{
    BenchApplication();
    BenchDialogs dialogs;
    BenchShell shell;
    double longestMs = 0;
    double toResultsMs = 0;
    double ticks = 0;
    for (auto _ : state) {
        TMainForm form(dialogs, shell, 20240601u);
        form.findChild<QLineEdit*>("PlayNumEdit")->setText(QString::number(state.range(0)));
        form.show();
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        int count = 0;
        QObject::connect(form.findChild<QTimer*>("Timer1"), &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
            ++count;
        });
        QEventLoop loop;
        // The tick after the results are on the window closes the measurement.
        QObject::connect(&form, &TMainForm::CommandFinished, [&] {
            toResultsMs = static_cast<double>(clock.elapsed());
            QTimer::singleShot(150, &loop, &QEventLoop::quit);
        });
        clock.start();
        form.FileStartMenuClick();
        loop.exec();
        longestMs = static_cast<double>(longest);
        ticks = count;
    }
    state.counters["longest_gap_ms"] = longestMs;
    state.counters["start_to_results_ms"] = toResultsMs;
    state.counters["ticks"] = ticks;
}
BENCHMARK(BM_LongestTickGapDuringARun)
    ->Arg(10'000'000)
    ->Arg(50'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
