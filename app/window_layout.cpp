/*
 * Computes control rectangles for a client area from their designed places plus the room beyond
 * kDesignedClientSize; a smaller size counts as no extra room. The constructor splits the extra
 * height once, and each rectangle adds its share to fixed designed coordinates, so stacked
 * controls keep their gaps.
 */
#include "app/window_layout.h"

#include <algorithm>

WindowLayout::WindowLayout(QSize size)
    : extraWidth(std::max(0, size.width() - kDesignedClientSize.width()))
{
    const int extraHeight = std::max(0, size.height() - kDesignedClientSize.height());
    // Integer division leaves the remainder to the slump graph: 101 extra pixels give 40, 20 and
    // 41.
    pagesHeight = extraHeight * 2 / 5;
    barsHeight = extraHeight / 5;
    slumpHeight = extraHeight - pagesHeight - barsHeight;
}

QRect WindowLayout::GroupBox2() const { return { 340, 4, 261 + extraWidth, 69 }; }

QRect WindowLayout::PageControl1() const { return { 4, 76, 597 + extraWidth, 209 + pagesHeight }; }

QRect WindowLayout::SlumpChart2() const
{
    return { 4, 284 + pagesHeight, 597 + extraWidth, 149 + barsHeight };
}

QRect WindowLayout::SlumpChart() const
{
    return { 4, 428 + pagesHeight + barsHeight, 597 + extraWidth, 217 + slumpHeight };
}

QRect WindowLayout::GroupBox1() const
{
    return { 4, 648 + pagesHeight + barsHeight + slumpHeight, 597 + extraWidth, 29 };
}

QRect WindowLayout::PageList(const QRect& designed) const
{
    return designed.adjusted(0, 0, extraWidth, pagesHeight);
}

QRect WindowLayout::TableList(
    const QRect& designed, int neededWidth, const QRect& designedPie) const
{
    const QRect list = designed.adjusted(0, 0, extraWidth / 2, pagesHeight);
    // The pie's share of the extra width, minus kMinPieWidth, is what the list may take; negative
    // room is clamped to zero below.
    const int pieRoom = designedPie.width() + extraWidth - extraWidth / 2 - kMinPieWidth;
    const int growth = std::clamp(neededWidth - list.width(), 0, std::max(0, pieRoom));
    return list.adjusted(0, 0, growth, 0);
}

QRect WindowLayout::PieArea(const QRect& designed, int listGrowth) const
{
    return designed.adjusted(extraWidth / 2 + listGrowth, 0, extraWidth, pagesHeight);
}
