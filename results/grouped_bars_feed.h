#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Bars from zero in groups along a category axis, each bar with its interval as a whisker: one
// series per kind of bar (a setting, say), one value of each series per category (a quit rule).
// Colours are 0xRRGGBB.

struct GroupedBarSeriesFeed
{
    std::string name; // the legend's label
    std::uint32_t colour = 0;
    // One per category; a NaN value draws no bar, a NaN bound no whisker.
    std::vector<double> values;
    std::vector<double> low;
    std::vector<double> high;

    bool operator==(const GroupedBarSeriesFeed&) const = default;
};

struct GroupedBarsFeed
{
    std::string valueTitle; // the value axis's title
    std::string labelFormat = "%d"; // the value axis's labels (a printf format)
    std::vector<std::string> categories; // the labels under the groups
    std::vector<GroupedBarSeriesFeed> series; // side by side within a group, in order

    bool operator==(const GroupedBarsFeed&) const = default;
};
