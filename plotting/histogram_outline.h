#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The outline of a histogram's bars for a chart, without Qt.

struct OutlinePoint
{
    double x;
    double y;

    bool operator==(const OutlinePoint&) const = default;
};

// The top outline of the bars of a histogram (bin k is [edges[k], edges[k + 1]) with
// counts[k]) as drawn on `columns` pixel columns over [xMin, xMax]: from (the first drawn edge,
// 0) along the top of every bar, stepping straight from one to the next, to (the last drawn
// edge, 0). Bins wholly outside the range are left out. Where bins are narrower than a column,
// the bins whose left edges fall in one column are drawn as one bar as tall as the tallest of
// them, so the outline has at most 2 * columns + 2 points for any number of bins. Empty when no
// bin is in the range.
std::vector<OutlinePoint> HistogramOutline(std::span<const double> edges,
    std::span<const std::int64_t> counts, double xMin, double xMax, int columns);
