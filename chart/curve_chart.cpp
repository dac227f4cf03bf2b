/*
 * Draws a feed of bands, dotted curves, lines, marks and rules on one Qt Charts chart, with a
 * value axis for x and either a linear or a base-10 log axis for y. Show clears the chart and
 * rebuilds everything from the feed. It keeps every point of each band and line in Parts and gives
 * the series only a per-column reduction (FillReduced), which is redone whenever a plot-area
 * change alters the column count. Mark and rule texts are free text items on the chart, placed by
 * PlaceTexts after each Show and after every plot-area change. The remaining public methods read
 * the chart's state back, full and drawn points included.
 */
#include "chart/curve_chart.h"

#include "chart/colour.h"
#include "chart/simple_chart.h"
#include "plotting/axis_scale.h"
#include "plotting/level_of_detail.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QContextMenuEvent>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// How much of its colour a band keeps: several bands drawn over each other all stay visible.
constexpr int kBandAlpha = 48;
// Dots are noisy values under a line: half-transparent, so that the line shows through.
constexpr int kDotAlpha = 150;
constexpr int kDotPixels = 5;
constexpr int kMarkPixels = 11;
// Passed to NiceStep for the horizontal axis; the vertical one uses kMaxYLabels with NiceStep and
// FitRange.
constexpr int kMaxXLabels = 10;
constexpr int kMaxYLabels = 8;
// Colour of the rules' dashed lines; their texts use it darkened.
const QColor kRuleColour(0x70, 0x70, 0x70);

// Builds a marker image: a diamond with a black two-pixel outline for marks, or a borderless
// circle for dots. The box is inset by one pixel so the outline stays inside the image. For
// example, pixels 5 gives a 10×10 image with the shape drawn in 1..9.
QImage DotImage(const QColor& colour, int pixels, bool diamond)
{
    // Drawn at twice the size and scaled down when painted, for smooth edges.
    const int side = 2 * pixels;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    const QRectF box(1, 1, side - 2, side - 2);
    if (diamond) {
        painter.setPen(QPen(Qt::black, 2));
        const QPointF corners[]
            = { { box.center().x(), box.top() }, { box.right(), box.center().y() },
                  { box.center().x(), box.bottom() }, { box.left(), box.center().y() } };
        painter.drawPolygon(corners, 4);
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(box);
    }
    return image;
}

// Converts feed points to Qt points, dropping any non-finite y and, on a log axis, any y ≤ 0,
// which such an axis cannot place. A y of 0 is kept on a linear axis and dropped on a log one. x
// is not checked.
QList<QPointF> PointsOf(const std::vector<CurvePoint>& points, bool logarithmic)
{
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(points.size()));
    for (const CurvePoint& p : points) {
        if (std::isfinite(p.y) && (!logarithmic || p.y > 0))
            list.push_back(QPointF(p.x, p.y));
    }
    return list;
}

QLineSeries* NewLine(const QString& name)
{
    auto* line = new QLineSeries;
    line->setName(name);
    return line;
}

// A band's edge as the pixels show it: in each of `columns` equal columns of [xMin, xMax] the
// point farthest out (the least y of a lower edge, the greatest of an upper one), in x order.
// A band is a translucent backdrop, so two pixels a column draw the same picture as every
// point, for a fraction of what Qt Charts spends laying out each point.
QList<QPointF> EdgeOfColumns(
    const QList<QPointF>& points, double xMin, double xMax, int columns, bool upper)
{
    // With no more points than columns there is nothing to reduce, so they are returned unchanged.
    if (points.size() <= columns)
        return points;
    QList<QPointF> edge;
    edge.reserve(columns);
    // The first point is always pushed: its column either differs from -2 or is negative.
    int column = -2;
    for (const QPointF& p : points) {
        const int at = PixelColumn(p.x(), xMin, xMax, columns);
        // A new column opens a new entry, and every point outside [0, columns) is kept on its own.
        // Only consecutive points share an entry, so x-sorted input gives one entry a column; 500
        // in-range points over 100 columns shrink to 100.
        if (at != column || at < 0 || at >= columns) {
            edge.push_back(p);
            column = at;
        } else if (upper ? p.y() > edge.back().y() : p.y() < edge.back().y()) {
            edge.back() = p;
        }
    }
    return edge;
}

// A line as the pixels show it: in each of `columns` equal columns of [xMin, xMax] its first
// lowest and its first highest point, in the line's order (points outside the range kept).
// With two pixel columns a column, at most a point a pixel: the same picture.
QList<QPointF> LineOfColumns(const QList<QPointF>& points, double xMin, double xMax, int columns)
{
    // Same early return as in EdgeOfColumns: too few points to reduce.
    if (points.size() <= columns)
        return points;
    QList<QPointF> line;
    line.reserve(2 * columns);
    qsizetype first = 0;
    // Walks runs of consecutive points in one column. A point outside the range forms a run of
    // one, because the inner loop never extends it.
    while (first < points.size()) {
        const int column = PixelColumn(points[first].x(), xMin, xMax, columns);
        qsizetype end = first + 1;
        qsizetype low = first;
        qsizetype high = first;
        while (end < points.size() && column >= 0 && column < columns
            && PixelColumn(points[end].x(), xMin, xMax, columns) == column) {
            if (points[end].y() < points[low].y())
                low = end;
            if (points[end].y() > points[high].y())
                high = end;
            ++end;
        }
        // Pushes the two extremes in their original order so the line keeps its direction. For
        // example, a run with y 3, 1, 5 at indices 10, 11, 12 gives low 11 and high 12, so 11 then
        // 12 are pushed and 10 is dropped. A run of equal y yields only its first point.
        line.push_back(points[std::min(low, high)]);
        if (low != high)
            line.push_back(points[std::max(low, high)]);
        first = end;
    }
    return line;
}

// The range of every y the feed draws, the horizontal rules' included.
std::pair<double, double> YExtent(const CurveChartFeed& feed)
{
    // With no finite y, low stays +infinity and high -infinity. A vertical rule's value is an x,
    // so it is skipped below.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    const auto take = [&](double y) {
        if (std::isfinite(y)) {
            low = std::min(low, y);
            high = std::max(high, y);
        }
    };
    const auto takeAll = [&](const std::vector<CurvePoint>& points) {
        for (const CurvePoint& p : points)
            take(p.y);
    };
    for (const CurveBandFeed& band : feed.bands) {
        takeAll(band.lower);
        takeAll(band.upper);
    }
    for (const CurveFeed& curve : feed.dots)
        takeAll(curve.points);
    for (const CurveFeed& curve : feed.lines)
        takeAll(curve.points);
    for (const CurveMarkFeed& mark : feed.marks)
        take(mark.at.y);
    for (const CurveRuleFeed& rule : feed.rules) {
        if (rule.direction == CurveRuleFeed::Direction::kHorizontal)
            take(rule.value);
    }
    return { low, high };
}

} // namespace

// Holds the chart's objects and the state that Show leaves for FillReduced, PlaceTexts and the
// accessors. lines, dots and bands are in feed order. markPoints and markTexts pair by index, and
// so do rules, ruleTexts and ruleFeeds.
struct CurveChart::Parts
{
    QChartView* view = nullptr;
    QChart* chart = nullptr;
    QValueAxis* x = nullptr;
    QValueAxis* yLinear = nullptr;
    QLogValueAxis* yLog = nullptr;
    bool logarithmic = false;
    QList<QLineSeries*> lines;
    QList<QLineSeries*> dots;
    QList<QAreaSeries*> bands;
    // Every point of each band's lower and upper edge; the series hold them by columns.
    QList<std::pair<QList<QPointF>, QList<QPointF>>> bandPoints;
    QList<QList<QPointF>> linePoints; // every point of each line
    // The column count FillReduced last used; plotAreaChanged compares against it to skip refills
    // that would come out the same.
    int columns = 0;
    QList<QLineSeries*> markPoints;
    QList<QGraphicsSimpleTextItem*> markTexts;
    QList<QLineSeries*> rules;
    QList<QGraphicsSimpleTextItem*> ruleTexts;
    std::vector<CurveRuleFeed> ruleFeeds;
    QStringList legendNames; // of the series in the legend, in order

    // The axis currently in the chart belongs to the chart. The other one was either never added
    // or was removed by Show, so Parts deletes it.
    ~Parts()
    {
        // The vertical axis not in the chart is no one's.
        if (logarithmic)
            delete yLinear;
        else
            delete yLog;
    }

    // The vertical axis currently in the chart, chosen by logarithmic.
    QAbstractAxis* Y() const
    {
        return logarithmic ? static_cast<QAbstractAxis*>(yLog)
                           : static_cast<QAbstractAxis*>(yLinear);
    }
    double YMin() const { return logarithmic ? yLog->min() : yLinear->min(); }

    // Two pixels a column of the plot (or of the chart, before it is laid out).
    int Columns() const
    {
        // Before layout the plot area can be empty, so the chart's own width is used instead. For
        // example, a width of 900 gives 450 columns, and a width of 100 gives 50, which is raised
        // to 64.
        const double width
            = chart->plotArea().width() > 1 ? chart->plotArea().width() : chart->size().width();
        return std::max(64, static_cast<int>(width / 2));
    }
    // Hands Qt Charts the points of the bands and lines that the pixels show.
    void FillReduced()
    {
        // Stored first so that plotAreaChanged sees the count in use. The reduction uses the
        // current x range, so it must run after the range is set, as Show does.
        columns = Columns();
        for (qsizetype i = 0; i < bands.size(); ++i) {
            const auto& [lower, upper] = bandPoints[i];
            bands[i]->upperSeries()->replace(
                EdgeOfColumns(upper, x->min(), x->max(), columns, true));
            bands[i]->lowerSeries()->replace(
                EdgeOfColumns(lower, x->min(), x->max(), columns, false));
        }
        for (qsizetype i = 0; i < lines.size(); ++i)
            lines[i]->replace(LineOfColumns(linePoints[i], x->min(), x->max(), columns));
    }
    double YMax() const { return logarithmic ? yLog->max() : yLinear->max(); }

    // Attaches a series before it has points: each step of attaching lays out its points
    // again, and laying out a long line is what costs.
    void Attach(QAbstractSeries* series, bool inLegend)
    {
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(Y());
        for (QLegendMarker* marker : chart->legend()->markers(series))
            marker->setVisible(inLegend);
        if (inLegend)
            legendNames.push_back(series->name());
    }
};

// Creates all three axes but adds only x and the linear y. The log axis waits in Parts until a
// feed asks for it. The viewport's event filter turns right clicks into ContextMenuRequested.
CurveChart::CurveChart(QWidget* parent)
    : QWidget(parent)
    , parts(std::make_unique<Parts>())
{
    parts->view = NewSimpleChartView(this, QStringLiteral("CurveChartView"), true);
    parts->chart = parts->view->chart();
    QChart* chart = parts->chart;
    const QFont font = SimpleChartFont(this);
    parts->x = new QValueAxis;
    parts->yLinear = new QValueAxis;
    parts->yLog = new QLogValueAxis;
    parts->yLog->setBase(10);
    parts->yLog->setMinorTickCount(-1);
    for (QAbstractAxis* axis :
        std::initializer_list<QAbstractAxis*> { parts->x, parts->yLinear, parts->yLog }) {
        axis->setLabelsFont(font);
        axis->setTitleFont(font);
    }
    chart->addAxis(parts->x, Qt::AlignBottom);
    chart->addAxis(parts->yLinear, Qt::AlignLeft);
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->legend()->setFont(font);
    chart->setTitleFont(font);
    // Reduced points are refilled only when the column count changes; texts are placed again on
    // every change, because the points' positions move.
    connect(chart, &QChart::plotAreaChanged, this, [this] {
        if (parts->Columns() != parts->columns)
            parts->FillReduced();
        PlaceTexts();
    });
    parts->view->viewport()->installEventFilter(this);
}

CurveChart::~CurveChart() = default;

void CurveChart::Clear() { Show(CurveChartFeed {}); }

// Each call replaces everything: series are removed from the chart, and the text items, which are
// children of the chart, are deleted before their lists are cleared.
void CurveChart::Show(const CurveChartFeed& feed)
{
    Parts& p = *parts;
    QChart* chart = p.chart;
    chart->removeAllSeries();
    for (QGraphicsSimpleTextItem* text : p.markTexts + p.ruleTexts)
        delete text;
    p.lines.clear();
    p.dots.clear();
    p.bands.clear();
    p.bandPoints.clear();
    p.linePoints.clear();
    p.markPoints.clear();
    p.markTexts.clear();
    p.rules.clear();
    p.ruleTexts.clear();
    // Copied so PlaceTexts can later tell each rule text's direction and value.
    p.ruleFeeds = feed.rules;
    p.legendNames.clear();

    // The vertical axis of the kind the feed asks for.
    if (feed.y.logarithmic != p.logarithmic) {
        chart->removeAxis(p.Y());
        p.logarithmic = feed.y.logarithmic;
        chart->addAxis(p.Y(), Qt::AlignLeft);
    }
    p.x->setTitleText(QString::fromStdString(feed.x.title));
    p.x->setLabelFormat(QString::fromStdString(feed.x.labelFormat));
    // Guards the x range: a non-finite min becomes 0, and a max that is missing or not above min
    // becomes min + 1. For example, min 5 with max NaN gives [5, 6].
    const double xMin = std::isfinite(feed.x.min) ? feed.x.min : 0;
    const double xMax = std::isfinite(feed.x.max) && feed.x.max > xMin ? feed.x.max : xMin + 1;
    p.x->setTickAnchor(0);
    SetAxisRangeAndStep(p.x, xMin, xMax, NiceStep(xMax - xMin, kMaxXLabels, 1));

    const QString yTitle = QString::fromStdString(feed.y.title);
    const QString yFormat = QString::fromStdString(feed.y.labelFormat);
    if (p.logarithmic) {
        p.yLog->setTitleText(yTitle);
        p.yLog->setLabelFormat(yFormat);
        // The log range ignores the data. A min that is not positive (or is NaN) becomes 1, and a
        // max not above it gives one decade: min 0 with max 0 gives [1, 10].
        const double low = feed.y.min > 0 ? feed.y.min : 1;
        p.yLog->setRange(low, feed.y.max > low ? feed.y.max : low * 10);
    } else {
        p.yLinear->setTitleText(yTitle);
        p.yLinear->setLabelFormat(yFormat);
        // The linear range is fitted to the data, rules and marks included; the feed's finite
        // bounds then override either end.
        const auto [low, high] = YExtent(feed);
        // Labels of whole numbers ("%d") come at whole steps.
        const double minStep = feed.y.labelFormat == "%d" ? 1 : 0;
        AxisRange range = FitRange(low, high, kMaxYLabels, minStep);
        if (std::isfinite(feed.y.min))
            range.min = feed.y.min;
        if (std::isfinite(feed.y.max))
            range.max = feed.y.max;
        // Keeps the range increasing: feed bounds of min 10 and max 5 become [10, 11].
        if (!(range.max > range.min))
            range.max = range.min + 1;
        p.yLinear->setTickAnchor(0);
        SetAxisRangeAndStep(
            p.yLinear, range.min, range.max, NiceStep(range.max - range.min, kMaxYLabels, minStep));
    }
    chart->setTitle(QString::fromStdString(feed.note));
    // The legend shows or hides before the series come: a change of the plot area lays out
    // every series' points again.
    const auto named = [](const auto& items) {
        return std::any_of(
            items.begin(), items.end(), [](const auto& item) { return !item.name.empty(); });
    };
    // The legend appears only if some band, dot curve or line has a name; marks and rules are
    // always left out of it.
    chart->legend()->setVisible(named(feed.bands) || named(feed.dots) || named(feed.lines));

    for (const CurveBandFeed& band : feed.bands) {
        const QString name = QString::fromStdString(band.name);
        QLineSeries* upper = NewLine(name);
        QLineSeries* lower = NewLine(name);
        auto* area = new QAreaSeries(upper, lower);
        // Parenting both edges to the area ties their lifetime to it.
        upper->setParent(area);
        lower->setParent(area);
        area->setName(name);
        QColor fill = FromRgb(band.colour);
        fill.setAlpha(kBandAlpha);
        area->setBrush(fill);
        area->setPen(Qt::NoPen);
        // Attached while still empty. Its points come later, from FillReduced.
        p.Attach(area, !name.isEmpty());
        p.bands.push_back(area);
        p.bandPoints.push_back(
            { PointsOf(band.lower, p.logarithmic), PointsOf(band.upper, p.logarithmic) });
    }
    for (const CurveFeed& curve : feed.dots) {
        QLineSeries* dots = NewLine(QString::fromStdString(curve.name));
        QColor colour = FromRgb(curve.colour);
        // Without a pen; the pen's colour is the legend's symbol.
        dots->setPen(QPen(colour, 1, Qt::NoPen));
        dots->setPointsVisible(true);
        colour.setAlpha(kDotAlpha);
        dots->setLightMarker(DotImage(colour, kDotPixels, false));
        dots->setMarkerSize(kDotPixels);
        p.Attach(dots, !curve.name.empty());
        // Dots are not reduced: every kept point goes to the series.
        dots->replace(PointsOf(curve.points, p.logarithmic));
        p.dots.push_back(dots);
    }
    for (const CurveFeed& curve : feed.lines) {
        QLineSeries* line = NewLine(QString::fromStdString(curve.name));
        line->setPen(QPen(FromRgb(curve.colour), 2));
        p.Attach(line, !curve.name.empty());
        p.lines.push_back(line);
        // Kept in full; the series gets its reduced points in FillReduced below.
        p.linePoints.push_back(PointsOf(curve.points, p.logarithmic));
    }
    // Runs once every band and line is attached and the axes have their ranges.
    p.FillReduced();
    const QFont font = SimpleChartFont(this);
    for (const CurveMarkFeed& mark : feed.marks) {
        QLineSeries* point = NewLine(QString());
        point->setPen(Qt::NoPen);
        point->setPointsVisible(true);
        point->setLightMarker(DotImage(FromRgb(mark.colour), kMarkPixels, true));
        point->setMarkerSize(kMarkPixels);
        p.Attach(point, false);
        // A mark whose y PointsOf drops gets no point, and PlaceTexts then hides its text.
        point->replace(PointsOf({ mark.at }, p.logarithmic));
        p.markPoints.push_back(point);
        auto* text = new QGraphicsSimpleTextItem(QString::fromStdString(mark.text), chart);
        text->setFont(font);
        text->setBrush(FromRgb(mark.colour).darker(130));
        text->setZValue(20);
        p.markTexts.push_back(text);
    }
    for (const CurveRuleFeed& rule : feed.rules) {
        QList<QPointF> ends;
        // A horizontal rule spans the x range; a vertical one spans the y axis range just set.
        if (rule.direction == CurveRuleFeed::Direction::kHorizontal)
            ends = { QPointF(xMin, rule.value), QPointF(xMax, rule.value) };
        else
            ends = { QPointF(rule.value, p.YMin()), QPointF(rule.value, p.YMax()) };
        QLineSeries* line = NewLine(QString());
        line->setPen(QPen(kRuleColour, 1, Qt::DashLine));
        p.Attach(line, false);
        line->replace(ends);
        p.rules.push_back(line);
        auto* text = new QGraphicsSimpleTextItem(QString::fromStdString(rule.text), chart);
        text->setFont(font);
        text->setBrush(kRuleColour.darker(150));
        text->setZValue(20);
        p.ruleTexts.push_back(text);
    }
    // Placed now too, since the plot area need not change after Show.
    PlaceTexts();
}

// Positions come from mapToPosition in chart coordinates, which is where the texts, as children of
// the chart, are placed.
void CurveChart::PlaceTexts()
{
    const Parts& p = *parts;
    const QRectF plot = p.chart->plotArea();
    for (qsizetype i = 0; i < p.markTexts.size(); ++i) {
        QGraphicsSimpleTextItem* text = p.markTexts[i];
        const QList<QPointF> at = p.markPoints[i]->points();
        text->setVisible(!at.isEmpty());
        if (at.isEmpty())
            continue;
        const QPointF point = p.chart->mapToPosition(at.front(), p.markPoints[i]);
        // Right of the point and above it; left of it where the plot ends.
        const QRectF box = text->boundingRect();
        // For example, with the point at x 500, a text 60 wide and the plot's right edge at 550,
        // 511 + 60 overflows, so the text goes to 500 − 11 − 60 = 429.
        double left = point.x() + kMarkPixels;
        if (left + box.width() > plot.right())
            left = point.x() - kMarkPixels - box.width();
        text->setPos(left, point.y() - box.height() - 2);
    }
    for (qsizetype i = 0; i < p.ruleTexts.size(); ++i) {
        QGraphicsSimpleTextItem* text = p.ruleTexts[i];
        const CurveRuleFeed& rule = p.ruleFeeds[static_cast<std::size_t>(i)];
        const QRectF box = text->boundingRect();
        if (rule.direction == CurveRuleFeed::Direction::kHorizontal) {
            // The text sits at the plot's left edge with its bottom on the rule.
            const QPointF at = p.chart->mapToPosition(QPointF(p.x->min(), rule.value), p.rules[i]);
            text->setPos(plot.left() + 4, at.y() - box.height());
        } else {
            // Beside the line near the top; left of it where it stands at the plot's right edge.
            const QPointF at = p.chart->mapToPosition(QPointF(rule.value, p.YMax()), p.rules[i]);
            double left = at.x() + 3;
            if (left + box.width() > plot.right())
                left = at.x() - 3 - box.width();
            // Texts of vertical rules are stacked down by index, counted over all rules, so rules
            // drawn close together do not overlap their texts.
            text->setPos(left, plot.top() + 2 + static_cast<double>(i) * box.height());
        }
    }
}

// Consumes a context-menu event on the viewport and emits its global position instead; every other
// event goes to the base class.
bool CurveChart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parts->view->viewport() && event->type() == QEvent::ContextMenu) {
        emit ContextMenuRequested(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Returns an empty list while the legend is hidden.
QStringList CurveChart::LegendNames() const
{
    return parts->chart->legend()->isVisible() ? parts->legendNames : QStringList();
}

// Every kept point of a line, before reduction; line must be a valid index in feed order.
QList<QPointF> CurveChart::LinePoints(int line) const { return parts->linePoints[line]; }

// Only the points the series holds after reduction.
QList<QPointF> CurveChart::DrawnLinePoints(int line) const { return parts->lines[line]->points(); }

QList<QPointF> CurveChart::DotPoints(int curve) const { return parts->dots[curve]->points(); }

// The full edge as kept by Show, not the reduced one.
QList<QPointF> CurveChart::BandPoints(int band, bool upper) const
{
    const auto& [lower, upperPoints] = parts->bandPoints[band];
    return upper ? upperPoints : lower;
}

QList<QPointF> CurveChart::DrawnBandPoints(int band, bool upper) const
{
    const QAreaSeries* area = parts->bands[band];
    return upper ? area->upperSeries()->points() : area->lowerSeries()->points();
}

QColor CurveChart::LineColour(int line) const { return parts->lines[line]->pen().color(); }

QStringList CurveChart::MarkTexts() const
{
    QStringList texts;
    for (const QGraphicsSimpleTextItem* text : parts->markTexts)
        texts.push_back(text->text());
    return texts;
}

QStringList CurveChart::RuleTexts() const
{
    QStringList texts;
    for (const QGraphicsSimpleTextItem* text : parts->ruleTexts)
        texts.push_back(text->text());
    return texts;
}

QPointF CurveChart::MarkPosition(int mark) const
{
    const QLineSeries* point = parts->markPoints[mark];
    // Requires the mark to have a drawn point.
    return PositionOf(point->points().front());
}

QRectF CurveChart::MarkTextRect(int mark) const
{
    const QGraphicsSimpleTextItem* text = parts->markTexts[mark];
    return parts->view->viewportTransform().mapRect(text->sceneBoundingRect());
}

QRectF CurveChart::RuleTextRect(int rule) const
{
    const QGraphicsSimpleTextItem* text = parts->ruleTexts[rule];
    return parts->view->viewportTransform().mapRect(text->sceneBoundingRect());
}

// Every series is attached to the same x and y axes, so the last series maps a value like any
// other would. With no series, a default point is returned. The value is mapped from chart
// coordinates to scene coordinates and then to viewport coordinates.
QPointF CurveChart::PositionOf(QPointF value) const
{
    QAbstractSeries* series = nullptr;
    for (QAbstractSeries* any : parts->chart->series())
        series = any;
    if (series == nullptr)
        return {};
    const QPointF inChart = parts->chart->mapToPosition(value, series);
    return parts->view->viewportTransform().map(parts->chart->mapToScene(inChart));
}

bool CurveChart::Logarithmic() const { return parts->logarithmic; }

double CurveChart::YMin() const { return parts->YMin(); }

double CurveChart::YMax() const { return parts->YMax(); }

QString CurveChart::NoteText() const { return parts->chart->title(); }

// The chart view, for callers that place or inspect the widget.
QWidget* CurveChart::View() const { return parts->view; }
