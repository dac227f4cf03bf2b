#include "app/shown_run.h"

#include "plotting/prepared_feeds.h"

#include <QThreadPool>
#include <utility>

ShownRun PrepareShownRun(std::shared_ptr<const GameHistory> history)
{
    auto display = std::make_shared<const RunDisplay>(ComputeRunDisplay(std::move(history)));
    // The charts share the feeds with the rest of the results instead of copying them.
    auto charts = PrepareChartFeeds(
        std::shared_ptr<const ChartFeeds>(display->results, &display->results->charts));
    return { std::move(display), std::move(charts) };
}

void ReleaseAway(ShownRun run)
{
    if (!run.display && !run.charts)
        return;
    QThreadPool::globalInstance()->start([run = std::move(run)]() mutable { run = {}; });
}
