#include "chart/bar_chart.h"

#include "chart/simple_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QValueAxis>

namespace {

const QColor kBarColour(0x33, 0x66, 0xcc);

} // namespace

struct BarChart::Parts
{
    QChartView* view = nullptr;
    QBarSeries* series = nullptr;
    QBarSet* set = nullptr;
    QBarCategoryAxis* categoryAxis = nullptr;
    QValueAxis* valueAxis = nullptr;
};

BarChart::BarChart(QWidget* parent)
    : QWidget(parent)
    , parts(std::make_unique<Parts>())
{
    // Upright bars are crisper without smoothing.
    parts->view = NewSimpleChartView(this, QStringLiteral("BarChartView"), false);
    QChart* chart = parts->view->chart();
    chart->legend()->hide();

    parts->series = new QBarSeries;
    parts->set = new QBarSet(QString());
    parts->set->setColor(kBarColour);
    parts->set->setBorderColor(kBarColour.darker(130));
    parts->series->append(parts->set);
    chart->addSeries(parts->series);
    parts->series->setLabelsVisible(true);
    parts->series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    parts->series->setLabelsPrecision(3);

    const QFont font = SimpleChartFont(this);
    parts->categoryAxis = new QBarCategoryAxis;
    parts->categoryAxis->setLabelsFont(font);
    parts->valueAxis = new QValueAxis;
    parts->valueAxis->setLabelsFont(font);
    parts->valueAxis->setTitleFont(font);
    parts->set->setLabelFont(font);
    parts->set->setLabelColor(Qt::black);
    chart->addAxis(parts->categoryAxis, Qt::AlignBottom);
    chart->addAxis(parts->valueAxis, Qt::AlignLeft);
    parts->series->attachAxis(parts->categoryAxis);
    parts->series->attachAxis(parts->valueAxis);
}

BarChart::~BarChart() = default;

void BarChart::SetValueAxis(
    const QString& title, double min, double max, const QString& labelFormat)
{
    parts->valueAxis->setTitleText(title);
    parts->valueAxis->setRange(min, max);
    parts->valueAxis->setLabelFormat(labelFormat);
}

void BarChart::SetBarLabelFormat(const QString& format) { parts->series->setLabelsFormat(format); }

void BarChart::SetBars(const QStringList& categories, const QList<double>& values)
{
    if (parts->categoryAxis->categories() != categories)
        parts->categoryAxis->setCategories(categories);
    if (parts->set->count() == values.size()) {
        for (int i = 0; i < values.size(); ++i)
            parts->set->replace(i, values[i]);
    } else {
        parts->set->remove(0, parts->set->count());
        parts->set->append(values);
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

QWidget* BarChart::View() const { return parts->view; }
