/*
 * Sets up the application object and process-wide state. notify wraps each event delivery so that
 * an exception leaving a handler is reported as a general error through the dialogs.
 * SetUpApplication sets the name, icon, font substitutions, style and Japanese Qt translations,
 * and PrepareEstimateLaws starts work on the global thread pool.
 */
#include "app/application.h"

#include "app/dialogs.h"
#include "app/error_text.h"
#include "estimate/history_hazure.h"

#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QThreadPool>
#include <QTranslator>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Returns false after reporting, so the event counts as not handled.
        ReportError(CaughtErrorText());
    }
    return false;
}

void Application::ReportError(const QString& text)
{
    // With no dialogs set, the error goes unreported.
    if (dialogs != nullptr)
        dialogs->ShowGeneralError(activeWindow(), GeneralErrorText(text));
}

void SetUpApplication(QApplication& app, QTranslator& translator)
{
    // The icon is compiled into the window library; a static library needs its resources
    // registered by hand.
    Q_INIT_RESOURCE(zoruravuv);
    QApplication::setApplicationName(QStringLiteral("Zoruravuv"));
    QApplication::setOrganizationName(QStringLiteral("Zoruravuv"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zoruravuv/zoruravuv.png")));

    // The window's fonts by their designed names, served by the CJK fonts of this system.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
        { QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP") });
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐ明朝"),
        { QStringLiteral("IPAPMincho"), QStringLiteral("Noto Serif CJK JP") });
    QFont::insertSubstitutions(QStringLiteral("MS UI Gothic"),
        { QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP") });
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    // Requested by its designed name; the substitutions above resolve it to an installed CJK font.
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    QApplication::setFont(font);

    // The translator is installed only when the file loads; the caller keeps it alive for as long
    // as the application uses it.
    if (translator.load(
            QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&translator);
}

void PrepareEstimateLaws()
{
    // Runs ShippedHistoryHazureLaws in the background and drops its result; the call returns at
    // once.
    QThreadPool::globalInstance()->start([] { ShippedHistoryHazureLaws(); });
}
