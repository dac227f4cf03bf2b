#pragma once

#include "app/dialogs.h"

#include <QString>

class QWidget;

// The export of a window's charts as images: the dialog offers PNG and SVG and starts in the
// folder and format of the window's last chart export.
class ChartExport
{
public:
    ChartExport();

    // Asks for a file named after `name` ("スランプグラフ") and saves what `chart` shows there.
    // Returns the text for the window's message panel, or a null string when the dialog was
    // cancelled.
    QString Export(Dialogs& dialogs, QWidget* chart, const QString& name);

private:
    ExportDialogState dialog;
};
