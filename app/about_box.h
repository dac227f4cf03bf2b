#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QUrl;
class Dialogs;
class LinkLabel;
class Shell;

// The about box: product name, version, the author's e-mail link and the link to the sibling
// simulator's page. Created hidden at start-up and shown modally; it keeps no state.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    // A link the shell cannot open is reported through `dialogs`.
    TAboutBox(Dialogs& dialogs, Shell& shell, QWidget* parent = nullptr);

    // Places the box in the middle of the screen it is on.
    void ShowCentred();

    void Label1Click();
    void Label2Click();

private:
    void Open(const QUrl& target);

    Dialogs& dialogs;
    Shell& shell;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* NoticeLabel;
    LinkLabel* Label1;
    LinkLabel* Label2;
    QPushButton* OKButton;
};
