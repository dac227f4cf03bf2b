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
// data never touches the frame unlabelled, with at most maxLabels steps from end to end (a
// coarser step when widening would pass that). A single value gets a range of one step either
// side.
AxisRange FitRange(double dataMin, double dataMax, int maxLabels, double minStep);

// How many steps between labels an axis `axisPixels` long has room for when it shares its
// length out evenly among its labels (one more than the steps) and each label needs
// `labelPixels`: the labels' height with the space they keep from their neighbours, on an axis
// standing upright; their width with that space, lying along one. At least 1: an axis too
// short for two labels is given the labels of its ends.
int LabelStepsThatFit(double axisPixels, double labelPixels);
