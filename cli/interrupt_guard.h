#pragma once

// Ctrl+C cancels a long command instead of ending the program, while a guard lives: the
// command polls InterruptRequested (for example from its progress callback).
class InterruptGuard
{
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    void (*previous)(int) = nullptr;
};

// True once Ctrl+C was pressed while the current guard lives.
bool InterruptRequested();
