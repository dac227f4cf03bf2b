/*
 * Implements a chart line held in one of three forms, and a builder that keeps the compact form
 * for as long as points arrive with consecutive x. Consecutive and Stepped keep a first x and a
 * count. Y and Points derive each point from its value, or from the last step that starts at or
 * before its index. The builder's Append stays compact while each x equals firstX + count.
 * Otherwise AppendSlowly takes what has been built so far and re-expands it into points. Take
 * hands the line out and resets the builder so it can be used again.
 */
#include "results/run_line_feed.h"

#include <algorithm>
#include <cassert>
#include <utility>

// count is declared before points, so it is initialised first and reads the size before the vector
// is moved from.
RunLineFeed::RunLineFeed(std::vector<ChartPoint> linePoints)
    : form(Form::kPoints)
    , count(linePoints.size())
    , points(std::move(linePoints))
{
}

RunLineFeed RunLineFeed::Consecutive(std::int32_t first, std::vector<std::int32_t> lineValues)
{
    RunLineFeed line;
    line.form = Form::kValues;
    line.count = lineValues.size();
    line.firstX = first;
    line.values = std::move(lineValues);
    return line;
}

RunLineFeed RunLineFeed::Stepped(
    std::int32_t first, std::size_t pointCount, std::vector<Step> lineSteps)
{
    // A non-empty stepped line needs a step at point 0, so that StepOf always finds a step at or
    // before any index.
    assert(pointCount == 0 || (!lineSteps.empty() && lineSteps.front().first == 0));
    assert(std::is_sorted(lineSteps.begin(), lineSteps.end(),
        [](const Step& a, const Step& b) { return a.first < b.first; }));
    RunLineFeed line;
    line.form = Form::kSteps;
    line.count = pointCount;
    line.firstX = first;
    line.steps = std::move(lineSteps);
    return line;
}

std::size_t RunLineFeed::StepOf(std::size_t i) const
{
    // upper_bound finds the first step that starts after i, and the step before it holds i. For
    // steps starting at 0, 2 and 4 with i = 3, upper_bound lands on the step at 4 (position 2),
    // which gives step 1.
    const auto after = std::upper_bound(steps.begin(), steps.end(), i,
        [](std::size_t index, const Step& step) { return index < step.first; });
    // Because the first step starts at 0, `after` is at least one past the beginning for any
    // index, so this never goes below zero.
    return static_cast<std::size_t>(after - steps.begin()) - 1;
}

std::int32_t RunLineFeed::Y(std::size_t i) const
{
    switch (form) {
    case Form::kPoints:
        return points[i].y;
    case Form::kValues:
        return values[i];
    case Form::kSteps:
        break;
    }
    // Only kSteps reaches this point. The other forms return directly from the switch.
    return steps[StepOf(i)].value;
}

std::vector<ChartPoint> RunLineFeed::Points() const
{
    if (form == Form::kPoints)
        return points;
    std::vector<ChartPoint> all;
    all.reserve(count);
    // Walks a cursor forward through the steps instead of searching once per point, so expanding
    // the whole line stays linear.
    std::size_t step = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (form == Form::kValues) {
            all.push_back({ X(i), values[i] });
            continue;
        }
        // Moves to the next step once its first index has been reached. The steps are sorted, so
        // the cursor never goes back.
        while (step + 1 < steps.size() && steps[step + 1].first <= i)
            ++step;
        all.push_back({ X(i), steps[step].value });
    }
    return all;
}

std::size_t RunLineFeed::MemoryBytes() const
{
    // Counts capacity rather than size, so memory that was reserved but is unused still counts.
    // Take shrinks the steps to their exact number.
    return points.capacity() * sizeof(ChartPoint) + values.capacity() * sizeof(std::int32_t)
        + steps.capacity() * sizeof(Step);
}

bool RunLineFeed::operator==(const RunLineFeed& other) const
{
    // Lines with different counts differ, whatever their forms.
    if (count != other.count)
        return false;
    // firstX only matters for the compact forms: a kPoints line keeps each x in its points.
    if (form == other.form && form != Form::kPoints && firstX != other.firstX)
        return false;
    if (form == other.form) {
        switch (form) {
        case Form::kPoints:
            return points == other.points;
        case Form::kValues:
            return values == other.values;
        case Form::kSteps:
            return steps == other.steps;
        }
    }
    // Mixed forms are compared point by point after expanding both. For example, Stepped(3, 4,
    // {{0, 2}, {3, 1}}) equals Consecutive(3, {2, 2, 2, 1}).
    return Points() == other.Points();
}

RunLineFeedBuilder::RunLineFeedBuilder(RunLineFeed::Form lineForm, std::size_t expectedPoints)
    : form(lineForm)
    , expected(expectedPoints)
{
    // Nothing is reserved for kSteps, because a stepped line keeps only a few entries.
    if (form == RunLineFeed::Form::kValues)
        values.reserve(expectedPoints);
    else if (form == RunLineFeed::Form::kPoints)
        points.reserve(expectedPoints);
}

void RunLineFeedBuilder::AppendSlowly(ChartPoint point)
{
    // The first point of a compact line sets firstX to whatever its x is. Append then accepts it,
    // since x == firstX + 0.
    if (form != RunLineFeed::Form::kPoints && count == 0) {
        firstX = point.x;
        Append(point);
        return;
    }
    if (form != RunLineFeed::Form::kPoints) {
        // An x that breaks the count: from here on every point is kept.
        const RunLineFeed sofar = Take();
        points.reserve(std::max(expected, sofar.size() + 1));
        for (std::size_t i = 0; i < sofar.size(); ++i)
            points.push_back(sofar[i]);
        // Restores the count that Take cleared, so the count keeps matching the points held.
        count = points.size();
        form = RunLineFeed::Form::kPoints;
    }
    // Once the form is kPoints, Append's check fails for every later point, so each one comes
    // through here.
    points.push_back(point);
    ++count;
}

RunLineFeed RunLineFeedBuilder::Take()
{
    RunLineFeed line;
    switch (form) {
    case RunLineFeed::Form::kPoints:
        line = RunLineFeed(std::move(points));
        break;
    case RunLineFeed::Form::kValues:
        // The builder keeps firstX in 64 bits so that firstX + count cannot overflow while
        // checking x values near the int32 maximum. Here it is narrowed back into the line's
        // 32-bit first x.
        line = RunLineFeed::Consecutive(static_cast<std::int32_t>(firstX), std::move(values));
        break;
    case RunLineFeed::Form::kSteps:
        // A few steps per bonus: kept at their exact number.
        steps.shrink_to_fit();
        line = RunLineFeed::Stepped(static_cast<std::int32_t>(firstX), count, std::move(steps));
        break;
    }
    // The form and the expected size are kept, so a builder that fell back to kPoints goes on
    // keeping points after Take.
    count = 0;
    firstX = 1;
    points.clear();
    values.clear();
    steps.clear();
    return line;
}
