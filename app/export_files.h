#pragma once

#include "app/dialogs.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// What the windows' export commands share: the proposed file name, the chosen format and the
// image of a chart.

// The dialog's file name for a new export: the folder of the last one, the given name and the
// extension of the chosen type.
QString ProposedExportName(const ExportDialogState& state, const QString& name);

// The format of an export: the file's extension when it names one of the offered types,
// otherwise the type chosen in the dialog.
int ChosenExportType(const ExportDialogState& state);

// The window's commands never write into a pipe: opening one waits until something reads it,
// and a command that waits cannot be stopped or closed. The message refusing `path` when it
// names a pipe (through links); none otherwise.
std::optional<QString> PipeRefusal(const QString& path);

// An SVG image's fonts as every viewer can find them: each font-family names the family the
// text was measured with (`drawnWith` of the family the image named), then the IPA Gothic fonts
// the program is installed with, then the generic sans-serif, instead of a family of another
// system ("ＭＳ Ｐゴシック") that a viewer would replace by a font of other widths, so that the
// texts, placed at fixed positions, would overlap.
QByteArray WithPortableFonts(
    const QByteArray& svg, const std::function<QString(const QString& family)>& drawnWith);

// Saves what the widget shows as a PNG or an SVG image, by the program's output rule
// (output/output_file.h); the message saying why when the file could not be written (nothing
// then replaces it).
std::optional<QString> SaveWidgetImage(QWidget* widget, const QString& path, bool svg);
