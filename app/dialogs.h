#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;
class TAboutBox;

// A file dialog's remembered file name: the name it starts with next time ("*.hbx" at first),
// replaced by the name the user accepts.
struct FileDialogState
{
    QString fileName = QStringLiteral("*.hbx");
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
    // The open and save dialogs (filter "Zoruravuvファイル (*.hbx)"). They start with
    // state.fileName; on acceptance they store the chosen name there and return true.
    virtual bool RunOpenDialog(QWidget* parent, FileDialogState& state) = 0;
    virtual bool RunSaveDialog(QWidget* parent, FileDialogState& state) = 0;
    // Shows the about box modally.
    virtual void ShowAboutBox(TAboutBox& box) = 0;
};

// The desktop shell's open operation: a file or URL, handed over without waiting for or
// checking the answer.
class Shell
{
public:
    virtual ~Shell() = default;
    // `parameters` are passed to a program that is started; documents and URLs take none.
    virtual void Open(const QUrl& target, const QStringList& parameters = {}) = 0;
};

// The dialogs and the shell of the running program.
class QtDialogs final : public Dialogs
{
public:
    void ShowInputError(QWidget* parent, const QString& text) override;
    void ShowGeneralError(QWidget* parent, const QString& text) override;
    bool RunOpenDialog(QWidget* parent, FileDialogState& state) override;
    bool RunSaveDialog(QWidget* parent, FileDialogState& state) override;
    void ShowAboutBox(TAboutBox& box) override;
};

class DesktopShell final : public Shell
{
public:
    void Open(const QUrl& target, const QStringList& parameters = {}) override;
};

// The general error box's text: `text` with a full stop added when it is not empty and its last
// character comes after "." in character order.
QString GeneralErrorText(const QString& text);
