#include "analysis/analysis_inputs.h"

#include <limits>
#include <optional>

std::variant<AnalysisRequest, AnalysisInputRejection> CheckAnalysisInputs(
    const AnalysisInputTexts& texts, std::uint32_t clockSeed, std::uint64_t availableBytes)
{
    // The boxes not yet read keep the request's valid defaults, so CheckAnalysisRequest with
    // unlimited memory refuses only what the boxes read so far hold.
    AnalysisRequest request;
    constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();
    if (auto refusal = ReadRunsInputs(
            texts, clockSeed, request, [&] { return CheckAnalysisRequest(request, kUnlimited); }))
        return *refusal;
    if (auto refusal = CheckAnalysisRequest(request, availableBytes))
        return AnalysisInputRejection { AnalysisInputRejection::Kind::Invalid,
            std::move(*refusal) };
    return request;
}

std::uint32_t ClockSeed(std::uint32_t clockSeconds, std::optional<std::uint32_t> previous)
{
    // A clock set back keeps counting up from the last seed too.
    if (previous && clockSeconds <= *previous)
        return *previous + 1;
    return clockSeconds;
}
