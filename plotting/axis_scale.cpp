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
