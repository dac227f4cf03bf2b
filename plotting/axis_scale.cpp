#include "plotting/axis_scale.h"

#include <algorithm>
#include <cmath>

double NiceStep(double span, int maxLabels, double minStep)
{
    const double floorStep = minStep > 0 ? minStep : 0;
    if (!std::isfinite(span) || span <= 0 || maxLabels < 1)
        return floorStep > 0 ? floorStep : 1;
    const double raw = std::max(span / maxLabels, floorStep);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : { 1.0, 2.0, 5.0, 10.0 }) {
        const double step = factor * power;
        // A little slack keeps rounding in log10/pow from skipping an exact fit.
        if (step >= raw * (1 - 1e-9))
            return std::max(step, floorStep);
    }
    return std::max(10 * power, floorStep);
}

AxisRange FitRange(double dataMin, double dataMax, int maxLabels, double minStep)
{
    if (!std::isfinite(dataMin) || !std::isfinite(dataMax))
        return { 0, 1 };
    if (dataMin > dataMax)
        std::swap(dataMin, dataMax);
    if (dataMin == dataMax) {
        const double step = NiceStep(std::max(std::abs(dataMin), 1.0), maxLabels, minStep);
        return { dataMin - step, dataMax + step };
    }
    const double step = NiceStep(dataMax - dataMin, maxLabels, minStep);
    AxisRange range { std::floor(dataMin / step) * step, std::ceil(dataMax / step) * step };
    if (range.max <= range.min)
        range.max = range.min + step;
    return range;
}

namespace {

// The next step of 1, 2 or 5 times a power of ten above a step of that form.
double NextRoundStep(double step)
{
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    const double mantissa = std::round(step / power);
    if (mantissa < 2)
        return 2 * power;
    if (mantissa < 5)
        return 5 * power;
    return 10 * power;
}

// Enough steps to go from any step to one wider than any finite range.
constexpr int kMaxStepTries = 2000;

} // namespace

int MaxTicks(double axisPixels, double labelPixels, double paddingPixels)
{
    const double share = labelPixels + 2 * paddingPixels;
    if (!(axisPixels > 0) || !(share > 0) || !std::isfinite(axisPixels))
        return 1;
    return std::max(1, static_cast<int>(std::floor(axisPixels / share)));
}

int TickCount(double min, double max, double anchor, double step)
{
    if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(anchor) || !(step > 0)
        || max < min)
        return 0;
    const double first = anchor - std::floor((anchor - min) / step) * step;
    if (first > max)
        return 0;
    // A hair more than the exact quotient: a tick that rounding puts on the edge is counted.
    const double ticks = std::floor((max - first) / step * (1 + 1e-12) + 1e-9) + 1;
    return ticks > 1e9 ? 1'000'000'000 : static_cast<int>(ticks);
}

double TickStep(double min, double max, double anchor, int maxTicks, double minStep)
{
    // Any step below span / (maxTicks + 1) puts more than maxTicks ticks on the range.
    double step = NiceStep(max - min, std::max(1, maxTicks) + 1, minStep);
    for (int tries = 0; tries < kMaxStepTries && TickCount(min, max, anchor, step) > maxTicks;
         ++tries) {
        const double next = NextRoundStep(step);
        if (!std::isfinite(next))
            break;
        step = next;
    }
    return step;
}

AxisRange FitTickRange(double dataMin, double dataMax, int maxTicks, double minStep)
{
    if (!std::isfinite(dataMin) || !std::isfinite(dataMax))
        return { 0, 1 };
    if (dataMin > dataMax)
        std::swap(dataMin, dataMax);
    // A widened range has ticks at both ends, and at zero too when it holds values either side.
    const int fewest = dataMin < 0 && dataMax > 0 ? 3 : 2;
    const int intervals = std::max(1, maxTicks - 1);
    double step = dataMin == dataMax
        ? NiceStep(std::max(std::abs(dataMin), 1.0), intervals, minStep)
        : NiceStep(dataMax - dataMin, intervals, minStep);
    AxisRange range { 0, 1 };
    for (int tries = 0; tries < kMaxStepTries; ++tries) {
        range = dataMin == dataMax
            ? AxisRange { dataMin - step, dataMax + step }
            : AxisRange { std::floor(dataMin / step) * step, std::ceil(dataMax / step) * step };
        if (range.max <= range.min)
            range.max = range.min + step;
        const double next = NextRoundStep(step);
        if (TickCount(range.min, range.max, 0, step) <= std::max(maxTicks, fewest)
            || !std::isfinite(next))
            break;
        step = next;
    }
    return range;
}
