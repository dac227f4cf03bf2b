#include "app/dialogs.h"

#include "app/about_box.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

namespace {

const QString kFileFilter = QStringLiteral("Zoruravuvファイル (*.hbx)");

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

// Neither dialog adds an extension, asks before overwriting or insists that the file exists: the
// commands report what they could not do.
bool RunFileDialog(QWidget* parent, FileDialogState& state, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(kFileFilter);
    const QFileInfo info(state.fileName);
    if (info.isAbsolute())
        dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    state.fileName = dialog.selectedFiles().constFirst();
    return true;
}

} // namespace

void QtDialogs::ShowInputError(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Critical, QStringLiteral("エラー"), text);
}

void QtDialogs::ShowGeneralError(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Critical, QStringLiteral("Zoruravuv"), text);
}

bool QtDialogs::RunOpenDialog(QWidget* parent, FileDialogState& state)
{
    return RunFileDialog(parent, state, QFileDialog::AcceptOpen);
}

bool QtDialogs::RunSaveDialog(QWidget* parent, FileDialogState& state)
{
    return RunFileDialog(parent, state, QFileDialog::AcceptSave);
}

void QtDialogs::ShowAboutBox(TAboutBox& box)
{
    box.ShowCentred();
    box.exec();
}

void DesktopShell::Open(const QUrl& target, const QStringList& parameters)
{
    // A program that takes parameters is started with them; everything else goes to the
    // desktop's default handler. Neither answer is examined.
    if (!parameters.isEmpty() && target.isLocalFile()) {
        const QFileInfo program(target.toLocalFile());
        if (program.isFile() && program.isExecutable()) {
            QProcess::startDetached(program.absoluteFilePath(), parameters);
            return;
        }
    }
    QDesktopServices::openUrl(target);
}

QString GeneralErrorText(const QString& text)
{
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}
