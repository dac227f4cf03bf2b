/*
 * Qt Test suite for ChartView that drives it with synthetic mouse events sent to its viewport. The
 * Chart fixture builds a shown 597×217 view with a fixed bottom axis, a self-scaling left axis, a
 * fixed right axis and a sawtooth line of 1,000 games, and calls DataChanged once the window is
 * laid out. The tests cover rubber-band zoom, zooming home, clicks, animated zoom, right-drag
 * scrolling and right clicks, the swallowed context menu event, redrawing at the detail of the
 * window and width, refitting after a resize, and tick steps that never make the axes truncate a
 * label.
 */
#include "chart/chart_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QValueAxis>
#include <memory>

namespace {

// A slump-like chart of 1,000 games: bottom axis fixed to 1..1000, left axis self-scaling,
// right axis fixed to 0.5..3.5.
struct Chart
{
    // The sawtooth (g % 50) * 10 - 200 spans -200..290 and repeats every 50 games, giving 20 teeth
    // over 1,000 games.
    Chart()
    {
        for (std::int32_t g = 1; g <= 1'000; ++g)
            points->push_back({ g, (g % 50) * 10 - 200 });
        view.resize(597, 217);
        const QFont font;
        view.AddAxis(AxisSide::kBottom, "play", font);
        view.AddAxis(AxisSide::kLeft, "Medal", font);
        view.AddAxis(AxisSide::kRight, "mode", font);
        view.SetFixedRange(AxisSide::kBottom, 1, 1'000);
        view.SetAutoScale(AxisSide::kLeft, {});
        view.SetFixedRange(AxisSide::kRight, 0.5, 3.5);
        line = view.AddFastLine("line", AxisSide::kLeft, Qt::red, 1);
        line->SetData(*points, points);
        view.show();
        // DataChanged waits until the window is exposed and its events are processed, so the left
        // axis is fitted to the laid-out plot rather than to the fallback lengths.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QApplication::processEvents();
        view.DataChanged();
    }

    // A viewport point at fractions of the plot area (0,0 top left; 1,1 bottom right).
    QPoint At(double fx, double fy) const
    {
        const QRectF plot = view.chart()->plotArea();
        // Example: fx 0.25 on a plot 500 wide whose left edge is at 40 gives x 165 in chart
        // coordinates, which is then mapped through the scene to the viewport.
        const QPointF inChart(plot.left() + fx * plot.width(), plot.top() + fy * plot.height());
        return view.mapFromScene(view.chart()->mapToScene(inChart));
    }

    void Drag(Qt::MouseButton button, QPoint from, QPoint to)
    {
        QWidget* target = view.viewport();
        QMouseEvent press(
            QEvent::MouseButtonPress, from, target->mapToGlobal(from), button, button, {});
        QApplication::sendEvent(target, &press);
        // A move to the midpoint and one to the end: a right drag of (50, 20) scrolls in two steps
        // of (25, 10), while a drag of (2, -2) stays under the 4-pixel threshold at both moves.
        const QPoint middle = (from + to) / 2;
        QMouseEvent move1(
            QEvent::MouseMove, middle, target->mapToGlobal(middle), Qt::NoButton, button, {});
        QApplication::sendEvent(target, &move1);
        QMouseEvent move2(QEvent::MouseMove, to, target->mapToGlobal(to), Qt::NoButton, button, {});
        QApplication::sendEvent(target, &move2);
        // The release has the button but no held buttons, as a real release does.
        QMouseEvent release(
            QEvent::MouseButtonRelease, to, target->mapToGlobal(to), button, {}, {});
        QApplication::sendEvent(target, &release);
    }

    AxisRange Range(AxisSide side) const
    {
        const QValueAxis* axis = view.Axis(side);
        return { axis->min(), axis->max() };
    }

    std::shared_ptr<std::vector<ChartPoint>> points = std::make_shared<std::vector<ChartPoint>>();
    ChartView view;
    FastLineSeries* line = nullptr;
};

} // namespace

class ChartViewTest : public QObject
{
    Q_OBJECT

private slots:
    void leftDragZoomsIntoTheDraggedRange_data();
    void leftDragZoomsIntoTheDraggedRange();
    void backwardDragReturnsToTheWholeView();
    void clickDoesNotZoom();
    void mouseZoomIsAnimatedWhenAsked();
    void rightDragScrollsAndNeverZoomsOut();
    void contextMenuIsSwallowed();
    void zoomRedrawsTheLineAtFullDetail();
    void resizeRedrawsForTheNewWidth();
    void aResizedChartFitsItsRangesAgain();
    void noAxisLabelIsCutShort_data();
    void noAxisLabelIsCutShort();
    void labelsAreNeverCutShort_data();
    void labelsAreNeverCutShort();
};

void ChartViewTest::leftDragZoomsIntoTheDraggedRange_data()
{
    QTest::addColumn<double>("x0");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y1");
    QTest::addColumn<bool>("zoomsY");
    QTest::newRow("rectangle") << 0.25 << 0.2 << 0.5 << 0.6 << true;
    QTest::newRow("upwards") << 0.25 << 0.8 << 0.75 << 0.1 << true;
    // Both ends at the same height makes the drag less than 4 px tall, so the view keeps the whole
    // y range.
    QTest::newRow("horizontal only") << 0.1 << 0.5 << 0.3 << 0.5 << false;
}

void ChartViewTest::leftDragZoomsIntoTheDraggedRange()
{
    QFETCH(double, x0);
    QFETCH(double, y0);
    QFETCH(double, x1);
    QFETCH(double, y1);
    QFETCH(bool, zoomsY);
    Chart c;
    const AxisRange x = c.Range(AxisSide::kBottom);
    const AxisRange y = c.Range(AxisSide::kLeft);
    const AxisRange mode = c.Range(AxisSide::kRight);
    // Zoom animation is off by default, so the ranges have changed by the time Drag returns.
    c.Drag(Qt::LeftButton, c.At(x0, y0), c.At(x1, y1));
    QVERIFY(c.view.IsZoomed());
    // Within a pixel of the dragged rectangle.
    const double xPixel = (x.max - x.min) / c.view.chart()->plotArea().width();
    const double yPixel = (y.max - y.min) / c.view.chart()->plotArea().height();
    const AxisRange zx = c.Range(AxisSide::kBottom);
    QVERIFY(std::abs(zx.min - (x.min + x0 * (x.max - x.min))) <= 1.5 * xPixel);
    QVERIFY(std::abs(zx.max - (x.min + x1 * (x.max - x.min))) <= 1.5 * xPixel);
    const AxisRange zy = c.Range(AxisSide::kLeft);
    if (zoomsY) {
        // The smaller y fraction lies nearer the top and so gives the higher value, whichever
        // direction the drag ran.
        const double top = y.max - std::min(y0, y1) * (y.max - y.min);
        const double bottom = y.max - std::max(y0, y1) * (y.max - y.min);
        QVERIFY(std::abs(zy.max - top) <= 1.5 * yPixel);
        QVERIFY(std::abs(zy.min - bottom) <= 1.5 * yPixel);
    } else {
        QCOMPARE(zy, y);
    }
    // The right axis keeps its range.
    QCOMPARE(c.Range(AxisSide::kRight), mode);
}

void ChartViewTest::backwardDragReturnsToTheWholeView()
{
    Chart c;
    const AxisRange x = c.Range(AxisSide::kBottom);
    const AxisRange y = c.Range(AxisSide::kLeft);
    c.Drag(Qt::LeftButton, c.At(0.2, 0.2), c.At(0.4, 0.4));
    c.Drag(Qt::LeftButton, c.At(0.4, 0.4), c.At(0.5, 0.5));
    // The first drag shows about 200 games and the second about a tenth of those, well under 100.
    QVERIFY(c.Range(AxisSide::kBottom).max - c.Range(AxisSide::kBottom).min < 100);
    c.Drag(Qt::LeftButton, c.At(0.8, 0.5), c.At(0.3, 0.2));
    QVERIFY(!c.view.IsZoomed());
    // Exact equality holds because going home reapplies the stored home ranges rather than
    // computing them from pixels.
    QCOMPARE(c.Range(AxisSide::kBottom), x);
    QCOMPARE(c.Range(AxisSide::kLeft), y);
}

void ChartViewTest::clickDoesNotZoom()
{
    Chart c;
    const AxisRange x = c.Range(AxisSide::kBottom);
    // One pixel in each direction is under the 4-pixel threshold, so the release counts as a
    // click.
    c.Drag(Qt::LeftButton, c.At(0.5, 0.5), c.At(0.5, 0.5) + QPoint(1, 1));
    QVERIFY(!c.view.IsZoomed());
    QCOMPARE(c.Range(AxisSide::kBottom), x);
}

void ChartViewTest::mouseZoomIsAnimatedWhenAsked()
{
    Chart c;
    c.view.SetZoomAnimated(true);
    const AxisRange x = c.Range(AxisSide::kBottom);
    std::vector<double> spans;
    connect(c.view.Axis(AxisSide::kBottom), &QValueAxis::rangeChanged,
        [&spans](double min, double max) { spans.push_back(max - min); });
    c.Drag(Qt::LeftButton, c.At(0.25, 0.5), c.At(0.5, 0.5));
    // The animation is still running when Drag returns, and the view already counts as zoomed.
    QVERIFY(c.view.IsAnimating());
    QVERIFY(c.view.IsZoomed());
    // QTRY_VERIFY keeps processing events until the animation finishes or the default timeout
    // passes.
    QTRY_VERIFY(!c.view.IsAnimating());
    // Several frames, each narrower than the one before, ending on the dragged quarter.
    QVERIFY(spans.size() >= 3);
    for (std::size_t i = 1; i < spans.size(); ++i)
        QVERIFY(spans[i] <= spans[i - 1] + 1e-6);
    const double xPixel = (x.max - x.min) / c.view.chart()->plotArea().width();
    QVERIFY(std::abs(c.Range(AxisSide::kBottom).min - (x.min + 0.25 * (x.max - x.min)))
        <= 1.5 * xPixel);
    QVERIFY(
        std::abs(c.Range(AxisSide::kBottom).max - (x.min + 0.5 * (x.max - x.min))) <= 1.5 * xPixel);
    // Dragging backwards goes home the same way.
    c.Drag(Qt::LeftButton, c.At(0.6, 0.5), c.At(0.2, 0.5));
    QVERIFY(c.view.IsAnimating());
    QTRY_VERIFY(!c.view.IsAnimating());
    QVERIFY(!c.view.IsZoomed());
    QCOMPARE(c.Range(AxisSide::kBottom), x);
}

void ChartViewTest::rightDragScrollsAndNeverZoomsOut()
{
    Chart c;
    // Both spans are 200, so a pixel is worth 200 / width in x and 200 / height in y in the
    // expected values below.
    c.view.ZoomTo({ 400, 600, -100, 100 });
    const double width = c.view.chart()->plotArea().width();
    const double height = c.view.chart()->plotArea().height();
    // Dragging 50 pixels to the right and 20 down shows earlier games and higher balances.
    const QPoint from = c.At(0.5, 0.5);
    QSignalSpy clicks(&c.view, &ChartView::ContextMenuClicked);
    c.Drag(Qt::RightButton, from, from + QPoint(50, 20));
    QCOMPARE(clicks.size(), 0);
    const AxisRange x = c.Range(AxisSide::kBottom);
    const AxisRange y = c.Range(AxisSide::kLeft);
    // Dragging right moves x back by the dragged pixels' worth of games; dragging down moves y up
    // by the dragged pixels' worth.
    QVERIFY(std::abs(x.min - (400 - 50 * 200 / width)) < 1e-6);
    QVERIFY(std::abs(x.max - (600 - 50 * 200 / width)) < 1e-6);
    QVERIFY(std::abs(y.min - (-100 + 20 * 200 / height)) < 1e-6);
    QCOMPARE(c.Range(AxisSide::kRight), (AxisRange { 0.5, 3.5 }));
    // A right click without a drag, a little jitter allowed, changes nothing (no zooming out)
    // and asks for the context menu where it was released.
    c.Drag(Qt::RightButton, from, from);
    c.Drag(Qt::RightButton, from, from + QPoint(2, -2));
    QCOMPARE(c.Range(AxisSide::kBottom), x);
    QCOMPARE(c.Range(AxisSide::kLeft), y);
    QCOMPARE(clicks.size(), 2);
    // The signal reports the release point in global coordinates; for the first click that is
    // `from`.
    QCOMPARE(clicks[0][0].toPoint(), c.view.viewport()->mapToGlobal(from));
}

void ChartViewTest::contextMenuIsSwallowed()
{
    Chart c;
    const QPoint at = c.At(0.5, 0.5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, c.view.viewport()->mapToGlobal(at));
    // Starting from ignored makes isAccepted below prove that the view accepted the event.
    event.ignore();
    QApplication::sendEvent(c.view.viewport(), &event);
    QVERIFY(event.isAccepted());
    QVERIFY(QApplication::activePopupWidget() == nullptr);
}

void ChartViewTest::zoomRedrawsTheLineAtFullDetail()
{
    Chart c;
    c.view.ZoomTo({ 100, 110, -1'000, 1'000 });
    const QList<QPointF> shown = c.line->Line()->points();
    // A window of 100..110 shows 11 games plus one beyond each edge.
    QCOMPARE(shown.size(), 13); // games 99 to 111
    QCOMPARE(shown.first().x(), 99.0);
    QCOMPARE(shown.last().x(), 111.0);
    c.view.ResetView();
    // ResetView returns to 1..1000, and the line again runs from the first game to the last.
    QCOMPARE(c.line->Line()->points().first().x(), 1.0);
    QCOMPARE(c.line->Line()->points().last().x(), 1'000.0);
}

void ChartViewTest::resizeRedrawsForTheNewWidth()
{
    Chart c;
    // The sawtooth has 20 teeth; with a few pixels per tooth every tooth keeps its top and bottom.
    c.view.resize(120, 217);
    QApplication::processEvents();
    const double narrow = c.view.chart()->plotArea().width();
    QVERIFY(narrow < 120);
    // The bound allows two points per pixel column of the narrow plot plus two.
    QVERIFY(c.line->Line()->count() <= 2 * std::ceil(narrow) + 2);
    c.view.resize(900, 217);
    QApplication::processEvents();
    // 1,000 games on about 850 columns: most columns hold one game, so most games are drawn.
    QVERIFY(c.line->Line()->count() > 800);
}

void ChartViewTest::aResizedChartFitsItsRangesAgain()
{
    // Fitted on a short plot, then made tall (a page shown for the first time, a window made
    // larger): the left axis is fitted again to the ticks the tall plot holds, as a chart fed at
    // that size is.
    const auto feed = [](Chart& c) {
        auto points = std::make_shared<std::vector<ChartPoint>>();
        for (std::int32_t g = 1; g <= 1'000; ++g)
            points->push_back({ g, g % 2 == 0 ? -137 : 263 });
        c.line->SetData(*points, points);
    };
    Chart resized;
    feed(resized);
    resized.view.DataChanged();
    const AxisRange shortRange = resized.Range(AxisSide::kLeft);
    resized.view.resize(597, 600);
    QApplication::processEvents();

    Chart fed;
    fed.view.resize(597, 600);
    QApplication::processEvents();
    feed(fed);
    fed.view.DataChanged();
    // The short and tall plots must fit differently, or the comparison below would prove nothing.
    QVERIFY(fed.Range(AxisSide::kLeft) != shortRange);
    QCOMPARE(resized.Range(AxisSide::kLeft), fed.Range(AxisSide::kLeft));
    QCOMPARE(resized.view.HomeRange(AxisSide::kLeft), fed.view.HomeRange(AxisSide::kLeft));

    // A zoomed view stays where the user put it.
    resized.view.ZoomTo({ 100, 200, -50, 50 });
    resized.view.resize(597, 300);
    QApplication::processEvents();
    // The zoomed left range survives the resize unchanged.
    QCOMPARE(resized.Range(AxisSide::kLeft), (AxisRange { -50, 50 }));
}

void ChartViewTest::noAxisLabelIsCutShort_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("fontPixels");
    const auto row = [](const char* name, QSize size, int low, int high, int pixels) {
        QTest::newRow(name) << size << low << high << pixels;
    };
    // The window's graphs at their smallest (the designed size) and larger.
    row("slump graph", { 597, 217 }, -12'000, 30'000, 11);
    row("bonus graph", { 597, 149 }, 0, 1'921, 11);
    row("bonus graph, long run", { 597, 149 }, 0, 1'921, 12);
    row("large font", { 597, 149 }, -100'000, 100'000, 16);
    row("narrower", { 400, 217 }, -2'000'000, 2'000'000, 12);
    row("tall", { 597, 600 }, -437, 2'310, 11);
    row("wide", { 1'400, 300 }, -437, 2'310, 11);
    // The balances and bonus intervals of runs short and long, at heights the window takes.
    for (const int height : { 149, 217, 250 }) {
        for (const int high :
            { 90, 450, 999, 1'921, 3'100, 8'500, 12'000, 27'000, 60'000, 99'000, 250'000 }) {
            for (const int low : { 0, -300, -3'000, -40'000 }) {
                for (const int pixels : { 11, 12 }) {
                    const QString name = QStringLiteral("height %1, %2..%3, %4 px")
                                             .arg(height)
                                             .arg(low)
                                             .arg(high)
                                             .arg(pixels);
                    QTest::newRow(qPrintable(name)) << QSize(597, height) << low << high << pixels;
                }
            }
        }
    }
}

// The chart shortens a label that does not fit its share of the axis to "...": the steps are
// chosen so that none has to be.
void ChartViewTest::noAxisLabelIsCutShort()
{
    QFETCH(QSize, size);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, fontPixels);
    Chart c;
    QFont font;
    font.setPixelSize(fontPixels);
    // MaxTicks measures the axis's own label font, so setting it here makes the step fit this
    // size.
    for (const AxisSide side : { AxisSide::kBottom, AxisSide::kLeft, AxisSide::kRight })
        c.view.Axis(side)->setLabelsFont(font);
    const std::int32_t games = 1'000'000;
    auto points = std::make_shared<std::vector<ChartPoint>>();
    // Stepping by the odd 997 alternates the parity of g, so the values alternate between low and
    // high.
    for (std::int32_t g = 1; g <= games; g += 997)
        points->push_back({ g, g % 2 == 0 ? low : high });
    // Bottom labels up to 1,000,000 are the widest the bottom axis has to fit.
    c.view.SetFixedRange(AxisSide::kBottom, 1, games);
    c.line->SetData(*points, points);
    c.view.resize(size);
    QApplication::processEvents();
    c.view.DataChanged();
    QApplication::processEvents();

    int labels = 0;
    // Axis labels and titles appear in the scene as text items, the kind this checks for the "..."
    // of a truncated label.
    for (const QGraphicsItem* item : c.view.scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (text == nullptr || !text->isVisible())
            continue;
        QVERIFY2(
            !text->toPlainText().contains(QStringLiteral("...")), qPrintable(text->toPlainText()));
        ++labels;
    }
    // Axis titles and labels are there: the fit is not made by leaving them out.
    QVERIFY(labels >= 8);
}

void ChartViewTest::labelsAreNeverCutShort_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("top");
    // Heights around those at which a label step fits exactly, and counts of a histogram.
    for (const int height : { 140, 205, 260, 317, 333, 371, 405, 480 }) {
        for (const int top : { 9, 83, 360, 2'400, 26'000 })
            QTest::addRow("%d px, up to %d", height, top) << height << top;
    }
}

void ChartViewTest::labelsAreNeverCutShort()
{
    QFETCH(int, height);
    QFETCH(int, top);
    // Three points: the bottom axis self-scales to -12,000..26,000 and the left one to 0..top.
    auto points = std::make_shared<std::vector<ChartPoint>>(
        std::vector<ChartPoint> { { -12'000, 0 }, { 3'000, top }, { 26'000, top / 3 } });
    ChartView view;
    QFont font;
    font.setPixelSize(11);
    view.AddAxis(AxisSide::kBottom, QStringLiteral("差枚"), font);
    view.AddAxis(AxisSide::kLeft, QStringLiteral("回数"), font);
    view.SetAutoScale(AxisSide::kBottom, {});
    // No padding, 8% headroom above, rounded to whole steps.
    view.SetAutoScale(AxisSide::kLeft, { 0, 0.08, true });
    FastLineSeries* line = view.AddFastLine("line", AxisSide::kLeft, Qt::red, 1);
    line->SetData(*points, points);
    view.resize(560, height);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.DataChanged();
    // Laid out and drawn, so that the axes have placed and measured their labels.
    QApplication::processEvents();
    // Grabbing paints the view, so the axes have measured their labels before labelsTruncated is
    // read.
    view.grab();
    for (const AxisSide side : { AxisSide::kBottom, AxisSide::kLeft }) {
        const QValueAxis* axis = view.Axis(side);
        QVERIFY2(!axis->labelsTruncated(),
            qPrintable(QStringLiteral("%1..%2 by %3")
                           .arg(axis->min())
                           .arg(axis->max())
                           .arg(axis->tickInterval())));
    }
}

int main(int argc, char** argv)
{
    // Without a platform set, the tests run offscreen and need no display; a platform already set
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ChartViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "chart_view_test.moc"
