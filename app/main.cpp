/*
 * Starts the program: sets up the application, builds the main window and its about box, then runs
 * the event loop. An exception from start-up or the loop is shown in the general error box, and
 * the exit code is 1.
 */
#include "app/about_box.h"
#include "app/application.h"
#include "app/dialogs.h"
#include "app/main_form.h"
#include "app/shell.h"

#include <QTranslator>
#include <exception>

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    // Created before the try so that both catch blocks can still show the error.
    QtDialogs dialogs;
    try {
        QTranslator translator;
        SetUpApplication(app, translator);
        DesktopShell shell;
        app.SetDialogs(&dialogs);

        TMainForm form(dialogs, shell);
        TAboutBox aboutBox(dialogs, shell, &form);
        form.SetAboutBox(&aboutBox);
        form.show();
        PrepareEstimateLaws();
        return Application::exec();
    } catch (const std::exception& e) {
        dialogs.ShowGeneralError(nullptr, GeneralErrorText(QString::fromUtf8(e.what())));
    } catch (...) {
        dialogs.ShowGeneralError(nullptr, QString());
    }
    // A start-up that failed is reported to whoever started the program, too.
    return 1;
}
