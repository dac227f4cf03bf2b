#pragma once

#include "app/application.h"
#include "app/dialogs.h"

#include <QApplication>
#include <QTranslator>
#include <memory>

// What the window benchmarks share: the application, set up as the program sets itself up, and
// dialogs and a shell that never wait for anyone.

// Google Benchmark owns main(), so the application is made on first use and lives to the end of
// the process.
inline QApplication& BenchApplication()
{
    static int argc = 1;
    static char name[] = "zoruravuv_bench";
    static char* argv[] = { name, nullptr };
    static std::unique_ptr<QApplication> app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        auto created = std::make_unique<QApplication>(argc, argv);
        static QTranslator translator;
        SetUpApplication(*created, translator);
        return created;
    }();
    return *app;
}

// Every file dialog answers `answer` at once; a null answer cancels it. Boxes show nothing.
class BenchDialogs final : public Dialogs
{
public:
    void ShowInputError(QWidget*, const QString&) override { }
    void ShowGeneralError(QWidget*, const QString&) override { }
    bool RunOpenDialog(QWidget*, FileDialogState& state) override { return Answer(state.fileName); }
    bool RunSaveDialog(QWidget*, FileDialogState& state) override { return Answer(state.fileName); }
    void ShowAboutBox(TAboutBox&) override { }
    bool RunExportDialog(QWidget*, ExportDialogState& state) override
    {
        return Answer(state.fileName);
    }

    QString answer;

private:
    bool Answer(QString& fileName) const
    {
        if (answer.isNull())
            return false;
        fileName = answer;
        return true;
    }
};

class BenchShell final : public Shell
{
public:
    bool Open(const QUrl&, const QStringList&) override { return true; }
};
