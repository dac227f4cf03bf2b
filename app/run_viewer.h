#pragma once

#include "app/shown_run.h"
#include "simulation/simulation_run.h"

// A window that shows runs played elsewhere: what the analysis window hands a double-clicked
// run to, without knowing the window that shows it.
class RunViewer
{
public:
    virtual ~RunViewer() = default;

    // Whether a run can be shown now (the viewer runs no command of its own).
    virtual bool CanShowRun() const = 0;
    // Shows the run as one played in the viewer, every list and graph, with `header` as its
    // file header, and comes to the front. False, changing nothing, when a run cannot be shown
    // now.
    virtual bool ShowRun(const ShownRun& run, const RunHeader& header) = 0;
};
