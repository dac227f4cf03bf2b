/*
 * Builds the stepped top line of a histogram for drawing, merging bins that share a pixel column
 * so the number of points follows the pixels, not the bins. Two binary searches on the sorted
 * edges pick the bins that overlap the range. One pass then groups consecutive bins by the
 * PixelColumn of their left edges.
 */
#include "plotting/histogram_outline.h"

#include "plotting/level_of_detail.h"

#include <algorithm>
#include <cassert>

std::vector<OutlinePoint> HistogramOutline(std::span<const double> edges,
    std::span<const std::int64_t> counts, double xMin, double xMax, int columns)
{
    std::vector<OutlinePoint> outline;
    if (counts.empty() || columns < 1)
        return outline;
    assert(edges.size() == counts.size() + 1);
    // The first bin that ends after xMin and the last that starts before xMax.
    const auto first = static_cast<std::size_t>(
        std::upper_bound(edges.begin() + 1, edges.end(), xMin) - (edges.begin() + 1));
    // lower_bound stops at the first left edge at or beyond xMax, so a bin that starts exactly at
    // xMax is dropped. With the strict upper_bound above, a bin that only touches the range at
    // either end is left out.
    const auto end = static_cast<std::size_t>(
        std::lower_bound(edges.begin(), edges.end() - 1, xMax) - edges.begin());
    if (first >= end)
        return outline;
    outline.reserve(2 * std::min<std::size_t>(end - first, static_cast<std::size_t>(columns)) + 2);
    outline.push_back({ edges[first], 0 });
    std::size_t k = first;
    while (k < end) {
        // Bins starting left of xMin fall in the first column.
        const int column = std::max(0, PixelColumn(edges[k], xMin, xMax, columns));
        std::int64_t tallest = counts[k];
        std::size_t next = k + 1;
        // Along sorted edges the clamped column never decreases, so each column's bins form one
        // contiguous run. For example, unit bins 0..7 on 2 columns over [0, 8] group as bins 0..3
        // and bins 4..7.
        while (next < end && std::max(0, PixelColumn(edges[next], xMin, xMax, columns)) == column)
            tallest = std::max(tallest, counts[next++]);
        const auto height = static_cast<double>(tallest);
        outline.push_back({ edges[k], height });
        // The bar ends at the right edge of the last merged bin, which is also where the next
        // group starts, so consecutive bars share that x.
        outline.push_back({ edges[next], height });
        k = next;
    }
    outline.push_back({ edges[end], 0 });
    return outline;
}
