#pragma once

// Axis steps and self-scaling ranges, without Qt.

// A label step of 1, 2 or 5 times a power of ten: the smallest such step that puts at most
// maxLabels labels on a range `span` wide, and never less than minStep.
double NiceStep(double span, int maxLabels, double minStep);

struct AxisRange
{
    double min;
    double max;

    bool operator==(const AxisRange&) const = default;
};

// A self-scaling range holding [dataMin, dataMax], widened outwards to whole label steps so the
// data never touches the frame unlabelled. A single value gets a range of one step either side.
AxisRange FitRange(double dataMin, double dataMax, int maxLabels, double minStep);

// Labels that are never cut short. The chart gives every tick's label an equal share of its
// axis, less a padding on either side, and shortens a label that does not fit its share to
// "...", so an axis can carry only so many ticks of a given label size.

// The most ticks an axis `axisPixels` long can carry whose labels need `labelPixels` each (their
// height on a vertical axis, their width on a horizontal one) with `paddingPixels` on either
// side; at least 1.
int MaxTicks(double axisPixels, double labelPixels, double paddingPixels);

// How many of the ticks anchor + k * step lie in [min, max], counted as the chart counts them.
int TickCount(double min, double max, double anchor, double step);

// The smallest step of 1, 2 or 5 times a power of ten, and not less than minStep, that puts at
// most maxTicks of the ticks anchor + k * step on [min, max].
double TickStep(double min, double max, double anchor, int maxTicks, double minStep);

// A self-scaling range holding [dataMin, dataMax], widened outwards to whole steps (ticks at
// multiples of the step): the smallest round step, not less than minStep, whose widened range
// carries at most maxTicks ticks. A single value gets a range of one step either side.
AxisRange FitTickRange(double dataMin, double dataMax, int maxTicks, double minStep);
