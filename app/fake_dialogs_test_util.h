#pragma once

#include "app/dialogs.h"
#include "app/shell.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <utility>

// Test doubles of the window's dialogs and shell: nothing modal is ever shown.

// Answers every dialog at once and records what was asked.
class FakeDialogs final : public Dialogs
{
public:
    struct Box
    {
        QString caption;
        QString text;
    };

    void ShowInputError(QWidget*, const QString& text) override
    {
        boxes.push_back({ QStringLiteral("エラー"), text });
    }
    void ShowGeneralError(QWidget*, const QString& text) override
    {
        boxes.push_back({ QStringLiteral("Zoruravuv"), text });
    }
    void ShowNotice(QWidget*, const QString& text) override { notices.push_back(text); }
    // A null answer cancels the dialog; so does a missing one.
    bool RunOpenDialog(QWidget*, FileDialogState& state) override
    {
        return Answer(openAnswers, openNamesShown, state);
    }
    bool RunSaveDialog(QWidget*, FileDialogState& state) override
    {
        saveAskedBeforeReplacing = state.askBeforeReplacing;
        return Answer(saveAnswers, saveNamesShown, state);
    }
    void ShowAboutBox(TAboutBox&) override { ++aboutShown; }
    // An export answer names the file and the type chosen; none cancels.
    bool RunExportDialog(QWidget*, ExportDialogState& state) override
    {
        exportNamesShown.push_back(state.fileName);
        if (exportAnswers.isEmpty())
            return false;
        const auto [name, type] = exportAnswers.takeFirst();
        state.fileName = name;
        state.filterIndex = type;
        return true;
    }

    QList<Box> boxes;
    QStringList notices;
    // The last save dialog's question before replacing a file.
    bool saveAskedBeforeReplacing = false;
    QList<std::pair<QString, int>> exportAnswers;
    QStringList exportNamesShown;
    QStringList openAnswers;
    QStringList saveAnswers;
    QStringList openNamesShown;
    QStringList saveNamesShown;
    int aboutShown = 0;

private:
    static bool Answer(QStringList& answers, QStringList& shown, FileDialogState& state)
    {
        shown.push_back(state.fileName);
        if (answers.isEmpty())
            return false;
        const QString answer = answers.takeFirst();
        if (answer.isNull())
            return false;
        state.fileName = answer;
        return true;
    }
};

class FakeShell final : public Shell
{
public:
    struct Request
    {
        QUrl target;
        QStringList parameters;
    };
    bool Open(const QUrl& target, const QStringList& parameters) override
    {
        requests.push_back({ target, parameters });
        return opens;
    }
    QList<Request> requests;
    bool opens = true;
};
