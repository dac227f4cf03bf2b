#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A curve of a few hundred points at most whose values are fractional (a rate in percent against
// games, say), drawn as it is: the chart feed for lines that ChartPoint's whole numbers cannot
// carry. Colours are 0xRRGGBB.

struct CurvePoint
{
    double x = 0;
    double y = 0;

    bool operator==(const CurvePoint&) const = default;
};

struct CurveFeed
{
    std::string name; // the legend's label
    std::uint32_t colour = 0;
    std::vector<CurvePoint> points; // ascending x

    bool operator==(const CurveFeed&) const = default;
};
