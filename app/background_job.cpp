#include "app/background_job.h"

#include <QThread>
#include <exception>
#include <new>
#include <utility>

BackgroundJob::BackgroundJob(QObject* parent)
    : QObject(parent)
    , control(std::make_unique<RunControl>())
{
}

BackgroundJob::~BackgroundJob()
{
    if (thread == nullptr)
        return;
    control->RequestCancel();
    thread->wait();
    delete thread;
}

bool BackgroundJob::Start(Work work)
{
    if (thread != nullptr)
        return false;
    control = std::make_unique<RunControl>();
    failed = false;
    error = QString();
    // The worker writes `failed` and `error` only before it ends; the interface thread reads it
    // only after WorkerEnded has waited for the thread.
    thread = QThread::create([this, work = std::move(work), runControl = control.get()] {
        try {
            work(*runControl);
        } catch (const std::bad_alloc&) {
            failed = true;
            error = QStringLiteral("メモリが足りません");
        } catch (const std::exception& e) {
            failed = true;
            error = QString::fromUtf8(e.what());
        } catch (...) {
            failed = true;
        }
    });
    connect(thread, &QThread::finished, this, &BackgroundJob::WorkerEnded, Qt::QueuedConnection);
    thread->start();
    return true;
}

void BackgroundJob::Cancel() { control->RequestCancel(); }

bool BackgroundJob::CancelRequested() const { return control->CancelRequested(); }

RunControl::Progress BackgroundJob::Progress() const { return control->Read(); }

void BackgroundJob::WorkerEnded()
{
    if (thread == nullptr)
        return;
    thread->wait();
    delete thread;
    thread = nullptr;
    emit Finished();
}
