/*
 * Installs one handler for SIGINT and SIGTERM for the life of a SignalScope, and restores the
 * saved previous actions when the scope ends. sig_atomic_t flags tell the handler whether a
 * StopOnSignal scope wants the signal recorded rather than ending the process. StopSignal reads
 * that record after running a test probe, if one is set.
 */
#include "cli/interruption.h"

#include "output/temporary_files.h"

#include <csignal>

namespace {

constexpr int kSignals[] = { SIGINT, SIGTERM };

volatile std::sig_atomic_t gStopSignal = 0;
volatile std::sig_atomic_t gStopAsked = 0; // 1 while a StopOnSignal scope lives
struct sigaction gPrevious[2];
std::function<void()> gProbe;

extern "C" void OnSignal(int signal)
{
    // Only the first signal is recorded; a later signal, or any signal outside StopOnSignal, ends
    // the process.
    if (gStopAsked != 0 && gStopSignal == 0) {
        gStopSignal = signal;
        return;
    }
    RemoveOpenTemporaries();
    // Ended as the signal ends a process, so the caller sees which signal it was.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

SignalScope::SignalScope()
{
    gStopSignal = 0;
    gStopAsked = 0;
    struct sigaction action
    {
    };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &gPrevious[i]);
}

SignalScope::~SignalScope()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &gPrevious[i], nullptr);
    gStopAsked = 0;
}

StopOnSignal::StopOnSignal() { gStopAsked = 1; }

StopOnSignal::~StopOnSignal() { gStopAsked = 0; }

int StopSignal()
{
    if (gProbe)
        gProbe();
    return gStopSignal;
}

int StoppedStatus(int signal) { return 128 + signal; }

void SetStopProbe(std::function<void()> probe) { gProbe = std::move(probe); }
