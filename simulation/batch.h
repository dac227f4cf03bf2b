#pragma once

#include "machine/slot.h"
#include "simulation/game_history.h"
#include "simulation/simulation_run.h"
#include "simulation/start_check.h"

#include <cstdint>
#include <functional>
#include <string>

// The file name of run `run` of a batch: `base` with "<setting>_<games>_<run>" put before the
// first "." of its file-name part (after the last "/" or "\"); a file name without "." gets the
// text at its end. A "." in a folder name never moves it.
std::string BatchFileName(
    const std::string& base, std::int32_t setting, std::int32_t games, std::int32_t run);

// The progress bar position after run i of n: the integer part of 100 * i / n.
int BatchProgress(std::int32_t i, std::int32_t n);

// What a batch asks of its caller, once per run.
struct BatchCallbacks
{
    // Writes one run's file; false when it could not be written completely.
    std::function<bool(
        const std::string& path, const RunHeader& header, const GameHistory& history)>
        writeFile;
    // Run `run` of `runs` has been written to `path`; `progress` is the bar position (0..100).
    std::function<void(std::int32_t run, const std::string& path, int progress)> fileWritten;
    // The run's message point (see RunSimulation).
    std::function<void()> messagePoint;
    // Polled during every run and before each (see RunSimulation); each written file is
    // reported to it. None: the batch cannot be cancelled.
    RunControl* control = nullptr;
};

enum class BatchResult { Completed, WriteFailed, Cancelled };

// Plays request.runs runs in a row on one machine and generator, each written to
// BatchFileName(base, setting, games, i). Stops at the first file that cannot be written; the
// files before it stay. `history` and `header` end as the last run played.
// A cancel stops the run being played at once, or after the file being written; that run
// writes no file, and `slot`, `history` and `header` end as after the last file written
// (`history` and `header` unchanged when none was).
BatchResult RunBatchSimulation(Slot& slot, const StartRequest& request, const std::string& base,
    GameHistory& history, RunHeader& header, const BatchCallbacks& callbacks);
