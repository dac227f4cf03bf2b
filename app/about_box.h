#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class LinkLabel;
class Shell;

// The about box: product name, version, the author's e-mail link and the link to the sibling
// simulator's page. Created hidden at start-up and shown modally; it keeps no state.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(Shell& shell, QWidget* parent = nullptr);

    // Places the box in the middle of the screen it is on.
    void ShowCentred();

    void Label1Click();
    void Label2Click();

private:
    Shell& shell;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* NoticeLabel;
    LinkLabel* Label1;
    LinkLabel* Label2;
    QPushButton* OKButton;
};
