/*
 * Wraps a Qt Charts bar chart with a single bar set in a QWidget, keeping the chart objects in a
 * private Parts struct. SetBars brings the categories, values, colour and one text item per bar
 * into line with a feed. PlaceValueTexts moves those texts whenever the values, the axis range or
 * the plot area change. The accessors map chart positions back to view coordinates.
 */
#include "chart/bar_chart.h"

#include "chart/colour.h"
#include "chart/simple_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QValueAxis>

// The view is a child of the widget; the series and axes belong to the chart once they are added.
// The texts are children of the chart and are deleted here only when the number of bars shrinks.
struct BarChart::Parts
{
    QChartView* view = nullptr;
    QBarSeries* series = nullptr;
    QBarSet* set = nullptr;
    QBarCategoryAxis* categoryAxis = nullptr;
    QValueAxis* valueAxis = nullptr;
    QList<QGraphicsSimpleTextItem*> valueTexts;
    QString categoryTitle;
};

BarChart::BarChart(QWidget* parent)
    : QWidget(parent)
    , parts(std::make_unique<Parts>())
{
    // Upright bars are crisper without smoothing.
    parts->view = NewSimpleChartView(this, QStringLiteral("BarChartView"), false);
    QChart* chart = parts->view->chart();
    // The single set has an empty name, so a legend would carry nothing.
    chart->legend()->hide();

    parts->series = new QBarSeries;
    parts->set = new QBarSet(QString());
    parts->series->append(parts->set);
    chart->addSeries(parts->series);

    const QFont font = SimpleChartFont(this);
    parts->categoryAxis = new QBarCategoryAxis;
    parts->categoryAxis->setLabelsFont(font);
    parts->valueAxis = new QValueAxis;
    parts->valueAxis->setLabelsFont(font);
    parts->valueAxis->setTitleFont(font);
    chart->addAxis(parts->categoryAxis, Qt::AlignBottom);
    chart->addAxis(parts->valueAxis, Qt::AlignLeft);
    parts->series->attachAxis(parts->categoryAxis);
    parts->series->attachAxis(parts->valueAxis);
    // Plot-area changes from resizes or layout move the bars, so the texts are re-placed each
    // time.
    connect(chart, &QChart::plotAreaChanged, this, &BarChart::PlaceValueTexts);
}

BarChart::~BarChart() = default;

void BarChart::SetValueAxis(
    const QString& title, double min, double max, const QString& labelFormat)
{
    parts->valueAxis->setTitleText(title);
    parts->valueAxis->setRange(min, max);
    parts->valueAxis->setLabelFormat(labelFormat);
    // A new range moves every bar top, so the texts follow at once.
    PlaceValueTexts();
}

void BarChart::SetCategoryTitle(const QString& title)
{
    parts->categoryTitle = title;
    parts->categoryAxis->setTitleText(title);
    parts->categoryAxis->setTitleFont(SimpleChartFont(this));
}

void BarChart::SetBars(const IntervalChartFeed& feed)
{
    QStringList categories;
    QList<double> values;
    for (const IntervalFeed& item : feed.items) {
        // Without a category title each bar shows the item's label; with one it shows the item's
        // x, so x 3 becomes "3".
        categories.push_back(parts->categoryTitle.isEmpty() ? QString::fromStdString(item.label)
                                                            : QString::number(item.x));
        values.push_back(item.value);
    }
    // An empty feed keeps the previous bar colour.
    if (!feed.items.empty()) {
        const QColor colour = FromRgb(feed.items.front().colour);
        parts->set->setColor(colour);
        parts->set->setBorderColor(colour.darker(130));
    }
    // Categories are replaced only when they differ, so an unchanged feed does not rebuild the
    // axis.
    if (parts->categoryAxis->categories() != categories)
        parts->categoryAxis->setCategories(categories);
    // With the same bar count the values are replaced in place; any other count empties the set
    // and appends the new values.
    if (parts->set->count() == values.size()) {
        for (int i = 0; i < values.size(); ++i)
            parts->set->replace(i, values[i]);
    } else {
        parts->set->remove(0, parts->set->count());
        parts->set->append(values);
    }

    QChart* chart = parts->view->chart();
    // Text items are trimmed or created until there is one per bar, each drawn above the chart at
    // a z 10 higher.
    while (parts->valueTexts.size() > values.size())
        delete parts->valueTexts.takeLast();
    while (parts->valueTexts.size() < values.size()) {
        auto* text = new QGraphicsSimpleTextItem(chart);
        text->setFont(SimpleChartFont(this));
        text->setBrush(Qt::black);
        text->setZValue(chart->zValue() + 10);
        parts->valueTexts.push_back(text);
    }
    for (qsizetype i = 0; i < values.size(); ++i)
        parts->valueTexts[i]->setText(
            QString::fromStdString(feed.items[static_cast<std::size_t>(i)].valueText));
    PlaceValueTexts();
}

void BarChart::PlaceValueTexts()
{
    // Each text stands centred just above its bar, wherever the plot area now lies.
    for (int i = 0; i < static_cast<int>(parts->valueTexts.size()); ++i) {
        QGraphicsSimpleTextItem* text = parts->valueTexts[i];
        // The category axis places bar i at x = i, so (i, value) maps to the centre of that bar's
        // top; the text is centred there, 2 px above it.
        const QPointF top = parts->view->chart()->mapToPosition(
            QPointF(static_cast<double>(i), parts->set->at(i)), parts->series);
        const QRectF box = text->boundingRect();
        text->setPos(top.x() - box.width() / 2, top.y() - box.height() - 2);
    }
}

QStringList BarChart::Categories() const { return parts->categoryAxis->categories(); }

QList<double> BarChart::Values() const
{
    QList<double> values;
    for (int i = 0; i < parts->set->count(); ++i)
        values.push_back(parts->set->at(i));
    return values;
}

QColor BarChart::BarColour() const { return parts->set->color(); }

QStringList BarChart::ValueTexts() const
{
    QStringList texts;
    for (const QGraphicsSimpleTextItem* text : parts->valueTexts)
        texts.push_back(text->text());
    return texts;
}

QRectF BarChart::ValueTextRect(int bar) const
{
    const QGraphicsSimpleTextItem* text = parts->valueTexts[bar];
    // The text's rect is mapped from item to scene to view coordinates; bar must be below the text
    // count.
    return parts->view->mapFromScene(text->mapToScene(text->boundingRect())).boundingRect();
}

QPointF BarChart::BarTop(int bar) const
{
    const QPointF top = parts->view->chart()->mapToPosition(
        QPointF(static_cast<double>(bar), parts->set->at(bar)), parts->series);
    // Chart coordinates go to the scene and then to the view, matching ValueTextRect.
    return parts->view->mapFromScene(parts->view->chart()->mapToScene(top));
}

QWidget* BarChart::View() const { return parts->view; }
