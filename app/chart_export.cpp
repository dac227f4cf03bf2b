#include "app/chart_export.h"

#include "app/export_files.h"
#include "app/message_texts.h"

#include <QWidget>

ChartExport::ChartExport()
{
    dialog.filters = { QStringLiteral("PNG画像 (*.png)"), QStringLiteral("SVG画像 (*.svg)") };
}

QString ChartExport::Export(Dialogs& dialogs, QWidget* chart, const QString& name)
{
    dialog.fileName = ProposedExportName(dialog, name);
    if (!dialogs.RunExportDialog(chart->window(), dialog))
        return {};
    const bool svg = ChosenExportType(dialog) == 1;
    if (SaveWidgetImage(chart, dialog.fileName, svg))
        return kExportedText;
    return QStringLiteral("ファイル「%1」に保存できませんでした。").arg(dialog.fileName);
}
