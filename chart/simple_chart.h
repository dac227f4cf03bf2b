#pragma once

#include <QFont>
#include <QString>

QT_BEGIN_NAMESPACE
class QChartView;
class QValueAxis;
class QWidget;
QT_END_NAMESPACE

// What the simple charts (BarChart, LineChart) share: a plain chart without animation or
// shadow in a frameless view that fills `owner`, and the small font of their axes and texts.

QChartView* NewSimpleChartView(QWidget* owner, const QString& viewName, bool antialiased);
QFont SimpleChartFont(const QWidget* owner);

// Sets a value axis's range and its label step, in the order that keeps it quick: the axis makes
// an item per tick at once, so a step too small for the new range (or for the old one) would
// make thousands.
void SetAxisRangeAndStep(QValueAxis* axis, double min, double max, double step);
