/*
 * Turns full data sets into the few points Qt Charts has to draw. Each series keeps a view of its
 * data, kept alive through the shared owner, and on every Refresh rebuilds its Qt series from the
 * visible window and the plot area's size in pixels. FastLineSeries asks its level of detail for
 * the points of each pixel column, and PointSeries thins markers to one per marker-sized cell.
 * BarSeries groups bars by colour into filled outlines and lays value marks over the plot as
 * graphics items. SetData only stores data and extents; nothing is drawn until Refresh, and
 * DropDrawnPoints empties the Qt series but keeps the data.
 */
#include "chart/xy_series.h"

#include "chart/colour.h"

#include <QAreaSeries>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

// Used before the chart has been laid out, when the plot area has no size yet: enough for any
// screen, and still a bounded number of points.
constexpr double kFallbackColumns = 2048;
constexpr double kFallbackRows = 1024;
// Half the width of a bar in x units (bars stand at whole numbers).
constexpr double kBarHalfWidth = 0.4;
// Bars narrower than this many pixels get no outline, which would hide their colour.
constexpr double kOutlinedBarPixels = 4;
// Gap between a bar's tip and its value mark, and between marks moved into rows past each other.
constexpr double kMarkGapPixels = 2;
// Bars narrower than this get no value mark: it could not be told which bar it belongs to.
constexpr double kMarkedBarPixels = 6;
// How many rows a bar's value mark may try: its place over the bar and two past other marks.
constexpr int kMarkRows = 3;

// Rounds a pixel count up to whole columns, e.g. 799.3 gives 800. Below one pixel, including zero
// and NaN (a plot not yet laid out), it returns the fallback. The result is capped at 65536, so
// the number of points asked for stays bounded.
int ColumnsFor(double pixels, double fallback)
{
    const double columns = pixels >= 1 ? std::ceil(pixels) : fallback;
    return static_cast<int>(std::min(columns, 65536.0));
}

QImage MarkerImage(MarkerShape shape, const QColor& colour, int sizePixels)
{
    // Drawn at twice the size and scaled down when painted, for smooth edges.
    const int side = 2 * sizePixels;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(64, 64, 64), 1.5));
    painter.setBrush(colour);
    // Inset by one pixel so that the 1.5-pixel outline, centred on the path, is not cut off at the
    // image's edges.
    const QRectF box(1, 1, side - 2, side - 2);
    QPainterPath path;
    switch (shape) {
    case MarkerShape::kDiamond:
        path.moveTo(box.center().x(), box.top());
        path.lineTo(box.right(), box.center().y());
        path.lineTo(box.center().x(), box.bottom());
        path.lineTo(box.left(), box.center().y());
        path.closeSubpath();
        break;
    case MarkerShape::kTriangle:
        path.moveTo(box.center().x(), box.top());
        path.lineTo(box.right(), box.bottom());
        path.lineTo(box.left(), box.bottom());
        path.closeSubpath();
        break;
    case MarkerShape::kCircle:
        path.addEllipse(box);
        break;
    }
    painter.drawPath(path);
    return image;
}

} // namespace

// One value mark of a bar: the number in a white box.
class ValueMarkItem : public QGraphicsItem
{
public:
    explicit ValueMarkItem(QGraphicsItem* parent)
        : QGraphicsItem(parent)
    {
    }

    void Set(const QString& markText, const QFont& markFont)
    {
        // Must come before the box changes, so the scene learns of the new bounding rectangle
        // before it repaints.
        prepareGeometryChange();
        text = markText;
        font = markFont;
        const QFontMetricsF metrics(font);
        // Two pixels of padding on each side of the text, and one pixel more than the font's line
        // height.
        box = QRectF(0, 0, metrics.horizontalAdvance(text) + 4, metrics.height() + 1);
    }
    const QString& Text() const { return text; }
    QSizeF Size() const { return box.size(); }

    // One pixel wider than the box on every side, so the outline drawn on the box's edges falls
    // inside the area that gets repainted.
    QRectF boundingRect() const override { return box.adjusted(-1, -1, 1, 1); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->setPen(QPen(QColor(128, 128, 128), 0));
        painter->setBrush(Qt::white);
        painter->drawRect(box);
        painter->setPen(Qt::black);
        painter->setFont(font);
        painter->drawText(box, Qt::AlignCenter, text);
    }

private:
    QString text;
    QFont font;
    QRectF box;
};

ReducedSeries::ReducedSeries(QString seriesName, AxisSide vertical)
    : name(std::move(seriesName))
    , verticalAxis(vertical)
{
}

ReducedSeries::~ReducedSeries() = default;

// Every Qt series of this one follows the flag at once; Refresh then skips the work while the
// series is hidden.
void ReducedSeries::SetVisibleFlag(bool shown)
{
    visible = shown;
    for (QAbstractSeries* series : QtSeries())
        series->setVisible(shown);
}

FastLineSeries::FastLineSeries(
    const QString& seriesName, AxisSide vertical, const QColor& colour, int widthPixels)
    : ReducedSeries(seriesName, vertical)
    , line(new QLineSeries)
    , lod(std::make_shared<const LineLevelOfDetail>())
{
    line->setObjectName(seriesName);
    QPen pen(colour, widthPixels);
    // A cosmetic pen keeps the line the given number of pixels wide, whatever transform the chart
    // applies.
    pen.setCosmetic(true);
    line->setPen(pen);
}

FastLineSeries::~FastLineSeries() = default;

void FastLineSeries::SetColour(const QColor& colour)
{
    QPen pen = line->pen();
    pen.setColor(colour);
    line->setPen(pen);
}

void FastLineSeries::SetData(
    std::span<const ChartPoint> points, std::shared_ptr<const void> dataOwner)
{
    // The owner is stored with the span, because the span only views memory that the owner keeps
    // alive.
    owner = std::move(dataOwner);
    lod = std::make_shared<const LineLevelOfDetail>(points);
}

void FastLineSeries::SetData(
    std::shared_ptr<const LineLevelOfDetail> prepared, std::shared_ptr<const void> dataOwner)
{
    owner = std::move(dataOwner);
    // A null pyramid becomes an empty one, so lod stays non-null for Data, the extents and
    // Refresh.
    lod = prepared ? std::move(prepared) : std::make_shared<const LineLevelOfDetail>();
}

QList<QAbstractSeries*> FastLineSeries::QtSeries() const { return { line }; }

void FastLineSeries::Refresh(const PlotView& view)
{
    if (!IsVisible())
        return;
    // Asks for at most the points that the plot's pixel columns can show within the visible x
    // range. Before layout this uses 2048 columns.
    const std::vector<std::size_t> kept = lod->Reduce(
        view.window.xMin, view.window.xMax, ColumnsFor(view.widthPixels, kFallbackColumns));
    QList<QPointF> drawn;
    drawn.reserve(static_cast<qsizetype>(kept.size()));
    for (const std::size_t i : kept) {
        const ChartPoint p = lod->Point(i);
        drawn.append(QPointF(p.x, p.y));
    }
    // Replaces all points in one call, so Qt lays the series out once rather than once per point.
    line->replace(drawn);
}

QImage FastLineSeries::LegendSymbol() const
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(line->pen().color(), 2));
    painter.drawLine(0, 8, 16, 8);
    return image;
}

void FastLineSeries::DropDrawnPoints() { line->clear(); }

void FastLineSeries::Clear()
{
    lod = std::make_shared<const LineLevelOfDetail>();
    owner.reset();
    line->clear();
}

PointSeries::PointSeries(const QString& seriesName, AxisSide vertical, MarkerShape markerShape,
    const QColor& markerColour, int markerPixels)
    : ReducedSeries(seriesName, vertical)
    , line(new QLineSeries)
    , shape(markerShape)
    , colour(markerColour)
    , sizePixels(markerPixels)
{
    line->setObjectName(seriesName);
    line->setName(seriesName);
    line->setPointsVisible(true);
    line->setMarkerSize(sizePixels);
    SetColour(markerColour);
}

void PointSeries::SetColour(const QColor& markerColour)
{
    colour = markerColour;
    line->setColor(colour);
    line->setBrush(colour);
    // After setColor, which would give the series a pen again.
    line->setPen(Qt::NoPen);
    line->setLightMarker(MarkerImage(shape, colour, sizePixels));
}

PointSeries::~PointSeries() = default;

void PointSeries::SetData(std::span<const ChartPoint> data, std::shared_ptr<const void> dataOwner)
{
    // Sortedness and extents are worked out here, on the calling thread, before the full form of
    // SetData stores them.
    SetData(data, IsSortedByX(data), ExtentsOf(data), std::move(dataOwner));
}

void PointSeries::SetData(std::span<const ChartPoint> data, bool sortedByX,
    const PointExtents& pointExtents, std::shared_ptr<const void> dataOwner)
{
    owner = std::move(dataOwner);
    points = data;
    sorted = sortedByX;
    extents = pointExtents;
}

QList<QAbstractSeries*> PointSeries::QtSeries() const { return { line }; }

void PointSeries::Refresh(const PlotView& view)
{
    if (!IsVisible())
        return;
    // Cells are one marker wide and one marker high. With a plot 800 by 400 pixels and 8-pixel
    // markers that makes 100 columns and 50 rows; before layout it makes 256 by 128.
    const int cellColumns
        = ColumnsFor(view.widthPixels / sizePixels, kFallbackColumns / sizePixels);
    const int cellRows = ColumnsFor(view.heightPixels / sizePixels, kFallbackRows / sizePixels);
    const std::vector<std::size_t> kept
        = ThinMarkers(points, sorted, view.window, cellColumns, cellRows);
    QList<QPointF> drawn;
    drawn.reserve(static_cast<qsizetype>(kept.size()));
    for (const std::size_t i : kept)
        drawn.append(QPointF(points[i].x, points[i].y));
    line->replace(drawn);
}

QImage PointSeries::LegendSymbol() const { return line->lightMarker(); }

void PointSeries::DropDrawnPoints() { line->clear(); }

void PointSeries::Clear()
{
    points = {};
    // An empty span counts as sorted, matching the member's starting value.
    sorted = true;
    extents = {};
    owner.reset();
    line->clear();
}

BarSeries::BarSeries(const QString& seriesName, QChart* ownerChart,
    std::function<void(QAbstractSeries*)> attachSeries)
    : ReducedSeries(seriesName, AxisSide::kLeft)
    , chart(ownerChart)
    , attach(std::move(attachSeries))
    , markLayer(new QGraphicsRectItem(ownerChart))
{
    markLayer->setPen(Qt::NoPen);
    markLayer->setBrush(Qt::NoBrush);
    // Marks are children of this rectangle, which is kept at the plot area, so marks that stick
    // out past the plot are cut off at its edges. Z value 100 puts the layer above sibling items
    // with a lower Z value.
    markLayer->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    markLayer->setZValue(100);
}

BarSeries::~BarSeries() = default;

BarSeries::Group& BarSeries::GroupOf(std::uint32_t colour)
{
    for (Group& group : groups) {
        if (group.colour == colour)
            return group;
    }
    // Searched linearly; a new colour gets an area filled between an outline (upper) and a
    // baseline at zero (lower).
    auto* upper = new QLineSeries;
    auto* lower = new QLineSeries;
    auto* area = new QAreaSeries(upper, lower);
    // Parented to the area, so the two line series are destroyed along with it.
    upper->setParent(area);
    lower->setParent(area);
    area->setObjectName(Name());
    area->setName(Name());
    area->setBrush(FromRgb(colour));
    area->setPen(Qt::NoPen);
    // Follows the current flag, so a colour that first appears while the series is hidden stays
    // hidden.
    area->setVisible(IsVisible());
    attach(area);
    groups.push_back(Group { colour, {}, area, upper, lower });
    return groups.back();
}

void BarSeries::SetData(std::span<const BarFeed> data, std::shared_ptr<const void> dataOwner)
{
    owner = std::move(dataOwner);
    bars = data;
    // Groups and their Qt series outlive SetData: only their bars are emptied. A colour missing
    // from the new data then draws nothing but keeps its area series.
    for (Group& group : groups)
        group.bars.clear();
    xExtent.reset();
    yExtent.reset();
    for (const BarFeed& bar : bars) {
        GroupOf(bar.colour).bars.push_back(bar);
        xExtent = xExtent ? Extent { std::min(xExtent->min, bar.x), std::max(xExtent->max, bar.x) }
                          : Extent { bar.x, bar.x };
        yExtent = yExtent ? Extent { std::min(yExtent->min, bar.y), std::max(yExtent->max, bar.y) }
                          : Extent { bar.y, bar.y };
    }
    // Bars stand on zero.
    if (yExtent)
        yExtent = Extent { std::min(yExtent->min, 0), std::max(yExtent->max, 0) };
}

// Groups are never removed, so this finds any colour seen since construction, not only those in
// the current data.
QAreaSeries* BarSeries::AreaOf(std::uint32_t colour) const
{
    for (const Group& group : groups) {
        if (group.colour == colour)
            return group.area;
    }
    return nullptr;
}

QList<QAbstractSeries*> BarSeries::QtSeries() const
{
    QList<QAbstractSeries*> series;
    for (const Group& group : groups)
        series.append(group.area);
    return series;
}

QStringList BarSeries::MarkTexts() const
{
    // PlaceMarks fills the pool from index 0 upward, so the first marksShown marks are exactly the
    // ones on show. They are sorted by position for left-to-right order.
    std::vector<const ValueMarkItem*> shown(
        marks.begin(), marks.begin() + static_cast<std::ptrdiff_t>(marksShown));
    std::sort(shown.begin(), shown.end(),
        [](const ValueMarkItem* a, const ValueMarkItem* b) { return a->x() < b->x(); });
    QStringList texts;
    for (const ValueMarkItem* mark : shown)
        texts.append(mark->Text());
    return texts;
}

void BarSeries::Refresh(const PlotView& view)
{
    drawn.clear();
    const ValueWindow& window = view.window;
    const double span = window.xMax - window.xMin;
    // A zero, negative or NaN x span draws no bars. PlaceMarks still runs with nothing drawn, so
    // it hides every mark and moves the mark layer to the plot area.
    if (!IsVisible() || !(span > 0)) {
        for (Group& group : groups) {
            group.upper->clear();
            group.lower->clear();
        }
        PlaceMarks(view);
        return;
    }
    // Bars whose centre lies just outside the window still show their inner half.
    const double xMin = window.xMin - kBarHalfWidth;
    const double xMax = window.xMax + kBarHalfWidth;
    const double widthPixels = view.widthPixels >= 1 ? view.widthPixels : kFallbackColumns;
    // Columns cover the widened range at the same pixel pitch as the window. For a window of 0 to
    // 10 over 500 pixels, the range of 10.8 units gets 540 columns of 0.02 units each.
    const int columns = ColumnsFor(widthPixels * (xMax - xMin) / span, kFallbackColumns);
    const double columnWidth = (xMax - xMin) / columns;
    // Where bars are denser than the columns, each kept bar fills its column and neighbouring
    // columns share their edge: a simple step outline, cheap to fill.
    const bool dense = columnWidth > 2 * kBarHalfWidth;
    // Compares the bar's width in pixels with the threshold: 0.8 units over a span of 10 on 500
    // pixels is 40 pixels, so the bars get an outline.
    const bool outlined = 2 * kBarHalfWidth / span * widthPixels >= kOutlinedBarPixels;
    for (Group& group : groups) {
        const std::vector<std::size_t> kept = ReduceBars(group.bars, xMin, xMax, columns);
        QList<QPointF> outline;
        outline.reserve(static_cast<qsizetype>(4 * kept.size()));
        // Starts at -2 so that column 0 is never taken as adjacent to a previous bar.
        int lastColumn = -2;
        for (const std::size_t i : kept) {
            const BarFeed& bar = group.bars[i];
            double left = bar.x - kBarHalfWidth;
            double right = bar.x + kBarHalfWidth;
            const int column = PixelColumn(bar.x, xMin, xMax, columns);
            if (dense) {
                left = xMin + column * columnWidth;
                right = left + columnWidth;
            }
            // In dense mode, neighbouring columns share an edge, so the previous bar's drop to
            // (right, 0) is removed and the outline steps straight from its top to this bar's
            // height. Elsewhere each bar is a rectangle joined to the next along zero, where the
            // fill has no height.
            if (dense && column == lastColumn + 1 && !outline.isEmpty()) {
                outline.removeLast(); // step straight to the next bar's height
            } else {
                outline.append(QPointF(left, 0));
            }
            outline.append(QPointF(left, bar.y));
            outline.append(QPointF(right, bar.y));
            outline.append(QPointF(right, 0));
            lastColumn = column;
            drawn.push_back(bar);
        }
        group.upper->replace(outline);
        // The baseline runs at zero from the outline's first x to its last, so the area fills only
        // between the bar tops and zero.
        if (outline.isEmpty())
            group.lower->clear();
        else
            group.lower->replace(
                { QPointF(outline.first().x(), 0), QPointF(outline.last().x(), 0) });
        // A white outline separates bars only when they are drawn one by one and at least 4 pixels
        // wide; a dense step outline has no edges between its bars to show.
        group.area->setPen(outlined && !dense ? QPen(Qt::white, 1) : QPen(Qt::NoPen));
    }
    // Drawn bars from all colour groups are merged in x order; the stable sort keeps group order
    // among bars at the same x.
    std::stable_sort(
        drawn.begin(), drawn.end(), [](const BarFeed& a, const BarFeed& b) { return a.x < b.x; });
    PlaceMarks(view);
}

// Marks go to bars that are drawn one by one and wide enough to tell apart, the tallest first;
// a mark that would cover one already placed tries the row beyond it, and is left out when that
// is taken too, so where space is short the values of the tallest bars are the ones shown.
void BarSeries::PlaceMarks(const PlotView& view)
{
    // Keeps the clipping rectangle on the plot area as it is laid out again.
    markLayer->setRect(QRectF(view.left, view.top, view.widthPixels, view.heightPixels));
    const ValueWindow& window = view.window;
    const double xSpan = window.xMax - window.xMin;
    const double ySpan = window.yMax - window.yMin;
    marksShown = 0;
    // Pixels per x unit, which is the spacing of bars standing at whole numbers. 500 pixels over a
    // span of 100 gives 5, below 6, so no marks are placed. The ySpan check avoids dividing by
    // zero.
    const double pitch = xSpan > 0 ? view.widthPixels / xSpan : 0;
    if (pitch >= kMarkedBarPixels && ySpan > 0) {
        std::vector<std::size_t> order(drawn.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Largest absolute value first; the stable sort leaves bars of equal size in left-to-right
        // order.
        std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            return std::llabs(drawn[a].y) > std::llabs(drawn[b].y);
        });
        QFont font = chart->font();
        font.setPixelSize(10);
        std::vector<QRectF> placed;
        for (const std::size_t i : order) {
            const BarFeed& bar = drawn[i];
            const double x = view.left + (bar.x - window.xMin) / xSpan * view.widthPixels;
            const double y = view.top + (window.yMax - bar.y) / ySpan * view.heightPixels;
            if (x < view.left || x > view.left + view.widthPixels)
                continue;
            // The pool grows only when every existing mark is in use; marks belong to the layer
            // and are reused on later refreshes.
            if (marksShown == marks.size())
                marks.push_back(new ValueMarkItem(markLayer));
            ValueMarkItem* mark = marks[marksShown];
            mark->Set(QString::number(bar.y), font);
            const QSizeF size = mark->Size();
            const double top = bar.y >= 0 ? y - size.height() - kMarkGapPixels : y + kMarkGapPixels;
            // Kept inside the plot sideways, so the first and last bars' marks are not cut.
            const double left = std::clamp(x - size.width() / 2, view.left,
                std::max(view.left, view.left + view.widthPixels - size.width()));
            // A mark that would cover one placed before it moves just past that one, further from
            // its bar (up above a bar, down below a negative one), while the plot has room:
            // neighbours of about the same height then show their values in staggered rows.
            const bool up = bar.y >= 0;
            // Grows the box by a pixel so marks never touch. Of the placed boxes it meets, it
            // returns the one furthest in the direction of travel (topmost when going up), so one
            // move clears it.
            const auto covered = [&](const QRectF& box) -> const QRectF* {
                const QRectF room = box.adjusted(-1, -1, 1, 1);
                const QRectF* furthest = nullptr;
                for (const QRectF& r : placed) {
                    if (r.intersects(room)
                        && (furthest == nullptr
                            || (up ? r.top() < furthest->top() : r.bottom() > furthest->bottom())))
                        furthest = &r;
                }
                return furthest;
            };
            QRectF box(left, top, size.width(), size.height());
            // At most kMarkRows - 1 moves, e.g. two equal neighbours: the second mark moves up
            // until its bottom is 2 pixels above the first mark's top. A move that would leave the
            // plot vertically stops the search.
            for (int rows = 1; rows < kMarkRows; ++rows) {
                const QRectF* in = covered(box);
                if (in == nullptr)
                    break;
                const QRectF past = box.translated(0,
                    up ? in->top() - kMarkGapPixels - box.bottom()
                       : in->bottom() + kMarkGapPixels - box.top());
                if (past.top() < view.top || past.bottom() > view.top + view.heightPixels)
                    break;
                box = past;
            }
            const auto covers = [&](const QRectF& b) { return covered(b) != nullptr; };
            // A mark still covered after its moves is skipped without counting; its pool slot is
            // reused by the next bar or hidden below.
            if (covers(box))
                continue;
            placed.push_back(box);
            mark->setPos(box.topLeft());
            mark->show();
            ++marksShown;
        }
    }
    // Marks left over from an earlier refresh with more marks are hidden rather than deleted.
    for (std::size_t i = marksShown; i < marks.size(); ++i)
        marks[i]->hide();
}

QImage BarSeries::LegendSymbol() const
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // Shows the brush colour of the first colour group; transparent while no bar has arrived.
    image.fill(groups.empty() ? Qt::transparent : groups.front().area->brush().color());
    return image;
}

// Value marks and the list of drawn bars stay as they are until the next Refresh.
void BarSeries::DropDrawnPoints()
{
    for (Group& group : groups) {
        group.upper->clear();
        group.lower->clear();
    }
}

// The colour groups and their area series stay attached to the chart, empty, and are used again
// when bars of their colour return.
void BarSeries::Clear()
{
    bars = {};
    owner.reset();
    xExtent.reset();
    yExtent.reset();
    drawn.clear();
    for (Group& group : groups) {
        group.bars.clear();
        group.upper->clear();
        group.lower->clear();
    }
    marksShown = 0;
    for (ValueMarkItem* mark : marks)
        mark->hide();
}
