#include "chart/line_chart.h"

#include "chart/simple_chart.h"
#include "plotting/axis_scale.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

namespace {

// Line colours in order; the mark is grey.
const QList<QColor> kLineColours { QColor(0x33, 0x66, 0xcc), QColor(0xdd, 0x44, 0x22),
    QColor(0x22, 0x99, 0x44), QColor(0x88, 0x44, 0xaa) };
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

void LineChart::SetLines(const QStringList& names, const QList<QList<QPointF>>& lines)
{
    QChart* chart = parts->view->chart();
    while (parts->lines.size() > names.size()) {
        QLineSeries* line = parts->lines.takeLast();
        chart->removeSeries(line);
        delete line;
    }
    while (parts->lines.size() < names.size()) {
        auto* line = new QLineSeries;
        line->setPen(QPen(kLineColours[parts->lines.size() % kLineColours.size()], 2));
        chart->addSeries(line);
        line->attachAxis(parts->x);
        line->attachAxis(parts->y);
        parts->lines.push_back(line);
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        parts->lines[i]->setName(names[i]);
        parts->lines[i]->replace(i < lines.size() ? lines[i] : QList<QPointF>());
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

double LineChart::MarkX() const { return parts->markX; }

QWidget* LineChart::View() const { return parts->view; }
