/*
 * Builds grouped bar charts with Qt Charts, turning a GroupedBarsFeed into one area series per
 * series plus one line series per whisker. Show tears down everything from the last feed, rebuilds
 * the category labels, fits the value axis to zero and all finite values, then lays out each bar
 * in category units. Parts keeps the per-bar geometry and whisker series, so BarRect and Whisker
 * can answer in view pixels and data values without searching the chart.
 */
#include "chart/grouped_bar_chart.h"

#include "chart/colour.h"
#include "chart/simple_chart.h"
#include "plotting/axis_scale.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QContextMenuEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <cmath>
#include <limits>

namespace {

// The share of a category the bars of its group take, and of a bar its whisker's caps.
constexpr double kGroupWidth = 0.8;
constexpr double kCapShare = 0.3;
// Upper bound on value-axis label steps, passed to both FitRange and NiceStep.
constexpr int kMaxValueLabels = 8;
const QColor kWhiskerColour(0x30, 0x30, 0x30);

// A bar's span on the category axis and its height; the NaN default marks a category with no bar.
struct Bar
{
    double left = 0;
    double right = 0;
    double value = std::numeric_limits<double>::quiet_NaN();
};

} // namespace

struct GroupedBarChart::Parts
{
    QChartView* view = nullptr;
    QChart* chart = nullptr;
    QCategoryAxis* categories = nullptr;
    QValueAxis* values = nullptr;
    // One area per feed series, in feed order; BarRect indexes it by series.
    QList<QAreaSeries*> areas;
    // bars[series][category]; whiskers likewise, null where there is none.
    std::vector<std::vector<Bar>> bars;
    std::vector<std::vector<QLineSeries*>> whiskers;
    QStringList legendNames; // of the series in the legend, in order

    // addSeries must come before attachAxis and before the legend lookup, since a series has no
    // legend markers until it is on the chart.
    void Attach(QAbstractSeries* series, bool inLegend)
    {
        chart->addSeries(series);
        series->attachAxis(categories);
        series->attachAxis(values);
        for (QLegendMarker* marker : chart->legend()->markers(series))
            marker->setVisible(inLegend);
        if (inLegend)
            legendNames.push_back(series->name());
    }
};

GroupedBarChart::GroupedBarChart(QWidget* parent)
    : QWidget(parent)
    , parts(std::make_unique<Parts>())
{
    parts->view = NewSimpleChartView(this, QStringLiteral("GroupedBarChartView"), true);
    parts->chart = parts->view->chart();
    const QFont font = SimpleChartFont(this);
    parts->categories = new QCategoryAxis;
    parts->categories->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    parts->categories->setGridLineVisible(false);
    parts->values = new QValueAxis;
    for (QAbstractAxis* axis :
        std::initializer_list<QAbstractAxis*> { parts->categories, parts->values }) {
        axis->setLabelsFont(font);
        axis->setTitleFont(font);
    }
    parts->chart->addAxis(parts->categories, Qt::AlignBottom);
    parts->chart->addAxis(parts->values, Qt::AlignLeft);
    parts->chart->legend()->setAlignment(Qt::AlignTop);
    parts->chart->legend()->setFont(font);
    // Right clicks land on the viewport, not on this widget, so they are caught there.
    parts->view->viewport()->installEventFilter(this);
}

GroupedBarChart::~GroupedBarChart() = default;

// An empty feed leaves no series and no categories, and a value range fitted to just zero.
void GroupedBarChart::Clear() { Show(GroupedBarsFeed {}); }

void GroupedBarChart::Show(const GroupedBarsFeed& feed)
{
    Parts& p = *parts;
    // removeAllSeries deletes the series, so every stored pointer to them is dropped or reassigned
    // next.
    p.chart->removeAllSeries();
    p.areas.clear();
    p.legendNames.clear();
    p.bars.assign(feed.series.size(), {});
    p.whiskers.assign(feed.series.size(), {});

    // Category c is labelled between boundaries c-0.5 and c+0.5, so its label is centred on c,
    // where its group of bars is centred.
    for (const QString& label : p.categories->categoriesLabels())
        p.categories->remove(label);
    const auto count = static_cast<double>(feed.categories.size());
    p.categories->setStartValue(-0.5);
    for (std::size_t c = 0; c < feed.categories.size(); ++c)
        p.categories->append(
            QString::fromStdString(feed.categories[c]), static_cast<double>(c) + 0.5);
    // With no categories the range is still -0.5 to 0.5 rather than empty.
    p.categories->setRange(-0.5, std::max(count, 1.0) - 0.5);

    // The value range holds zero, every bar and every whisker.
    double low = 0;
    double high = 0;
    for (const GroupedBarSeriesFeed& series : feed.series) {
        for (const std::vector<double>* values : { &series.values, &series.low, &series.high }) {
            for (const double v : *values) {
                if (std::isfinite(v)) {
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
            }
        }
    }
    // Integer labels get a minimum step of 1; other formats get none.
    const double minStep = feed.labelFormat == "%d" ? 1 : 0;
    const AxisRange range = FitRange(low, high, kMaxValueLabels, minStep);
    p.values->setTitleText(QString::fromStdString(feed.valueTitle));
    p.values->setLabelFormat(QString::fromStdString(feed.labelFormat));
    // Anchoring ticks at zero puts a gridline on the bars' baseline.
    p.values->setTickAnchor(0);
    SetAxisRangeAndStep(
        p.values, range.min, range.max, NiceStep(range.max - range.min, kMaxValueLabels, minStep));

    // The group's 0.8 is split evenly: with two series each bar is 0.4 wide.
    const double width
        = kGroupWidth / static_cast<double>(std::max<std::size_t>(feed.series.size(), 1));
    for (std::size_t s = 0; s < feed.series.size(); ++s) {
        const GroupedBarSeriesFeed& series = feed.series[s];
        const QColor colour = FromRgb(series.colour);
        QList<QPointF> outline;
        for (std::size_t c = 0; c < feed.categories.size(); ++c) {
            Bar bar;
            // For series 1 of 2 in category 2: left = 2 - 0.4 + 1 * 0.4 = 2.0, right = 2.4.
            bar.left = static_cast<double>(c) - kGroupWidth / 2 + static_cast<double>(s) * width;
            bar.right = bar.left + width;
            // A category past the end of values keeps the NaN default and gets no bar.
            if (c < series.values.size())
                bar.value = series.values[c];
            p.bars[s].push_back(bar);
            QLineSeries* whisker = nullptr;
            if (std::isfinite(bar.value)) {
                // Each bar is traced from zero up or down and back to zero, so one outline draws
                // all of a series' bars, running along zero between them.
                outline << QPointF(bar.left, 0) << QPointF(bar.left, bar.value)
                        << QPointF(bar.right, bar.value) << QPointF(bar.right, 0);
                // An end absent from its list stands at the bar's value; a NaN end leaves the bar
                // without a whisker.
                const double lowEnd = c < series.low.size() ? series.low[c] : bar.value;
                const double highEnd = c < series.high.size() ? series.high[c] : bar.value;
                if (std::isfinite(lowEnd) && std::isfinite(highEnd)) {
                    const double centre = (bar.left + bar.right) / 2;
                    const double cap = width * kCapShare;
                    whisker = new QLineSeries;
                    // Low cap, stem, high cap; Whisker reads points 2 and 3 as the stem's low and
                    // high ends.
                    whisker->replace({ QPointF(centre - cap, lowEnd), QPointF(centre + cap, lowEnd),
                        QPointF(centre, lowEnd), QPointF(centre, highEnd),
                        QPointF(centre - cap, highEnd), QPointF(centre + cap, highEnd) });
                    whisker->setPen(QPen(kWhiskerColour, 1.5));
                }
            }
            p.whiskers[s].push_back(whisker);
        }
        // The area fills between the outline and a zero baseline spanning every category.
        auto* upper = new QLineSeries;
        upper->replace(outline);
        auto* lower = new QLineSeries;
        lower->replace({ QPointF(-0.5, 0), QPointF(count - 0.5, 0) });
        auto* area = new QAreaSeries(upper, lower);
        // Parented to the area so they are freed with it when the chart deletes the area.
        upper->setParent(area);
        lower->setParent(area);
        area->setName(QString::fromStdString(series.name));
        area->setBrush(colour);
        area->setPen(QPen(colour.darker(140), 1));
        p.Attach(area, true);
        p.areas.push_back(area);
    }
    // Whiskers over every bar.
    for (const auto& row : p.whiskers) {
        for (QLineSeries* whisker : row) {
            if (whisker != nullptr)
                p.Attach(whisker, false);
        }
    }
    // With no series the legend is hidden, and LegendNames then returns an empty list.
    p.chart->legend()->setVisible(!p.legendNames.isEmpty());
}

bool GroupedBarChart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parts->view->viewport() && event->type() == QEvent::ContextMenu) {
        emit ContextMenuRequested(static_cast<QContextMenuEvent*>(event)->globalPos());
        // Returning true consumes the event, so the view shows no menu of its own.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QStringList GroupedBarChart::Categories() const { return parts->categories->categoriesLabels(); }

QStringList GroupedBarChart::LegendNames() const
{
    return parts->chart->legend()->isVisible() ? parts->legendNames : QStringList();
}

QRectF GroupedBarChart::BarRect(int series, int category) const
{
    // Indices are not checked; they must lie within the last feed's series and categories.
    const Bar& bar
        = parts->bars[static_cast<std::size_t>(series)][static_cast<std::size_t>(category)];
    if (!std::isfinite(bar.value))
        return {};
    QAreaSeries* area = parts->areas[series];
    // Data values go through the area's axes to chart position, then scene, then viewport pixels.
    const auto toView = [&](QPointF value) {
        return parts->view->viewportTransform().map(
            parts->chart->mapToScene(parts->chart->mapToPosition(value, area)));
    };
    // Normalised so a bar below zero, whose value corner lies under its zero corner, still has
    // positive height.
    return QRectF(
        QPointF(toView(QPointF(bar.left, bar.value))), QPointF(toView(QPointF(bar.right, 0))))
        .normalized();
}

QList<double> GroupedBarChart::Whisker(int series, int category) const
{
    const QLineSeries* whisker
        = parts->whiskers[static_cast<std::size_t>(series)][static_cast<std::size_t>(category)];
    if (whisker == nullptr)
        return {};
    return { whisker->at(2).y(), whisker->at(3).y() };
}

double GroupedBarChart::ValueMin() const { return parts->values->min(); }

double GroupedBarChart::ValueMax() const { return parts->values->max(); }

QWidget* GroupedBarChart::View() const { return parts->view; }
