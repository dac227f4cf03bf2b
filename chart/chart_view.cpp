/*
 * Implements a QChartView whose three value axes, title, series legend, zooming and scrolling are
 * driven by one AxisState record per side. Series are attached to the bottom axis and their own
 * vertical axis; DataChanged and visibility changes run FitHomeRanges, which derives the
 * self-scaling home ranges from the visible series' extents, then ResetView, which hands those
 * ranges to SetRanges. SetRanges moves the axes while refreshHold is raised, so the rangeChanged
 * and plotAreaChanged handlers leave the redraw to one RefreshLevelOfDetail at its end, where each
 * series rebuilds its drawn points for its axes' window. Mouse drags feed ZoomToPixels,
 * ZoomOutByMouse and ScrollByPixels, which move only the bottom and left axes and set the zoomed
 * flag that stops automatic refits.
 */
#include "chart/chart_view.h"

#include <QAbstractSeries>
#include <QAreaSeries>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QMouseEvent>
#include <QRubberBand>
#include <QValueAxis>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

// The narrowest range a zoom may show, in data units: a couple of games or medals.
constexpr double kMinZoomSpan = 2;
// A drag shorter than this in both directions is a click, not a zoom.
constexpr int kMinDragPixels = 4;
// Length of one mouse zoom animation, from the current window to the target.
constexpr int kZoomAnimationMs = 200;
// Pixels of chart margin on the left and bottom, the top margin when no title is shown, and the
// base of the title's offset.
constexpr int kMargin = 4;
// The room the chart leaves on either side of every tick label.
constexpr double kLabelPadding = 4;

// Maps a side to the alignment QChart::addAxis expects; the final return covers a value outside
// the three listed cases.
Qt::Alignment AlignmentOf(AxisSide side)
{
    switch (side) {
    case AxisSide::kBottom:
        return Qt::AlignBottom;
    case AxisSide::kLeft:
        return Qt::AlignLeft;
    case AxisSide::kRight:
        return Qt::AlignRight;
    }
    return Qt::AlignBottom;
}

} // namespace

// The title and legend are graphics items parented to the chart and the rubber band is a child of
// the viewport. The animation runs from 0 to 1 with an OutCubic curve, and each value it reports
// is used as the progress of one zoom frame.
ChartView::ChartView(QWidget* parent)
    : QChartView(new QChart, parent)
    , title(new QGraphicsSimpleTextItem(chart()))
    , legend(new SeriesLegendItem(chart()))
    , rubberBand(new QRubberBand(QRubberBand::Rectangle, viewport()))
    , zoomAnimation(new QVariantAnimation(this))
{
    zoomAnimation->setDuration(kZoomAnimationMs);
    zoomAnimation->setStartValue(0.0);
    zoomAnimation->setEndValue(1.0);
    zoomAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(zoomAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // Frames are applied only while the animation runs, so a valueChanged that arrives while
        // it is stopped does not move the axes.
        if (zoomAnimation->state() == QAbstractAnimation::Running)
            AnimationFrame(value.toDouble());
    });
    // The last frame may stop short of the target; AnimationFinished sets the exact final ranges.
    connect(zoomAnimation, &QVariantAnimation::finished, this, [this] { AnimationFinished(); });
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::SmoothPixmapTransform);
    // Qt's built-in rubber band zoom is off because the mouse handlers below draw their own band
    // and zoom through ZoomToPixels.
    setRubberBand(QChartView::NoRubberBand);
    setFrameShape(QFrame::NoFrame);
    QChart* c = chart();
    c->setBackgroundRoundness(0);
    c->setDropShadowEnabled(false);
    c->layout()->setContentsMargins(0, 0, 0, 0);
    // Qt's legend stays hidden; the SeriesLegendItem stands in for it and sits at z 50, above
    // items with a lower z.
    c->legend()->hide();
    legend->setZValue(50);
    legend->hide();
    // Range changes must take effect at once; the only animation is the view's own zoom animation.
    c->setAnimationOptions(QChart::NoAnimation);
    title->hide();
    title->setPos(kMargin + 2, 3);
    // Runs with the title hidden, so the top margin starts at kMargin.
    UpdateMargins();
    connect(c, &QChart::plotAreaChanged, this, [this](const QRectF& plot) {
        // The self-scaling ranges were fitted to the ticks that the plot's size holds: a plot
        // of another size (the first layout of a chart on a page not shown before, a window made
        // larger) fits them again, unless the user has zoomed.
        if (!zoomed && !refitting && plot.size() != fittedPlotSize) {
            // Set while refitting so that, should ResetView change the plot area again, the nested
            // call skips the refit.
            refitting = true;
            const std::array<AxisRange, 3> before { axes[0].home, axes[1].home, axes[2].home };
            FitHomeRanges();
            // Only a fit that actually changed a home range resets the view; an unchanged fit
            // leaves the axes alone.
            if (before != std::array<AxisRange, 3> { axes[0].home, axes[1].home, axes[2].home })
                ResetView();
            refitting = false;
        }
        // The tick step depends on the plot's length in pixels, so every size change recomputes it
        // for all three sides.
        for (const AxisSide side : { AxisSide::kBottom, AxisSide::kLeft, AxisSide::kRight })
            UpdateTicks(side);
        PlaceLegend();
        // A nonzero refreshHold means a SetRanges batch is under way and will refresh once when it
        // ends.
        if (refreshHold == 0)
            RefreshLevelOfDetail();
    });
}

ChartView::~ChartView() = default;

void ChartView::SetTitle(const QString& text, const QFont& font, const QColor& colour)
{
    title->setText(text);
    title->setFont(font);
    title->setBrush(colour);
    title->setVisible(!text.isEmpty());
    // Called after the visibility change because the top margin depends on whether the title is
    // shown.
    UpdateMargins();
}

// A hidden title reads as empty, matching SetTitle hiding it for an empty text.
QString ChartView::TitleText() const { return title->isVisible() ? title->text() : QString(); }

void ChartView::UpdateMargins()
{
    // With a title the top margin is the font's line height rounded up plus 6, e.g. 13.4 becomes
    // 14 + 6 = 20; without one it is kMargin.
    const int top = title->isVisible()
        ? static_cast<int>(std::ceil(QFontMetricsF(title->font()).height())) + 6
        : kMargin;
    chart()->setMargins(QMargins(kMargin, top, kMargin + 2, kMargin));
}

void ChartView::SetBackgroundGradient(const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(0, 0, 0, 1);
    // ObjectBoundingMode makes 0..1 span the chart background's bounding box, so the top colour
    // sits at its top edge whatever the size.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    chart()->setBackgroundBrush(gradient);
    chart()->setBackgroundPen(Qt::NoPen);
}

void ChartView::SetSeriesLegend(const QFont& font, bool left)
{
    legendEnabled = true;
    legendLeft = left;
    legend->SetFont(font);
    // UpdateLegend returns early until legendEnabled is set, so the entries are built here for the
    // first time.
    UpdateLegend();
}

// UpdateLegend hides the legend when it has no entries, so an enabled legend can still be not
// shown.
bool ChartView::LegendShown() const { return legendEnabled && legend->isVisible(); }

QStringList ChartView::LegendLabels() const
{
    QStringList labels;
    if (LegendShown()) {
        for (const SeriesLegendItem::Entry& entry : legend->Entries())
            labels.append(entry.label);
    }
    return labels;
}

QValueAxis* ChartView::AddAxis(AxisSide side, const QString& axisTitle, const QFont& font)
{
    AxisState& state = axes[Index(side)];
    // Each side takes one axis; AxisState keeps a single pointer per side.
    Q_ASSERT(state.axis == nullptr);
    auto* axis = new QValueAxis;
    axis->setTitleText(axisTitle);
    axis->setTitleFont(font);
    axis->setLabelsFont(font);
    axis->setLabelFormat("%d");
    // Placeholder range and interval until FitHomeRanges, SetFixedRange or the rangeChanged
    // handler set real ones; with TicksDynamic the ticks fall at anchor + k * interval.
    axis->setRange(0, 1);
    axis->setTickInterval(1);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setMinorTickCount(0);
    if (side == AxisSide::kRight)
        axis->setGridLineVisible(false);
    chart()->addAxis(axis, AlignmentOf(side));
    state.axis = axis;
    // Each range change retunes the tick step for the new span and redraws the series, unless a
    // SetRanges batch defers the redraw.
    connect(axis, &QValueAxis::rangeChanged, this, [this, side] {
        UpdateTicks(side);
        if (refreshHold == 0)
            RefreshLevelOfDetail();
    });
    UpdateTicks(side);
    return axis;
}

void ChartView::SetFixedRange(AxisSide side, double min, double max)
{
    AxisState& state = axes[Index(side)];
    // An empty, reversed or NaN range becomes one unit wide, e.g. 5..5 becomes 5..6.
    if (!(max > min))
        max = min + 1;
    state.autoScaled = false;
    state.fixed = { min, max };
    state.home = state.fixed;
    // A zoomed view keeps its ranges and only stores the new home; otherwise this side alone
    // moves, the other optionals staying empty.
    if (state.axis != nullptr && !zoomed) {
        std::array<std::optional<AxisRange>, 3> ranges;
        ranges[Index(side)] = state.home;
        SetRanges(ranges);
    }
}

void ChartView::SetAutoScale(AxisSide side, const AutoScale& scale)
{
    AxisState& state = axes[Index(side)];
    state.autoScaled = true;
    // Only records the rule; the axis range changes at the next FitHomeRanges, run by DataChanged
    // or a visibility change.
    state.scale = scale;
}

void ChartView::SetLabelStep(AxisSide side, double step, double anchor)
{
    AxisState& state = axes[Index(side)];
    state.step = step;
    state.anchor = anchor;
    UpdateTicks(side);
}

void ChartView::SetAntialiased(bool antialiased)
{
    setRenderHint(QPainter::Antialiasing, antialiased);
}

void ChartView::SetZoomAnimated(bool animated) { zoomAnimated = animated; }

AxisRange ChartView::ShownRange(AxisSide side) const
{
    const QValueAxis* axis = Axis(side);
    return axis == nullptr ? AxisRange { 0, 1 } : AxisRange { axis->min(), axis->max() };
}

// Needs the side's axis to exist, since it reads that axis's label font.
int ChartView::MaxTicks(AxisSide side, double min, double max) const
{
    const AxisState& state = axes[Index(side)];
    const QRectF plot = chart()->plotArea();
    const QFontMetricsF metrics(state.axis->labelsFont());
    double length = side == AxisSide::kBottom ? plot.width() : plot.height();
    // Before the chart is laid out the plot is under a pixel; assumed lengths of 500 horizontally
    // and 150 vertically keep the count usable.
    if (length < 1)
        length = side == AxisSide::kBottom ? 500 : 150;
    // A label is laid out as a text document half a pixel larger than its text on every side;
    // a pixel more keeps rounding on the safe side.
    double label = std::ceil(metrics.height()) + 2;
    // Vertical labels stack by line height; bottom labels sit side by side, so their width
    // decides, measured for the integers at both ends as the "%d" format rounds them.
    if (side == AxisSide::kBottom) {
        // The widest label of the range.
        const auto widest
            = [&](double v) { return metrics.horizontalAdvance(QString::number(std::llround(v))); };
        label = std::ceil(std::max(widest(min), widest(max))) + 2;
    }
    return ::MaxTicks(length, label, kLabelPadding);
}

double ChartView::TickStep(AxisSide side, double min, double max) const
{
    const AxisState& state = axes[Index(side)];
    // With a step set, the anchor and that step are passed on; with step 0 the anchor is 0 and 1
    // is passed as the step.
    return ::TickStep(min, max, state.step > 0 ? state.anchor : 0, MaxTicks(side, min, max),
        state.step > 0 ? state.step : 1);
}

void ChartView::UpdateTicks(AxisSide side)
{
    const AxisState& state = axes[Index(side)];
    // Called from the plotAreaChanged handler for sides that may have no axis yet.
    if (state.axis == nullptr)
        return;
    state.axis->setTickAnchor(state.step > 0 ? state.anchor : 0);
    state.axis->setTickInterval(TickStep(side, state.axis->min(), state.axis->max()));
}

// The axis makes one item per tick at once: a step that suits neither the old nor the new
// range (a step of 1 over a million games) would make millions. So the step is changed while
// the range it suits better is in place.
void ChartView::SetAxisRange(AxisSide side, const AxisRange& range)
{
    QValueAxis* axis = axes[Index(side)].axis;
    const double step = TickStep(side, range.min, range.max);
    // Example: going from 0..100 with step 10 to 0..1,000,000 with step 100,000, the coarser step
    // is set first; going back, the range narrows first and only then the step shrinks.
    if (step >= axis->tickInterval()) {
        axis->setTickInterval(step);
        axis->setRange(range.min, range.max);
    } else {
        axis->setRange(range.min, range.max);
        axis->setTickInterval(step);
    }
}

void ChartView::AttachSeries(QAbstractSeries* qtSeries, AxisSide verticalAxis)
{
    QChart* c = chart();
    c->addSeries(qtSeries);
    // Both axes must have been added with AddAxis before any series; addSeries must come before
    // attachAxis.
    Q_ASSERT(Axis(AxisSide::kBottom) != nullptr && Axis(verticalAxis) != nullptr);
    qtSeries->attachAxis(Axis(AxisSide::kBottom));
    qtSeries->attachAxis(Axis(verticalAxis));
}

FastLineSeries* ChartView::AddFastLine(const QString& name, AxisSide verticalAxis,
    const QColor& colour, int widthPixels, bool inLegend)
{
    // The view owns the series through the unique_ptr in `series`, so the returned pointer stays
    // valid while the view lives.
    auto line = std::make_unique<FastLineSeries>(name, verticalAxis, colour, widthPixels);
    FastLineSeries* result = line.get();
    AttachSeries(result->Line(), verticalAxis);
    series.push_back({ std::move(line), inLegend });
    UpdateLegend();
    return result;
}

void ChartView::AddReducedSeries(std::unique_ptr<ReducedSeries> added, bool inLegend)
{
    // Each Qt series of a composite series is attached to the same bottom axis and vertical axis.
    for (QAbstractSeries* qtSeries : added->QtSeries())
        AttachSeries(qtSeries, added->VerticalAxis());
    series.push_back({ std::move(added), inLegend });
    UpdateLegend();
}

void ChartView::SetSeriesInLegend(const ReducedSeries* listed, bool inLegend)
{
    // Only the flag changes; the legend shows it when UpdateLegend next runs. A pointer not found
    // here changes nothing.
    for (SeriesEntry& entry : series) {
        if (entry.series.get() == listed)
            entry.inLegend = inLegend;
    }
}

PointSeries* ChartView::AddPoints(
    const QString& name, MarkerShape shape, const QColor& colour, int sizePixels, bool inLegend)
{
    // Point series are attached to the left axis.
    auto points = std::make_unique<PointSeries>(name, AxisSide::kLeft, shape, colour, sizePixels);
    PointSeries* result = points.get();
    AttachSeries(result->Line(), AxisSide::kLeft);
    series.push_back({ std::move(points), inLegend });
    UpdateLegend();
    return result;
}

BarSeries* ChartView::AddBars(const QString& name)
{
    auto bars = std::make_unique<BarSeries>(
        name, chart(), [this](QAbstractSeries* area) { AttachSeries(area, AxisSide::kLeft); });
    BarSeries* result = bars.get();
    series.push_back({ std::move(bars), false });
    return result;
}

void ChartView::SetSeriesVisible(ReducedSeries* changed, bool visible)
{
    // Setting the same visibility again does nothing, not even a redraw.
    if (changed->IsVisible() == visible)
        return;
    changed->SetVisibleFlag(visible);
    UpdateLegend();
    // Unzoomed, the home ranges are refitted without or with this series and the view reset;
    // zoomed, the view stays and only a series that became visible is redrawn for the current
    // window.
    if (!zoomed) {
        FitHomeRanges();
        ResetView();
    } else if (visible) {
        changed->Refresh(ViewFor(changed->VerticalAxis()));
    }
}

void ChartView::DataChanged()
{
    // Order matters: the legend first, then the home ranges from the new extents, then ResetView,
    // whose SetRanges redraws every series.
    UpdateLegend();
    FitHomeRanges();
    ResetView();
}

void ChartView::FitHomeRanges()
{
    // Recorded for the plotAreaChanged handler, which refits only when the plot's size differs
    // from this one.
    fittedPlotSize = chart()->plotArea().size();
    for (const AxisSide side : { AxisSide::kBottom, AxisSide::kLeft, AxisSide::kRight }) {
        AxisState& state = axes[Index(side)];
        // Fixed axes keep the home SetFixedRange gave them.
        if (state.axis == nullptr || !state.autoScaled)
            continue;
        std::optional<Extent> extent;
        for (const SeriesEntry& entry : series) {
            const ReducedSeries& s = *entry.series;
            // The bottom axis takes the X extents of all visible series; a vertical axis takes the
            // Y extents of the visible series drawn against it.
            if (!s.IsVisible() || (side != AxisSide::kBottom && s.VerticalAxis() != side))
                continue;
            const std::optional<Extent> e = side == AxisSide::kBottom ? s.XExtent() : s.YExtent();
            if (e)
                extent = extent
                    ? Extent { std::min(extent->min, e->min), std::max(extent->max, e->max) }
                    : *e;
        }
        // No visible series with data gives a home of 0..1.
        if (!extent) {
            state.home = { 0, 1 };
            continue;
        }
        // Example: Y extent -200..290 with padding 0 and headroom 0.08 gives low -200 and high 290
        // + 0.08 * 490 = 329.2, before rounding to steps.
        const double low = extent->min - state.scale.padding;
        const double high = extent->max + state.scale.padding
            + state.scale.headroom * (static_cast<double>(extent->max) - extent->min);
        if (state.scale.roundToSteps) {
            state.home = FitTickRange(
                low, high, MaxTicks(side, low, high), state.step > 0 ? state.step : 1);
        } else {
            // A zero span is widened by one on each side, e.g. 5..5 becomes 4..6.
            state.home = high > low ? AxisRange { low, high } : AxisRange { low - 1, high + 1 };
        }
    }
}

void ChartView::SetRanges(const std::array<std::optional<AxisRange>, 3>& ranges)
{
    // The outermost call drops the drawn points of the shown series, so the axes move over empty
    // series rather than over points fitted to the old window.
    if (refreshHold == 0) {
        for (const SeriesEntry& entry : series) {
            if (entry.series->IsVisible())
                entry.series->DropDrawnPoints();
        }
    }
    // While refreshHold is raised the rangeChanged and plotAreaChanged handlers skip their redraw;
    // a nested call neither drops points nor refreshes, leaving that to the outer one.
    ++refreshHold;
    for (const AxisSide side : { AxisSide::kBottom, AxisSide::kLeft, AxisSide::kRight }) {
        // An empty optional leaves that axis as it is; the zoom and scroll methods rely on this to
        // keep the right axis fixed.
        if (Axis(side) != nullptr && ranges[Index(side)])
            SetAxisRange(side, *ranges[Index(side)]);
    }
    --refreshHold;
    if (refreshHold == 0)
        RefreshLevelOfDetail();
}

void ChartView::ResetView()
{
    // Stops a running animation first, so a late frame cannot overwrite the home ranges.
    zoomAnimation->stop();
    zoomed = false;
    std::array<std::optional<AxisRange>, 3> ranges;
    for (std::size_t i = 0; i < axes.size(); ++i)
        ranges[i] = axes[i].home;
    SetRanges(ranges);
}

void ChartView::ZoomTo(const ValueWindow& window)
{
    const auto widen = [](double min, double max) {
        // Example: a window of 100..101 is under the minimum span of 2, so it is centred to
        // 99.5..101.5.
        if (max - min >= kMinZoomSpan)
            return AxisRange { min, max };
        const double centre = (min + max) / 2;
        return AxisRange { centre - kMinZoomSpan / 2, centre + kMinZoomSpan / 2 };
    };
    // A window with a NaN or infinite bound is ignored and the view stays as it is.
    if (!std::isfinite(window.xMin) || !std::isfinite(window.xMax) || !std::isfinite(window.yMin)
        || !std::isfinite(window.yMax))
        return;
    zoomAnimation->stop();
    zoomed = true;
    std::array<std::optional<AxisRange>, 3> ranges;
    ranges[Index(AxisSide::kBottom)]
        = widen(std::min(window.xMin, window.xMax), std::max(window.xMin, window.xMax));
    ranges[Index(AxisSide::kLeft)]
        = widen(std::min(window.yMin, window.yMax), std::max(window.yMin, window.yMax));
    SetRanges(ranges);
}

QPointF ChartView::ToChart(const QPoint& viewportPoint) const
{
    // Viewport to scene to chart coordinates, the system that plotArea uses.
    return chart()->mapFromScene(mapToScene(viewportPoint));
}

void ChartView::ZoomToPixels(const QRectF& viewportRect)
{
    const QRectF plot = chart()->plotArea();
    // An unlaid-out plot would give a division by zero below.
    if (plot.width() < 1 || plot.height() < 1)
        return;
    const QPointF a = ToChart(viewportRect.topLeft().toPoint());
    const QPointF b = ToChart(viewportRect.bottomRight().toPoint());
    QRectF area = QRectF(a, b).normalized();
    // A drag along one direction zooms that direction only.
    if (area.width() < kMinDragPixels) {
        area.setLeft(plot.left());
        area.setRight(plot.right());
    }
    if (area.height() < kMinDragPixels) {
        area.setTop(plot.top());
        area.setBottom(plot.bottom());
    }
    // Clipping to the plot keeps a drag that leaves the plot from zooming past the current window.
    area = area.intersected(plot);
    if (area.isEmpty())
        return;
    const ValueWindow now = VisibleWindow();
    const double xPerPixel = (now.xMax - now.xMin) / plot.width();
    const double yPerPixel = (now.yMax - now.yMin) / plot.height();
    // Pixels map linearly into the current window and y is inverted. Example: plot 500 px wide
    // showing 0..1000 gives 2 per pixel, so a left edge 125 px into the plot becomes xMin 250; the
    // rectangle's bottom edge becomes yMin.
    AnimateTo(ValueWindow { now.xMin + (area.left() - plot.left()) * xPerPixel,
                  now.xMin + (area.right() - plot.left()) * xPerPixel,
                  now.yMax - (area.bottom() - plot.top()) * yPerPixel,
                  now.yMax - (area.top() - plot.top()) * yPerPixel },
        false);
}

void ChartView::ZoomOutByMouse()
{
    const AxisRange x = HomeRange(AxisSide::kBottom);
    const AxisRange y = HomeRange(AxisSide::kLeft);
    // Passes home = true so that AnimationFinished ends in ResetView, which clears the zoomed
    // state.
    AnimateTo(ValueWindow { x.min, x.max, y.min, y.max }, true);
}

bool ChartView::IsAnimating() const
{
    return zoomAnimation->state() == QAbstractAnimation::Running;
}

void ChartView::AnimateTo(const ValueWindow& target, bool home)
{
    // Without animation the view jumps straight to the target, and AnimateTo's animation fields
    // stay unused.
    if (!zoomAnimated) {
        if (home)
            ResetView();
        else
            ZoomTo(target);
        return;
    }
    zoomAnimation->stop();
    // Starting from the shown window lets an interrupted animation continue from where it stood.
    animationFrom = VisibleWindow();
    animationTo = target;
    animationHome = home;
    // Set even on the way home, so a resize during the animation does not refit; ResetView clears
    // it at the end.
    zoomed = true;
    zoomAnimation->start();
}

// One frame of the zoom animation: the centre moves evenly, the span shrinks or grows by an even
// factor, so a deep zoom looks as smooth at its end as at its start.
void ChartView::AnimationFrame(double progress)
{
    const auto between = [progress](double fromMin, double fromMax, double toMin, double toMax) {
        const double centre
            = (fromMin + fromMax) / 2 * (1 - progress) + (toMin + toMax) / 2 * progress;
        const double fromSpan = fromMax - fromMin;
        const double toSpan = toMax - toMin;
        // Example: a span of 1000 going to 250 at progress 0.5 is 1000 * 0.25^0.5 = 500. When
        // either span is not positive the span moves linearly instead.
        const double span = fromSpan > 0 && toSpan > 0
            ? fromSpan * std::pow(toSpan / fromSpan, progress)
            : fromSpan * (1 - progress) + toSpan * progress;
        return AxisRange { centre - span / 2, centre + span / 2 };
    };
    std::array<std::optional<AxisRange>, 3> ranges;
    ranges[Index(AxisSide::kBottom)]
        = between(animationFrom.xMin, animationFrom.xMax, animationTo.xMin, animationTo.xMax);
    ranges[Index(AxisSide::kLeft)]
        = between(animationFrom.yMin, animationFrom.yMax, animationTo.yMin, animationTo.yMax);
    SetRanges(ranges);
}

void ChartView::AnimationFinished()
{
    // Lands exactly on the target, and leaves the zoomed state on the way home.
    if (animationHome)
        ResetView();
    else
        ZoomTo(animationTo);
}

void ChartView::ScrollByPixels(double dx, double dy)
{
    const QRectF plot = chart()->plotArea();
    // An unlaid-out plot would give a division by zero below.
    if (plot.width() < 1 || plot.height() < 1)
        return;
    // A running zoom animation would overwrite the scroll with its next frame.
    zoomAnimation->stop();
    const ValueWindow now = VisibleWindow();
    // Dragging to the right brings earlier x into view; dragging down brings higher y.
    const double xShift = -dx * (now.xMax - now.xMin) / plot.width();
    const double yShift = dy * (now.yMax - now.yMin) / plot.height();
    // A scrolled view counts as zoomed, so resizes and later refits leave it where the user put
    // it.
    zoomed = true;
    std::array<std::optional<AxisRange>, 3> ranges;
    ranges[Index(AxisSide::kBottom)] = AxisRange { now.xMin + xShift, now.xMax + xShift };
    ranges[Index(AxisSide::kLeft)] = AxisRange { now.yMin + yShift, now.yMax + yShift };
    SetRanges(ranges);
}

ValueWindow ChartView::VisibleWindow() const
{
    const QValueAxis* bottom = Axis(AxisSide::kBottom);
    const QValueAxis* left = Axis(AxisSide::kLeft);
    // A side without an axis reads as 0..1, like ShownRange.
    return ValueWindow { bottom ? bottom->min() : 0, bottom ? bottom->max() : 1,
        left ? left->min() : 0, left ? left->max() : 1 };
}

PlotView ChartView::ViewFor(AxisSide verticalAxis) const
{
    ValueWindow window = VisibleWindow();
    // The y range comes from the series' own vertical axis, which may be the right one with its
    // own range.
    if (const QValueAxis* vertical = Axis(verticalAxis)) {
        window.yMin = vertical->min();
        window.yMax = vertical->max();
    }
    const QRectF plot = chart()->plotArea();
    const double ratio = devicePixelRatioF();
    // Width and height are in device pixels: at a ratio of 2 a plot 500 wide gives 1000 columns,
    // while left and top stay in logical units.
    return PlotView { window, plot.left(), plot.top(), plot.width() * ratio,
        plot.height() * ratio };
}

void ChartView::RefreshLevelOfDetail()
{
    // Each series in `series` is refreshed, each with the window of its own vertical axis.
    for (const SeriesEntry& entry : series)
        entry.series->Refresh(ViewFor(entry.series->VerticalAxis()));
}

void ChartView::UpdateLegend()
{
    if (!legendEnabled)
        return;
    std::vector<SeriesLegendItem::Entry> entries;
    // Entries follow the order in which the series were added; hidden series and those without
    // inLegend are left out.
    for (const SeriesEntry& entry : series) {
        if (entry.inLegend && entry.series->IsVisible())
            entries.push_back({ entry.series->LegendSymbol(), entry.series->Name() });
    }
    // An empty legend is hidden, which LegendShown reports.
    legend->setVisible(!entries.empty());
    legend->SetEntries(std::move(entries));
    PlaceLegend();
}

void ChartView::PlaceLegend()
{
    const QRectF plot = chart()->plotArea();
    // Inset by 3 px from the plot's corner; on the right the legend's width is subtracted so its
    // right edge stays inside.
    legend->setPos(
        legendLeft ? plot.left() + 3 : plot.right() - legend->Size().width() - 3, plot.top() + 3);
}

void ChartView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // A left press outside the plot is consumed but starts no selection.
        if (chart()->plotArea().contains(ToChart(at))) {
            selecting = true;
            dragOrigin = at;
            rubberBand->setGeometry(QRect(at, QSize()));
            rubberBand->show();
        }
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // A right press could become a scroll or a click; mouseMoveEvent decides once the pointer
        // has moved far enough.
        scrolling = true;
        scrollDragged = false;
        scrollOrigin = at;
        scrollLast = at;
        event->accept();
        return;
    }
    // Other buttons keep QChartView's default handling.
    QChartView::mousePressEvent(event);
}

void ChartView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (selecting) {
        // The band runs from the press point to the pointer, normalised so that dragging left or
        // up still gives a positive size.
        rubberBand->setGeometry(QRect(dragOrigin, at).normalized());
        event->accept();
        return;
    }
    if (scrolling) {
        // A few pixels of jitter keep a right click a click; past them the drag scrolls from
        // where it began.
        if (!scrollDragged && std::abs(at.x() - scrollOrigin.x()) < kMinDragPixels
            && std::abs(at.y() - scrollOrigin.y()) < kMinDragPixels) {
            event->accept();
            return;
        }
        // Once past the jitter threshold the scroll continues until release, even if the pointer
        // returns near the origin.
        scrollDragged = true;
        // The first step covers everything moved since the press, because scrollLast starts at the
        // origin.
        const QPoint delta = at - scrollLast;
        scrollLast = at;
        ScrollByPixels(delta.x(), delta.y());
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void ChartView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && selecting) {
        selecting = false;
        rubberBand->hide();
        const QPoint drag = at - dragOrigin;
        // Movement under 4 px in both directions is a click and leaves the view unchanged. Any
        // drag to the left goes home, whatever its vertical direction.
        if (std::abs(drag.x()) >= kMinDragPixels || std::abs(drag.y()) >= kMinDragPixels) {
            if (drag.x() < 0)
                ZoomOutByMouse();
            else
                ZoomToPixels(QRectF(QPointF(dragOrigin), QPointF(at)));
        }
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // The release is a click only if the press began a scroll that never crossed the jitter
        // threshold.
        const bool clicked = scrolling && !scrollDragged;
        scrolling = false;
        event->accept();
        if (clicked)
            emit ContextMenuClicked(viewport()->mapToGlobal(at));
        return;
    }
    // A left release without a selection in progress is still consumed, matching the press that
    // was consumed outside the plot.
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void ChartView::contextMenuEvent(QContextMenuEvent* event)
{
    // The right button scrolls, and a right click without a drag reports ContextMenuClicked on
    // its release; the system's menu event (sent on the press on some desktops) is not used.
    event->accept();
}
