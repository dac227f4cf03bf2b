#pragma once

#include <QRect>
#include <QSize>

// The main window's client area (between the menu bar and the status bar) as designed, at
// 96 pixels per inch; the window opens at this size and cannot be made smaller.
inline constexpr QSize kDesignedClientSize { 606, 676 };

// Where the controls that grow go in a client area of `size`. At the designed size every
// control is at its designed place. Extra width goes to the summary, the tab pages, the graphs
// and the marker boxes; extra height to the tab pages (two fifths), the bonus graph (one fifth)
// and the slump graph (the rest), the marker boxes staying below the graphs.
class WindowLayout
{
public:
    explicit WindowLayout(QSize size);

    QRect GroupBox2() const;
    QRect PageControl1() const;
    QRect SlumpChart2() const;
    QRect SlumpChart() const;
    QRect GroupBox1() const;

    // Inside a tab page, from a control's designed place: a list that takes all the page's
    // extra room; a table list that takes half the extra width, and more when its columns need
    // `neededWidth` (the pie beside it giving up room down to kMinPieWidth); and the pie beside
    // a table list `listGrowth` wider than TableList(designed, 0).
    QRect PageList(const QRect& designed) const;
    QRect TableList(const QRect& designed, int neededWidth, const QRect& designedPie) const;
    QRect PieArea(const QRect& designed, int listGrowth) const;

    // The narrowest a pie and its legend are drawn beside a table.
    static constexpr int kMinPieWidth = 200;

private:
    int extraWidth;
    int pagesHeight;
    int barsHeight;
    int slumpHeight;
};
