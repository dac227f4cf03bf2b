#pragma once

#include "plotting/level_of_detail.h"
#include "results/chart_feeds.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

QT_BEGIN_NAMESPACE
class QAbstractSeries;
class QAreaSeries;
class QChart;
class QGraphicsRectItem;
class QLineSeries;
QT_END_NAMESPACE

class ValueMarkItem;

enum class AxisSide { kBottom, kLeft, kRight };
enum class MarkerShape { kDiamond, kTriangle, kCircle };

// What a series needs to know to pick its points: the visible window in data units and where
// the plot area lies in the chart, in pixels.
struct PlotView
{
    ValueWindow window;
    double left;
    double top;
    double widthPixels;
    double heightPixels;
};

// A series of an XY chart that hands Qt Charts only what the pixels can show. It holds a view
// of its full data (kept alive by `owner`) and rebuilds the drawn points from it on Refresh.
class ReducedSeries
{
public:
    ReducedSeries(QString name, AxisSide verticalAxis);
    virtual ~ReducedSeries();
    ReducedSeries(const ReducedSeries&) = delete;
    ReducedSeries& operator=(const ReducedSeries&) = delete;

    const QString& Name() const { return name; }
    // The legend's label; the chart shows a new one at its next DataChanged.
    void SetName(const QString& label) { name = label; }
    AxisSide VerticalAxis() const { return verticalAxis; }
    bool IsVisible() const { return visible; }

    // The Qt series that draw this one, in drawing order.
    virtual QList<QAbstractSeries*> QtSeries() const = 0;
    // Extents of the full data, for self-scaling axes.
    virtual std::optional<Extent> XExtent() const = 0;
    virtual std::optional<Extent> YExtent() const = 0;
    // Rebuilds the drawn points for the view. A hidden series draws nothing and is rebuilt when
    // it is shown.
    virtual void Refresh(const PlotView& view) = 0;
    // Drops the drawn points but keeps the data, ahead of an axis change that is followed by a
    // Refresh: Qt Charts would otherwise lay the old points out again at every axis change.
    virtual void DropDrawnPoints() = 0;
    virtual void Clear() = 0;
    // The symbol a legend shows beside the name.
    virtual QImage LegendSymbol() const = 0;

    // Called by ChartView, which also refits axes and the legend.
    void SetVisibleFlag(bool shown);

protected:
    std::shared_ptr<const void> owner;

private:
    QString name;
    AxisSide verticalAxis;
    bool visible = true;
};

// A plain polyline of one colour and width, reduced to the lowest and highest point of every
// pixel column.
class FastLineSeries : public ReducedSeries
{
public:
    FastLineSeries(
        const QString& name, AxisSide verticalAxis, const QColor& colour, int widthPixels);
    ~FastLineSeries() override;

    void SetData(std::span<const ChartPoint> points, std::shared_ptr<const void> dataOwner);
    // The same, with the pyramid built beforehand (on another thread) over the owner's points.
    void SetData(
        std::shared_ptr<const LineLevelOfDetail> prepared, std::shared_ptr<const void> dataOwner);
    // The points of a line given as points (SetData with a span).
    std::span<const ChartPoint> Data() const { return lod->Points(); }
    void SetColour(const QColor& colour);
    const LineLevelOfDetail& LevelOfDetail() const { return *lod; }
    QLineSeries* Line() const { return line; }

    QList<QAbstractSeries*> QtSeries() const override;
    std::optional<Extent> XExtent() const override { return lod->Extents().x; }
    std::optional<Extent> YExtent() const override { return lod->Extents().y; }
    void Refresh(const PlotView& view) override;
    void DropDrawnPoints() override;
    void Clear() override;
    QImage LegendSymbol() const override;

private:
    QLineSeries* line;
    std::shared_ptr<const LineLevelOfDetail> lod; // never null
};

// Markers without a connecting line, at most one per marker-sized cell. Drawn as one light
// marker image per point of a line series without a pen, so thousands of markers stay cheap.
class PointSeries : public ReducedSeries
{
public:
    PointSeries(const QString& name, AxisSide verticalAxis, MarkerShape shape, const QColor& colour,
        int sizePixels);
    ~PointSeries() override;

    void SetData(std::span<const ChartPoint> points, std::shared_ptr<const void> dataOwner);
    // The same, with the points' order and extents found beforehand (on another thread).
    void SetData(std::span<const ChartPoint> points, bool sortedByX,
        const PointExtents& pointExtents, std::shared_ptr<const void> dataOwner);
    std::span<const ChartPoint> Data() const { return points; }
    QLineSeries* Line() const { return line; }
    MarkerShape Shape() const { return shape; }
    QColor Colour() const { return colour; }
    void SetColour(const QColor& markerColour);

    QList<QAbstractSeries*> QtSeries() const override;
    std::optional<Extent> XExtent() const override { return extents.x; }
    std::optional<Extent> YExtent() const override { return extents.y; }
    void Refresh(const PlotView& view) override;
    void DropDrawnPoints() override;
    void Clear() override;
    QImage LegendSymbol() const override;

private:
    QLineSeries* line;
    MarkerShape shape;
    QColor colour;
    int sizePixels;
    std::span<const ChartPoint> points;
    bool sorted = true;
    PointExtents extents;
};

// Bars from zero to y, one per x value, each in its own colour, with the value written in a white
// box above each bar. Bars are grouped by colour into filled step outlines (one area series per
// colour); where bars are denser than the pixels, each column keeps its tallest bar and the
// outline steps from column to column. Value marks go to the tallest bars first, as many as fit
// without covering each other.
class BarSeries : public ReducedSeries
{
public:
    // `attach` adds a new Qt series to the chart and its axes; the area series of each colour
    // are made when bars of that colour first arrive.
    BarSeries(const QString& name, QChart* chart, std::function<void(QAbstractSeries*)> attach);
    ~BarSeries() override;

    void SetData(std::span<const BarFeed> bars, std::shared_ptr<const void> dataOwner);
    std::span<const BarFeed> Data() const { return bars; }

    // What the last Refresh drew: the bars, and the texts of the value marks from left to right.
    const std::vector<BarFeed>& DrawnBars() const { return drawn; }
    QStringList MarkTexts() const;
    // The area series that draws the bars of one colour, if any bar had it.
    QAreaSeries* AreaOf(std::uint32_t colour) const;

    QList<QAbstractSeries*> QtSeries() const override;
    std::optional<Extent> XExtent() const override { return xExtent; }
    std::optional<Extent> YExtent() const override { return yExtent; }
    void Refresh(const PlotView& view) override;
    void DropDrawnPoints() override;
    void Clear() override;
    QImage LegendSymbol() const override;

private:
    struct Group
    {
        std::uint32_t colour;
        std::vector<BarFeed> bars;
        QAreaSeries* area;
        QLineSeries* upper;
        QLineSeries* lower;
    };
    Group& GroupOf(std::uint32_t colour);
    void PlaceMarks(const PlotView& view);

    QChart* chart;
    std::function<void(QAbstractSeries*)> attach;
    std::span<const BarFeed> bars;
    std::vector<Group> groups;
    std::optional<Extent> xExtent;
    std::optional<Extent> yExtent;
    std::vector<BarFeed> drawn;
    QGraphicsRectItem* markLayer;
    std::vector<ValueMarkItem*> marks;
    std::size_t marksShown = 0;
};
