#include "chart/line_chart.h"

#include "chart/colour.h"
#include "chart/simple_chart.h"
#include "plotting/axis_scale.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

namespace {

const QColor kMarkColour(0x80, 0x80, 0x80);

// At most this many labels on an axis, at steps of 1, 2 or 5 times a power of ten.
constexpr int kMaxXLabels = 7;
constexpr int kMaxYLabels = 6;

void SetRange(QValueAxis* axis, double min, double max, int maxLabels)
{
    axis->setRange(min, max);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(min);
    axis->setTickInterval(NiceStep(max - min, maxLabels, 1));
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
}

LineChart::~LineChart() = default;

void LineChart::SetAxes(const QString& xTitle, double xMin, double xMax, const QString& xFormat,
    const QString& yTitle, double yMin, double yMax, const QString& yFormat)
{
    parts->x->setTitleText(xTitle);
    SetRange(parts->x, xMin, xMax, kMaxXLabels);
    parts->x->setLabelFormat(xFormat);
    parts->y->setTitleText(yTitle);
    SetRange(parts->y, yMin, yMax, kMaxYLabels);
    parts->y->setLabelFormat(yFormat);
    SetMark(parts->markX);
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
