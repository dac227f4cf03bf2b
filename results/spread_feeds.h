#pragma once

#include "results/chart_feeds.h"

#include <cstdint>
#include <string>
#include <vector>

// What the charts of many runs show, as plain data: a histogram of several groups over common
// bins, a band of percentiles with lines, and values with their intervals by category. Colours
// are 0xRRGGBB.

struct HistogramSeriesFeed
{
    std::string name; // the legend's label
    std::uint32_t colour;
    std::vector<std::int64_t> counts; // one per bin

    bool operator==(const HistogramSeriesFeed&) const = default;
};

struct HistogramFeed
{
    std::vector<double> edges; // bin k is [edges[k], edges[k + 1])
    std::vector<HistogramSeriesFeed> series; // drawn over each other, the first at the back

    bool operator==(const HistogramFeed&) const = default;
};

// The area between two lines over the same x values.
struct BandAreaFeed
{
    std::string name;
    std::uint32_t colour;
    std::vector<ChartPoint> lower;
    std::vector<ChartPoint> upper;

    bool operator==(const BandAreaFeed&) const = default;
};

struct LineFeed
{
    std::string name;
    std::uint32_t colour;
    std::int32_t widthPixels;
    bool inLegend; // one entry per kind of line, not per line
    std::vector<ChartPoint> points;

    bool operator==(const LineFeed&) const = default;
};

struct BandFeed
{
    std::vector<BandAreaFeed> areas; // the wider first: each is drawn over the one before
    std::vector<LineFeed> lines; // drawn over the areas, the last on top

    bool operator==(const BandFeed&) const = default;
};

// A value with its interval at a whole-number x (a category such as a setting).
struct IntervalFeed
{
    std::int32_t x;
    std::string label;
    std::uint32_t colour;
    double value;
    double low; // NaN: no interval to draw
    double high;
    std::string valueText; // written above the item

    bool operator==(const IntervalFeed&) const = default;
};

// A second value at an item's x, drawn as a short level beside the item (such as the exact
// figure an item estimates).
struct LevelFeed
{
    std::int32_t x;
    double value;

    bool operator==(const LevelFeed&) const = default;
};

struct IntervalChartFeed
{
    std::vector<IntervalFeed> items; // ascending x
    bool bars = false; // bars from zero; otherwise points
    double reference = 0; // a level drawn across the chart (such as 100%); NaN for none
    // Levels beside the items, and the legend's labels of the items and of the levels (a chart
    // without levels has no legend).
    std::vector<LevelFeed> levels;
    std::string itemsName;
    std::string levelsName;

    bool operator==(const IntervalChartFeed&) const = default;
};
