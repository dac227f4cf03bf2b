#include "chart/simple_chart.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QVBoxLayout>

QChartView* NewSimpleChartView(QWidget* owner, const QString& viewName, bool antialiased)
{
    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* view = new QChartView(chart, owner);
    view->setObjectName(viewName);
    view->setFrameShape(QFrame::NoFrame);
    view->setRenderHint(QPainter::Antialiasing, antialiased);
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
