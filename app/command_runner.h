#pragma once

#include "app/worker_thread.h"
#include "runs/runs_request.h"
#include "simulation/background_run.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class Dialogs;
class QTimer;
class QWidget;

// What a command's work shares with the interface thread: the cancel flags and progress counters
// of the core's two kinds of work, one run or batch (RunControl) and many runs (RunsControl),
// cancelled together, and whether the window that started the work has gone (the work then skips
// what only the window would have shown). Every member may be used from either thread.
class JobControl
{
public:
    RunControl& Run() { return run; }
    const RunControl& Run() const { return run; }
    RunsControl& Runs() { return runs; }
    const RunsControl& Runs() const { return runs; }

    void Cancel() noexcept
    {
        run.RequestCancel();
        runs.cancel.store(true, std::memory_order_relaxed);
    }
    bool CancelRequested() const noexcept
    {
        return run.CancelRequested() || runs.cancel.load(std::memory_order_relaxed);
    }
    void Abandon() noexcept
    {
        abandoned.store(true, std::memory_order_relaxed);
        Cancel();
    }
    bool Abandoned() const noexcept { return abandoned.load(std::memory_order_relaxed); }

private:
    RunControl run;
    RunsControl runs;
    std::atomic<bool> abandoned { false };
};

// Runs a window's commands off the interface thread, one at a time: a command's work runs on a
// worker thread with a fresh JobControl and returns its result; the result comes back to the
// interface thread through a queued signal and is handed to the command's finish there. Meanwhile
// the runner holds the busy state, shows the command's progress at every tick of a timer and
// takes 中止. An error that escapes the work or the finish is caught, the window's message panel
// says the command failed and the error box shows why: nothing unwinds through the event loop.
// The worker never touches a widget.
class CommandRunner : public QObject
{
    Q_OBJECT
public:
    // What the window shows of a command.
    struct Command
    {
        QString busyText; // the message while it runs
        QString failedText; // the message after an error escaped it
        bool cancellable = false; // whether 中止 stops it
        // Shows the progress: once at the start, then at every tick until a cancel is asked.
        std::function<void()> progress;
        // After an error, before the error box: puts back what the command changed on the way.
        std::function<void()> undo;
    };

    // For tests: where every later command's work cancels itself, as if 中止 had been pressed
    // there (RunControl::CancelAtGames, RunsControl::cancelAtRows).
    struct CancelPoint
    {
        std::int32_t games = std::numeric_limits<std::int32_t>::max();
        std::int64_t rows = std::numeric_limits<std::int64_t>::max();
    };

    // `window` is the parent of the error box.
    CommandRunner(QWidget* window, Dialogs& dialogs);
    // Abandons a running command and waits for its worker.
    ~CommandRunner() override;
    CommandRunner(const CommandRunner&) = delete;
    CommandRunner& operator=(const CommandRunner&) = delete;

    // Starts a command: `work(JobControl&)` on the worker, returning a result (not void), then
    // `finish(result)` on the interface thread. False, doing nothing, while a command runs. A
    // window that releases its runner (Release) gives work that holds what it reads.
    template <class Work, class Finish>
    bool Start(const Command& command, Work work, Finish finish)
    {
        using Result = std::invoke_result_t<Work&, JobControl&>;
        static_assert(!std::is_void_v<Result>, "a command's work returns its result");
        auto result = std::make_shared<std::optional<Result>>();
        return StartWork(
            command,
            [work = std::move(work), result](
                JobControl& control) mutable { result->emplace(work(control)); },
            [finish = std::move(finish), result]() mutable { finish(std::move(**result)); });
    }

    bool IsBusy() const { return busy; }
    // Whether the running command shows its progress.
    bool ShowsProgress() const { return busy && current.progress; }
    // Whether the running command is one that 中止 stops, asked to stop or not.
    bool IsCancellable() const { return busy && current.cancellable; }
    // Whether 中止 would stop the running command now.
    bool CanCancel() const;
    // 中止: asks the running command to stop, if it can be stopped and has not been asked yet,
    // and says so in the message panel. False when nothing was asked.
    bool Cancel();
    // The running (or last) command's control. Its cancel may be set from any thread.
    JobControl& Control() const { return *jobControl; }
    void SetCancelPoint(const CancelPoint& point) { cancelPoint = point; }
    // The window is going (closed, or being destroyed): asks the running command to stop,
    // whatever it is, and drops its finish and its failure report; Finished is not emitted for
    // it.
    void Abandon();
    // The window is going and its commands' work uses nothing of it: abandons the running
    // command and lets its work end on its own, without the interface thread waiting for it.
    // The runner tells the window nothing more and is deleted when its worker has ended (at once
    // when idle; at the latest with the application).
    static void Release(std::unique_ptr<CommandRunner> runner);
    // Shows a message in the window's message panel (through Message).
    void ShowMessage(const QString& text);

signals:
    // A command has started (true), or its work has ended (false, before its finish runs).
    void BusyChanged(bool busy);
    // A text for the window's message panel.
    void Message(const QString& text);
    // A command's finish (or its failure report) is done and the runner is idle.
    void Finished();

private:
    bool StartWork(const Command& command, std::function<void(JobControl&)> work,
        std::function<void()> finish);
    void Tick();
    void WorkEnded();

    QWidget* window;
    Dialogs& dialogs;
    QTimer* progressTimer;
    bool busy = false;
    bool abandoned = false;
    Command current;
    std::function<void()> pendingFinish;
    CancelPoint cancelPoint;
    std::shared_ptr<JobControl> jobControl;
    // Declared last: destroyed first, it waits for the work that uses the members above.
    WorkerThread worker;
};
