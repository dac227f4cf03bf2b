/*
 * Builds the bare QChart and the frameless view that fills the owner widget for the simple charts.
 * Also sets a value axis's range and tick step in the order that keeps the tick count small at
 * each step.
 */
#include "chart/simple_chart.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QVBoxLayout>
#include <QValueAxis>

QChartView* NewSimpleChartView(QWidget* owner, const QString& viewName, bool antialiased)
{
    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    // The layout margins are zero, so these 4 pixels are the only space around the plot.
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* view = new QChartView(chart, owner);
    view->setObjectName(viewName);
    view->setFrameShape(QFrame::NoFrame);
    view->setRenderHint(QPainter::Antialiasing, antialiased);
    // The new layout is installed on owner, so owner must not already have one.
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return view;
}

QFont SimpleChartFont(const QWidget* owner)
{
    QFont font = owner->font();
    font.setPixelSize(11);
    return font;
}

void SetAxisRangeAndStep(QValueAxis* axis, double min, double max, double step)
{
    axis->setTickType(QValueAxis::TicksDynamic);
    // Example: from 0 to 30000 with step 1000 to 0 to 100 with step 10. The step shrinks, so the
    // range is narrowed first, and at no point are 3000 ticks made.
    if (step >= axis->tickInterval()) {
        axis->setTickInterval(step);
        axis->setRange(min, max);
    } else {
        axis->setRange(min, max);
        axis->setTickInterval(step);
    }
}
