#pragma once

#include "results/run_display.h"

#include <memory>

struct PreparedChartFeeds;

// All that the main window shows of a run, prepared away from the interface thread: the lists'
// and summary's display and the charts' pyramids, which read every point of the run.
struct ShownRun
{
    std::shared_ptr<const RunDisplay> display;
    std::shared_ptr<const PreparedChartFeeds> charts;
};

// The work of a display: what the window shows of `history`.
ShownRun PrepareShownRun(std::shared_ptr<const GameHistory> history);

// Lets go of a display that is no longer shown on a thread of the pool: the history of a long
// run and its results are gigabytes, which the system takes a noticeable time to free, and the
// interface thread does not wait for that. Whatever else still holds the display keeps it.
void ReleaseAway(ShownRun run);
