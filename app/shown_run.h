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
