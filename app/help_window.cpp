/*
 * Builds the manual window and finds the manual file. Turning off the browser's own link following
 * sends every click through LinkClicked, which either moves inside the manual or hands the link to
 * the shell.
 */
#include "app/help_window.h"

#include "app/dialogs.h"
#include "app/links.h"
#include "app/shell.h"

#include <QDir>
#include <QFileInfo>

THelpWindow::THelpWindow(Dialogs& dialogsToUse, Shell& shellToUse, QWidget* parent)
    : QTextBrowser(parent)
    , dialogs(dialogsToUse)
    , shell(shellToUse)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowFlags(Qt::Window);
    setWindowTitle(QStringLiteral("Zoruravuv 取扱説明書"));
    resize(720, 640);
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &THelpWindow::LinkClicked);
}

void THelpWindow::ShowManual(const QString& path)
{
    setSource(QUrl::fromLocalFile(path));
    moveCursor(QTextCursor::Start);
}

void THelpWindow::LinkClicked(const QUrl& link)
{
    const QUrl target = source().resolved(link);
    // A target that differs from the page shown only in its #fragment stays in this window; any
    // other target goes to the shell, even another local file.
    if (target.adjusted(QUrl::RemoveFragment) == source().adjusted(QUrl::RemoveFragment)) {
        setSource(target);
        return;
    }
    if (!shell.Open(target))
        dialogs.ShowGeneralError(this,
            QStringLiteral("リンク先「%1」を開けませんでした。")
                .arg(target.toString(QUrl::PreferLocalFile)));
}

QString FindManual(const QString& executableDirectory)
{
    const QDir folder(executableDirectory);
    // The copy beside the executable is tried before the installed one, so it wins when both
    // exist.
    for (const QString& candidate : { folder.filePath(kManualFileName),
             folder.filePath(QStringLiteral("../share/zoruravuv/") + kManualFileName) }) {
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
    }
    return {};
}
