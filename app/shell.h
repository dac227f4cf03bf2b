#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The desktop shell's open operation: a file or URL, handed over without waiting for the program
// that opens it.
class Shell
{
public:
    virtual ~Shell() = default;
    // `parameters` are passed to a program that is started; documents and URLs take none.
    // False when the request could not be handed over (no program to open it).
    virtual bool Open(const QUrl& target, const QStringList& parameters = {}) = 0;
};

// Whether `path` is a program this system can start: an executable file, and not a Windows
// program (".exe", ".msi") on another system.
bool CanRunProgram(const QString& path);

// The message when the shell could not open `target` (no program to open it with).
QString CannotOpenText(const QUrl& target);

// The shell of the running program.
class DesktopShell final : public Shell
{
public:
    bool Open(const QUrl& target, const QStringList& parameters = {}) override;
};
