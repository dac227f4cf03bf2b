// The window uses Qt Widgets, but Qt Charts only through the chart layer.
#include "chart/result_charts.h"
#include <QWidget>
#include <QtCharts/QChartView>
