#pragma once

#include "results/spread_feeds.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>

// A chart of upright bars, one per item of an interval chart feed, each labelled under the plot
// and with its value text above it, on a value axis of fixed range. A thin widget over Qt
// Charts, which stays private to the chart layer.
class BarChart : public QWidget
{
    Q_OBJECT

public:
    explicit BarChart(QWidget* parent = nullptr);
    ~BarChart() override;

    // The value axis: its title, range and label format (a printf format such as "%.0f").
    void SetValueAxis(const QString& title, double min, double max, const QString& labelFormat);
    // A narrow chart: each bar labelled with its item's x under an axis title ("設定" over 1 to
    // 6) instead of the item's label.
    void SetCategoryTitle(const QString& title);
    // Shows the feed's items as bars from zero: each item's label under the plot, its value as
    // the bar's height and its value text above the bar, all bars in the first item's colour.
    // Intervals are not drawn (an IntervalSeries draws those).
    void SetBars(const IntervalChartFeed& feed);

    // What the chart shows, for tests and the window's screenshots.
    QStringList Categories() const;
    QList<double> Values() const;
    QColor BarColour() const;
    // The texts above the bars, and where each is drawn in the view.
    QStringList ValueTexts() const;
    QRectF ValueTextRect(int bar) const;
    // Where the top of each bar is drawn in the view.
    QPointF BarTop(int bar) const;
    QWidget* View() const;

private:
    void PlaceValueTexts();

    struct Parts;
    std::unique_ptr<Parts> parts;
};
