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
