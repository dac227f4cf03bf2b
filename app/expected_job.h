#pragma once

#include "expected/expected_figures.h"
#include "expected/expected_inputs.h"
#include "expected/expected_runs.h"

#include <memory>

class JobControl;

// What the 期待値 window shows of a pass: its sums and every figure worked out from them, all
// prepared off the interface thread.
struct ExpectedValueOutcome
{
    ExpectedValueResult result;
    ExpectedValueFigures figures;
    double seconds = 0; // from the start of the runs to the end of the figures
};

// The work of a 期待値 command: plays the pass (the inputs must pass CheckExpectedValueInputs)
// with the control's many-run counters and cancel, then works out its figures. A cancelled pass
// keeps its complete runs, which are a shorter pass; when the window has gone (the control
// abandoned), the figures are skipped and the outcome is null.
std::shared_ptr<const ExpectedValueOutcome> PlayExpectedValueJob(
    const ExpectedValueInputs& inputs, JobControl& control);
