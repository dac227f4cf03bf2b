// Feeding, drawing and zooming the slump graph and the bonus graph, offscreen, for runs of
// 10,000 to 10,000,000 games. Drawing and zooming should cost about the same at every size (the
// series hold what the pixels show); feeding grows with the games.
#include "chart/chart_view.h"
#include "chart/result_charts.h"

#include <QApplication>
#include <QLineSeries>
#include <QPixmap>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <random>

namespace {

QApplication& App()
{
    // Google Benchmark owns main(), so the application is made on first use and lives to the
    // end of the process.
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "gui_chart_bench";
        static char* argv[] = { name, nullptr };
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A synthetic run shaped like the machine's: a random-walk balance, a mode line, markers at
// roughly the machine's rates and a bar per bonus. Fixed seed, so every size is the same kind
// of run.
std::shared_ptr<const ChartFeeds> SyntheticRun(std::int32_t games)
{
    static std::map<std::int32_t, std::shared_ptr<const ChartFeeds>> made;
    if (auto found = made.find(games); found != made.end())
        return found->second;
    auto feeds = std::make_shared<ChartFeeds>();
    feeds->bottomAxisMax = games;
    const char* names[] = { "BIG", "REG", "Cherry", "Matu", "Tawara", "Hazure" };
    const std::uint32_t colours[] = { 0x0000FF, 0x000000, 0xFF0000, 0x008000, 0xFFFF00, 0xFFFFFF };
    for (std::size_t i = 0; i < kMarkerCount; ++i)
        feeds->markers[i] = { names[i], colours[i], {} };
    RunLineFeedBuilder modeLine(RunLineFeed::Form::kSteps, static_cast<std::size_t>(games));
    RunLineFeedBuilder balanceLine(RunLineFeed::Form::kValues, static_cast<std::size_t>(games));
    std::mt19937 rng(12345);
    std::int32_t balance = 0;
    std::int32_t mode = 1;
    std::int32_t sinceBonus = 0;
    std::int32_t bonuses = 0;
    for (std::int32_t g = 1; g <= games; ++g) {
        const std::uint32_t r = rng() % 1000;
        balance += r < 250 ? 2 : -1;
        ++sinceBonus;
        if (r < 4) {
            const bool big = r < 3;
            feeds->markers[big ? kMarkerBig : kMarkerReg].points.push_back({ g, balance });
            for (int k = 0; k < (big ? 12 : 4); ++k) {
                balance += 9;
                if (rng() % 8 == 0)
                    feeds->markers[kMarkerTawara].points.push_back({ g, balance });
            }
            feeds->bars.push_back({ ++bonuses, sinceBonus, big ? 0xFF0000u : 0x000000u });
            sinceBonus = 0;
        } else if (r < 20) {
            feeds->markers[kMarkerCherry].points.push_back({ g, balance });
        } else if (r < 25) {
            feeds->markers[kMarkerMatu].points.push_back({ g, balance });
        } else if (r < 60) {
            feeds->markers[kMarkerTawara].points.push_back({ g, balance });
        } else if (r > 700) {
            feeds->markers[kMarkerHazure].points.push_back({ g, balance });
        }
        if (rng() % 500 == 0)
            mode = 1 + static_cast<std::int32_t>(rng() % 3);
        modeLine.Append({ g, mode });
        balanceLine.Append({ g, balance });
    }
    feeds->modeLine = modeLine.Take();
    feeds->balanceLine = balanceLine.Take();
    made[games] = feeds;
    return feeds;
}

// The window's two graphs at their designed sizes, shown offscreen.
struct Graphs
{
    Graphs()
    {
        root.resize(606, 697);
        auto* area2 = new QWidget(&root);
        area2->setGeometry(4, 284, 597, 149);
        auto* area = new QWidget(&root);
        area->setGeometry(4, 428, 597, 217);
        QWidget* pies[kPieCount];
        for (QWidget*& pie : pies)
            pie = new QWidget(&root);
        charts = std::make_unique<ResultCharts>(area2, area, pies[0], pies[1], pies[2], pies[3]);
        // The final frame of a zoom is what is measured, not the axis animation towards it.
        charts->SlumpChart()->SetZoomAnimated(false);
        root.show();
        QApplication::processEvents();
    }

    // One frame of each graph, as the screen would get it.
    void Draw()
    {
        QApplication::processEvents();
        benchmark::DoNotOptimize(charts->SlumpChart()->grab());
        benchmark::DoNotOptimize(charts->SlumpChart2()->grab());
    }

    QApplication& app = App();
    QWidget root;
    std::unique_ptr<ResultCharts> charts;
};

ValueWindow Middle(const ValueWindow& whole, double fraction)
{
    const double centre = (whole.xMin + whole.xMax) / 2;
    const double half = (whole.xMax - whole.xMin) * fraction / 2;
    return { centre - half, centre + half, whole.yMin, whole.yMax };
}

void BM_FeedAndDraw(benchmark::State& state)
{
    const auto feeds = SyntheticRun(static_cast<std::int32_t>(state.range(0)));
    Graphs graphs;
    for (auto _ : state) {
        graphs.charts->Show(feeds);
        graphs.Draw();
    }
    // What the charts hold beside the shared feeds: the two lines' pyramids and the drawn points.
    const ResultCharts& charts = *graphs.charts;
    state.counters["pyramid_MB"]
        = static_cast<double>(charts.SlumpSeries()->LevelOfDetail().PyramidBytes()
              + charts.ModeSeries()->LevelOfDetail().PyramidBytes())
        / (1 << 20);
    state.counters["drawn_points"] = static_cast<double>(charts.SlumpSeries()->Line()->count());
}

void BM_Draw(benchmark::State& state)
{
    Graphs graphs;
    graphs.charts->Show(SyntheticRun(static_cast<std::int32_t>(state.range(0))));
    for (auto _ : state)
        graphs.Draw();
}

// Rubber-band zooms into the middle half and the middle tenth of the run, alternately, on both
// graphs, each drawn.
void ZoomBoth(benchmark::State& state, bool markers)
{
    Graphs graphs;
    graphs.charts->Show(SyntheticRun(static_cast<std::int32_t>(state.range(0))));
    for (std::size_t m = 0; m < kMarkerCount; ++m)
        graphs.charts->SetMarkerVisible(static_cast<MarkerIndex>(m), markers);
    ChartView* slump = graphs.charts->SlumpChart();
    ChartView* bonus = graphs.charts->SlumpChart2();
    const ValueWindow slumpWhole = slump->VisibleWindow();
    const ValueWindow bonusWhole = bonus->VisibleWindow();
    bool narrow = false;
    for (auto _ : state) {
        const double fraction = narrow ? 0.1 : 0.5;
        slump->ZoomTo(Middle(slumpWhole, fraction));
        bonus->ZoomTo(Middle(bonusWhole, fraction));
        graphs.Draw();
        narrow = !narrow;
    }
}

void BM_Zoom(benchmark::State& state) { ZoomBoth(state, false); }

void BM_ZoomWithAllMarkers(benchmark::State& state) { ZoomBoth(state, true); }

} // namespace

BENCHMARK(BM_FeedAndDraw)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw)->Arg(10'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zoom)->Arg(10'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomWithAllMarkers)
    ->Arg(10'000)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond);
