/*
 * Picks which indices of a series are worth drawing for a visible range and pixel count;
 * PixelColumn maps a value to its column and drives every reduction. ReduceLineByScan reads every
 * point and keeps each column's first lowest and first highest point, plus the nearest point
 * beyond each edge. LineLevelOfDetail gives the same indices for lines sorted by x: it
 * binary-searches column boundaries and answers each column from a min/max pyramid built once, or
 * from the steps of a stepped feed. ThinMarkers keeps the first point of each grid cell, and
 * ReduceBars keeps the bar reaching farthest from zero in each column.
 */
#include "plotting/level_of_detail.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Marks a column or edge slot that holds no point yet.
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
// Points per pyramid block and blocks per block of the next level. A column costs at most
// 2 * kBlock single points plus 2 * kFanOut entries per level.
constexpr std::size_t kBlock = 32;
// A pyramid entry covers 32 points at level 0 and 32 * 8 = 256 points at level 1.
constexpr std::size_t kFanOut = 8;
// Guards the per-call tables against absurd sizes; far more than any screen has pixels.
constexpr int kMaxColumns = 1 << 16;
// Caps cellColumns * cellRows for ThinMarkers' grid, which takes one byte per cell.
constexpr int kMaxCells = 1 << 22;

// Rejects NaN, infinities and reversed ranges. Equal ends pass, and PixelColumn handles the zero
// width.
bool ValidRange(double min, double max)
{
    return std::isfinite(min) && std::isfinite(max) && min <= max;
}

// The first index of [first, last) for which notYet(index) is false; notYet must be true for a
// prefix of the range and false after it.
template <typename Key>
std::size_t FirstIndexWhere(std::size_t first, std::size_t last, Key notYet)
{
    while (first < last) {
        // Halving the distance rather than summing first and last keeps middle from overflowing.
        const std::size_t middle = first + (last - first) / 2;
        if (notYet(middle))
            first = middle + 1;
        else
            last = middle;
    }
    // Equals last when notYet holds everywhere, for example when every point lies left of the
    // window.
    return first;
}

} // namespace

int PixelColumn(double v, double min, double max, int columns)
{
    if (!(v >= min)) // also a NaN: it lies in no column
        return -1;
    if (v > max)
        return columns;
    const double width = max - min;
    // Zero width is reached only when v equals min, because larger values already returned
    // columns.
    if (!(width > 0))
        return 0;
    // For example, v = 9.999 on [0, 10] with 10 columns gives floor(9.999) = 9, and v = 10 gives
    // 10, which is clamped to 9 below.
    const double column = std::floor((v - min) / width * columns);
    return column >= columns ? columns - 1 : static_cast<int>(column);
}

PointExtents ExtentsOf(std::span<const ChartPoint> points)
{
    PointExtents extents;
    if (points.empty())
        return extents;
    // Seeding from the first point avoids sentinel values; the loop then visits point 0 again with
    // no effect.
    Extent x { points[0].x, points[0].x };
    Extent y { points[0].y, points[0].y };
    for (const ChartPoint& p : points) {
        x.min = std::min(x.min, p.x);
        x.max = std::max(x.max, p.x);
        y.min = std::min(y.min, p.y);
        y.max = std::max(y.max, p.y);
    }
    extents.x = x;
    extents.y = y;
    return extents;
}

bool IsSortedByX(std::span<const ChartPoint> points)
{
    // Only a strict drop in x counts as unsorted; equal neighbouring x values pass.
    return std::adjacent_find(points.begin(), points.end(),
               [](const ChartPoint& a, const ChartPoint& b) { return a.x > b.x; })
        == points.end();
}

std::vector<std::size_t> ReduceLineByScan(
    std::span<const ChartPoint> points, double xMin, double xMax, int columns)
{
    std::vector<std::size_t> kept;
    if (points.empty() || columns < 1 || !ValidRange(xMin, xMax))
        return kept;
    // Caps the size of the two tables; past the cap, points fall into fewer, wider columns.
    columns = std::min(columns, kMaxColumns);
    const auto columnCount = static_cast<std::size_t>(columns);
    std::vector<std::size_t> lowest(columnCount, kNone);
    std::vector<std::size_t> highest(columnCount, kNone);
    std::size_t left = kNone;
    std::size_t right = kNone;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ChartPoint& p = points[i];
        const int column = PixelColumn(p.x, xMin, xMax, columns);
        if (column < 0) {
            // With >=, a later point of equal x replaces the earlier one, so the last index among
            // equal x wins. On a sorted line this is lo - 1 in Reduce.
            if (left == kNone || p.x >= points[left].x)
                left = i;
        } else if (column >= columns) {
            // Strict < keeps the first index among equal x, which matches hi in Reduce.
            if (right == kNone || p.x < points[right].x)
                right = i;
        } else {
            const auto c = static_cast<std::size_t>(column);
            // Scanning in index order with strict comparisons keeps the first point of equal y.
            if (lowest[c] == kNone || p.y < points[lowest[c]].y)
                lowest[c] = i;
            if (highest[c] == kNone || p.y > points[highest[c]].y)
                highest[c] = i;
        }
    }
    kept.reserve(2 * columnCount + 2);
    for (std::size_t c = 0; c < columnCount; ++c) {
        // lowest and highest are always set together, so checking one of them is enough.
        if (lowest[c] != kNone) {
            kept.push_back(lowest[c]);
            kept.push_back(highest[c]);
        }
    }
    if (left != kNone)
        kept.push_back(left);
    if (right != kNone)
        kept.push_back(right);
    // An unsorted line can give any index order, and a column with a single point pushes it twice.
    // Sorting and removing duplicates fixes both.
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return kept;
}

LineLevelOfDetail::LineLevelOfDetail(std::span<const ChartPoint> linePoints)
    : form(RunLineFeed::Form::kPoints)
    , count(linePoints.size())
    , points(linePoints)
    , sorted(IsSortedByX(linePoints))
    , extents(ExtentsOf(linePoints))
{
    // Extreme stores 32-bit indices, so the pyramid is built only when every index fits. Unsorted
    // lines always use the scan and need no pyramid.
    if (sorted && count <= std::numeric_limits<std::uint32_t>::max())
        BuildPyramid([this](std::size_t i) { return points[i].y; });
}

LineLevelOfDetail::LineLevelOfDetail(const RunLineFeed& line)
{
    if (line.GetForm() == RunLineFeed::Form::kPoints) {
        *this = LineLevelOfDetail(line.StoredPoints());
        feed = &line;
        return;
    }
    feed = &line;
    form = line.GetForm();
    // Compact forms take x as firstX + i, so they are sorted by construction and sorted keeps its
    // default of true.
    count = line.size();
    firstX = line.FirstX();
    values = line.StoredValues();
    if (count == 0)
        return;
    // x grows with the index, so the first and last points give the x extent.
    extents.x = Extent { X(0), X(count - 1) };
    if (form == RunLineFeed::Form::kValues) {
        // A plain reduction vectorises where std::minmax_element does not.
        std::int32_t low = values[0];
        std::int32_t high = values[0];
        for (const std::int32_t y : values) {
            low = std::min(low, y);
            high = std::max(high, y);
        }
        extents.y = Extent { low, high };
        if (count <= std::numeric_limits<std::uint32_t>::max())
            BuildPyramid([data = values.data()](std::size_t i) { return data[i]; });
    } else {
        // A stepped line gets its y extent from the step values and builds no pyramid;
        // StepsExtreme answers its columns instead.
        const std::span<const RunLineFeed::Step> steps = line.StoredSteps();
        const auto [low, high] = std::minmax_element(
            steps.begin(), steps.end(), [](const RunLineFeed::Step& a, const RunLineFeed::Step& b) {
                return a.value < b.value;
            });
        extents.y = Extent { low->value, high->value };
    }
}

std::int32_t LineLevelOfDetail::Y(std::size_t i) const
{
    switch (form) {
    case RunLineFeed::Form::kPoints:
        return points[i].y;
    case RunLineFeed::Form::kValues:
        return values[i];
    case RunLineFeed::Form::kSteps:
        break;
    }
    // Only a stepped line reaches here, and it reads y through the feed.
    return feed->Y(i);
}

template <typename ReadY>
void LineLevelOfDetail::BuildPyramid(ReadY readY)
{
    // Only full blocks enter the pyramid; the trailing count % kBlock points are read singly by
    // RangeExtreme. For example, 70,001 points give levels of 2,187, 273, 34 and 4 entries.
    const std::size_t blocks = count / kBlock;
    if (blocks == 0)
        return;
    std::vector<Extreme> level;
    level.reserve(blocks);
    for (std::size_t b = 0; b < blocks; ++b) {
        // In index order, so strict comparisons keep the first of equal values.
        const std::size_t first = b * kBlock;
        Extreme e { readY(first), readY(first), static_cast<std::uint32_t>(first),
            static_cast<std::uint32_t>(first) };
        for (std::size_t i = first + 1; i < first + kBlock; ++i) {
            const std::int32_t y = readY(i);
            if (y < e.minY) {
                e.minY = y;
                e.minIndex = static_cast<std::uint32_t>(i);
            }
            if (y > e.maxY) {
                e.maxY = y;
                e.maxIndex = static_cast<std::uint32_t>(i);
            }
        }
        level.push_back(e);
    }
    levels.push_back(std::move(level));
    // A level with fewer than kFanOut entries is the top. A partial group at the end of a level
    // gets no entry above it, so RangeExtreme merges those entries at their own level.
    while (levels.back().size() >= kFanOut) {
        // below is used only before the push_back, which may reallocate levels and invalidate it.
        const std::vector<Extreme>& below = levels.back();
        std::vector<Extreme> above;
        above.reserve(below.size() / kFanOut);
        for (std::size_t b = 0; b + kFanOut <= below.size(); b += kFanOut) {
            Extreme e {};
            bool any = false;
            for (std::size_t k = b; k < b + kFanOut; ++k)
                Merge(below[k], e, any);
            above.push_back(e);
        }
        levels.push_back(std::move(above));
    }
}

std::size_t LineLevelOfDetail::PyramidBytes() const
{
    std::size_t bytes = 0;
    for (const std::vector<Extreme>& level : levels)
        bytes += level.capacity() * sizeof(Extreme);
    return bytes;
}

void LineLevelOfDetail::Take(std::size_t index, Extreme& into, bool& any) const
{
    // This narrowing is only reached when the pyramid exists or the line is stepped, and Reduce
    // only takes that path when count fits 32 bits.
    const auto i = static_cast<std::uint32_t>(index);
    const std::int32_t y = Y(index);
    Merge(Extreme { y, y, i, i }, into, any);
}

// Lowest and highest by (y, index), so the first of equal values wins whatever the order in
// which blocks are merged.
void LineLevelOfDetail::Merge(const Extreme& block, Extreme& into, bool& any)
{
    // The first merge copies the block, so the result never depends on initial values of into.
    if (!any) {
        into = block;
        any = true;
        return;
    }
    if (block.minY < into.minY || (block.minY == into.minY && block.minIndex < into.minIndex)) {
        into.minY = block.minY;
        into.minIndex = block.minIndex;
    }
    if (block.maxY > into.maxY || (block.maxY == into.maxY && block.maxIndex < into.maxIndex)) {
        into.maxY = block.maxY;
        into.maxIndex = block.maxIndex;
    }
}

// Extremes of points [first, last), first < last: single points up to block edges, then whole
// blocks, climbing a level wherever a run of blocks lines up with the level above.
LineLevelOfDetail::Extreme LineLevelOfDetail::RangeExtreme(
    std::size_t first, std::size_t last) const
{
    if (form == RunLineFeed::Form::kSteps)
        return StepsExtreme(first, last);
    Extreme e {};
    bool any = false;
    // Single points are taken from the front until first is block-aligned. A range ending inside
    // that block is consumed here entirely.
    while (first < last && first % kBlock != 0)
        Take(first++, e, any);
    while (last > first && last % kBlock != 0)
        Take(--last, e, any);
    // a and b are now block indices over whole blocks. If a < b, the line holds at least one full
    // block, so levels is not empty.
    std::size_t a = first / kBlock;
    std::size_t b = last / kBlock;
    // For example, first 40 and last 600 take points 40..63 and 576..599 singly, leaving blocks
    // 2..17. Level 0 then merges blocks 2..7 and 16..17, and level 1 continues with entry 1.
    for (std::size_t level = 0; a < b; ++level) {
        const std::vector<Extreme>& blocks = levels[level];
        // The top level has no parent, so its remaining entries are merged directly.
        if (level + 1 == levels.size()) {
            for (; a < b; ++a)
                Merge(blocks[a], e, any);
            break;
        }
        // After peeling unaligned blocks at both ends, only whole groups of kFanOut remain, and
        // each is one entry of the next level. Rounding b down keeps it within that level's size.
        while (a < b && a % kFanOut != 0)
            Merge(blocks[a++], e, any);
        while (b > a && b % kFanOut != 0)
            Merge(blocks[--b], e, any);
        a /= kFanOut;
        b /= kFanOut;
    }
    return e;
}

// A column's extremes on a stepped line: the steps that hold its points, each counted from its
// first point in the column.
LineLevelOfDetail::Extreme LineLevelOfDetail::StepsExtreme(
    std::size_t first, std::size_t last) const
{
    Extreme e {};
    bool any = false;
    const std::span<const RunLineFeed::Step> steps = feed->StoredSteps();
    // Starts at the step that holds point first and stops at the first step that begins at or
    // after last.
    for (std::size_t s = feed->StepOf(first); s < steps.size() && steps[s].first < last; ++s) {
        // A step that began before the column is counted from first, its lowest index in the
        // column, which matches the scan's first-of-equal rule.
        const auto at = static_cast<std::uint32_t>(std::max<std::size_t>(steps[s].first, first));
        Merge(Extreme { steps[s].value, steps[s].value, at, at }, e, any);
    }
    return e;
}

std::vector<std::size_t> LineLevelOfDetail::Reduce(double xMin, double xMax, int columns) const
{
    // Only a line of points can be unsorted, or longer than the pyramid's indices reach (a
    // compact line counts its x in 32 bits, so it never is).
    if (!sorted || count > std::numeric_limits<std::uint32_t>::max())
        return ReduceLineByScan(points, xMin, xMax, columns);
    std::vector<std::size_t> kept;
    if (count == 0 || columns < 1 || !ValidRange(xMin, xMax))
        return kept;
    columns = std::min(columns, kMaxColumns);
    // x never decreases on this path, so the column is monotone in the index and every binary
    // search below is valid.
    const auto columnOf = [&](std::size_t i) { return PixelColumn(X(i), xMin, xMax, columns); };
    const std::size_t n = count;
    // lo is the first point not left of xMin; hi is the first point right of xMax.
    const std::size_t lo = FirstIndexWhere(0, n, [&](std::size_t i) { return columnOf(i) < 0; });
    const std::size_t hi
        = FirstIndexWhere(lo, n, [&](std::size_t i) { return columnOf(i) < columns; });
    kept.reserve(2 * static_cast<std::size_t>(columns) + 2);
    // lo - 1 is the last point left of the window, the scan's left edge point.
    if (lo > 0)
        kept.push_back(lo - 1);
    // Visit only the columns that hold points: each step jumps to the next point's column.
    for (std::size_t start = lo; start < hi;) {
        const int column = columnOf(start);
        const std::size_t end
            = FirstIndexWhere(start, hi, [&](std::size_t i) { return columnOf(i) <= column; });
        const Extreme e = RangeExtreme(start, end);
        // The lower index goes first to keep the result increasing. Only one index is kept when
        // the lowest and highest point are the same.
        kept.push_back(std::min(e.minIndex, e.maxIndex));
        if (e.minIndex != e.maxIndex)
            kept.push_back(std::max(e.minIndex, e.maxIndex));
        start = end;
    }
    // hi is the first point right of xMax, the scan's right edge point.
    if (hi < n)
        kept.push_back(hi);
    return kept;
}

std::vector<std::size_t> ThinMarkers(std::span<const ChartPoint> points, bool sortedByX,
    const ValueWindow& window, int cellColumns, int cellRows)
{
    std::vector<std::size_t> kept;
    if (points.empty() || cellColumns < 1 || cellRows < 1 || !ValidRange(window.xMin, window.xMax)
        || !ValidRange(window.yMin, window.yMax))
        return kept;
    cellColumns = std::min(cellColumns, kMaxColumns);
    // Rows are capped so the grid stays within kMaxCells; for example, 65,536 columns allow 64
    // rows. The max keeps at least one row.
    cellRows = std::max(1, std::min(cellRows, kMaxCells / cellColumns));
    std::size_t first = 0;
    std::size_t last = points.size();
    if (sortedByX) {
        // Narrows the scan to points with xMin <= x <= xMax. Unsorted input is scanned in full and
        // relies on the column test below.
        first = FirstIndexWhere(0, last, [&](std::size_t i) { return points[i].x < window.xMin; });
        last = FirstIndexWhere(
            first, last, [&](std::size_t i) { return points[i].x <= window.xMax; });
    }
    std::vector<unsigned char> taken(
        static_cast<std::size_t>(cellColumns) * static_cast<std::size_t>(cellRows), 0);
    for (std::size_t i = first; i < last; ++i) {
        const ChartPoint& p = points[i];
        const int cx = PixelColumn(p.x, window.xMin, window.xMax, cellColumns);
        if (cx < 0 || cx >= cellColumns)
            continue;
        const int cy = PixelColumn(p.y, window.yMin, window.yMax, cellRows);
        if (cy < 0 || cy >= cellRows)
            continue;
        unsigned char& cell
            = taken[static_cast<std::size_t>(cy) * static_cast<std::size_t>(cellColumns)
                + static_cast<std::size_t>(cx)];
        // Scanning in index order means the first point to reach a cell wins and kept stays
        // increasing.
        if (cell == 0) {
            cell = 1;
            kept.push_back(i);
        }
    }
    return kept;
}

std::vector<std::size_t> ReduceBars(
    std::span<const BarFeed> bars, double xMin, double xMax, int columns)
{
    std::vector<std::size_t> kept;
    if (bars.empty() || columns < 1 || !ValidRange(xMin, xMax))
        return kept;
    columns = std::min(columns, kMaxColumns);
    std::vector<std::size_t> tallest(static_cast<std::size_t>(columns), kNone);
    // Widening to long long lets the magnitude of the lowest int32, 2^31, fit.
    const auto reach = [&](std::size_t i) { return std::llabs(static_cast<long long>(bars[i].y)); };
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const int column = PixelColumn(bars[i].x, xMin, xMax, columns);
        if (column < 0 || column >= columns)
            continue;
        std::size_t& best = tallest[static_cast<std::size_t>(column)];
        // Strict > keeps the earlier index when two bars reach equally far.
        if (best == kNone || reach(i) > reach(best))
            best = i;
    }
    // Walking columns in order gives the kept bars in column order, whatever order the bars came
    // in.
    for (const std::size_t i : tallest) {
        if (i != kNone)
            kept.push_back(i);
    }
    return kept;
}
