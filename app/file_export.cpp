/*
 * Starts an export in the program's own format: a beep if a command is running, then the export
 * dialog with a proposed name, then the write runs as a command-runner job whose result goes to
 * the message panel.
 */
#include "app/file_export.h"

#include "app/command_runner.h"
#include "app/export_files.h"
#include "app/message_texts.h"
#include "app/qt_text.h"

#include <QApplication>

bool StartFileExport(CommandRunner& runner, Dialogs& dialogs, QWidget* window,
    ExportDialogState& state, const QString& name,
    std::function<std::optional<std::string>(const std::string& path)> write)
{
    if (runner.IsBusy()) {
        QApplication::beep();
        return false;
    }
    state.fileName = ProposedExportName(state, name);
    if (!dialogs.RunExportDialog(window, state))
        return false;
    return runner.Start(
        { kExportingText, kExportFailedText, false, {}, {} },
        [path = PathToStd(state.fileName), write = std::move(write)](
            JobControl&) { return write(path); },
        [&runner](const std::optional<std::string>& failure) {
            runner.ShowMessage(failure ? FromStd(*failure) : kExportedText);
        });
}
