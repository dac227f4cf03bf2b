/*
 * Shows the program's message boxes and file dialogs through Qt. The open and save dialogs share
 * SetUpFileDialog for their options and ChooseFile for the name, so a remembered state.fileName
 * goes into the dialog and the accepted name comes back into it.
 */
#include "app/dialogs.h"

#include "app/about_box.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QString kFileFilter = QStringLiteral("Zoruravuvファイル (*.hbx)");

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    // The button text is set directly, so the box reads "OK" whatever text the button would
    // otherwise carry.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

// Starts `dialog` in the folder and with the name of `fileName`; on acceptance stores the chosen
// name there and returns true.
bool ChooseFile(QFileDialog& dialog, QString& fileName)
{
    const QFileInfo info(fileName);
    // A relative name, such as the first "*.hbx", leaves the dialog in its default folder and only
    // fills the name box.
    if (info.isAbsolute())
        dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
    // Cancelling, or accepting with no file selected, leaves fileName unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().constFirst();
    return true;
}

bool RunFileDialog(QWidget* parent, FileDialogState& state, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    SetUpFileDialog(dialog, state, mode);
    return ChooseFile(dialog, state.fileName);
}

} // namespace

void SetUpFileDialog(
    QFileDialog& dialog, const FileDialogState& state, QFileDialog::AcceptMode mode)
{
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Only a save dialog whose state asks before replacing confirms an overwrite; open dialogs and
    // batch saves skip the question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite,
        mode != QFileDialog::AcceptSave || !state.askBeforeReplacing);
    dialog.setNameFilter(kFileFilter);
}

void QtDialogs::ShowInputError(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Critical, QStringLiteral("エラー"), text);
}

void QtDialogs::ShowGeneralError(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Critical, QStringLiteral("Zoruravuv"), text);
}

void QtDialogs::ShowNotice(QWidget* parent, const QString& text)
{
    ShowBox(parent, QMessageBox::Information, QStringLiteral("Zoruravuv"), text);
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

bool QtDialogs::RunExportDialog(QWidget* parent, ExportDialogState& state)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(state.filters);
    const int initial
        = std::clamp(state.filterIndex, 0, static_cast<int>(state.filters.size()) - 1);
    if (initial >= 0) {
        dialog.selectNameFilter(state.filters[initial]);
        dialog.setDefaultSuffix(FilterSuffix(state.filters[initial]));
    }
    // Keeps the default suffix in step with the type the user picks, so a name typed without an
    // extension gets the chosen type's.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterSuffix(filter)); });
    if (!ChooseFile(dialog, state.fileName))
        return false;
    // A selected filter not in the list gives indexOf -1, which is stored as 0.
    state.filterIndex
        = std::max(0, static_cast<int>(state.filters.indexOf(dialog.selectedNameFilter())));
    return true;
}

QString FilterSuffix(const QString& filter)
{
    const qsizetype start = filter.indexOf(QLatin1String("(*."));
    if (start < 0)
        return {};
    // For "CSVファイル (*.csv)", start points at "(*.", the match is the ")" and the result is "csv";
    // "(*.txt *.log)" gives "txt", and no closing bracket gives the rest of the text.
    const qsizetype end = filter.indexOf(QRegularExpression(QStringLiteral("[ )]")), start + 3);
    return filter.mid(start + 3, end < 0 ? -1 : end - start - 3);
}

QString GeneralErrorText(const QString& text)
{
    // Only a last character after "." in code order gets a stop: "abc" becomes "abc.", while
    // "abc." and "abc)" stay as they are.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}
