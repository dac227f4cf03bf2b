#pragma once

#include "chart/xy_series.h"
#include "results/spread_feeds.h"

#include <array>
#include <cstdint>
#include <limits>
#include <span>

QT_BEGIN_NAMESPACE
class QAreaSeries;
class QChart;
class QGraphicsSimpleTextItem;
class QLineSeries;
QT_END_NAMESPACE

// Series for charts of many runs: their data are already reduced to bins, percentiles and
// categories, so what they draw does not grow with the number of runs.

// A histogram as one filled outline (HistogramOutline at the pixels' level of detail): a
// translucent fill of its colour under a solid outline, so that several histograms drawn over
// each other all stay visible.
class HistogramSeries : public ReducedSeries
{
public:
    explicit HistogramSeries(const QString& name);
    ~HistogramSeries() override;

    // `edges` has one more element than `counts`; both are kept alive by `dataOwner`.
    void SetData(std::span<const double> edges, std::span<const std::int64_t> counts,
        std::shared_ptr<const void> dataOwner);
    void SetColour(const QColor& colour);
    QAreaSeries* Area() const { return area; }
    QColor Colour() const { return colour; }

    QList<QAbstractSeries*> QtSeries() const override;
    std::optional<Extent> XExtent() const override { return xExtent; }
    std::optional<Extent> YExtent() const override { return yExtent; }
    void Refresh(const PlotView& view) override;
    void DropDrawnPoints() override;
    void Clear() override;
    QImage LegendSymbol() const override;

private:
    QAreaSeries* area;
    QLineSeries* upper;
    QLineSeries* lower;
    QColor colour;
    std::span<const double> edges;
    std::span<const std::int64_t> counts;
    std::optional<Extent> xExtent;
    std::optional<Extent> yExtent;
};

// The area between two lines, each reduced to the pixels like a FastLineSeries.
class BandAreaSeries : public ReducedSeries
{
public:
    explicit BandAreaSeries(const QString& name);
    ~BandAreaSeries() override;

    void SetData(std::span<const ChartPoint> lowerPoints, std::span<const ChartPoint> upperPoints,
        std::shared_ptr<const void> dataOwner);
    void SetColour(const QColor& colour);
    QAreaSeries* Area() const { return area; }

    QList<QAbstractSeries*> QtSeries() const override;
    std::optional<Extent> XExtent() const override;
    std::optional<Extent> YExtent() const override;
    void Refresh(const PlotView& view) override;
    void DropDrawnPoints() override;
    void Clear() override;
    QImage LegendSymbol() const override;

private:
    QAreaSeries* area;
    QLineSeries* upper;
    QLineSeries* lower;
    LineLevelOfDetail lowerLod;
    LineLevelOfDetail upperLod;
};

// Values with their intervals at whole-number x: per item a marker (or a bar from zero) in the
// item's colour, a whisker with caps from the interval's low to its high end, and the item's
// value text above it. Up to kMaxItems items; further ones are not drawn.
class IntervalSeries : public ReducedSeries
{
public:
    static constexpr std::size_t kMaxItems = 7;

    // The value texts are items of `chart`, placed where its axes put the values.
    IntervalSeries(const QString& name, QChart* chart);
    ~IntervalSeries() override;

    void SetData(
        std::span<const IntervalFeed> items, bool bars, std::shared_ptr<const void> dataOwner);
    // What the last Refresh drew of item i: the whisker's points, the bar's top outline or the
    // marker's one point.
    QLineSeries* Whisker(std::size_t item) const { return shapes[item].whisker; }
    QAreaSeries* Bar(std::size_t item) const { return shapes[item].bar; }
    QLineSeries* Marker(std::size_t item) const { return shapes[item].marker; }
    // The value texts shown, from left to right.
    QStringList MarkTexts() const;

    QList<QAbstractSeries*> QtSeries() const override;
    std::optional<Extent> XExtent() const override;
    std::optional<Extent> YExtent() const override;
    void Refresh(const PlotView& view) override;
    void DropDrawnPoints() override;
    void Clear() override;
    QImage LegendSymbol() const override;

private:
    struct Shapes
    {
        QAreaSeries* bar;
        QLineSeries* barTop;
        QLineSeries* barBase;
        QLineSeries* marker;
        QLineSeries* whisker;
        QGraphicsSimpleTextItem* mark;
    };

    void PlaceMark(const Shapes& drawn, const IntervalFeed& item) const;

    QChart* chart;
    std::array<Shapes, kMaxItems> shapes {};
    std::span<const IntervalFeed> items;
    bool bars = false;
};

// Levels beside the items of an IntervalSeries: per level a short dash right of the item's x,
// at the level's value, in one dark colour (such as the exact figure that each item estimates).
// Up to IntervalSeries::kMaxItems levels.
class LevelSeries : public ReducedSeries
{
public:
    explicit LevelSeries(const QString& name);
    ~LevelSeries() override;

    void SetData(std::span<const LevelFeed> levels, std::shared_ptr<const void> dataOwner);
    // The dash drawn for level i by the last Refresh (two points, or none).
    QLineSeries* Dash(std::size_t level) const { return dashes[level]; }

    QList<QAbstractSeries*> QtSeries() const override;
    std::optional<Extent> XExtent() const override;
    std::optional<Extent> YExtent() const override;
    void Refresh(const PlotView& view) override;
    void DropDrawnPoints() override;
    void Clear() override;
    QImage LegendSymbol() const override;

private:
    std::array<QLineSeries*, IntervalSeries::kMaxItems> dashes {};
    std::span<const LevelFeed> levels;
};

// A level across the plot's whole visible width (such as 100%), which ends at the plot's edges
// however the view is zoomed or scrolled: an image format that does not clip (SVG as Qt writes
// it) draws nothing over the axes.
class ReferenceLineSeries : public ReducedSeries
{
public:
    ReferenceLineSeries(const QString& name, const QColor& colour);
    ~ReferenceLineSeries() override;

    // NaN: no line.
    void SetLevel(double value);
    QLineSeries* Line() const { return line; }

    QList<QAbstractSeries*> QtSeries() const override;
    // The line takes the width it is given: only its level counts for the axes.
    std::optional<Extent> XExtent() const override { return std::nullopt; }
    std::optional<Extent> YExtent() const override;
    void Refresh(const PlotView& view) override;
    void DropDrawnPoints() override;
    void Clear() override;
    QImage LegendSymbol() const override;

private:
    QLineSeries* line;
    double level = std::numeric_limits<double>::quiet_NaN();
};
