#pragma once

#include <QFont>
#include <QGraphicsItem>
#include <QImage>
#include <QString>
#include <vector>

// A legend box: one row per entry, a symbol and a plain label, on a white box with a grey frame.
// The chart places it; it lays out its rows itself.
class SeriesLegendItem : public QGraphicsItem
{
public:
    struct Entry
    {
        QImage symbol;
        QString label;
    };

    explicit SeriesLegendItem(QGraphicsItem* parent);

    void SetFont(const QFont& legendFont);
    void SetEntries(std::vector<Entry> legendEntries);
    const std::vector<Entry>& Entries() const { return entries; }
    QSizeF Size() const { return box.size(); }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void Layout();

    QFont font;
    std::vector<Entry> entries;
    QRectF box;
    double rowHeight = 0;
    double symbolSize = 0;
};
