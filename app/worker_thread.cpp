#include "app/worker_thread.h"

#include "app/error_text.h"

#include <QThread>
#include <utility>

WorkerThread::WorkerThread(QObject* parent)
    : QObject(parent)
{
}

WorkerThread::~WorkerThread()
{
    if (thread == nullptr)
        return;
    thread->wait();
    delete thread;
}

bool WorkerThread::Start(std::function<void()> work)
{
    if (thread != nullptr)
        return false;
    failed = false;
    error = QString();
    // The thread writes `failed` and `error` only before it ends; the owner's thread reads them
    // only after ThreadEnded has waited for it.
    thread = QThread::create([this, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            failed = true;
            error = CaughtErrorText();
        }
    });
    connect(thread, &QThread::finished, this, &WorkerThread::ThreadEnded, Qt::QueuedConnection);
    thread->start();
    return true;
}

void WorkerThread::ThreadEnded()
{
    if (thread == nullptr)
        return;
    thread->wait();
    delete thread;
    thread = nullptr;
    emit Finished();
}
