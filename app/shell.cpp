#include "app/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

bool DesktopShell::Open(const QUrl& target, const QStringList& parameters)
{
    // A program that takes parameters is started with them; everything else goes to the
    // desktop's default handler.
    if (!parameters.isEmpty() && target.isLocalFile()) {
        const QFileInfo program(target.toLocalFile());
        if (program.isFile() && program.isExecutable())
            return QProcess::startDetached(program.absoluteFilePath(), parameters);
    }
    return QDesktopServices::openUrl(target);
}
