// How long the window's interface thread goes without a clock tick while a long run plays on
// the worker and its results are put on the window: the window is frozen only for that long.
#include "app/application.h"
#include "app/dialogs.h"
#include "app/main_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

class NoDialogs final : public Dialogs
{
public:
    void ShowInputError(QWidget*, const QString&) override { }
    void ShowGeneralError(QWidget*, const QString&) override { }
    bool RunOpenDialog(QWidget*, FileDialogState&) override { return false; }
    bool RunSaveDialog(QWidget*, FileDialogState&) override { return false; }
    void ShowAboutBox(TAboutBox&) override { }
    bool RunExportDialog(QWidget*, ExportDialogState&) override { return false; }
};

class NoShell final : public Shell
{
public:
    bool Open(const QUrl&, const QStringList&) override { return true; }
};

void App()
{
    static int argc = 1;
    static char name[] = "gui_responsive_bench";
    static char* argv[] = { name, nullptr };
    static std::unique_ptr<QApplication> app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        auto created = std::make_unique<QApplication>(argc, argv);
        static QTranslator translator;
        SetUpApplication(*created, translator);
        return created;
    }();
}

void BM_LongestTickGapDuringARun(benchmark::State& state)
{
    App();
    NoDialogs dialogs;
    NoShell shell;
    double longestMs = 0;
    double toResultsMs = 0;
    double ticks = 0;
    for (auto _ : state) {
        TMainForm form(dialogs, shell, 20240601u);
        form.findChild<QLineEdit*>("PlayNumEdit")->setText(QString::number(state.range(0)));
        form.show();
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        int count = 0;
        QObject::connect(form.findChild<QTimer*>("Timer1"), &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
            ++count;
        });
        QEventLoop loop;
        // The tick after the results are on the window closes the measurement.
        QObject::connect(&form, &TMainForm::CommandFinished, [&] {
            toResultsMs = static_cast<double>(clock.elapsed());
            QTimer::singleShot(150, &loop, &QEventLoop::quit);
        });
        clock.start();
        form.FileStartMenuClick();
        loop.exec();
        longestMs = static_cast<double>(longest);
        ticks = count;
    }
    state.counters["longest_gap_ms"] = longestMs;
    state.counters["start_to_results_ms"] = toResultsMs;
    state.counters["ticks"] = ticks;
}
BENCHMARK(BM_LongestTickGapDuringARun)
    ->Arg(10'000'000)
    ->Arg(50'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
