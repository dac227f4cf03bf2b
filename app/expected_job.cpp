/*
 * Plays a 期待値 pass with the control's run counters, then works out its figures and records the
 * seconds from the start of the runs to the end of the figures.
 */
#include "app/expected_job.h"

#include "app/command_runner.h"

#include <chrono>

std::shared_ptr<const ExpectedValueOutcome> PlayExpectedValueJob(
    const ExpectedValueInputs& inputs, JobControl& control)
{
    const auto started = std::chrono::steady_clock::now();
    auto outcome = std::make_shared<ExpectedValueOutcome>();
    outcome->result = RunExpectedValue(inputs.request, control.Runs());
    // Only an abandoned control skips the figures; a cancelled one falls through, so its complete
    // runs still get figures.
    if (control.Abandoned())
        return nullptr;
    outcome->figures = ComputeExpectedValueFigures(
        outcome->result.sums, inputs.request.stretches, inputs.exchange);
    outcome->seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return outcome;
}
