#include "app/chart_export.h"

#include "app/export_files.h"
#include "app/message_texts.h"

#include <QWidget>
#include <optional>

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
    const std::optional<QString> failure = SaveWidgetImage(chart, dialog.fileName, svg);
    return failure ? *failure : kExportedText;
}
