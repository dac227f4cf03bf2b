#pragma once

#include <functional>

// How the tool answers SIGINT and SIGTERM. While a SignalScope lives, such a signal ends the
// process as it would have ended it, after removing the temporary files of the outputs it has
// open (RemoveOpenTemporaries): the files they were to replace stay as they were. Within a
// StopOnSignal scope the first signal only asks the command to stop, at a point of its own
// (it polls StopSignal); a second one ends the process.
class SignalScope
{
public:
    SignalScope();
    ~SignalScope();
    SignalScope(const SignalScope&) = delete;
    SignalScope& operator=(const SignalScope&) = delete;
};

class StopOnSignal
{
public:
    StopOnSignal();
    ~StopOnSignal();
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;
};

// The signal that asked the command to stop, or 0.
int StopSignal();

// The exit status of a command stopped by `signal`: 128 + its number (130 for SIGINT, 143 for
// SIGTERM), as a shell reports a process that the signal ended.
int StoppedStatus(int signal);

// For tests: `probe` runs at every StopSignal call, before it looks, so a test can raise a
// signal at a known point of a command's work. An empty function removes it.
void SetStopProbe(std::function<void()> probe);
