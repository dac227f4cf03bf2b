#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct ChartPoint
{
    std::int32_t x;
    std::int32_t y;

    bool operator==(const ChartPoint&) const = default;
};

// One of the slump graph's lines: a point per normal game in history order, held in as little
// memory as its shape allows. A run numbers its normal games 1, 2, 3, … so x is kept as the first
// x and a count, and each y is kept (kValues: 4 bytes a point), or, for a line whose value changes
// only now and then (the mode line, which changes when a bonus begins), only where it changes
// (kSteps). A line whose x do not count up by one (a damaged or crafted file) keeps every point
// (kPoints). Every form answers the same questions with the same points.
class RunLineFeed
{
public:
    enum class Form { kPoints, kValues, kSteps };

    // From point `first` on, the line's value is `value` (kSteps).
    struct Step
    {
        std::uint32_t first;
        std::int32_t value;

        bool operator==(const Step&) const = default;
    };

    RunLineFeed() = default;
    // Every point as given, in any order and with any values (kPoints).
    explicit RunLineFeed(std::vector<ChartPoint> points);
    // Points (firstX + i, values[i]) (kValues).
    static RunLineFeed Consecutive(std::int32_t firstX, std::vector<std::int32_t> values);
    // `count` points from x = firstX on, whose values change at the steps (kSteps). The first
    // step is at point 0, and steps come in increasing order.
    static RunLineFeed Stepped(std::int32_t firstX, std::size_t count, std::vector<Step> steps);

    Form GetForm() const { return form; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    std::int32_t X(std::size_t i) const
    {
        return form == Form::kPoints
            ? points[i].x
            : static_cast<std::int32_t>(firstX + static_cast<std::int64_t>(i));
    }
    std::int32_t Y(std::size_t i) const;
    ChartPoint operator[](std::size_t i) const { return { X(i), Y(i) }; }

    // What each form keeps; empty for the other forms.
    std::int32_t FirstX() const { return firstX; }
    std::span<const ChartPoint> StoredPoints() const { return points; }
    std::span<const std::int32_t> StoredValues() const { return values; }
    std::span<const Step> StoredSteps() const { return steps; }
    // The step that holds point i's value (kSteps, i < size()).
    std::size_t StepOf(std::size_t i) const;

    // Every point, for tests and small lines.
    std::vector<ChartPoint> Points() const;
    std::size_t MemoryBytes() const;

    // Lines are equal when their points are, whatever their forms.
    bool operator==(const RunLineFeed& other) const;

private:
    Form form = Form::kValues;
    std::size_t count = 0;
    std::int32_t firstX = 1;
    std::vector<ChartPoint> points;
    std::vector<std::int32_t> values;
    std::vector<Step> steps;
};

// Builds a RunLineFeed point by point, in the compact form asked for (kValues or kSteps), and falls
// back to keeping every point as soon as an x breaks the count.
class RunLineFeedBuilder
{
public:
    // `expectedPoints` reserves the values of a kValues line.
    RunLineFeedBuilder(RunLineFeed::Form form, std::size_t expectedPoints);

    void Append(ChartPoint point)
    {
        if (form != RunLineFeed::Form::kPoints
            && point.x == firstX + static_cast<std::int64_t>(count)) {
            if (form == RunLineFeed::Form::kValues)
                values.push_back(point.y);
            else if (steps.empty() || steps.back().value != point.y)
                steps.push_back({ static_cast<std::uint32_t>(count), point.y });
            ++count;
            return;
        }
        AppendSlowly(point);
    }

    RunLineFeed Take();

private:
    void AppendSlowly(ChartPoint point);

    RunLineFeed::Form form;
    std::size_t expected;
    std::size_t count = 0;
    std::int64_t firstX = 1;
    std::vector<ChartPoint> points;
    std::vector<std::int32_t> values;
    std::vector<RunLineFeed::Step> steps;
};
