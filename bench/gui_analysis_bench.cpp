// The analysis window, offscreen: an analysis of 80 M games from 開始 until every chart is drawn,
// the longest time the interface thread goes without a timer tick meanwhile, and the histogram
// and band of 100 against 100,000 runs drawn.
#include "analysis/analysis_feeds.h"
#include "app/analysis_window.h"
#include "app/main_form.h"
#include "bench/gui_bench_support.h"
#include "bench/gui_pass_probe.h"
#include "chart/analysis_charts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

namespace {

// Play数 8,000 x 試行回数 10,000 at setting 6 on every core: from 開始 until the results are on
// the window and each of the four charts has been drawn. A 5 ms timer on the interface thread
// measures the longest gap between its ticks, from 開始 until a tick after the results are
// shown.
void BM_AnalysisWindow80M(benchmark::State& state)
{
    BenchApplication();
    BenchDialogs dialogs;
    WindowPassTimes times;
    for (auto _ : state) {
        TAnalysisWindow window(dialogs, nullptr);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        TypeRunsInputs(window, "8000", "10000", "6", "1", BenchCores());
        times = TimeWindowPass(
            window, [&] { window.StartAnalysis(); },
            [&] {
                for (std::size_t c = 0; c < AnalysisCharts::kChartCount; ++c)
                    benchmark::DoNotOptimize(
                        window.Charts()->Widget(static_cast<AnalysisCharts::Chart>(c))->grab());
            });
    }
    ReportWindowPass(state, times);
}
BENCHMARK(BM_AnalysisWindow80M)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The processor time of the calling thread so far, in milliseconds.
double ThreadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Closing analysis windows while their analyses run: `state.range(0)` windows each start
// Play数 8,000 × 試行回数 100,000 at setting 6 (far longer than the measurement), and with
// `state.range(1)` the main window plays a run of 50,000,000 games meanwhile; once every
// analysis has played 200 runs, the windows are closed one after the other, 100 ms apart. A
// 5 ms timer on the interface thread records the longest gap between its ticks from the first
// close until 300 ms after the last window is gone; each close and deletion is timed alone.
void BM_CloseAnalysisWindowsMidRun(benchmark::State& state)
{
    BenchApplication();
    BenchDialogs dialogs;
    BenchShell shell;
    const auto count = static_cast<int>(state.range(0));
    const bool mainRun = state.range(1) != 0;
    double longestGapMs = 0;
    double closeToGoneMs = 0;
    double closeMs = 0;
    double closeCpuMs = 0;
    for (auto _ : state) {
        TMainForm form(dialogs, shell, 20240601u);
        if (mainRun) {
            form.findChild<QLineEdit*>("PlayNumEdit")->setText("50000000");
            form.show();
            form.FileStartMenuClick();
        }
        std::vector<QPointer<TAnalysisWindow>> windows;
        for (int i = 0; i < count; ++i) {
            auto* window = new TAnalysisWindow(dialogs, nullptr);
            TypeRunsInputs(*window, "8000", "100000", "6", QString::number(i + 1), 2);
            window->show();
            window->StartAnalysis();
            windows.emplace_back(window);
        }
        QApplication::processEvents();

        QElapsedTimer clock;
        qint64 last = -1;
        qint64 longest = 0;
        qint64 closedAt = -1;
        qint64 goneAt = -1;
        qint64 longestClose = 0;
        double longestCloseCpu = 0;
        int closed = 0;
        QEventLoop loop;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            if (last >= 0)
                longest = std::max(longest, now - last);
            if (closed == 0) {
                // Waits, without measuring, until every window has played some runs.
                const bool allPlaying = std::all_of(
                    windows.begin(), windows.end(), [](const QPointer<TAnalysisWindow>& w) {
                        return w->Runner().Control().Runs().runsDone.load() >= 200;
                    });
                if (!allPlaying)
                    return;
                last = now;
                closedAt = now;
            }
            if (closed < count && now - closedAt >= 100 * closed) {
                // Closed and deleted as the program does (the window deletes itself on close),
                // but at once, to time the interface thread's part alone.
                TAnalysisWindow* window = windows[static_cast<std::size_t>(closed)];
                QElapsedTimer closing;
                closing.start();
                window->setAttribute(Qt::WA_DeleteOnClose, false);
                window->close();
                const double cpuBefore = ThreadCpuMs();
                delete window;
                longestCloseCpu = std::max(longestCloseCpu, ThreadCpuMs() - cpuBefore);
                longestClose = std::max(longestClose, closing.nsecsElapsed());
                ++closed;
                last = clock.elapsed();
                return;
            }
            last = now;
            const bool allGone = std::all_of(windows.begin(), windows.end(),
                [](const QPointer<TAnalysisWindow>& w) { return w.isNull(); });
            if (closed == count && allGone && goneAt < 0)
                goneAt = now;
            if (goneAt >= 0 && now - goneAt >= 300)
                loop.quit();
        });
        clock.start();
        tick.start();
        loop.exec();
        tick.stop();
        longestGapMs = static_cast<double>(longest);
        closeToGoneMs = static_cast<double>(goneAt - closedAt);
        closeMs = static_cast<double>(longestClose) / 1e6;
        closeCpuMs = longestCloseCpu;
        // The main window's run stops with the form.
        form.CancelCommand();
    }
    state.counters["longest_gap_ms"] = longestGapMs;
    state.counters["first_close_to_all_gone_ms"] = closeToGoneMs;
    // The longest time one window took to close and be deleted on the interface thread.
    state.counters["close_ms"] = closeMs;
    // The same in the interface thread's processor time: its own work, whatever else runs.
    state.counters["close_cpu_ms"] = closeCpuMs;
}
BENCHMARK(BM_CloseAnalysisWindowsMidRun)
    ->Args({ 1, 0 })
    ->Args({ 2, 0 })
    ->Args({ 2, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

// The feeds of an analysis of `runs` runs of 1,000 games at all settings' worth of spread
// ("?"), made once.
std::shared_ptr<const AnalysisChartFeeds> Feeds(std::int32_t runs)
{
    static std::map<std::int32_t, std::shared_ptr<const AnalysisChartFeeds>> made;
    if (auto found = made.find(runs); found != made.end())
        return found->second;
    AnalysisRequest request;
    request.games = 1000;
    request.runs = runs;
    request.plan.kind = SettingPlan::Kind::Hidden;
    request.seed = 7;
    request.threads = BenchCores();
    RunsControl control;
    const AnalysisResult result = RunAnalysis(request, control);
    auto feeds = std::make_shared<const AnalysisChartFeeds>(
        BuildAnalysisChartFeeds(SummarizeRuns(result.rows, &result.band)));
    made[runs] = feeds;
    return feeds;
}

// Feeding the histogram and the band of the largest group and drawing both.
void BM_DrawHistogramAndBand(benchmark::State& state)
{
    BenchApplication();
    const auto feeds = Feeds(static_cast<std::int32_t>(state.range(0)));
    QWidget top;
    std::array<QWidget*, 4> areas {};
    for (QWidget*& area : areas) {
        area = new QWidget(&top);
        area->resize(900, 330);
    }
    AnalysisCharts charts(areas[0], areas[1], areas[2], areas[3]);
    top.resize(900, 1400);
    top.show();
    QApplication::processEvents();
    const std::shared_ptr<const HistogramFeed> histogram(feeds, &feeds->histogram);
    const std::shared_ptr<const BandFeed> band(feeds, &feeds->bands.back());
    for (auto _ : state) {
        charts.ShowHistogram(histogram);
        charts.ShowBand(band);
        benchmark::DoNotOptimize(charts.Widget(AnalysisCharts::kHistogram)->grab());
        benchmark::DoNotOptimize(charts.Widget(AnalysisCharts::kBand)->grab());
        state.PauseTiming();
        charts.Clear();
        state.ResumeTiming();
    }
    state.counters["bins"] = static_cast<double>(feeds->histogram.edges.size() - 1);
    state.counters["series"] = static_cast<double>(feeds->histogram.series.size());
}
BENCHMARK(BM_DrawHistogramAndBand)->Arg(100)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
