#pragma once

#include "exact/exact_machine.h"
#include "exact/stretch_law.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The 純ハズレ a stretch shows: H counts its normal games whose outcome is 純ハズレ (the role
// 純ハズレ in a game that does not win; the winning game shows the bonus). The counts 0 to
// maxCount are kept one by one and every larger count in one last entry, so that each law
// still sums to the stretch law's chances.
struct StretchHazureLaw
{
    std::int32_t maxCount = 0;
    std::int32_t longest = 0; // the longest stretch with a chance
    // P(L = g, ends as `end`, H = k) at ((g - 1) * kEndCount + end) * Width() + k.
    std::vector<double> chance;
    // P(L > g, the first g games show k 純ハズレ) at g * Width() + k, g from 0 to longest.
    std::vector<double> running;

    // Entries per count list: the counts 0..maxCount, then "more than maxCount".
    std::size_t Width() const { return static_cast<std::size_t>(maxCount) + 2; }

    // P(L = g, end, H = k) for k = 0..maxCount + 1; empty for g outside 1..longest.
    std::span<const double> Counts(std::int32_t g, std::size_t end) const;
    // P(L > g, H over the first g games = k) for k = 0..maxCount + 1; empty past longest
    // (where the stretch has ended for sure).
    std::span<const double> Running(std::int32_t g) const;
};

// The 純ハズレ laws of one setting's stretches, by start as StretchLaws has them.
struct StretchHazureLaws
{
    std::array<StretchHazureLaw, kModeCount> drawn; // stock 0, by mode
    StretchHazureLaw stocked;

    const StretchHazureLaw& Of(StretchStart start) const
    {
        return start.stock > 0 ? stocked : drawn[static_cast<std::size_t>(start.mode)];
    }
};

// The largest 純ハズレ count of one stretch that the machine's own laws keep one by one. A
// stretch shows more than this with a chance below 1e-38 in every setting and start
// (docs/EXACT.md), far below what a double adds to a chance of the history.
inline constexpr std::int32_t kMaxStretchHazure = 16;

// The 純ハズレ laws of `setting` (1..6), computed exactly from the machine's tables, with the
// counts up to maxCount kept one by one. Summed over k they are ComputeStretchLaws' chances and
// survival.
StretchHazureLaws ComputeStretchHazureLaws(
    const ExactMachine& machine, std::int32_t setting, std::int32_t maxCount);
