/*
 * Implements five series kinds as Qt Charts series: a histogram, a band between two lines,
 * per-item bars or markers with whiskers and value texts, short level dashes, and a horizontal
 * reference line. Each kind keeps its input with the shared owner passed alongside it and reports
 * its x and y extents, rounded outward to whole int32 values. Refresh rebuilds the drawn Qt series
 * for the visible window and pixel width. DropDrawnPoints empties those series but keeps the data,
 * while Clear forgets the data as well. The histogram and the band reduce their data to about one
 * point per pixel column; the other kinds draw a fixed set of small shapes.
 */
#include "chart/spread_series.h"

#include "chart/colour.h"
#include "plotting/histogram_outline.h"

#include <QAreaSeries>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Used before the chart has been laid out: enough columns for any screen.
constexpr double kFallbackColumns = 2048;
// How much a histogram's fill covers what lies behind it.
constexpr int kHistogramFillAlpha = 70;
// Half widths in x units (categories stand at whole numbers).
constexpr double kBarHalfWidth = 0.3;
// Narrower than the bar's 0.3, so the caps sit inside the bar's width.
constexpr double kCapHalfWidth = 0.12;
// A level's dash, in x units right of its item: clear of the whisker's caps.
constexpr double kLevelFrom = 0.17;
constexpr double kLevelTo = 0.42;
const QColor kLevelColour(0x10, 0x10, 0x10);
constexpr int kMarkerPixels = 9;
const QColor kWhiskerColour(0x20, 0x20, 0x20);

// Example: 799.2 pixels gives 800 columns. A width under 1, including NaN, before layout uses
// 2048. The result never exceeds 65536.
int ColumnsFor(double pixels)
{
    return static_cast<int>(std::min(pixels >= 1 ? std::ceil(pixels) : kFallbackColumns, 65536.0));
}

// Saturates to the int32 range before the cast, since casting an out-of-range double to an integer
// is undefined; 3e9 becomes 2147483647.
std::int32_t Clamped(double value)
{
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, kLow, kHigh));
}

// An empty side yields the other side. Example: {0, 5} joined with {3, 9} gives {0, 9}.
std::optional<Extent> Joined(const std::optional<Extent>& a, const std::optional<Extent>& b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return Extent { std::min(a->min, b->min), std::max(a->max, b->max) };
}

QLineSeries* NewLine(const QString& name)
{
    auto* line = new QLineSeries;
    line->setObjectName(name);
    line->setName(name);
    return line;
}

// An area between two lines; the area owns them.
QAreaSeries* NewArea(const QString& name, QLineSeries* upper, QLineSeries* lower)
{
    auto* area = new QAreaSeries(upper, lower);
    // Parenting the lines to the area deletes them together with it.
    upper->setParent(area);
    lower->setParent(area);
    area->setObjectName(name);
    area->setName(name);
    return area;
}

QImage FilledSymbol(const QColor& fill, const QColor& frame)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(frame, 1));
    painter.setBrush(fill);
    // Half-pixel coordinates put the 1 pixel frame exactly on pixel rows, from 1.5 to 14.5.
    painter.drawRect(QRectF(1.5, 1.5, 13, 13));
    return image;
}

QImage CircleMarker(const QColor& colour)
{
    // Drawn at twice the size and scaled down when painted, for smooth edges.
    const int side = 2 * kMarkerPixels;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kWhiskerColour, 1.5));
    painter.setBrush(colour);
    // Inset by 1 pixel so the 1.5 pen stays inside the image.
    painter.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    return image;
}

QPen CosmeticPen(const QColor& colour, double width)
{
    QPen pen(colour, width);
    // Cosmetic, so the width stays in screen pixels whatever transform the chart applies.
    pen.setCosmetic(true);
    return pen;
}

QList<QPointF> Reduced(const LineLevelOfDetail& lod, const PlotView& view)
{
    // The level of detail picks the indices worth drawing for the x window at one column per
    // pixel; only those points are copied.
    const std::vector<std::size_t> kept
        = lod.Reduce(view.window.xMin, view.window.xMax, ColumnsFor(view.widthPixels));
    const std::span<const ChartPoint> points = lod.Points();
    QList<QPointF> drawn;
    drawn.reserve(static_cast<qsizetype>(kept.size()));
    for (const std::size_t i : kept)
        drawn.append(QPointF(points[i].x, points[i].y));
    return drawn;
}

} // namespace

HistogramSeries::HistogramSeries(const QString& seriesName)
    : ReducedSeries(seriesName, AxisSide::kLeft)
    , upper(NewLine(seriesName))
    , lower(NewLine(seriesName))
{
    // The area is built in the body because it needs both lines, and SetColour below needs the
    // area.
    area = NewArea(seriesName, upper, lower);
    SetColour(Qt::gray);
}

HistogramSeries::~HistogramSeries() = default;

void HistogramSeries::SetColour(const QColor& seriesColour)
{
    colour = seriesColour;
    QColor fill = colour;
    // The fill lets what lies behind show through, while the outline keeps the full colour.
    fill.setAlpha(kHistogramFillAlpha);
    area->setBrush(fill);
    area->setPen(CosmeticPen(colour, 1.5));
}

void HistogramSeries::SetData(std::span<const double> binEdges,
    std::span<const std::int64_t> binCounts, std::shared_ptr<const void> dataOwner)
{
    owner = std::move(dataOwner);
    edges = binEdges;
    counts = binCounts;
    xExtent.reset();
    yExtent.reset();
    // Counts need exactly one more edge: 3 bins need 4 edges. On a mismatch the extents stay empty
    // and Refresh draws nothing.
    if (counts.empty() || edges.size() != counts.size() + 1)
        return;
    // Rounded outward: edges from 0.5 to 10.2 give x from 0 to 11.
    xExtent = Extent { Clamped(std::floor(edges.front())), Clamped(std::ceil(edges.back())) };
    const std::int64_t tallest = *std::max_element(counts.begin(), counts.end());
    // The y range always starts at 0 and reaches the tallest bin's count.
    yExtent = Extent { 0, Clamped(static_cast<double>(tallest)) };
}

QList<QAbstractSeries*> HistogramSeries::QtSeries() const { return { area }; }

void HistogramSeries::Refresh(const PlotView& view)
{
    // A hidden series returns here and leaves its drawn points as they are.
    if (!IsVisible())
        return;
    const std::vector<OutlinePoint> outline = edges.size() == counts.size() + 1
        ? HistogramOutline(
            edges, counts, view.window.xMin, view.window.xMax, ColumnsFor(view.widthPixels))
        : std::vector<OutlinePoint> {};
    if (outline.empty()) {
        // Clears the last outline so a window with nothing to show draws nothing.
        DropDrawnPoints();
        return;
    }
    QList<QPointF> top;
    top.reserve(static_cast<qsizetype>(outline.size()));
    for (const OutlinePoint& point : outline)
        top.append(QPointF(point.x, point.y));
    upper->replace(top);
    // The lower line is a flat base at 0 under the whole outline, so the fill reaches down to
    // zero.
    lower->replace({ QPointF(outline.front().x, 0), QPointF(outline.back().x, 0) });
}

void HistogramSeries::DropDrawnPoints()
{
    upper->clear();
    lower->clear();
}

void HistogramSeries::Clear()
{
    edges = {};
    counts = {};
    xExtent.reset();
    yExtent.reset();
    owner.reset();
    DropDrawnPoints();
}

// The symbol pairs the translucent fill with the opaque outline colour.
QImage HistogramSeries::LegendSymbol() const { return FilledSymbol(area->brush().color(), colour); }

BandAreaSeries::BandAreaSeries(const QString& seriesName)
    : ReducedSeries(seriesName, AxisSide::kLeft)
    , upper(NewLine(seriesName))
    , lower(NewLine(seriesName))
{
    area = NewArea(seriesName, upper, lower);
    // The band has no outline, only a fill.
    area->setPen(Qt::NoPen);
    SetColour(Qt::lightGray);
}

BandAreaSeries::~BandAreaSeries() = default;

void BandAreaSeries::SetColour(const QColor& colour) { area->setBrush(colour); }

void BandAreaSeries::SetData(std::span<const ChartPoint> lowerPoints,
    std::span<const ChartPoint> upperPoints, std::shared_ptr<const void> dataOwner)
{
    owner = std::move(dataOwner);
    // Each side is reduced on its own in Refresh, so the two lines may keep different x positions.
    lowerLod = LineLevelOfDetail(lowerPoints);
    upperLod = LineLevelOfDetail(upperPoints);
}

QList<QAbstractSeries*> BandAreaSeries::QtSeries() const { return { area }; }

std::optional<Extent> BandAreaSeries::XExtent() const
{
    // The extent covers both lines, so the band fits even where one line reaches further.
    return Joined(lowerLod.Extents().x, upperLod.Extents().x);
}

std::optional<Extent> BandAreaSeries::YExtent() const
{
    return Joined(lowerLod.Extents().y, upperLod.Extents().y);
}

void BandAreaSeries::Refresh(const PlotView& view)
{
    if (!IsVisible())
        return;
    upper->replace(Reduced(upperLod, view));
    lower->replace(Reduced(lowerLod, view));
}

void BandAreaSeries::DropDrawnPoints()
{
    upper->clear();
    lower->clear();
}

void BandAreaSeries::Clear()
{
    lowerLod = LineLevelOfDetail();
    upperLod = LineLevelOfDetail();
    owner.reset();
    DropDrawnPoints();
}

QImage BandAreaSeries::LegendSymbol() const
{
    return FilledSymbol(area->brush().color(), area->brush().color().darker(130));
}

IntervalSeries::IntervalSeries(const QString& seriesName, QChart* ownerChart)
    : ReducedSeries(seriesName, AxisSide::kLeft)
    , chart(ownerChart)
{
    // Value texts are plain scene items on the chart, not series, so PlaceMark positions them in
    // chart coordinates.
    QFont markFont = chart->font();
    markFont.setPixelSize(11);
    // Every slot's shapes are created once here. SetData only restyles them and Refresh only
    // refills them.
    for (Shapes& drawn : shapes) {
        drawn.mark = new QGraphicsSimpleTextItem(chart);
        drawn.mark->setFont(markFont);
        // Keeps the texts above every series.
        drawn.mark->setZValue(100);
        drawn.mark->hide();
        drawn.barTop = NewLine(seriesName);
        drawn.barBase = NewLine(seriesName);
        drawn.bar = NewArea(seriesName, drawn.barTop, drawn.barBase);
        drawn.marker = NewLine(seriesName);
        drawn.marker->setPen(Qt::NoPen);
        drawn.marker->setPointsVisible(true);
        drawn.marker->setMarkerSize(kMarkerPixels);
        drawn.whisker = NewLine(seriesName);
        drawn.whisker->setPen(CosmeticPen(kWhiskerColour, 1.5));
    }
}

IntervalSeries::~IntervalSeries() = default;

void IntervalSeries::SetData(
    std::span<const IntervalFeed> feedItems, bool drawBars, std::shared_ptr<const void> dataOwner)
{
    owner = std::move(dataOwner);
    // Items beyond kMaxItems are not shown.
    items = feedItems.first(std::min(feedItems.size(), kMaxItems));
    bars = drawBars;
    // Only the used slots are restyled; the rest keep their old style but are emptied on each
    // Refresh.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QColor colour = FromRgb(items[i].colour);
        shapes[i].bar->setBrush(colour);
        shapes[i].bar->setPen(CosmeticPen(colour.darker(140), 1));
        shapes[i].marker->setColor(colour);
        shapes[i].marker->setPen(Qt::NoPen);
        // The circle image replaces the plain marker, which has no pen.
        shapes[i].marker->setLightMarker(CircleMarker(colour));
    }
}

QList<QAbstractSeries*> IntervalSeries::QtSeries() const
{
    // Bars at the back, whiskers over them, markers on top.
    QList<QAbstractSeries*> series;
    for (const Shapes& drawn : shapes)
        series.append(drawn.bar);
    for (const Shapes& drawn : shapes)
        series.append(drawn.whisker);
    for (const Shapes& drawn : shapes)
        series.append(drawn.marker);
    return series;
}

std::optional<Extent> IntervalSeries::XExtent() const
{
    std::optional<Extent> extent;
    for (const IntervalFeed& item : items)
        extent = Joined(extent, Extent { item.x, item.x });
    return extent;
}

std::optional<Extent> IntervalSeries::YExtent() const
{
    std::optional<Extent> extent;
    for (const IntervalFeed& item : items) {
        // Bars include zero. Example: a value of 12.5 gives {0, 13}; with low 10.4 and high 15.2
        // it gives {0, 16}. A marker spans only its value.
        double low = bars ? std::min(0.0, item.value) : item.value;
        double high = bars ? std::max(0.0, item.value) : item.value;
        if (std::isfinite(item.low) && std::isfinite(item.high)) {
            low = std::min(low, item.low);
            high = std::max(high, item.high);
        }
        // Items with a non-finite value are left out of the extent.
        if (std::isfinite(low) && std::isfinite(high))
            extent = Joined(extent, Extent { Clamped(std::floor(low)), Clamped(std::ceil(high)) });
    }
    return extent;
}

QStringList IntervalSeries::MarkTexts() const
{
    QStringList texts;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Only visible texts count, so texts that are empty or off the plot are not reported.
        if (shapes[i].mark->isVisible())
            texts.append(shapes[i].mark->text());
    }
    return texts;
}

void IntervalSeries::PlaceMark(const Shapes& drawn, const IntervalFeed& item) const
{
    // The text goes above whichever is higher, the whisker's top or the value.
    const double top = std::isfinite(item.high) ? std::max(item.high, item.value) : item.value;
    // Maps through the whisker series so its axes are used.
    const QPointF at = chart->mapToPosition(QPointF(item.x, top), drawn.whisker);
    const QRectF plot = chart->plotArea();
    drawn.mark->setText(
        QString::fromUtf8(item.valueText.data(), static_cast<qsizetype>(item.valueText.size())));
    const QRectF box = drawn.mark->boundingRect();
    // Centred above the whisker's upper cap, kept inside the plot.
    const double x = std::clamp(
        at.x() - box.width() / 2, plot.left(), std::max(plot.left(), plot.right() - box.width()));
    // 3 pixels above the point, but never above the plot's top.
    const double y = std::max(plot.top(), at.y() - box.height() - 3);
    drawn.mark->setPos(x, y);
    // Hidden when the item has no text or its point lies outside the plot.
    drawn.mark->setVisible(!item.valueText.empty() && plot.contains(at));
}

void IntervalSeries::Refresh(const PlotView& /*view*/)
{
    // At most kMaxItems small shapes: nothing to reduce.
    DropDrawnPoints();
    if (!IsVisible())
        return;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const IntervalFeed& item = items[i];
        const Shapes& drawn = shapes[i];
        const double x = item.x;
        // A non-finite value draws no bar, marker, whisker or text for this item.
        if (!std::isfinite(item.value))
            continue;
        if (bars) {
            // The bar is the area between a line at the value and a line at 0, 0.6 units wide; a
            // negative value draws it below zero.
            drawn.barTop->replace(
                { QPointF(x - kBarHalfWidth, item.value), QPointF(x + kBarHalfWidth, item.value) });
            drawn.barBase->replace(
                { QPointF(x - kBarHalfWidth, 0), QPointF(x + kBarHalfWidth, 0) });
        } else {
            drawn.marker->replace({ QPointF(x, item.value) });
        }
        // The whisker is drawn only when both bounds are finite.
        if (std::isfinite(item.low) && std::isfinite(item.high)) {
            // One polyline: the lower cap, the stem, the upper cap.
            drawn.whisker->replace({ QPointF(x - kCapHalfWidth, item.low),
                QPointF(x + kCapHalfWidth, item.low), QPointF(x, item.low), QPointF(x, item.high),
                QPointF(x - kCapHalfWidth, item.high), QPointF(x + kCapHalfWidth, item.high) });
        }
        PlaceMark(drawn, item);
    }
}

void IntervalSeries::DropDrawnPoints()
{
    for (const Shapes& drawn : shapes) {
        drawn.barTop->clear();
        drawn.barBase->clear();
        drawn.marker->clear();
        drawn.whisker->clear();
        drawn.mark->hide();
    }
}

void IntervalSeries::Clear()
{
    items = {};
    owner.reset();
    DropDrawnPoints();
}

QImage IntervalSeries::LegendSymbol() const { return CircleMarker(Qt::gray); }

LevelSeries::LevelSeries(const QString& seriesName)
    : ReducedSeries(seriesName, AxisSide::kLeft)
{
    for (QLineSeries*& dash : dashes) {
        dash = NewLine(seriesName);
        dash->setPen(CosmeticPen(kLevelColour, 2.5));
    }
}

LevelSeries::~LevelSeries() = default;

void LevelSeries::SetData(
    std::span<const LevelFeed> feedLevels, std::shared_ptr<const void> dataOwner)
{
    owner = std::move(dataOwner);
    // Levels beyond the number of dashes are not shown.
    levels = feedLevels.first(std::min(feedLevels.size(), dashes.size()));
}

QList<QAbstractSeries*> LevelSeries::QtSeries() const
{
    QList<QAbstractSeries*> series;
    for (QLineSeries* dash : dashes)
        series.append(dash);
    return series;
}

std::optional<Extent> LevelSeries::XExtent() const
{
    std::optional<Extent> extent;
    for (const LevelFeed& level : levels)
        extent = Joined(extent, Extent { level.x, level.x });
    return extent;
}

std::optional<Extent> LevelSeries::YExtent() const
{
    std::optional<Extent> extent;
    for (const LevelFeed& level : levels) {
        if (std::isfinite(level.value))
            extent = Joined(extent,
                Extent { Clamped(std::floor(level.value)), Clamped(std::ceil(level.value)) });
    }
    return extent;
}

void LevelSeries::Refresh(const PlotView& /*view*/)
{
    DropDrawnPoints();
    if (!IsVisible())
        return;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelFeed& level = levels[i];
        // A non-finite level leaves its dash empty.
        if (std::isfinite(level.value))
            dashes[i]->replace({ QPointF(level.x + kLevelFrom, level.value),
                QPointF(level.x + kLevelTo, level.value) });
    }
}

void LevelSeries::DropDrawnPoints()
{
    for (QLineSeries* dash : dashes)
        dash->clear();
}

void LevelSeries::Clear()
{
    levels = {};
    owner.reset();
    DropDrawnPoints();
}

QImage LevelSeries::LegendSymbol() const
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(kLevelColour, 2.5));
    // A horizontal stroke across the middle of the 16 pixel image.
    painter.drawLine(QPointF(2, 8), QPointF(14, 8));
    return image;
}

ReferenceLineSeries::ReferenceLineSeries(const QString& seriesName, const QColor& colour)
    : ReducedSeries(seriesName, AxisSide::kLeft)
    , line(NewLine(seriesName))
{
    line->setPen(CosmeticPen(colour, 1));
}

ReferenceLineSeries::~ReferenceLineSeries() = default;

// Takes effect on the next Refresh.
void ReferenceLineSeries::SetLevel(double value) { level = value; }

QList<QAbstractSeries*> ReferenceLineSeries::QtSeries() const { return { line }; }

std::optional<Extent> ReferenceLineSeries::YExtent() const
{
    if (!std::isfinite(level))
        return std::nullopt;
    return Extent { Clamped(std::floor(level)), Clamped(std::ceil(level)) };
}

void ReferenceLineSeries::Refresh(const PlotView& view)
{
    DropDrawnPoints();
    if (IsVisible() && std::isfinite(level))
        line->replace({ QPointF(view.window.xMin, level), QPointF(view.window.xMax, level) });
}

void ReferenceLineSeries::DropDrawnPoints() { line->clear(); }

void ReferenceLineSeries::Clear()
{
    // NaN means no line: YExtent is empty and Refresh draws nothing.
    level = std::numeric_limits<double>::quiet_NaN();
    DropDrawnPoints();
}

QImage ReferenceLineSeries::LegendSymbol() const
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Uses the line's own pen so the symbol matches its colour and width.
    painter.setPen(line->pen());
    painter.drawLine(QPointF(2, 8), QPointF(14, 8));
    return image;
}
