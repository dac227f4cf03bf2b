/*
 * Builds four chart views inside the container widgets it is given and refills them from shared
 * feeds. Construction creates every series at once, each hidden, with a fixed number of slots per
 * chart. Each Show call fills the first slots from its feed, clears and hides the rest, and then
 * calls DataChanged once so the view refits. LayOutNow and FitUnzoomed give export code a
 * laid-out, fitted chart even when its page was never shown. Right-clicks from all four views
 * reach one handler, tagged with the chart they came from.
 */
#include "chart/analysis_charts.h"

#include "chart/chart_view.h"
#include "chart/colour.h"
#include "chart/spread_series.h"

#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Indexed by the Chart enum, so the order must stay kHistogram, kBand, kPayout, kWinRate; each
// entry becomes its view's object name.
constexpr std::array<const char*, AnalysisCharts::kChartCount> kViewNames { "DistributionChart",
    "BandChart", "PayoutChart", "WinRateChart" };
// Chart titles, indexed by Chart in the same order as kViewNames.
constexpr std::array<const char*, AnalysisCharts::kChartCount> kTitles { "差枚の分布", "差枚の推移",
    "設定別の機械割 (95%区間)", "設定別の勝率 (95%区間)" };
// Mid grey for the payout chart's reference line.
const QColor kReferenceColour(0x80, 0x80, 0x80);

// Sized in pixels rather than points, so the text keeps the same pixel height at any screen DPI
// setting.
QFont PixelFont(const QString& family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

// The application's default family at 11 px, used for every axis title and legend here.
QFont ChartFont()
{
    QFont font;
    font.setPixelSize(11);
    return font;
}

// Puts the view under a zero-margin, zero-spacing vertical layout on the area, so it fills the
// container and follows its resizes; the area must not already have a layout.
ChartView* NewView(QWidget* area, AnalysisCharts::Chart chart)
{
    auto* view = new ChartView(area);
    view->setObjectName(QLatin1String(kViewNames[chart]));
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view);
    view->SetTitle(QString::fromUtf8(kTitles[chart]), PixelFont("MS UI Gothic", 12), Qt::black);
    view->SetBackgroundGradient(Qt::white, QColor(0xE8, 0xE8, 0xE8));
    return view;
}

// With items, the bottom axis runs half a unit past the first and last x, which assumes the items
// are sorted by x: items at 1 and 6 give 0.5 to 6.5. A null or empty feed clears the series and
// keeps that same 0.5 to 6.5 span.
void ShowIntervals(
    ChartView* view, IntervalSeries* series, const std::shared_ptr<const IntervalChartFeed>& feed)
{
    if (feed && !feed->items.empty()) {
        series->SetData(feed->items, feed->bars, feed);
        const std::int32_t first = feed->items.front().x;
        const std::int32_t last = feed->items.back().x;
        view->SetFixedRange(AxisSide::kBottom, first - 0.5, last + 0.5);
    } else {
        series->Clear();
        view->SetFixedRange(AxisSide::kBottom, 0.5, 6.5);
    }
}

} // namespace

// Each area must be a distinct, non-null widget, because NewView installs a layout on it.
AnalysisCharts::AnalysisCharts(
    QWidget* histogramArea, QWidget* bandArea, QWidget* payoutArea, QWidget* winRateArea)
{
    BuildHistogram(histogramArea);
    BuildBand(bandArea);
    BuildBySetting(payoutArea, winRateArea);
}

// The raw pointers own nothing: each view is a Qt child of its area, and each series was handed to
// its view as a unique_ptr.
AnalysisCharts::~AnalysisCharts() = default;

void AnalysisCharts::BuildHistogram(QWidget* area)
{
    // The chained assignment stores the view in its slot and keeps a local for the setup below.
    ChartView* view = views[kHistogram] = NewView(area, kHistogram);
    const QFont font = ChartFont();
    view->AddAxis(AxisSide::kBottom, QStringLiteral("差枚"), font);
    view->AddAxis(AxisSide::kLeft, QStringLiteral("回数"), font);
    view->SetAutoScale(AxisSide::kBottom, {});
    view->SetAutoScale(AxisSide::kLeft, { 0, 0.08, true });
    view->SetSeriesLegend(font);
    // All slots are created now and hidden; ShowHistogram only refills them and toggles them, so
    // no series is added or removed after construction.
    for (std::size_t i = 0; i < kMaxHistogramSeries; ++i) {
        histogram[i] = view->AddSeries(
            std::make_unique<HistogramSeries>(QStringLiteral("DistributionSeries%1").arg(i)), true);
        view->SetSeriesVisible(histogram[i], false);
    }
    // Fits the still-empty chart once, so it has axes before any feed arrives.
    view->DataChanged();
}

void AnalysisCharts::BuildBand(QWidget* area)
{
    ChartView* view = views[kBand] = NewView(area, kBand);
    const QFont font = ChartFont();
    view->AddAxis(AxisSide::kBottom, QStringLiteral("Play数"), font);
    view->AddAxis(AxisSide::kLeft, QStringLiteral("差枚"), font);
    view->SetAutoScale(AxisSide::kBottom, { 0, 0, false });
    view->SetAutoScale(AxisSide::kLeft, {});
    view->SetSeriesLegend(font);
    // The band chart is the only one built here with animated zoom.
    view->SetZoomAnimated(true);
    for (std::size_t i = 0; i < kMaxBandAreas; ++i) {
        bandAreas[i] = view->AddSeries(
            std::make_unique<BandAreaSeries>(QStringLiteral("BandArea%1").arg(i)), true);
        view->SetSeriesVisible(bandAreas[i], false);
    }
    for (std::size_t i = 0; i < kMaxBandLines; ++i) {
        // Grey at width 1 is only the starting pen; ShowBand sets the colour and width of each
        // line from its feed.
        bandLines[i] = view->AddFastLine(
            QStringLiteral("BandLine%1").arg(i), AxisSide::kLeft, Qt::gray, 1, true);
        view->SetSeriesVisible(bandLines[i], false);
    }
    view->DataChanged();
}

void AnalysisCharts::BuildBySetting(QWidget* payoutArea, QWidget* winRateArea)
{
    const QFont font = ChartFont();
    ChartView* payoutView = views[kPayout] = NewView(payoutArea, kPayout);
    payoutView->AddAxis(AxisSide::kBottom, QStringLiteral("設定"), font);
    payoutView->AddAxis(AxisSide::kLeft, QStringLiteral("機械割 (%)"), font);
    payoutView->SetLabelStep(AxisSide::kBottom, 1, 0);
    payoutView->SetAutoScale(AxisSide::kLeft, { 1, 0.1, true });
    payoutReference = payoutView->AddSeries(
        std::make_unique<ReferenceLineSeries>("PayoutReference", kReferenceColour), false);
    payout = payoutView->AddSeries(
        std::make_unique<IntervalSeries>("PayoutSeries", payoutView->chart()), true);
    payoutLevels = payoutView->AddSeries(std::make_unique<LevelSeries>("PayoutLevelSeries"), true);
    // The settings' 機械割 rise to the right: the top left corner is free.
    payoutView->SetSeriesLegend(font, true);
    payoutView->DataChanged();

    ChartView* winView = views[kWinRate] = NewView(winRateArea, kWinRate);
    winView->AddAxis(AxisSide::kBottom, QStringLiteral("設定"), font);
    winView->AddAxis(AxisSide::kLeft, QStringLiteral("勝率 (%)"), font);
    winView->SetLabelStep(AxisSide::kBottom, 1, 0);
    // Win rates are percentages, so this axis stays fixed at 0 to 100 rather than scaling to the
    // data.
    winView->SetFixedRange(AxisSide::kLeft, 0, 100);
    winRate = winView->AddSeries(
        std::make_unique<IntervalSeries>("WinRateSeries", winView->chart()), false);
    winView->DataChanged();
}

// The Show functions set which series are shown directly and refit the chart once, in
// DataChanged, instead of once per series.
void AnalysisCharts::ShowHistogram(const std::shared_ptr<const HistogramFeed>& feed)
{
    ChartView* view = views[kHistogram];
    // Feed series beyond the slot count are dropped. A null feed gives zero, so every slot is
    // cleared and hidden. With two feed series, slots 0 and 1 are filled and slots 2 to 6 are
    // cleared.
    const std::size_t shown = feed ? std::min(feed->series.size(), kMaxHistogramSeries) : 0;
    for (std::size_t i = 0; i < kMaxHistogramSeries; ++i) {
        HistogramSeries* series = histogram[i];
        if (i < shown) {
            const HistogramSeriesFeed& data = feed->series[i];
            series->SetName(QString::fromStdString(data.name));
            series->SetColour(FromRgb(data.colour));
            // All series share the feed's bin edges and differ only in their counts; the tests
            // pass one more edge than counts (four edges for three bars).
            series->SetData(feed->edges, data.counts, feed);
        } else {
            series->Clear();
        }
        series->SetVisibleFlag(i < shown);
    }
    view->DataChanged();
}

void AnalysisCharts::ShowBand(const std::shared_ptr<const BandFeed>& feed)
{
    ChartView* view = views[kBand];
    // At most kMaxBandAreas areas are drawn; this limit is independent of the line limit below.
    const std::size_t areas = feed ? std::min(feed->areas.size(), kMaxBandAreas) : 0;
    for (std::size_t i = 0; i < kMaxBandAreas; ++i) {
        BandAreaSeries* series = bandAreas[i];
        if (i < areas) {
            const BandAreaFeed& data = feed->areas[i];
            series->SetName(QString::fromStdString(data.name));
            series->SetColour(FromRgb(data.colour));
            series->SetData(data.lower, data.upper, feed);
        } else {
            series->Clear();
        }
        series->SetVisibleFlag(i < areas);
    }
    const std::size_t lines = feed ? std::min(feed->lines.size(), kMaxBandLines) : 0;
    for (std::size_t i = 0; i < kMaxBandLines; ++i) {
        FastLineSeries* series = bandLines[i];
        if (i < lines) {
            const LineFeed& data = feed->lines[i];
            series->SetName(QString::fromStdString(data.name));
            series->SetColour(FromRgb(data.colour));
            // The pen is read after SetColour and only its width is changed, so the colour
            // SetColour applied survives the setPen.
            QPen pen = series->Line()->pen();
            pen.setWidth(data.widthPixels);
            series->Line()->setPen(pen);
            series->SetData(data.points, feed);
            // Per-line legend flags let several sample runs that share one name appear in the
            // legend once.
            view->SetSeriesInLegend(series, data.inLegend);
        } else {
            series->Clear();
        }
        series->SetVisibleFlag(i < lines);
    }
    view->DataChanged();
}

void AnalysisCharts::ShowBySetting(const std::shared_ptr<const IntervalChartFeed>& payoutFeed,
    const std::shared_ptr<const IntervalChartFeed>& winRateFeed)
{
    // This sets the payout bottom range before the reference line is placed.
    ShowIntervals(views[kPayout], payout, payoutFeed);
    // The reference line is cleared first and set again only when there are items, so a null or
    // empty feed leaves it with no points.
    payoutReference->Clear();
    if (payoutFeed && !payoutFeed->items.empty())
        payoutReference->SetLevel(payoutFeed->reference);
    // One flag drives the level series' visibility and whether the payout series is listed, so
    // without levels the legend is empty; the names are set only when the legend shows them.
    const bool levels = payoutFeed && !payoutFeed->levels.empty();
    if (levels) {
        payout->SetName(QString::fromStdString(payoutFeed->itemsName));
        payoutLevels->SetName(QString::fromStdString(payoutFeed->levelsName));
        payoutLevels->SetData(payoutFeed->levels, payoutFeed);
    } else {
        payoutLevels->Clear();
    }
    payoutLevels->SetVisibleFlag(levels);
    views[kPayout]->SetSeriesInLegend(payout, levels);
    views[kPayout]->DataChanged();
    ShowIntervals(views[kWinRate], winRate, winRateFeed);
    views[kWinRate]->DataChanged();
}

// Routes through the Show functions with null feeds, so every series is emptied and hidden and
// every view is refitted.
void AnalysisCharts::Clear()
{
    ShowHistogram(nullptr);
    ShowBand(nullptr);
    ShowBySetting(nullptr, nullptr);
}

void AnalysisCharts::FitUnzoomed(Chart chart)
{
    // A zoomed chart is left alone so the user's view is not reset.
    if (!views[chart]->IsZoomed())
        views[chart]->DataChanged();
}

QWidget* AnalysisCharts::Widget(Chart chart) const { return views[chart]; }

void AnalysisCharts::LayOutNow(Chart chart)
{
    ChartView* view = views[chart];
    // A widget that has not been shown keeps its resize to itself until it is: the view places
    // its viewport, whose resize sizes the chart.
    if (!view->isVisible()) {
        // A synthetic resize, old size equal to new, is sent to the view and then its viewport, so
        // the chart takes the widget's current size while the view is hidden.
        for (QWidget* widget : { static_cast<QWidget*>(view), view->viewport() }) {
            QResizeEvent resized(widget->size(), widget->size());
            QCoreApplication::sendEvent(widget, &resized);
        }
    }
    // The chart's layout waits for the event loop; it is done now, then again for the axes'
    // new labels.
    QGraphicsLayout* layout = view->chart()->layout();
    // invalidate then activate runs the pending layout at once. The second pass below is needed
    // because refitting can change the axis labels and therefore the plot area.
    layout->invalidate();
    layout->activate();
    FitUnzoomed(chart);
    layout->invalidate();
    layout->activate();
}

void AnalysisCharts::SetContextMenuHandler(
    const std::function<void(Chart chart, const QPoint& globalPosition)>& handler)
{
    // Every earlier connection is dropped first, so repeated calls never stack handlers, and a
    // null handler simply removes them. The view is the receiver, so each connection ends with its
    // view.
    for (std::size_t i = 0; i < kChartCount; ++i) {
        ChartView* view = views[i];
        QObject::disconnect(view, &ChartView::ContextMenuClicked, nullptr, nullptr);
        if (handler) {
            QObject::connect(view, &ChartView::ContextMenuClicked, view,
                [chart = static_cast<Chart>(i), handler](const QPoint& at) { handler(chart, at); });
        }
    }
}
