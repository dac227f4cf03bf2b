/*
 * Wraps a Qt Charts pie series in a chart view. SetSlices rebuilds the slices from feeds, treats
 * negative values as zero and frames each legend marker. An outlined white circle, parented to the
 * chart, is drawn in place of the pie whenever the slice total is zero and after Clear. The
 * circle's rectangle is recomputed from the plot area on every visibility change and whenever the
 * chart reports a new plot area, so it keeps the size the pie itself would have.
 */
#include "chart/pie_chart_view.h"

#include "chart/colour.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <algorithm>

namespace {

// Fraction of the plot area's smaller side that the pie fills; the empty circle uses the same
// fraction so the two match.
constexpr double kPieSize = 0.9;

} // namespace

PieChartView::PieChartView(const QString& seriesName, QWidget* parent)
    : QChartView(new QChart, parent)
    , series(new QPieSeries)
    , emptyCircle(new QGraphicsEllipseItem(chart()))
{
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    QChart* c = chart();
    c->setBackgroundRoundness(0);
    c->setDropShadowEnabled(false);
    c->layout()->setContentsMargins(0, 0, 0, 0);
    c->setMargins(QMargins(2, 2, 2, 2));
    c->setAnimationOptions(QChart::NoAnimation);
    series->setObjectName(seriesName);
    series->setName(seriesName);
    series->setPieSize(kPieSize);
    emptyCircle->setPen(QPen(QColor(160, 160, 160), 1));
    emptyCircle->setBrush(Qt::white);
    c->addSeries(series);
    ShowEmptyCircle(true);
    // The plot area moves on resizes and layout passes, so the circle is placed again each time.
    connect(c, &QChart::plotAreaChanged, this, [this] { PlaceEmptyCircle(); });
    QLegend* legend = c->legend();
    legend->setAlignment(Qt::AlignRight);
    legend->setMarkerShape(QLegend::MarkerShapeRectangle);
    QFont font = legend->font();
    font.setPixelSize(11);
    legend->setFont(font);
}

PieChartView::~PieChartView() = default;

void PieChartView::SetSlices(std::span<const PieSliceFeed> slices)
{
    series->clear();
    // Summed as long long so that many large slice values cannot wrap before the zero test below.
    long long total = 0;
    for (const PieSliceFeed& feed : slices) {
        // A value of -5 becomes 0 here, so it neither draws a slice nor adds to the total.
        const int value = std::max(feed.value, 0);
        total += value;
        QPieSlice* slice = series->append(QString::fromStdString(feed.label), value);
        slice->setBrush(FromRgb(feed.colour));
        // An empty slice would still draw its edge as a line from the centre.
        slice->setPen(value > 0 ? QPen(QColor(64, 64, 64), 1) : QPen(Qt::NoPen));
        slice->setLabelVisible(false);
    }
    // Every legend symbol gets a frame, so white and empty slices stay visible there.
    for (QLegendMarker* marker : chart()->legend()->markers(series))
        marker->setPen(QPen(QColor(64, 64, 64), 1));
    // An empty span also leaves the total at 0, so no slices at all shows the circle too.
    ShowEmptyCircle(total == 0);
}

void PieChartView::Clear()
{
    series->clear();
    ShowEmptyCircle(true);
}

void PieChartView::ShowEmptyCircle(bool shown)
{
    emptyCircle->setVisible(shown);
    PlaceEmptyCircle();
}

// Where the pie itself would be: centred in the plot area, kPieSize of its smaller side.
void PieChartView::PlaceEmptyCircle()
{
    const QRectF plot = chart()->plotArea();
    // For a 200x150 plot area: radius = 150 * 0.9 / 2 = 67.5, giving a 135-pixel circle centred on
    // the plot.
    const double radius = std::min(plot.width(), plot.height()) * kPieSize / 2;
    emptyCircle->setRect(
        QRectF(plot.center().x() - radius, plot.center().y() - radius, 2 * radius, 2 * radius));
}

bool PieChartView::ShowsEmptyCircle() const { return emptyCircle->isVisible(); }
