/*
 * A SIGINT handler that only sets a flag; each guard clears the flag, installs the handler, and on
 * destruction puts back the handler it replaced.
 */
#include "cli/interrupt_guard.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t gInterrupted = 0;

void Interrupt(int /*signal*/) { gInterrupted = 1; }

} // namespace

InterruptGuard::InterruptGuard()
{
    gInterrupted = 0;
    previous = std::signal(SIGINT, Interrupt);
}

InterruptGuard::~InterruptGuard() { std::signal(SIGINT, previous); }

bool InterruptRequested() { return gInterrupted != 0; }
