#pragma once

#include "app/shell.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QWidget;
class TAboutBox;

// A file dialog's remembered file name: the name it starts with next time ("*.hbx" at first),
// replaced by the name the user accepts; and whether the save dialog asks before an existing
// file of the chosen name is replaced (a save does, a batch, which writes other names, not).
struct FileDialogState
{
    QString fileName = QStringLiteral("*.hbx");
    bool askBeforeReplacing = false;
};

// An export's save dialog: the file types offered (for example "CSVファイル (*.csv)"), the index
// of the one chosen and the file name.
struct ExportDialogState
{
    QString fileName;
    QStringList filters;
    int filterIndex = 0;
};

// Every modal window the main window shows goes through this interface, so that tests can
// answer at once instead of waiting on a modal dialog.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // The input check box: caption "エラー", error icon, one "OK" button.
    virtual void ShowInputError(QWidget* parent, const QString& text) = 0;
    // The general error box: caption "Zoruravuv", stop icon, one "OK" button. `text` is shown
    // as it is; GeneralErrorText adds the full stop.
    virtual void ShowGeneralError(QWidget* parent, const QString& text) = 0;
    // A notice that is not an error (what a command left undone, and why): caption
    // "Zoruravuv", information icon, one "OK" button. Dialogs without a box of their own for it
    // show it as a general error.
    virtual void ShowNotice(QWidget* parent, const QString& text)
    {
        ShowGeneralError(parent, text);
    }
    // The open and save dialogs (filter "Zoruravuvファイル (*.hbx)"). They start with
    // state.fileName; on acceptance they store the chosen name there and return true.
    virtual bool RunOpenDialog(QWidget* parent, FileDialogState& state) = 0;
    virtual bool RunSaveDialog(QWidget* parent, FileDialogState& state) = 0;
    // Shows the about box modally.
    virtual void ShowAboutBox(TAboutBox& box) = 0;
    // The export dialog: starts with state.fileName and the type state.filterIndex; on
    // acceptance stores the chosen name (the chosen type's extension added to a name without
    // one) and the chosen type's index, and returns true. It asks before replacing a file.
    virtual bool RunExportDialog(QWidget* parent, ExportDialogState& state) = 0;
};

// The dialogs of the running program.
class QtDialogs final : public Dialogs
{
public:
    void ShowInputError(QWidget* parent, const QString& text) override;
    void ShowGeneralError(QWidget* parent, const QString& text) override;
    void ShowNotice(QWidget* parent, const QString& text) override;
    bool RunOpenDialog(QWidget* parent, FileDialogState& state) override;
    bool RunSaveDialog(QWidget* parent, FileDialogState& state) override;
    void ShowAboutBox(TAboutBox& box) override;
    bool RunExportDialog(QWidget* parent, ExportDialogState& state) override;
};

// Sets up the open (AcceptOpen) or save dialog of a simulation file: its filter, and whether it
// asks before replacing a file (a save dialog with state.askBeforeReplacing). Neither adds an
// extension or insists that the file exists: the commands report what they could not do.
void SetUpFileDialog(
    QFileDialog& dialog, const FileDialogState& state, QFileDialog::AcceptMode mode);

// The extension of a file-type filter without its dot: "csv" for "CSVファイル (*.csv)".
QString FilterSuffix(const QString& filter);

// The general error box's text: `text` with a full stop added when it is not empty and its last
// character comes after "." in character order.
QString GeneralErrorText(const QString& text);
