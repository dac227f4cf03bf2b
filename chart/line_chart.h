#pragma once

#include "results/curve_feed.h"

#include <QList>
#include <QPointF>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

// A chart of a few lines against two value axes, with a legend of the lines and a dashed
// vertical mark at one x across the whole value range. A thin widget over Qt Charts, which
// stays private to the chart layer.
class LineChart : public QWidget
{
    Q_OBJECT

public:
    explicit LineChart(QWidget* parent = nullptr);
    ~LineChart() override;

    // Axis titles, ranges and label formats (printf formats such as "%d" or "%.0f%%"); labels at
    // round steps from each axis's minimum, as many as the plot has room for (never cut short).
    void SetAxes(const QString& xTitle, double xMin, double xMax, const QString& xFormat,
        const QString& yTitle, double yMin, double yMax, const QString& yFormat);
    // Replaces the lines: one per curve, with its name in the legend and in its colour, each fed
    // with one replace.
    void SetLines(const std::vector<CurveFeed>& curves);
    // Moves the vertical mark to x.
    void SetMark(double x);

    // What the chart shows, for tests and the window's screenshots.
    QStringList LineNames() const;
    QList<QPointF> LinePoints(int line) const;
    QColor LineColour(int line) const;
    double MarkX() const;
    QWidget* View() const;

private:
    // Label steps that the plot's size has room for.
    void FitSteps();

    struct Parts;
    std::unique_ptr<Parts> parts;
};
