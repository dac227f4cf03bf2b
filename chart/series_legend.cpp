/*
 * Sizes and paints a legend box for a graphics scene. Layout derives the row height, the symbol
 * size and the box from the font and the widest label, and paint only reads those cached values.
 * Every setter that changes the font or the entries therefore has to call Layout. With no entries
 * the box keeps its padding and symbol width, but nothing is painted.
 */
#include "chart/series_legend.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kPadding = 4;
constexpr double kGap = 4;

} // namespace

SeriesLegendItem::SeriesLegendItem(QGraphicsItem* parent)
    : QGraphicsItem(parent)
{
    // Runs once here so the box and row sizes are valid before any setter is called.
    Layout();
}

void SeriesLegendItem::SetFont(const QFont& legendFont)
{
    font = legendFont;
    Layout();
}

void SeriesLegendItem::SetEntries(std::vector<Entry> legendEntries)
{
    entries = std::move(legendEntries);
    Layout();
}

void SeriesLegendItem::Layout()
{
    // boundingRect depends on box, so the scene must be told before box changes; otherwise it
    // keeps the old extent and leaves stale pixels behind.
    prepareGeometryChange();
    const QFontMetricsF metrics(font);
    // Example: a font height of 13.4 gives a row height of 14 + 2 = 16 and a symbol size of
    // floor(9.38) = 9, never under 5.
    rowHeight = std::ceil(metrics.height()) + 2;
    symbolSize = std::max(5.0, std::floor(metrics.height() * 0.7));
    double labelWidth = 0;
    for (const Entry& entry : entries)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(entry.label));
    // Continuing the example with three labels, the widest 60.2 wide: the box is 8 + 9 + 4 + 61 =
    // 82 wide and 8 + 3 * 16 = 56 tall.
    box = QRectF(0, 0, 2 * kPadding + symbolSize + kGap + std::ceil(labelWidth),
        2 * kPadding + rowHeight * static_cast<double>(entries.size()));
    update();
}

// One pixel on each side leaves room for the frame drawn on the box edge.
QRectF SeriesLegendItem::boundingRect() const { return box.adjusted(-1, -1, 1, 1); }

void SeriesLegendItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (entries.empty())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setPen(QPen(QColor(128, 128, 128), 0));
    painter->setBrush(QColor(255, 255, 255, 235));
    painter->drawRect(box);
    painter->setFont(font);
    painter->setPen(Qt::black);
    double y = kPadding;
    for (const Entry& entry : entries) {
        // The symbol is centred in its row: (16 - 9) / 2 = 3.5 from the row top.
        const QRectF symbol(kPadding, y + (rowHeight - symbolSize) / 2, symbolSize, symbolSize);
        // A null symbol leaves its slot empty, so the labels still line up.
        if (!entry.symbol.isNull())
            painter->drawImage(symbol, entry.symbol);
        const QRectF text(
            kPadding + symbolSize + kGap, y, box.width() - symbol.right() - kGap, rowHeight);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, entry.label);
        y += rowHeight;
    }
}
