/*
 * Tests CommandRunner with a window and FakeDialogs: a result reaching the finish on the interface
 * thread, failures in work or finish being undone and reported, 中止 stopping only cancellable
 * commands, test cancel points, and abandoning, destroying or releasing a runner whose command
 * still runs. Seen records the runner's three signals as strings in order, so each test compares
 * one list; WaitIdle and WaitForCancel keep the tests independent of the worker's speed.
 */
#include "app/app_test_util.h"
#include "app/command_runner.h"
#include "app/fake_dialogs_test_util.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>

namespace {

// What a runner told its window, in order.
struct Seen
{
    // Each lambda appends one entry per signal; Release's disconnect removes these connections
    // too.
    explicit Seen(CommandRunner& runner)
    {
        QObject::connect(&runner, &CommandRunner::BusyChanged, [this](bool busy) {
            events.push_back(busy ? QStringLiteral("busy") : QStringLiteral("idle"));
        });
        QObject::connect(&runner, &CommandRunner::Message,
            [this](const QString& text) { events.push_back(QStringLiteral("message ") + text); });
        QObject::connect(&runner, &CommandRunner::Finished,
            [this] { events.push_back(QStringLiteral("finished")); });
    }
    QStringList events;
};

bool WaitIdle(CommandRunner& runner)
{
    if (!runner.IsBusy())
        return true;
    QSignalSpy finished(&runner, &CommandRunner::Finished);
    // Waits up to 60 seconds for Finished, then checks the runner really went idle; an abandoned
    // command never emits Finished, so those tests wait on BusyChanged instead.
    return finished.wait(60000) && !runner.IsBusy();
}

// Waits on the worker until the command is cancelled: the cancel is then the only way out, so
// the test never depends on how fast the worker is.
bool WaitForCancel(const JobControl& control)
{
    // Spins on the worker thread; only Cancel or Abandon from the interface thread ends it.
    while (!control.CancelRequested())
        std::this_thread::yield();
    return true;
}

CommandRunner::Command Plain(bool cancellable = false)
{
    // Busy text "working" and failed text "failed", as the expected event lists spell them; no
    // progress and no undo.
    return { QStringLiteral("working"), QStringLiteral("failed"), cancellable, {}, {} };
}

enum class Fault { kRuntimeError, kOutOfMemory, kUnknown };

[[noreturn]] void Throw(Fault fault)
{
    switch (fault) {
    case Fault::kRuntimeError:
        throw std::runtime_error("disk on fire");
    case Fault::kOutOfMemory:
        throw std::bad_alloc();
    case Fault::kUnknown:
        // A non-standard exception, for which the box expects an empty text.
        throw 42;
    }
    throw 0;
}

} // namespace

// Lets the data function put Fault in a column and QFETCH read it back.
Q_DECLARE_METATYPE(Fault)

class CommandRunnerTest : public QObject
{
    Q_OBJECT

private slots:
    void theResultReachesTheFinishOnTheInterfaceThread()
    {
        FakeDialogs dialogs;
        QWidget window;
        CommandRunner runner(&window, dialogs);
        const Seen seen(runner);
        int progressShown = 0;
        Qt::HANDLE workThread = nullptr;
        std::vector<int> finished;
        CommandRunner::Command command = Plain();
        command.progress = [&] { ++progressShown; };
        QVERIFY(runner.Start(
            command,
            [&](JobControl&) {
                workThread = QThread::currentThreadId();
                return std::vector<int> { 1, 2, 3 };
            },
            [&](std::vector<int> result) {
                // BusyChanged(false) comes before the finish, so the finish sees an idle runner.
                QVERIFY(!runner.IsBusy());
                QCOMPARE(QThread::currentThread(), qApp->thread());
                finished = std::move(result);
            }));
        QVERIFY(runner.IsBusy());
        QVERIFY(runner.ShowsProgress());
        // Progress is shown once from Start itself, before any timer tick.
        QCOMPARE(progressShown, 1);
        // One command at a time.
        QVERIFY(!runner.Start(
            Plain(), [](JobControl&) { return 0; }, [&](int) { QFAIL("a second command ran"); }));
        QVERIFY(WaitIdle(runner));

        QVERIFY(workThread != nullptr && workThread != QThread::currentThreadId());
        QCOMPARE(finished, (std::vector<int> { 1, 2, 3 }));
        // No message after the work: a successful command adds only idle and finished.
        QCOMPARE(seen.events, (QStringList { "busy", "message working", "idle", "finished" }));
        QVERIFY(dialogs.boxes.isEmpty());
    }

    void anErrorIsReportedAndUndone_data()
    {
        QTest::addColumn<bool>("inFinish");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("box");
        const auto row = [](const char* name, bool inFinish, Fault fault, const char* box) {
            QTest::newRow(name) << inFinish << fault << QString(box);
        };
        // The box text is the exception's text with a full stop; a bad_alloc gives a fixed text
        // and a thrown int an empty one.
        row("work, runtime error", false, Fault::kRuntimeError, "disk on fire.");
        row("work, out of memory", false, Fault::kOutOfMemory, "メモリが足りません.");
        row("work, unknown", false, Fault::kUnknown, "");
        row("finish, runtime error", true, Fault::kRuntimeError, "disk on fire.");
        row("finish, out of memory", true, Fault::kOutOfMemory, "メモリが足りません.");
        row("finish, unknown", true, Fault::kUnknown, "");
    }

    void anErrorIsReportedAndUndone()
    {
        QFETCH(bool, inFinish);
        QFETCH(Fault, fault);
        QFETCH(QString, box);
        FakeDialogs dialogs;
        QWidget window;
        CommandRunner runner(&window, dialogs);
        const Seen seen(runner);
        int undone = 0;
        bool finishRan = false;
        CommandRunner::Command command = Plain();
        command.undo = [&] { ++undone; };
        QVERIFY(runner.Start(
            command,
            [inFinish, fault](JobControl&) {
                if (!inFinish)
                    Throw(fault);
                // The finish runs only when the work returned, so finishRan tells where the fault
                // was thrown.
                return 7;
            },
            [&](int) {
                finishRan = true;
                Throw(fault);
            }));
        QVERIFY(WaitIdle(runner));

        QCOMPARE(finishRan, inFinish);
        // Undo runs once whether the work or the finish threw.
        QCOMPARE(undone, 1);
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes[0].caption, QStringLiteral("Zoruravuv"));
        QCOMPARE(dialogs.boxes[0].text, box);
        // The failed message follows idle, since the failure is found only once the worker has
        // ended.
        QCOMPARE(seen.events,
            (QStringList { "busy", "message working", "idle", "message failed", "finished" }));
        // The runner works on afterwards.
        int next = 0;
        QVERIFY(runner.Start(
            Plain(), [](JobControl&) { return 5; }, [&](int value) { next = value; }));
        QVERIFY(WaitIdle(runner));
        QCOMPARE(next, 5);
    }

    void cancelStopsOnlyACommandThatCanBeStopped()
    {
        FakeDialogs dialogs;
        QWidget window;
        CommandRunner runner(&window, dialogs);
        // Nothing runs, so there is nothing to stop.
        QVERIFY(!runner.Cancel()); // idle

        // A command that cannot be stopped runs to its end.
        QVERIFY(runner.Start(
            Plain(false), [](JobControl& control) { return control.CancelRequested(); },
            [](bool) {}));
        // A command started as not cancellable can't be stopped, and its work sees no cancel
        // request.
        QVERIFY(!runner.CanCancel());
        QVERIFY(!runner.IsCancellable());
        QVERIFY(!runner.Cancel());
        QVERIFY(WaitIdle(runner));

        const Seen seen(runner);
        bool cancelledSeen = false;
        // This time the work can end only through the cancel.
        QVERIFY(runner.Start(
            Plain(true), [](JobControl& control) { return WaitForCancel(control); },
            [&](bool) { cancelledSeen = runner.Control().CancelRequested(); }));
        QVERIFY(runner.CanCancel());
        QVERIFY(runner.Cancel());
        // Once asked, CanCancel turns false though the command stays cancellable, so a second 中止
        // changes nothing.
        QVERIFY(!runner.CanCancel());
        QVERIFY(runner.IsCancellable()); // still the command 中止 stops, asked once
        QVERIFY(!runner.Cancel()); // asked once
        QVERIFY(WaitIdle(runner));
        QVERIFY(cancelledSeen);
        // The cancelled command still ends with idle and finished and no error box.
        QCOMPARE(seen.events,
            (QStringList {
                "busy", "message working", "message 中止しています・・・", "idle", "finished" }));
        QVERIFY(dialogs.boxes.isEmpty());
    }

    void aCancelPointStopsTheWorkWhereItReports()
    {
        FakeDialogs dialogs;
        QWidget window;
        CommandRunner runner(&window, dialogs);
        // Games 5000 and rows 3 are copied into every later command's fresh control.
        runner.SetCancelPoint({ 5000, 3 });
        std::array<bool, 2> cancelled {};
        QVERIFY(runner.Start(
            Plain(),
            [](JobControl& control) {
                std::array<bool, 2> seen {};
                // 4999 games is below the point and leaves no cancel; reaching 5000 sets it, as 中止
                // would.
                control.Run().SetNormalGames(4999);
                seen[0] = control.CancelRequested();
                control.Run().SetNormalGames(5000);
                seen[1] = control.CancelRequested();
                return seen;
            },
            [&](const std::array<bool, 2>& seen) { cancelled = seen; }));
        QVERIFY(WaitIdle(runner));
        QCOMPARE(cancelled[0], false);
        QCOMPARE(cancelled[1], true);
        // The row point is copied as it stands, for the runs part to act on.
        QCOMPARE(runner.Control().Runs().cancelAtRows.load(), 3);
    }

    void anAbandonedCommandEndsWithoutFinishing()
    {
        FakeDialogs dialogs;
        QWidget window;
        CommandRunner runner(&window, dialogs);
        const Seen seen(runner);
        QVERIFY(runner.Start(
            Plain(false), // even a command that 中止 cannot stop
            [](JobControl& control) {
                // Abandon sets the cancel too, so even a non-cancellable command's work gets out
                // of this wait.
                WaitForCancel(control);
                return control.Abandoned();
            },
            [](bool) { QFAIL("the finish ran after its window went"); }));
        QSignalSpy busy(&runner, &CommandRunner::BusyChanged);
        runner.Abandon();
        // Waits on BusyChanged, as Finished never comes for an abandoned command.
        QVERIFY(busy.wait(60000));
        QVERIFY(!runner.IsBusy());
        QVERIFY(runner.Control().Abandoned());
        // No finished entry and no failed message: the finish and its report are dropped.
        QCOMPARE(seen.events, (QStringList { "busy", "message working", "idle" }));
        QVERIFY(dialogs.boxes.isEmpty());

        // The next command runs and finishes as usual.
        int next = 0;
        // The next command gets a fresh control, so the old abandon flag is gone.
        QVERIFY(runner.Start(
            Plain(), [](JobControl& control) { return control.Abandoned() ? -1 : 3; },
            [&](int value) { next = value; }));
        QVERIFY(WaitIdle(runner));
        QCOMPARE(next, 3);
    }

    void destroyingTheRunnerAbandonsTheWorkWithoutFinishing()
    {
        FakeDialogs dialogs;
        QWidget window;
        auto runner = std::make_unique<CommandRunner>(&window, dialogs);
        auto abandoned = std::make_shared<bool>(false);
        QVERIFY(runner->Start(
            Plain(true),
            [abandoned](JobControl& control) {
                WaitForCancel(control);
                *abandoned = control.Abandoned();
                return 0;
            },
            [](int) { QFAIL("the finish ran after its window went"); }));
        // Destroying the runner abandons the command, then the worker's destructor waits until the
        // work has read the flag.
        runner.reset(); // waits for the worker
        QVERIFY(*abandoned);
        // Delivers anything the ended worker queued; no box may come of it.
        QCoreApplication::processEvents();
        QVERIFY(dialogs.boxes.isEmpty());
    }

    void aReleasedRunnerEndsItsWorkWithoutTheWindowWaiting()
    {
        FakeDialogs dialogs;
        auto window = std::make_unique<QWidget>();
        auto runner = std::make_unique<CommandRunner>(window.get(), dialogs);
        const Seen seen(*runner);
        // The work is held until the test lets it go, after Release has returned: had Release
        // waited for it, the work would have ended (on its own, later) before the release.
        struct Gate
        {
            std::promise<void> open;
            std::atomic<bool> endedBeforeRelease { false };
            std::atomic<bool> cancelled { false };
        };
        auto gate = std::make_shared<Gate>();
        std::shared_future<void> opened = gate->open.get_future().share();
        QVERIFY(runner->Start(
            Plain(false),
            [gate, opened](JobControl& control) {
                // Waits up to 20 seconds for the gate; timing out means the work ended on its own,
                // as if Release had waited.
                if (opened.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
                    gate->endedBeforeRelease = true;
                gate->cancelled = control.Abandoned();
                return 0;
            },
            [](int) { QFAIL("the finish ran after its window went"); }));
        QPointer<CommandRunner> released(runner.get());
        CommandRunner::Release(std::move(runner));
        // The window goes at once; the released runner no longer points at it.
        window.reset();
        // Now parented to the application, the runner lives on while its work is held.
        QVERIFY(!released.isNull()); // alive while its work runs
        gate->open.set_value();
        // Once the gate opens the work ends, and the worker's Finished triggers deleteLater.
        QTRY_VERIFY_WITH_TIMEOUT(released.isNull(), 60000);
        QVERIFY(!gate->endedBeforeRelease);
        QVERIFY(gate->cancelled);
        // Release disconnected every signal, so nothing after the start reached Seen.
        QCOMPARE(seen.events, (QStringList { "busy", "message working" }));
        QVERIFY(dialogs.boxes.isEmpty());

        // An idle runner goes at once.
        auto idle = std::make_unique<CommandRunner>(nullptr, dialogs);
        QPointer<CommandRunner> idleRunner(idle.get());
        CommandRunner::Release(std::move(idle));
        // Release returns at once for an idle runner, and its unique_ptr deletes the runner there.
        QVERIFY(idleRunner.isNull());
    }
};

int main(int argc, char** argv) { return RunAppTest<CommandRunnerTest>(argc, argv); }

#include "command_runner_test.moc"
