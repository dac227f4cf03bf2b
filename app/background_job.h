#pragma once

#include "app/worker_thread.h"
#include "simulation/background_run.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// Runs one piece of work at a time on a worker thread. The work gets the job's RunControl
// (cancel flag and progress counters, read here by the interface thread); an exception that
// escapes it is caught on the worker and kept as a text. Finished is emitted on the thread that
// owns the job, through a queued connection, after the worker has ended.
class BackgroundJob : public QObject
{
    Q_OBJECT
public:
    using Work = std::function<void(RunControl& control)>;

    explicit BackgroundJob(QObject* parent = nullptr);
    // Cancels the work and waits for it; Finished is not emitted.
    ~BackgroundJob() override;

    // False, doing nothing, while earlier work is still running.
    bool Start(Work work);
    bool IsRunning() const { return worker.IsRunning(); }
    void Cancel();
    bool CancelRequested() const;
    RunControl::Progress Progress() const;
    // After Finished: whether an error escaped the work, and its text (possibly empty).
    bool Failed() const { return worker.Failed(); }
    const QString& ErrorText() const { return worker.ErrorText(); }

signals:
    void Finished();

private:
    std::unique_ptr<RunControl> control;
    // Declared after the control: destroyed first, it waits for the work that uses the control.
    WorkerThread worker;
};
