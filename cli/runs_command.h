#pragma once

#include "cli/options.h"
#include "runs/runs_request.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

// What the commands that play many runs (`analyze`, `ev`) share: their options, the heading of
// their output, and the playing itself with its progress line and its signals.

// Reads --games, --runs and --setting (all three required), --seed, --first-run and --threads
// into `request`, each refused in that order; false, with the message on `err`, at the first
// refusal.
bool ReadRunsOptions(const Options& options, RunsRequest& request, std::ostream& err);

// "シード:…" and "Play数:…  試行回数:…  設定:…  開始番号:…", a line each.
void WriteRunsHeading(std::ostream& out, const RunsRequest& request);

// How the playing ended: the signal that stopped it (0: none stopped it), or its threads could
// not be started (said on `err`).
struct RunsStop
{
    bool threadsFailed = false;
    int signal = 0;
};

// Calls `play` with a fresh control and a callback for it to call while its workers play: the
// callback draws the progress line when `err` is the standard error of a terminal, and turns
// SIGINT or SIGTERM into a cancel (a second signal ends the process). After `play` the signals
// end the process again, so that what is written afterwards is not cut short by them.
RunsStop PlayRunsCommand(const RunsRequest& request, std::ostream& err,
    const std::function<void(RunsControl&, const std::function<void()>&)>& play);

// The progress line on a terminal: a bar, the share of runs done, runs done of all, normal
// games per second and the time left at that pace, e.g.
// "[########------------]  40%  4000/10000回  6123万G/秒  残り 2秒".
std::string AnalysisProgressText(
    std::int64_t runsDone, std::int64_t totalRuns, std::int64_t gamesDone, double seconds);
