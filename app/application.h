#pragma once

#include <QApplication>

class Dialogs;
class QTranslator;

// The application: catches every error that a command leaves unhandled, shows it in the
// general error box and goes on running; no exception crosses the event loop.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // The dialogs that show an unhandled error; none: the error is dropped.
    void SetDialogs(Dialogs* dialogsToUse) { dialogs = dialogsToUse; }

    bool notify(QObject* receiver, QEvent* event) override;

    // Reports an error that escaped a command.
    void ReportError(const QString& text);

private:
    Dialogs* dialogs = nullptr;
};

// Fonts, style, icon and the Japanese texts of the standard dialog buttons. Call before any
// widget is built; `translator` must live as long as the application.
void SetUpApplication(QApplication& app, QTranslator& translator);

// Makes, on a thread of the pool, the exact laws that an estimate from a bonus history with
// 純ハズレ needs (about a third of a second on first use), so that they are ready before the
// 設定判別 window's first such estimate; one asked for meanwhile waits for them.
void PrepareEstimateLaws();
