// The 期待値 window, offscreen: a pass from 開始 until every chart is drawn, the longest time
// the interface thread goes without a timer tick meanwhile, and the charts of six settings'
// 1921-point curves drawn.
#include "app/expected_window.h"
#include "bench/gui_bench_support.h"
#include "chart/curve_chart.h"
#include "chart/grouped_bar_chart.h"
#include "expected/expected_feeds.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <thread>

namespace {

std::int32_t Cores()
{
    return static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
}

// Play数 8,000 × 試行回数 state.range(0) at all settings on every core: from 開始 until the
// results are on the window and each of the three charts has been drawn. A 5 ms timer on the
// interface thread measures the longest gap between its ticks, from 開始 until a tick after the
// results are shown.
void BM_ExpectedWindowPass(benchmark::State& state)
{
    BenchApplication();
    BenchDialogs dialogs;
    double toResultsMs = 0;
    double toChartsMs = 0;
    double longestGapMs = 0;
    double longestEndMs = 0;
    double ticks = 0;
    for (auto _ : state) {
        TExpectedValueWindow window(dialogs);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.findChild<QLineEdit*>("PlayNumEdit")->setText("8000");
        window.findChild<QLineEdit*>("RunsEdit")->setText(QString::number(state.range(0)));
        window.findChild<QComboBox*>("SettingComboBox")->setCurrentText(QStringLiteral("全設定"));
        window.findChild<QLineEdit*>("SeedEdit")->setText("1");
        window.findChild<QLineEdit*>("ThreadsEdit")->setText(QString::number(Cores()));
        window.show();
        QApplication::processEvents();

        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        qint64 longestEnd = 0;
        int count = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            if (now - last > longest) {
                longest = now - last;
                longestEnd = now;
            }
            last = now;
            ++count;
        });
        QEventLoop loop;
        qint64 results = 0;
        QObject::connect(&window, &TExpectedValueWindow::CommandFinished, [&] {
            results = clock.elapsed();
            // The tick after the results are shown closes the measurement.
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
        });
        clock.start();
        tick.start();
        window.StartPass();
        loop.exec();
        tick.stop();
        const qint64 ticked = clock.elapsed();
        for (std::size_t c = 0; c < TExpectedValueWindow::kChartCount; ++c)
            benchmark::DoNotOptimize(
                window.ChartWidget(static_cast<TExpectedValueWindow::Chart>(c))->grab());
        // The charts were drawn after the closing tick; that wait is not the window's.
        toChartsMs = static_cast<double>(results + clock.elapsed() - ticked);
        toResultsMs = static_cast<double>(results);
        longestGapMs = static_cast<double>(longest);
        longestEndMs = static_cast<double>(longestEnd);
        ticks = count;
    }
    state.counters["start_to_results_ms"] = toResultsMs;
    state.counters["start_to_charts_ms"] = toChartsMs;
    state.counters["longest_gap_ms"] = longestGapMs;
    // When the longest gap ended: before start_to_results_ms it fell while the workers played.
    state.counters["longest_gap_end_ms"] = longestEndMs;
    state.counters["ticks"] = ticks;
}
BENCHMARK(BM_ExpectedWindowPass)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

// The figures of Play数 8,000 × 試行回数 2,000 at all settings, made once: every setting's
// curve reaches g = 1,900 or so with at least 100 entries at each g.
const ExpectedValueFigures& Figures()
{
    static const ExpectedValueFigures figures = [] {
        ExpectedValueRequest request;
        request.games = 8000;
        request.runs = 2000;
        request.plan.kind = SettingPlan::Kind::All;
        request.seed = 1;
        request.threads = Cores();
        RunsControl control;
        const ExpectedValueResult result = RunExpectedValue(request, control);
        return ComputeExpectedValueFigures(result.sums, request.stretches, kDefaultExchange);
    }();
    return figures;
}

// Feeding a chart the size the window gives it and drawing it: the 期待値 curves of every
// group (six settings and 全体, each with its band) or of setting 6 alone, the ゾーン chart of
// 全体, the ヤメ時 bars.
void BM_DrawExpectedCharts(benchmark::State& state)
{
    BenchApplication();
    const ExpectedValueFigures& figures = Figures();
    const auto which = state.range(0);
    QWidget top;
    top.resize(1160, 460);
    CurveChart curve(&top);
    GroupedBarChart bars(&top);
    QWidget* shown = which == 3 ? static_cast<QWidget*>(&bars) : &curve;
    shown->resize(top.size());
    (which == 3 ? static_cast<QWidget*>(&curve) : &bars)->hide();
    top.show();
    QApplication::processEvents();
    const CurveChartFeed feed = which == 0 ? ExpectedCurveChart(figures, 0, std::nullopt)
        : which == 1                       ? ExpectedCurveChart(figures, 0, 5)
                                           : ZoneHazardChart(figures, figures.groups.size() - 1);
    const GroupedBarsFeed quitBars = QuitComparisonBars(figures);
    std::size_t points = 0;
    for (const CurveFeed& line : feed.lines)
        points += line.points.size();
    for (const CurveFeed& dots : feed.dots)
        points += dots.points.size();
    for (const CurveBandFeed& band : feed.bands)
        points += band.lower.size() + band.upper.size();
    double feedMs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (which == 3)
            bars.Show(quitBars);
        else
            curve.Show(feed);
        feedMs += static_cast<double>(t.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(shown->grab());
        state.PauseTiming();
        curve.Clear();
        bars.Clear();
        state.ResumeTiming();
    }
    state.counters["points"] = static_cast<double>(which == 3 ? 0 : points);
    state.counters["feed_ms"] = feedMs / static_cast<double>(state.iterations());
    state.SetLabel(which == 0 ? "curves of 7 groups"
            : which == 1      ? "curve of setting 6"
            : which == 2      ? "zones of all settings"
                              : "quit bars");
}
BENCHMARK(BM_DrawExpectedCharts)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
