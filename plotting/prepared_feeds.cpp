/*
 * Builds the read-only prepared form of a feeds object: the min/max pyramids of both lines, plus
 * each marker series' x order and extents.
 */
#include "plotting/prepared_feeds.h"

std::shared_ptr<const PreparedChartFeeds> PrepareChartFeeds(std::shared_ptr<const ChartFeeds> feeds)
{
    auto prepared = std::make_shared<PreparedChartFeeds>();
    // Null feeds give null line pointers and default marker entries.
    if (!feeds)
        return prepared;
    prepared->modeLine = std::make_shared<const LineLevelOfDetail>(feeds->modeLine);
    prepared->balanceLine = std::make_shared<const LineLevelOfDetail>(feeds->balanceLine);
    for (std::size_t m = 0; m < kMarkerCount; ++m) {
        const std::vector<ChartPoint>& points = feeds->markers[m].points;
        prepared->markers[m] = { IsSortedByX(points), ExtentsOf(points) };
    }
    prepared->feeds = std::move(feeds);
    return prepared;
}
