#pragma once

#include "analysis/analysis.h"
#include "runs/runs_inputs.h"

#include <cstdint>
#include <variant>

// The analysis window's inputs: the texts as typed, checked into a request.

using AnalysisInputTexts = RunsInputTexts;
using AnalysisInputRejection = RunsInputRejection;

// Reads the texts as ReadRunsInputs does, each box checked at once by CheckAnalysisRequest's
// rules for it (the thread limit among them), and last whether the analysis fits in
// `availableBytes` (CheckAnalysisRequest). The request starts at run 0 with the full band.
std::variant<AnalysisRequest, AnalysisInputRejection> CheckAnalysisInputs(
    const AnalysisInputTexts& texts, std::uint32_t clockSeed, std::uint64_t availableBytes);
