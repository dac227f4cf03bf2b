// From the start command to the results on screen, and from opening a file to the results on
// screen, for long runs; with the peak memory per game.
#include "app/main_form.h"
#include "bench/gui_bench_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTranslator>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
std::int64_t StatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1)) * 1024;
    }
    return 0;
}

// Starts a new peak: freed memory goes back to the system, then VmHWM drops to the current
// resident size.
void ResetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Runs, opening and saving play on the window's worker thread: waits until the command has
// ended and its results are on the window.
void WaitIdle(TMainForm& form)
{
    if (!form.IsBusy())
        return;
    QEventLoop loop;
    QObject::connect(&form, &TMainForm::CommandFinished, &loop, &QEventLoop::quit);
    loop.exec();
}

void ShowOnScreen(TMainForm& form)
{
    // Painting the whole window, charts included, into a pixmap stands for the screen.
    const QPixmap picture = form.grab();
    benchmark::DoNotOptimize(picture.cacheKey());
}

void BM_StartToScreen(benchmark::State& state)
{
    BenchApplication();
    const auto games = static_cast<std::int64_t>(state.range(0));
    BenchDialogs dialogs;
    BenchShell shell;
    double bytesPerGame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TMainForm>(dialogs, shell, 20240601u);
        form->findChild<QLineEdit*>("PlayNumEdit")->setText(QString::number(games));
        form->findChild<QComboBox*>("FlevelComboBox")->setCurrentText("1");
        form->resize(form->size());
        ShowOnScreen(*form);
        ResetPeak();
        const std::int64_t before = StatusBytes("VmRSS");
        state.ResumeTiming();

        form->FileStartMenuClick();
        WaitIdle(*form);
        ShowOnScreen(*form);

        state.PauseTiming();
        bytesPerGame
            = static_cast<double>(StatusBytes("VmHWM") - before) / static_cast<double>(games);
        form.reset();
        state.ResumeTiming();
    }
    state.counters["peak_bytes_per_game"] = bytesPerGame;
}
BENCHMARK(BM_StartToScreen)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A run started while the window shows a run of the same length: the earlier results must
// not stay beside the new ones.
void BM_NextStartToScreen(benchmark::State& state)
{
    BenchApplication();
    const auto games = static_cast<std::int64_t>(state.range(0));
    BenchDialogs dialogs;
    BenchShell shell;
    double bytesPerGame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TMainForm>(dialogs, shell, 20240601u);
        form->findChild<QLineEdit*>("PlayNumEdit")->setText(QString::number(games));
        form->FileStartMenuClick();
        WaitIdle(*form);
        ShowOnScreen(*form);
        ResetPeak();
        const std::int64_t before = StatusBytes("VmRSS");
        state.ResumeTiming();

        form->FileStartMenuClick();
        WaitIdle(*form);
        ShowOnScreen(*form);

        state.PauseTiming();
        bytesPerGame
            = static_cast<double>(StatusBytes("VmHWM") - before) / static_cast<double>(games);
        form.reset();
        state.ResumeTiming();
    }
    state.counters["peak_bytes_per_game"] = bytesPerGame;
}
BENCHMARK(BM_NextStartToScreen)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_OpenToScreen(benchmark::State& state)
{
    BenchApplication();
    const auto games = static_cast<std::int64_t>(state.range(0));
    BenchDialogs dialogs;
    BenchShell shell;
    QTemporaryDir directory;
    dialogs.answer = directory.filePath("bench.hbx");
    {
        TMainForm maker(dialogs, shell, 20240601u);
        maker.findChild<QLineEdit*>("PlayNumEdit")->setText(QString::number(games));
        maker.FileStartMenuClick();
        WaitIdle(maker);
        maker.FileSaveMenuClick();
        WaitIdle(maker);
    }
    double bytesPerGame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<TMainForm>(dialogs, shell, 1u);
        ShowOnScreen(*form);
        ResetPeak();
        const std::int64_t before = StatusBytes("VmRSS");
        state.ResumeTiming();

        form->FileOpenMenuClick();
        WaitIdle(*form);
        ShowOnScreen(*form);

        state.PauseTiming();
        bytesPerGame
            = static_cast<double>(StatusBytes("VmHWM") - before) / static_cast<double>(games);
        form.reset();
        state.ResumeTiming();
    }
    state.counters["peak_bytes_per_game"] = bytesPerGame;
}
BENCHMARK(BM_OpenToScreen)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
