#include "app/chart_export.h"

#include "app/export_files.h"
#include "app/message_texts.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStackedWidget>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Makes the pages that hold a widget current while it lives, so that a widget on a page never
// shown (of a tab widget, say) is placed, sized and laid out as it would be on screen; then shows
// the pages that were current before. Nothing is painted in between.
class PagesShown
{
public:
    explicit PagesShown(QWidget* widget)
    {
        for (QWidget* w = widget; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
            auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
            if (stack != nullptr && stack->currentWidget() != w) {
                shown.emplace_back(stack, stack->currentWidget());
                stack->setCurrentWidget(w);
            }
        }
        // Layouts settle through posted requests, a level at a time.
        for (int level = 0; level < kMaxLevels; ++level)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    ~PagesShown()
    {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            it->first->setCurrentWidget(it->second);
    }
    PagesShown(const PagesShown&) = delete;
    PagesShown& operator=(const PagesShown&) = delete;

private:
    static constexpr int kMaxLevels = 8;
    std::vector<std::pair<QStackedWidget*, QWidget*>> shown;
};

} // namespace

ChartExport::ChartExport()
{
    dialog.filters = { QStringLiteral("PNG画像 (*.png)"), QStringLiteral("SVG画像 (*.svg)") };
}

QString ChartExport::Export(Dialogs& dialogs, QWidget* chart, const QString& name)
{
    dialog.fileName = ProposedExportName(dialog, name);
    if (!dialogs.RunExportDialog(chart->window(), dialog))
        return {};
    if (const std::optional<QString> refusal = PipeRefusal(dialog.fileName))
        return *refusal;
    const bool svg = ChosenExportType(dialog) == 1;
    // A chart on a page never shown is laid out and scaled first: the picture is the one the
    // page shows.
    const PagesShown shown(chart);
    const std::optional<QString> failure = SaveWidgetImage(chart, dialog.fileName, svg);
    return failure ? *failure : kExportedText;
}
