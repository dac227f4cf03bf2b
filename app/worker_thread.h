#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QThread;

// One function at a time on a thread of its own. An exception that escapes the function is
// caught on that thread and kept as a text; Finished is emitted on the thread that owns this
// object, through a queued connection, after the thread has ended. Destroying it waits for the
// thread, without Finished: whoever owns it asks the function to stop first.
class WorkerThread : public QObject
{
    Q_OBJECT
public:
    explicit WorkerThread(QObject* parent = nullptr);
    ~WorkerThread() override;

    // False, doing nothing, while an earlier function still runs.
    bool Start(std::function<void()> work);
    bool IsRunning() const { return thread != nullptr; }
    // After Finished: whether an error escaped the function, and its text (possibly empty).
    bool Failed() const { return failed; }
    const QString& ErrorText() const { return error; }

signals:
    void Finished();

private:
    void ThreadEnded();

    QThread* thread = nullptr;
    bool failed = false;
    QString error;
};
