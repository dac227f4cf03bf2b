#pragma once

#include "app/dialogs.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>

class CommandRunner;
class QWidget;

// An export of a window's results in a file format of the program's own (a table for other
// programs, the sums of a pass): the export dialog, starting in the folder and type of the
// window's last such export (`state`) and proposing `name`; then `write(path)` off the interface
// thread through the window's command runner, whose message panel says how it went (`write`
// returns the message of a failure). False when nothing was started: a command runs (a beep),
// or the dialog was cancelled.
bool StartFileExport(CommandRunner& runner, Dialogs& dialogs, QWidget* window,
    ExportDialogState& state, const QString& name,
    std::function<std::optional<std::string>(const std::string& path)> write);
