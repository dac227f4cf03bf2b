#pragma once

#include "results/chart_feeds.h"

#include <QChartView>
#include <span>

QT_BEGIN_NAMESPACE
class QGraphicsEllipseItem;
class QPieSeries;
QT_END_NAMESPACE

// A flat pie without title and without texts on the slices, with a legend at the right that
// lists every slice's label beside its colour. A pie whose values are all zero is drawn as an
// empty outlined circle, its legend still listing the labels.
class PieChartView : public QChartView
{
    Q_OBJECT

public:
    explicit PieChartView(const QString& seriesName, QWidget* parent = nullptr);
    ~PieChartView() override;

    // Replaces the slices. Negative values (only a damaged file could give them) count as zero.
    void SetSlices(std::span<const PieSliceFeed> slices);
    void Clear();

    QPieSeries* Series() const { return series; }
    bool ShowsEmptyCircle() const;

private:
    void ShowEmptyCircle(bool shown);
    void PlaceEmptyCircle();

    QPieSeries* series;
    QGraphicsEllipseItem* emptyCircle;
};
