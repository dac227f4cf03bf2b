// The 期待値 window, offscreen: a pass from 開始 until every chart is drawn, the longest time
// the interface thread goes without a timer tick meanwhile, and the charts of six settings'
// 1921-point curves drawn.
#include "app/expected_window.h"
#include "bench/gui_bench_support.h"
#include "bench/gui_pass_probe.h"
#include "chart/curve_chart.h"
#include "chart/grouped_bar_chart.h"
#include "expected/expected_feeds.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Play数 8,000 × 試行回数 state.range(0) at all settings on every core: from 開始 until the
// results are on the window and each of the three charts has been drawn. A 5 ms timer on the
// interface thread measures the longest gap between its ticks, from 開始 until a tick after the
// results are shown.
void BM_ExpectedWindowPass(benchmark::State& state)
{
    BenchApplication();
    BenchDialogs dialogs;
    WindowPassTimes times;
    for (auto _ : state) {
        TExpectedValueWindow window(dialogs);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        TypeRunsInputs(window, "8000", QString::number(state.range(0)), QStringLiteral("全設定"),
            "1", BenchCores());
        times = TimeWindowPass(
            window, [&] { window.StartPass(); },
            [&] {
                for (std::size_t c = 0; c < TExpectedValueWindow::kChartCount; ++c)
                    benchmark::DoNotOptimize(
                        window.ChartWidget(static_cast<TExpectedValueWindow::Chart>(c))->grab());
            });
    }
    ReportWindowPass(state, times);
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
        request.threads = BenchCores();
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
