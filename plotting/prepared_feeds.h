#pragma once

#include "plotting/level_of_detail.h"
#include "results/chart_feeds.h"

#include <array>
#include <memory>

// What the charts derive from a results display's feeds before they can draw them: the min/max
// pyramids of the two lines and the order and extents of every marker series. Building it reads
// every point (about half a second for a run of 50 million games), so the thread that computed
// the feeds builds it too, and drawing only reads it. It shares the feeds its pyramids point
// into.
struct PreparedChartFeeds
{
    struct MarkerOrder
    {
        bool sortedByX = true;
        PointExtents extents;
    };

    std::shared_ptr<const ChartFeeds> feeds;
    std::shared_ptr<const LineLevelOfDetail> modeLine;
    std::shared_ptr<const LineLevelOfDetail> balanceLine;
    std::array<MarkerOrder, kMarkerCount> markers;
};

std::shared_ptr<const PreparedChartFeeds> PrepareChartFeeds(
    std::shared_ptr<const ChartFeeds> feeds);
