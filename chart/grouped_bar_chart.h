#pragma once

#include "results/grouped_bars_feed.h"

#include <QList>
#include <QPointF>
#include <QStringList>
#include <QWidget>
#include <memory>

// Bars from zero in groups along a category axis (a GroupedBarsFeed): in each category one bar
// per series, side by side in the series' order and colours, each with a whisker from its
// interval's low to its high end, and a legend of the series. A thin widget over Qt Charts,
// which stays private to the chart layer.
class GroupedBarChart : public QWidget
{
    Q_OBJECT

public:
    explicit GroupedBarChart(QWidget* parent = nullptr);
    ~GroupedBarChart() override;

    // Replaces what the chart shows.
    void Show(const GroupedBarsFeed& feed);
    void Clear();

    // What the chart shows, for tests and the window's screenshots.
    QStringList Categories() const;
    QStringList LegendNames() const;
    // The bar of a series in a category as drawn in the view (empty where there is none), and
    // its whisker's ends in data values (low, high), none where it has no interval.
    QRectF BarRect(int series, int category) const;
    QList<double> Whisker(int series, int category) const;
    double ValueMin() const;
    double ValueMax() const;
    QWidget* View() const;

signals:
    // A right click on the chart, at a global screen position.
    void ContextMenuRequested(const QPoint& globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Parts;
    std::unique_ptr<Parts> parts;
};
