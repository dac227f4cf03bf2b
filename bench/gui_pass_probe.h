#pragma once

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <functional>
#include <thread>

// How the window benchmarks watch the interface thread: the longest gap between a timer's ticks,
// and a window's many runs from 開始 until their results and charts are on the window.

// The processor's cores, as a window's スレッド数 box would be given them.
inline std::int32_t BenchCores()
{
    return static_cast<std::int32_t>(std::max(1u, std::thread::hardware_concurrency()));
}

// The longest gap between the ticks of `timer`, and when it ended, from Start() on. The timer
// must not tick while the object is moved or gone.
struct TickGaps
{
    explicit TickGaps(QTimer& timer)
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { Tick(); });
    }
    void Start()
    {
        clock.start();
        last = 0;
        longest = 0;
        longestEnd = 0;
        ticks = 0;
    }
    void Tick()
    {
        const qint64 now = clock.elapsed();
        if (now - last > longest) {
            longest = now - last;
            longestEnd = now;
        }
        last = now;
        ++ticks;
    }

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    qint64 longestEnd = 0;
    int ticks = 0;
};

// A window's runs boxes (Play数, 試行回数, 設定, シード, スレッド数) typed in.
inline void TypeRunsInputs(QWidget& window, const QString& games, const QString& runs,
    const QString& setting, const QString& seed, std::int32_t threads)
{
    window.findChild<QLineEdit*>("PlayNumEdit")->setText(games);
    window.findChild<QLineEdit*>("RunsEdit")->setText(runs);
    window.findChild<QComboBox*>("SettingComboBox")->setCurrentText(setting);
    window.findChild<QLineEdit*>("SeedEdit")->setText(seed);
    window.findChild<QLineEdit*>("ThreadsEdit")->setText(QString::number(threads));
}

// What a window's runs took, in milliseconds: from 開始 until the results were on the window
// and until its charts had been drawn, the longest gap between the ticks of a 5 ms timer on the
// interface thread (from 開始 until a tick after the results were shown) and when it ended.
struct WindowPassTimes
{
    double toResultsMs = 0;
    double toChartsMs = 0;
    double longestGapMs = 0;
    double longestEndMs = 0;
    double ticks = 0;
};

// Shows `window` (its boxes filled in), calls `start` and waits for the window's CommandFinished
// and a tick after it; then `drawCharts` draws every chart of the window.
template <class Window>
WindowPassTimes TimeWindowPass(
    Window& window, const std::function<void()>& start, const std::function<void()>& drawCharts)
{
    window.show();
    QApplication::processEvents();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(5);
    TickGaps gaps(tick);
    QEventLoop loop;
    qint64 results = 0;
    const auto finished = QObject::connect(&window, &Window::CommandFinished, [&] {
        results = gaps.clock.elapsed();
        // The tick after the results are shown closes the measurement.
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
    });
    gaps.Start();
    tick.start();
    start();
    loop.exec();
    tick.stop();
    QObject::disconnect(finished);
    const qint64 ticked = gaps.clock.elapsed();
    drawCharts();
    WindowPassTimes times;
    // The charts were drawn after the closing tick; that wait is not the window's.
    times.toChartsMs = static_cast<double>(results + gaps.clock.elapsed() - ticked);
    times.toResultsMs = static_cast<double>(results);
    times.longestGapMs = static_cast<double>(gaps.longest);
    times.longestEndMs = static_cast<double>(gaps.longestEnd);
    times.ticks = gaps.ticks;
    return times;
}

inline void ReportWindowPass(benchmark::State& state, const WindowPassTimes& times)
{
    state.counters["start_to_results_ms"] = times.toResultsMs;
    state.counters["start_to_charts_ms"] = times.toChartsMs;
    state.counters["longest_gap_ms"] = times.longestGapMs;
    // When the longest gap ended: before start_to_results_ms it fell while the workers played.
    state.counters["longest_gap_end_ms"] = times.longestEndMs;
    state.counters["ticks"] = times.ticks;
}
