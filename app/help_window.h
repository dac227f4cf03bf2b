#pragma once

#include <QTextBrowser>

class Dialogs;
class Shell;

// The manual in a window of the program: a text browser over the bundled HTML file, so that it
// needs no web browser. Links within the manual move inside it; links that leave it go to the
// desktop shell, and one that the shell cannot open is reported in the general error box.
class THelpWindow : public QTextBrowser
{
    Q_OBJECT
public:
    THelpWindow(Dialogs& dialogs, Shell& shell, QWidget* parent = nullptr);

    // Shows the manual file `path` from its top.
    void ShowManual(const QString& path);
    void LinkClicked(const QUrl& link);

private:
    Dialogs& dialogs;
    Shell& shell;
};

// The manual "hobrin.html": beside the executable (a build tree), else in
// ../share/zoruravuv/ from the executable's folder (an installed program); empty when neither
// exists.
QString FindManual(const QString& executableDirectory);
