#include "app/export_files.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QWidget>

QString ProposedExportName(const ExportDialogState& state, const QString& name)
{
    const QString file
        = name + QLatin1Char('.') + FilterSuffix(state.filters.value(state.filterIndex));
    if (state.fileName.isEmpty())
        return file;
    return QFileInfo(state.fileName).dir().filePath(file);
}

int ChosenExportType(const ExportDialogState& state)
{
    const QString suffix = QFileInfo(state.fileName).suffix().toLower();
    for (qsizetype i = 0; i < state.filters.size(); ++i) {
        if (!suffix.isEmpty() && FilterSuffix(state.filters[i]) == suffix)
            return static_cast<int>(i);
    }
    return state.filterIndex;
}

bool SaveWidgetImage(QWidget* widget, const QString& path, bool svg)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setSize(widget->size());
        generator.setViewBox(QRect(QPoint(0, 0), widget->size()));
        generator.setTitle(QStringLiteral("Zoruravuv"));
        QPainter painter;
        if (!painter.begin(&generator))
            return false;
        widget->render(&painter);
        painter.end();
    } else if (!widget->grab().save(&file, "PNG")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
