/*
 * Lets the owning thread start, cancel and poll one piece of work on a worker; each Start gives
 * the work a fresh RunControl, which the work reaches through a raw pointer.
 */
#include "app/background_job.h"

#include <utility>

BackgroundJob::BackgroundJob(QObject* parent)
    : QObject(parent)
    , control(std::make_unique<RunControl>())
{
    connect(&worker, &WorkerThread::Finished, this, &BackgroundJob::Finished);
}

BackgroundJob::~BackgroundJob()
{
    // The worker's destructor then waits for the work to end.
    control->RequestCancel();
}

bool BackgroundJob::Start(Work work)
{
    if (worker.IsRunning())
        return false;
    // Replaced only when no work runs, so no running work still points at the old control.
    control = std::make_unique<RunControl>();
    return worker.Start(
        [work = std::move(work), runControl = control.get()] { work(*runControl); });
}

void BackgroundJob::Cancel() { control->RequestCancel(); }

bool BackgroundJob::CancelRequested() const { return control->CancelRequested(); }

RunControl::Progress BackgroundJob::Progress() const { return control->Read(); }
