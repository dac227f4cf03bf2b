#pragma once

#include "chart/series_legend.h"
#include "chart/xy_series.h"
#include "plotting/axis_scale.h"

#include <QChartView>
#include <QPoint>
#include <QSizeF>
#include <array>
#include <memory>
#include <vector>

QT_BEGIN_NAMESPACE
class QGraphicsSimpleTextItem;
class QRubberBand;
class QVariantAnimation;
class QValueAxis;
QT_END_NAMESPACE

// A two-dimensional chart with value axes at the bottom, left and right, a title at the top left,
// an optional legend of the shown series at the top right, and series that are drawn at the
// level of detail of the pixels. The user zooms into a rectangle dragged with the left mouse
// button (dragging from right to left returns to the whole view) and scrolls by dragging with the
// right mouse button; zoom and scroll move the bottom and left axes, the right axis keeps its
// range. Owns its chart, axes and series.
class ChartView : public QChartView
{
    Q_OBJECT

public:
    // How a self-scaling axis fits the data: `padding` in data units is added on both sides;
    // `headroom` (a fraction of the data's span) above; `roundToSteps` widens to whole label steps.
    struct AutoScale
    {
        double padding = 0;
        double headroom = 0;
        bool roundToSteps = true;
    };

    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    // A left-aligned title; an empty text hides it.
    void SetTitle(const QString& text, const QFont& font, const QColor& colour);
    QString TitleText() const;
    void SetBackgroundGradient(const QColor& top, const QColor& bottom);
    // A legend at the top right corner of the plot (the top left with `left`, for data that
    // rise to the right) that lists, as plain labels, the shown series that were added with
    // inLegend. Without this call the chart has no legend.
    void SetSeriesLegend(const QFont& font, bool left = false);
    bool LegendShown() const;
    QStringList LegendLabels() const;

    // Integer labels ("%d"). The font serves the labels and the title.
    QValueAxis* AddAxis(AxisSide side, const QString& title, const QFont& font);
    QValueAxis* Axis(AxisSide side) const { return axes[Index(side)].axis; }
    void SetFixedRange(AxisSide side, double min, double max);
    void SetAutoScale(AxisSide side, const AutoScale& scale);
    // Labels at anchor + k * step; where they would crowd, the smallest round step above `step`.
    // A step of 0 picks a round step that fits.
    void SetLabelStep(AxisSide side, double step, double anchor);
    // Smooth edges (the default). Charts of upright bars are crisper and faster without.
    void SetAntialiased(bool antialiased);
    // Animates the zooms made with the mouse (not the scrolling, not ZoomTo and ResetView).
    void SetZoomAnimated(bool animated);

    FastLineSeries* AddFastLine(const QString& name, AxisSide verticalAxis, const QColor& colour,
        int widthPixels, bool inLegend = false);
    PointSeries* AddPoints(const QString& name, MarkerShape shape, const QColor& colour,
        int sizePixels, bool inLegend);
    BarSeries* AddBars(const QString& name);
    // A series of any other kind, whose Qt series all exist when it is added: they are attached
    // to the bottom axis and the series' vertical axis.
    template <class Series>
    Series* AddSeries(std::unique_ptr<Series> added, bool inLegend)
    {
        Series* result = added.get();
        AddReducedSeries(std::move(added), inLegend);
        return result;
    }
    // Whether the legend lists the series (when it is shown), from the next DataChanged.
    void SetSeriesInLegend(const ReducedSeries* listed, bool inLegend);

    void SetSeriesVisible(ReducedSeries* series, bool visible);
    // After the series were fed or cleared: fits the self-scaling axes, returns to the whole view
    // and redraws.
    void DataChanged();

    // The view. ZoomTo and ScrollByPixels move the bottom and left axes; ResetView returns every
    // axis to its fixed or fitted range.
    void ZoomTo(const ValueWindow& window);
    // The mouse's zooms, animated when that is on: into a rectangle of the viewport, and back
    // to the whole view.
    void ZoomToPixels(const QRectF& viewportRect);
    void ZoomOutByMouse();
    void ScrollByPixels(double dx, double dy);
    void ResetView();
    bool IsZoomed() const { return zoomed; }
    bool IsAnimating() const;
    ValueWindow VisibleWindow() const;
    // The range an axis shows when the view is not zoomed.
    AxisRange HomeRange(AxisSide side) const { return axes[Index(side)].home; }
    // The range an axis shows now (zoomed or not).
    AxisRange ShownRange(AxisSide side) const;

    // Rebuilds the drawn points of every shown series for the visible window and plot size.
    void RefreshLevelOfDetail();

signals:
    // A right click without a drag (a drag scrolls), at a global screen position: where a
    // context menu belongs.
    void ContextMenuClicked(const QPoint& globalPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct AxisState
    {
        QValueAxis* axis = nullptr;
        bool autoScaled = false;
        AutoScale scale;
        AxisRange fixed { 0, 1 };
        AxisRange home { 0, 1 };
        double step = 0;
        double anchor = 0;
    };
    struct SeriesEntry
    {
        std::unique_ptr<ReducedSeries> series;
        bool inLegend;
    };

    static std::size_t Index(AxisSide side) { return static_cast<std::size_t>(side); }
    void AttachSeries(QAbstractSeries* series, AxisSide verticalAxis);
    void AddReducedSeries(std::unique_ptr<ReducedSeries> added, bool inLegend);
    void SetRanges(const std::array<std::optional<AxisRange>, 3>& ranges);
    void FitHomeRanges();
    // How many ticks an axis showing [min, max] can carry without a label being cut short.
    int MaxTicks(AxisSide side, double min, double max) const;
    double TickStep(AxisSide side, double min, double max) const;
    void UpdateTicks(AxisSide side);
    void SetAxisRange(AxisSide side, const AxisRange& range);
    void UpdateLegend();
    void PlaceLegend();
    void UpdateMargins();
    QPointF ToChart(const QPoint& viewportPoint) const;
    PlotView ViewFor(AxisSide verticalAxis) const;
    void AnimateTo(const ValueWindow& target, bool home);
    void AnimationFrame(double progress);
    void AnimationFinished();

    std::array<AxisState, 3> axes;
    std::vector<SeriesEntry> series;
    QGraphicsSimpleTextItem* title;
    SeriesLegendItem* legend;
    bool legendEnabled = false;
    bool legendLeft = false;
    bool zoomed = false;
    // The plot's size when the self-scaling ranges were last fitted.
    QSizeF fittedPlotSize;
    bool refitting = false;
    int refreshHold = 0;
    QRubberBand* rubberBand;
    QVariantAnimation* zoomAnimation;
    bool zoomAnimated = false;
    ValueWindow animationFrom {};
    ValueWindow animationTo {};
    bool animationHome = false;
    QPoint dragOrigin;
    bool selecting = false;
    bool scrolling = false;
    bool scrollDragged = false;
    QPoint scrollOrigin;
    QPoint scrollLast;
};
