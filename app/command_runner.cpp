#include "app/command_runner.h"

#include "app/dialogs.h"
#include "app/error_text.h"
#include "app/message_texts.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

constexpr int kProgressMs = 100;

} // namespace

CommandRunner::CommandRunner(QWidget* windowToUse, Dialogs& dialogsToUse)
    : window(windowToUse)
    , dialogs(dialogsToUse)
    , progressTimer(new QTimer(this))
    , jobControl(std::make_shared<JobControl>())
{
    progressTimer->setObjectName(QStringLiteral("ProgressTimer"));
    progressTimer->setInterval(kProgressMs);
    connect(progressTimer, &QTimer::timeout, this, &CommandRunner::Tick);
    connect(&worker, &WorkerThread::Finished, this, &CommandRunner::WorkEnded);
}

CommandRunner::~CommandRunner()
{
    // The worker's destructor then waits for the work to end.
    Abandon();
}

void CommandRunner::Abandon()
{
    if (!busy)
        return;
    abandoned = true;
    jobControl->Abandon();
}

void CommandRunner::Release(std::unique_ptr<CommandRunner> runner)
{
    if (!runner || !runner->IsBusy())
        return;
    runner->Abandon();
    // Nothing reaches the window from here on: its slots and its parent for error boxes go.
    runner->disconnect();
    runner->window = nullptr;
    CommandRunner* released = runner.release();
    Q_ASSERT(QCoreApplication::instance() != nullptr);
    released->setParent(QCoreApplication::instance());
    connect(&released->worker, &WorkerThread::Finished, released, &QObject::deleteLater);
}

bool CommandRunner::StartWork(
    const Command& command, std::function<void(JobControl&)> work, std::function<void()> finish)
{
    if (busy)
        return false;
    auto fresh = std::make_shared<JobControl>();
    fresh->Run().CancelAtGames(cancelPoint.games);
    fresh->Runs().cancelAtRows = cancelPoint.rows;
    // The control is the runner's before the worker starts: what the work calls back (a message
    // point, say) must find this command's control, not the last one's. The worker keeps it
    // alive however long it runs.
    jobControl = fresh;
    if (!worker.Start([work = std::move(work), fresh] { work(*fresh); }))
        return false;
    current = command;
    pendingFinish = std::move(finish);
    busy = true;
    emit BusyChanged(true);
    emit Message(current.busyText);
    if (current.progress)
        current.progress();
    progressTimer->start();
    return true;
}

bool CommandRunner::CanCancel() const { return IsCancellable() && !jobControl->CancelRequested(); }

bool CommandRunner::Cancel()
{
    if (!CanCancel())
        return false;
    jobControl->Cancel();
    emit Message(kCancellingText);
    return true;
}

void CommandRunner::ShowMessage(const QString& text) { emit Message(text); }

void CommandRunner::Tick()
{
    // After 中止 the message panel keeps saying so until the work has stopped.
    if (busy && current.progress && !jobControl->CancelRequested())
        current.progress();
}

void CommandRunner::WorkEnded()
{
    progressTimer->stop();
    const Command command = std::exchange(current, {});
    const std::function<void()> finish = std::exchange(pendingFinish, nullptr);
    busy = false;
    emit BusyChanged(false);
    if (std::exchange(abandoned, false))
        return;
    QString error;
    bool failed = worker.Failed();
    if (failed) {
        error = worker.ErrorText();
    } else {
        try {
            finish();
        } catch (...) {
            failed = true;
            error = CaughtErrorText();
        }
    }
    if (failed) {
        if (command.undo)
            command.undo();
        emit Message(command.failedText);
        dialogs.ShowGeneralError(window, GeneralErrorText(error));
    }
    emit Finished();
}
