#pragma once

#include "estimate/count_model.h"

#include <cstdint>
#include <span>

// The counts of one run after some number of normal games.
struct RunCounts
{
    std::int32_t big = 0;
    std::int32_t reg = 0;
    std::int32_t hazure = 0;

    bool operator==(const RunCounts&) const = default;
};

// Fits the count models of one setting at one number of games to the counts of its runs, by
// moments (the formulas are in docs/ESTIMATION.md):
// - the mean of K = BIG + REG by least squares on h (the 純ハズレ count), its variance by least
//   squares of the squared residuals on h;
// - the BIG share by least squares of BIG / K on K and h, weighted by K, over the runs with a
//   bonus; the beta-binomial correlation by matching the spread of BIG around K times the share
//   beyond the binomial spread.
// The model without h fits the same way with h left out. A regressor without spread among the
// runs (h at a few games) gets the coefficient 0. The result depends on the order of the runs
// only through the rounding of sums; callers keep run order.
SettingCountModel FitCountModel(std::span<const RunCounts> runs);
