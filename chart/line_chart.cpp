#include "chart/line_chart.h"

#include "chart/colour.h"
#include "chart/simple_chart.h"
#include "plotting/axis_scale.h"

#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

const QColor kMarkColour(0x80, 0x80, 0x80);

// At most this many steps between labels on an axis, at steps of 1, 2 or 5 times a power of
// ten, and fewer where the plot is too small for them.
constexpr int kMaxXLabels = 7;
constexpr int kMaxYLabels = 6;

void SetRange(QValueAxis* axis, double min, double max)
{
    axis->setRange(min, max);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(min);
}

// The padding Qt Charts keeps on either side of an axis label (see ChartView).
constexpr double kLabelPadding = 4;

// The label step of an axis `pixels` long whose labels need `labelPixels` each: as many ticks
// from the axis's minimum as have room for their labels whole, and no more than maxSteps steps.
void FitStep(QValueAxis* axis, double pixels, double labelPixels, int maxSteps)
{
    const int ticks = std::min(maxSteps + 1, MaxTicks(pixels, labelPixels, kLabelPadding));
    axis->setTickInterval(TickStep(axis->min(), axis->max(), axis->min(), ticks, 1));
}

} // namespace

struct LineChart::Parts
{
    QChartView* view = nullptr;
    QValueAxis* x = nullptr;
    QValueAxis* y = nullptr;
    QList<QLineSeries*> lines;
    QLineSeries* mark = nullptr;
    double markX = 0;
};

LineChart::LineChart(QWidget* parent)
    : QWidget(parent)
    , parts(std::make_unique<Parts>())
{
    parts->view = NewSimpleChartView(this, QStringLiteral("LineChartView"), true);
    QChart* chart = parts->view->chart();

    const QFont font = SimpleChartFont(this);
    parts->x = new QValueAxis;
    parts->y = new QValueAxis;
    for (QValueAxis* axis : { parts->x, parts->y }) {
        axis->setLabelsFont(font);
        axis->setTitleFont(font);
    }
    chart->addAxis(parts->x, Qt::AlignBottom);
    chart->addAxis(parts->y, Qt::AlignLeft);
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->legend()->setFont(font);

    parts->mark = new QLineSeries;
    QPen dashed(kMarkColour, 1, Qt::DashLine);
    parts->mark->setPen(dashed);
    chart->addSeries(parts->mark);
    parts->mark->attachAxis(parts->x);
    parts->mark->attachAxis(parts->y);
    // The mark is not a line of the data: no legend entry.
    chart->legend()->markers(parts->mark).front()->setVisible(false);
    connect(chart, &QChart::plotAreaChanged, this, &LineChart::FitSteps);
}

LineChart::~LineChart() = default;

void LineChart::SetAxes(const QString& xTitle, double xMin, double xMax, const QString& xFormat,
    const QString& yTitle, double yMin, double yMax, const QString& yFormat)
{
    parts->x->setTitleText(xTitle);
    SetRange(parts->x, xMin, xMax);
    parts->x->setLabelFormat(xFormat);
    parts->y->setTitleText(yTitle);
    SetRange(parts->y, yMin, yMax);
    parts->y->setLabelFormat(yFormat);
    FitSteps();
    SetMark(parts->markX);
}

void LineChart::FitSteps()
{
    const QRectF plot = parts->view->chart()->plotArea();
    const QFontMetricsF metrics(parts->x->labelsFont());
    const double widest = metrics.horizontalAdvance(QString::number(
        std::llround(std::max(std::abs(parts->x->min()), std::abs(parts->x->max())))));
    // Before the first layout the plot has no size: the most steps, fitted again once laid out.
    const bool laidOut = plot.width() >= 1 && plot.height() >= 1;
    FitStep(parts->x, laidOut ? plot.width() : 1e6, std::ceil(widest) + 2, kMaxXLabels);
    FitStep(parts->y, laidOut ? plot.height() : 1e6, std::ceil(metrics.height()) + 2, kMaxYLabels);
}

void LineChart::SetLines(const std::vector<CurveFeed>& curves)
{
    QChart* chart = parts->view->chart();
    const auto count = static_cast<qsizetype>(curves.size());
    while (parts->lines.size() > count) {
        QLineSeries* line = parts->lines.takeLast();
        chart->removeSeries(line);
        delete line;
    }
    while (parts->lines.size() < count) {
        auto* line = new QLineSeries;
        chart->addSeries(line);
        line->attachAxis(parts->x);
        line->attachAxis(parts->y);
        parts->lines.push_back(line);
    }
    for (qsizetype i = 0; i < count; ++i) {
        const CurveFeed& curve = curves[static_cast<std::size_t>(i)];
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(curve.points.size()));
        for (const CurvePoint& p : curve.points)
            points.push_back(QPointF(p.x, p.y));
        parts->lines[i]->setName(QString::fromStdString(curve.name));
        parts->lines[i]->setPen(QPen(FromRgb(curve.colour), 2));
        parts->lines[i]->replace(points);
    }
}

void LineChart::SetMark(double x)
{
    parts->markX = x;
    parts->mark->replace({ QPointF(x, parts->y->min()), QPointF(x, parts->y->max()) });
}

QStringList LineChart::LineNames() const
{
    QStringList names;
    for (const QLineSeries* line : parts->lines)
        names.push_back(line->name());
    return names;
}

QList<QPointF> LineChart::LinePoints(int line) const { return parts->lines[line]->points(); }

QColor LineChart::LineColour(int line) const { return parts->lines[line]->pen().color(); }

double LineChart::MarkX() const { return parts->markX; }

QWidget* LineChart::View() const { return parts->view; }
