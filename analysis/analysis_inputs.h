#pragma once

#include "analysis/analysis.h"
#include "runs/runs_inputs.h"

#include <cstdint>
#include <optional>
#include <variant>

// The analysis window's inputs: the texts as typed, checked into a request.

using AnalysisInputTexts = RunsInputTexts;
using AnalysisInputRejection = RunsInputRejection;

// Reads the texts as ReadRunsInputs does, each box checked at once by CheckAnalysisRequest's
// rules for it (the thread limit among them), and last whether the analysis fits in
// `availableBytes` (CheckAnalysisRequest). The request starts at run 0 with the full band.
std::variant<AnalysisRequest, AnalysisInputRejection> CheckAnalysisInputs(
    const AnalysisInputTexts& texts, std::uint32_t clockSeed, std::uint64_t availableBytes);

// The seed of an analysis whose seed box is blank: the clock's seconds, or, when an earlier
// such analysis of the program got that seed or a later one (two started within a second),
// the seed after the last one given (`previous`), so that no two of them share a seed.
std::uint32_t ClockSeed(std::uint32_t clockSeconds, std::optional<std::uint32_t> previous);
