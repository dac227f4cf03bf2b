#pragma once

#include <QFont>
#include <QString>

QT_BEGIN_NAMESPACE
class QChartView;
class QWidget;
QT_END_NAMESPACE

// What the simple charts (BarChart, LineChart) share: a plain chart without animation or
// shadow in a frameless view that fills `owner`, and the small font of their axes and texts.

QChartView* NewSimpleChartView(QWidget* owner, const QString& viewName, bool antialiased);
QFont SimpleChartFont(const QWidget* owner);
