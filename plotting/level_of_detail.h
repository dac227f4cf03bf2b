#pragma once

#include "results/chart_feeds.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Level of detail for the charts, without Qt: which of a series' points are worth handing to the
// drawing code for the part of the chart that is visible and the pixels it has. A series keeps
// its full data; these functions only pick indices into it, so the cost of a redraw follows the
// pixels, not the number of games.

// The column (0 to columns - 1) that value v falls in when [min, max] is split into `columns`
// equal columns; -1 left of min, `columns` right of max. Monotone in v. A range of zero width
// puts every value equal to min into column 0.
int PixelColumn(double v, double min, double max, int columns);

struct Extent
{
    std::int32_t min;
    std::int32_t max;

    bool operator==(const Extent&) const = default;
};

// The x and y extents of a list of points; empty for an empty list.
struct PointExtents
{
    std::optional<Extent> x;
    std::optional<Extent> y;
};
PointExtents ExtentsOf(std::span<const ChartPoint> points);

// Reduces a line to the points that draw the same picture on `columns` pixel columns over the x
// range [xMin, xMax]: the first lowest and the first highest point of every column, plus the
// nearest point beyond each edge (greatest x left of xMin, least x right of xMax) so the line
// runs out of the picture. Returns indices in increasing order, at most 2 * columns + 2 of them.
// Works on points in any order and with any values; reads every point.
std::vector<std::size_t> ReduceLineByScan(
    std::span<const ChartPoint> points, double xMin, double xMax, int columns);

// The same reduction, fast for a line whose x never decreases (a run's lines): a min/max pyramid
// over blocks of points answers each pixel column in a few hundred steps, so reducing a
// 10,000,000-point line costs about what a 10,000-point one does. A stepped line (RunLineFeed's
// kSteps) needs no pyramid: a column's extremes come from the few steps inside it. Lines that are
// not sorted by x (a damaged file) fall back to the scan. Every form gives the indices the scan
// gives over the same points. Holds a view of the points or the line: they must outlive it.
class LineLevelOfDetail
{
public:
    LineLevelOfDetail() = default;
    explicit LineLevelOfDetail(std::span<const ChartPoint> points);
    explicit LineLevelOfDetail(const RunLineFeed& line);

    std::vector<std::size_t> Reduce(double xMin, double xMax, int columns) const;

    std::size_t Size() const { return count; }
    ChartPoint Point(std::size_t i) const { return { X(i), Y(i) }; }
    // The points of a line given as points (empty for the compact forms of a RunLineFeed).
    std::span<const ChartPoint> Points() const { return points; }
    // The line it was made for, when made for a RunLineFeed.
    const RunLineFeed* Line() const { return feed; }
    bool SortedByX() const { return sorted; }
    const PointExtents& Extents() const { return extents; }
    // Memory the pyramid takes beside the points: about half a byte per point.
    std::size_t PyramidBytes() const;

private:
    struct Extreme
    {
        std::int32_t minY;
        std::int32_t maxY;
        std::uint32_t minIndex;
        std::uint32_t maxIndex;
    };

    std::int32_t X(std::size_t i) const
    {
        return form == RunLineFeed::Form::kPoints
            ? points[i].x
            : static_cast<std::int32_t>(firstX + static_cast<std::int64_t>(i));
    }
    std::int32_t Y(std::size_t i) const;
    template <typename ReadY>
    void BuildPyramid(ReadY y);
    void Take(std::size_t index, Extreme& into, bool& any) const;
    static void Merge(const Extreme& block, Extreme& into, bool& any);
    Extreme RangeExtreme(std::size_t first, std::size_t last) const;
    Extreme StepsExtreme(std::size_t first, std::size_t last) const;

    RunLineFeed::Form form = RunLineFeed::Form::kPoints;
    std::size_t count = 0;
    std::int32_t firstX = 1;
    std::span<const ChartPoint> points; // kPoints
    std::span<const std::int32_t> values; // kValues
    const RunLineFeed* feed = nullptr;
    bool sorted = true;
    PointExtents extents;
    // levels[0]: one entry per full block of kBlock points; levels[k + 1]: one per kFanOut
    // entries of levels[k].
    std::vector<std::vector<Extreme>> levels;
};

// The visible part of a chart, in data values.
struct ValueWindow
{
    double xMin;
    double xMax;
    double yMin;
    double yMax;
};

// Thins a points-only series to at most one point per cell when the visible window is split into
// cellColumns x cellRows cells (cells the size of a marker, so dropped points are ones that
// would be drawn on top of a kept one). Keeps the first point of each cell, drops points outside
// the window, returns indices in increasing order. `sortedByX` lets it skip the points left and
// right of the window by binary search; it must be true only for points sorted by x.
std::vector<std::size_t> ThinMarkers(std::span<const ChartPoint> points, bool sortedByX,
    const ValueWindow& window, int cellColumns, int cellRows);

bool IsSortedByX(std::span<const ChartPoint> points);

// Picks the bars to draw over the x range [xMin, xMax] on `columns` pixel columns: in every
// column the bar that reaches farthest from zero (the first one on a tie). Bars outside the range
// are dropped. Returns indices ordered by x, then by index. Bars may come in any order.
std::vector<std::size_t> ReduceBars(
    std::span<const BarFeed> bars, double xMin, double xMax, int columns);
