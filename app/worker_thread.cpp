#include "app/worker_thread.h"

#include "app/message_texts.h"

#include <QThread>
#include <exception>
#include <new>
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
        } catch (const std::bad_alloc&) {
            failed = true;
            error = kOutOfMemoryText;
        } catch (const std::exception& e) {
            failed = true;
            error = QString::fromUtf8(e.what());
        } catch (...) {
            failed = true;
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
