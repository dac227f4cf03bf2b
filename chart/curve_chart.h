#pragma once

#include "results/curve_chart_feed.h"

#include <QList>
#include <QPointF>
#include <QStringList>
#include <QWidget>
#include <memory>

// A chart of fractional curves (a CurveChartFeed): translucent bands at the back, dotted curves,
// lines over them, marked points with their texts on top, dashed rules across the plot with
// their labels, a legend of the named curves and the feed's note as the chart's title. The y
// axis is linear or logarithmic as the feed says. A thin widget over Qt Charts, which stays
// private to the chart layer.
class CurveChart : public QWidget
{
    Q_OBJECT

public:
    explicit CurveChart(QWidget* parent = nullptr);
    ~CurveChart() override;

    // Replaces what the chart shows.
    void Show(const CurveChartFeed& feed);
    void Clear();

    // What the chart shows, for tests and the window's screenshots.
    QStringList LegendNames() const;
    QList<QPointF> LinePoints(int line) const;
    // The points of a line that are drawn: the lowest and highest of each pair of pixel columns.
    QList<QPointF> DrawnLinePoints(int line) const;
    QList<QPointF> DotPoints(int curve) const;
    QList<QPointF> BandPoints(int band, bool upper) const;
    // The points of a band's edge that are drawn: the outermost of each pair of pixel columns.
    QList<QPointF> DrawnBandPoints(int band, bool upper) const;
    QColor LineColour(int line) const;
    QStringList MarkTexts() const;
    QStringList RuleTexts() const;
    // Where a mark's point and a rule's label are drawn in the view.
    QPointF MarkPosition(int mark) const;
    QRectF MarkTextRect(int mark) const;
    QRectF RuleTextRect(int rule) const;
    // Where a data point is drawn in the view.
    QPointF PositionOf(QPointF value) const;
    bool Logarithmic() const;
    double YMin() const;
    double YMax() const;
    QString NoteText() const;
    QWidget* View() const;

signals:
    // A right click on the chart, at a global screen position.
    void ContextMenuRequested(const QPoint& globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceTexts();

    struct Parts;
    std::unique_ptr<Parts> parts;
};
