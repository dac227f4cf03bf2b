#pragma once

#include "results/curve_feed.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// A chart of fractional curves over a value axis, as plain data: bands under lines, dotted
// curves for noisy values, marked points, and reference lines across the plot. Every value is
// drawn as it is (a curve of a few thousand points at most). Colours are 0xRRGGBB.

// An axis: its title, its range and its label format (a printf format: "%d", "%.1f%%"). A NaN
// bound is fitted to the values drawn, widened to round steps; a logarithmic axis (base 10)
// needs both bounds above 0 and leaves out values at or below 0.
struct CurveAxisFeed
{
    static constexpr double kFit = std::numeric_limits<double>::quiet_NaN();

    std::string title;
    double min = kFit;
    double max = kFit;
    std::string labelFormat = "%d";
    bool logarithmic = false;

    bool operator==(const CurveAxisFeed&) const = default;
};

// The area between two curves over the same x values, drawn translucent in its colour.
struct CurveBandFeed
{
    std::string name; // the legend's label; empty: not in the legend
    std::uint32_t colour = 0;
    std::vector<CurvePoint> lower;
    std::vector<CurvePoint> upper;

    bool operator==(const CurveBandFeed&) const = default;
};

// A point marked with a diamond of its colour and a text beside it.
struct CurveMarkFeed
{
    CurvePoint at;
    std::uint32_t colour = 0;
    std::string text;

    bool operator==(const CurveMarkFeed&) const = default;
};

// A dashed line across the whole plot: horizontal at y = value, or vertical at x = value,
// labelled with its text at the plot's edge.
struct CurveRuleFeed
{
    enum class Direction { kHorizontal, kVertical };
    Direction direction = Direction::kHorizontal;
    double value = 0;
    std::string text;

    bool operator==(const CurveRuleFeed&) const = default;
};

struct CurveChartFeed
{
    CurveAxisFeed x;
    CurveAxisFeed y;
    std::vector<CurveBandFeed> bands; // at the back, in order
    std::vector<CurveFeed> dots; // a dot per point, over the bands
    std::vector<CurveFeed> lines; // over the dots, the last on top
    std::vector<CurveMarkFeed> marks; // over everything
    std::vector<CurveRuleFeed> rules;
    std::string note; // a line under the title, such as why a curve ends where it does

    bool operator==(const CurveChartFeed&) const = default;
};
