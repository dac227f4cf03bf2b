/*
 * Starts programs and opens files or URLs through the desktop, and tells whether a file is a
 * program this system can start.
 */
#include "app/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

bool CanRunProgram(const QString& path)
{
    const QFileInfo program(path);
    if (!program.isFile() || !program.isExecutable())
        return false;
#ifdef Q_OS_WIN
    return true;
#else
    const QString suffix = program.suffix().toLower();
    // Lowercased, so SETUP.EXE is refused as well as setup.exe.
    return suffix != QLatin1String("exe") && suffix != QLatin1String("msi");
#endif
}

QString CannotOpenText(const QUrl& target)
{
    return QStringLiteral(
        "「%1」を開けませんでした。開くためのプログラム（ブラウザなど）が見つかりません。")
        .arg(target.toString(QUrl::PreferLocalFile));
}

bool DesktopShell::Open(const QUrl& target, const QStringList& parameters)
{
    // A program that takes parameters is started with them; everything else goes to the
    // desktop's default handler.
    if (!parameters.isEmpty() && target.isLocalFile()) {
        const QFileInfo program(target.toLocalFile());
        // startDetached returns without waiting and is false when the program could not be
        // started.
        if (program.isFile() && program.isExecutable())
            return QProcess::startDetached(program.absoluteFilePath(), parameters);
    }
    return QDesktopServices::openUrl(target);
}
