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
    double step = NiceStep(dataMax - dataMin, maxLabels, minStep);
    AxisRange range;
    // Widening adds up to a step at each end; a range that then holds too many steps takes the
    // step that fits it and is widened again (twice at most: the step grows at least twofold).
    for (int attempt = 0; attempt < 4; ++attempt) {
        range = { std::floor(dataMin / step) * step, std::ceil(dataMax / step) * step };
        if (range.max <= range.min)
            range.max = range.min + step;
        if (maxLabels < 1 || (range.max - range.min) / step <= maxLabels * (1 + 1e-9))
            break;
        step = NiceStep(range.max - range.min, maxLabels, minStep);
    }
    return range;
}

int LabelStepsThatFit(double axisPixels, double labelPixels)
{
    if (!(axisPixels > 0) || !(labelPixels > 0))
        return 1;
    const double labels = std::min(std::floor(axisPixels / labelPixels), 1e6);
    return std::max(1, static_cast<int>(labels) - 1);
}
