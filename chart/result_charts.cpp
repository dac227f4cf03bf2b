/*
 * Builds the window's charts into the container widgets it is given and feeds them from chart
 * feeds. The constructor creates the bonus graph with its overlaid hint label, the slump graph
 * with two lines and six hidden marker series, and four pies, each filling its container through a
 * zero-margin layout. Every Show form ends in the prepared form, which clears all series first,
 * then feeds lines, markers, bars and pies while holding the feeds in a shared pointer, and
 * finally tells both graphs their data changed. Marker visibility changes only through
 * SetMarkerVisible, so Show and Clear leave it as it was.
 */
#include "chart/result_charts.h"

#include "chart/chart_view.h"
#include "chart/colour.h"
#include "chart/pie_chart_view.h"
#include "plotting/prepared_feeds.h"

#include <QLabel>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// The upper chart is named as the export menu and the manual name it.
const QString kSlumpTitle = QStringLiteral("スランプグラフ");
const QString kBonusTitle = QStringLiteral("ボーナス間グラフ");
const QString kLabel5Text = QStringLiteral(
    "・マウスで範囲指定して拡大、右から左へ指定で元に戻ります。右ドラッグでスクロール。");

// Symbol size, in pixels, shared by all six marker series.
constexpr int kMarkerPixels = 7;

// The marker shapes, in MarkerIndex order; names and colours are the feeds' (kMarkerStyles).
constexpr MarkerShape kMarkerShapes[kMarkerCount] = {
    MarkerShape::kDiamond,
    MarkerShape::kTriangle,
    MarkerShape::kCircle,
    MarkerShape::kCircle,
    MarkerShape::kTriangle,
    MarkerShape::kTriangle,
};

// Object names of the pie series and their views, in PieIndex order, matching the areas handed to
// BuildPies.
constexpr const char* kPieSeriesNames[kPieCount]
    = { "RenSeries", "KoyakuSeries", "ModeStaySeries", "RTCancelSeries" };
constexpr const char* kPieChartNames[kPieCount]
    = { "RenChart", "KoyakuChart", "ModeStayChart", "RTCancelChart" };

// A pixel size keeps the text the same height in pixels whatever the screen's point scaling.
QFont PixelFont(const QString& family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

// Chart texts without a font of their own use the application's font at a size that suits the
// small charts.
QFont DefaultChartFont()
{
    // A default-constructed QFont takes the application's font family; only the size is set.
    QFont font;
    font.setPixelSize(11);
    return font;
}

// Zero margins and spacing let the chart take the container's whole size, for example 597x217 for
// the slump graph.
void Fill(QWidget* area, QWidget* chart)
{
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(chart);
}

} // namespace

// The areas are taken in the constructor's argument order: bonus graph, slump graph, then the four
// pies in PieIndex order.
ResultCharts::ResultCharts(QWidget* slumpChart2Area, QWidget* slumpChartArea, QWidget* renArea,
    QWidget* koyakuArea, QWidget* modeStayArea, QWidget* rtCancelArea)
{
    BuildSlumpChart2(slumpChart2Area);
    BuildSlumpChart(slumpChartArea);
    BuildPies({ renArea, koyakuArea, modeStayArea, rtCancelArea });
}

ResultCharts::~ResultCharts() = default;

void ResultCharts::BuildSlumpChart2(QWidget* area)
{
    slumpChart2 = new ChartView(area);
    slumpChart2->setObjectName("SlumpChart2");
    Fill(area, slumpChart2);
    slumpChart2->SetTitle(kBonusTitle, PixelFont("MS UI Gothic", 12), Qt::black);
    slumpChart2->SetBackgroundGradient(Qt::white, QColor(0xC0, 0xC0, 0xC0));
    slumpChart2->SetAntialiased(false);
    const QFont font = DefaultChartFont();
    slumpChart2->AddAxis(AxisSide::kBottom, QStringLiteral("ボーナス回数"), font);
    slumpChart2->AddAxis(AxisSide::kLeft, QStringLiteral("Play数"), font);
    // A label at every bonus number; bars stand at whole numbers with half a bar of room.
    slumpChart2->SetLabelStep(AxisSide::kBottom, 1, 0);
    slumpChart2->SetAutoScale(AxisSide::kBottom, { 0.5, 0, false });
    // Room above the tallest bar for its value mark.
    slumpChart2->SetAutoScale(AxisSide::kLeft, { 0, 0.15, true });
    slumpBSeries = slumpChart2->AddBars("SlumpBSeries");
    slumpChart2->DataChanged();

    // A child of the bonus graph, so it sits over the chart at (124, 8); adjustSize then sizes it
    // to its text.
    label5 = new QLabel(kLabel5Text, slumpChart2);
    label5->setObjectName("Label5");
    label5->setFont(PixelFont(label5->font().family(), 11));
    // Mouse events pass through the label, so zoom selection and dragging still reach the chart
    // beneath it.
    label5->setAttribute(Qt::WA_TransparentForMouseEvents);
    label5->setAutoFillBackground(false);
    label5->move(124, 8);
    label5->adjustSize();
}

void ResultCharts::BuildSlumpChart(QWidget* area)
{
    slumpChart = new ChartView(area);
    slumpChart->setObjectName("SlumpChart");
    Fill(area, slumpChart);
    slumpChart->SetTitle(kSlumpTitle, PixelFont("MS UI Gothic", 12), Qt::black);
    slumpChart->SetBackgroundGradient(Qt::white, QColor(0xC0, 0xC0, 0xC0));
    // The same Gothic as every other text of the window.
    const QFont gothic = DefaultChartFont();
    slumpChart->AddAxis(AxisSide::kBottom, QStringLiteral("play"), gothic);
    slumpChart->AddAxis(AxisSide::kLeft, QStringLiteral("Medal"), gothic);
    slumpChart->AddAxis(AxisSide::kRight, QStringLiteral("滞在モード"), gothic);
    // Show replaces this range with the feeds' bottom axis bounds.
    slumpChart->SetFixedRange(AxisSide::kBottom, 1, 2);
    slumpChart->SetAutoScale(AxisSide::kLeft, {});
    // With a label step of 1 anchored at 1, the range 0.5 to 3.5 shows the labels 1, 2 and 3 with
    // half a step of room at each end.
    slumpChart->SetFixedRange(AxisSide::kRight, 0.5, 3.5);
    slumpChart->SetLabelStep(AxisSide::kRight, 1, 1);
    slumpChart->SetSeriesLegend(gothic);
    slumpChart->SetZoomAnimated(true);

    // Series draw in the order they are added: the mode line first, then the balance line, then
    // the markers on top, at chart series indexes 0, 1 and 2 to 7.
    modeSeries
        = slumpChart->AddFastLine("ModeSeries", AxisSide::kRight, QColor(0x00, 0x80, 0xFF), 1);
    slumpSeries
        = slumpChart->AddFastLine("SlumpSeries", AxisSide::kLeft, QColor(0xFF, 0x00, 0x00), 2);
    for (std::size_t i = 0; i < kMarkerCount; ++i) {
        const MarkerStyle& style = kMarkerStyles[i];
        // The name is built from the style name's data pointer and size, so it needs no
        // terminating null.
        markers[i] = slumpChart->AddPoints(
            QString::fromUtf8(style.name.data(), static_cast<qsizetype>(style.name.size())),
            kMarkerShapes[i], FromRgb(style.colour), kMarkerPixels, true);
        // Each marker series starts hidden until its check box turns it on.
        slumpChart->SetSeriesVisible(markers[i], false);
    }
    slumpChart->DataChanged();
}

void ResultCharts::BuildPies(const std::array<QWidget*, kPieCount>& areas)
{
    for (std::size_t i = 0; i < kPieCount; ++i) {
        pieCharts[i] = new PieChartView(kPieSeriesNames[i], areas[i]);
        pieCharts[i]->setObjectName(kPieChartNames[i]);
        Fill(areas[i], pieCharts[i]);
    }
}

void ResultCharts::Show(const ChartFeeds& chartFeeds)
{
    Show(std::make_shared<const ChartFeeds>(chartFeeds));
}

void ResultCharts::Show(std::shared_ptr<const ChartFeeds> chartFeeds)
{
    Show(PrepareChartFeeds(std::move(chartFeeds)));
}

void ResultCharts::Show(std::shared_ptr<const PreparedChartFeeds> prepared)
{
    // Clearing first means a null argument or null feeds leave every chart empty rather than still
    // showing the previous run.
    Clear();
    if (!prepared || !prepared->feeds)
        return;
    // The feeds stay referenced here, and Feeds() returns them, until the next Show or Clear.
    feeds = prepared->feeds;
    slumpChart->SetFixedRange(AxisSide::kBottom, feeds->bottomAxisMin, feeds->bottomAxisMax);
    // The series keep the prepared feeds alive: their pyramids and spans point into them.
    modeSeries->SetData(prepared->modeLine, prepared);
    slumpSeries->SetData(prepared->balanceLine, prepared);
    for (std::size_t i = 0; i < kMarkerCount; ++i) {
        const MarkerFeed& feed = feeds->markers[i];
        markers[i]->SetColour(FromRgb(feed.colour));
        markers[i]->SetData(
            feed.points, prepared->markers[i].sortedByX, prepared->markers[i].extents, prepared);
    }
    // The bars take the plain feeds as their owner, since their data comes straight from them.
    slumpBSeries->SetData(feeds->bars, feeds);
    for (std::size_t i = 0; i < kPieCount; ++i)
        pieCharts[i]->SetSlices(feeds->pies[i]);
    // Both graphs get DataChanged only after every series has been fed.
    slumpChart->DataChanged();
    slumpChart2->DataChanged();
}

void ResultCharts::Clear()
{
    modeSeries->Clear();
    slumpSeries->Clear();
    for (PointSeries* marker : markers)
        marker->Clear();
    slumpBSeries->Clear();
    for (PieChartView* pie : pieCharts)
        pie->Clear();
    // Dropped after every series has been cleared; a test checks that the caller's shared pointer
    // is then the only reference left.
    feeds.reset();
    slumpChart->DataChanged();
    slumpChart2->DataChanged();
}

void ResultCharts::SetMarkerVisible(MarkerIndex marker, bool visible)
{
    // Out-of-range indexes are ignored instead of indexing past the array.
    if (marker >= kMarkerCount)
        return;
    slumpChart->SetSeriesVisible(markers[marker], visible);
}

bool ResultCharts::MarkerVisible(MarkerIndex marker) const
{
    // The bound test comes first, so an out-of-range index reads false without touching the array.
    return marker < kMarkerCount && markers[marker]->IsVisible();
}

QWidget* ResultCharts::SlumpChartWidget() const { return slumpChart; }

QWidget* ResultCharts::SlumpChart2Widget() const { return slumpChart2; }

QWidget* ResultCharts::PieChartWidget(PieIndex pie) const { return pieCharts[pie]; }

void ResultCharts::SetContextMenuHandler(
    std::function<void(QWidget* chart, const QPoint& globalPosition)> handler)
{
    // Every earlier connection to ContextMenuClicked is removed first, so each call replaces the
    // handler, and an empty handler only removes it. The view is the connection's context object,
    // so the connection ends with the view; the lambda keeps its own copy of the handler.
    for (ChartView* view : { slumpChart, slumpChart2 }) {
        QObject::disconnect(view, &ChartView::ContextMenuClicked, nullptr, nullptr);
        if (handler) {
            QObject::connect(view, &ChartView::ContextMenuClicked, view,
                [view, handler](const QPoint& at) { handler(view, at); });
        }
    }
}
