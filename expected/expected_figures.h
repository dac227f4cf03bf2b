#pragma once

#include "expected/expected_statistics.h"
#include "expected/expected_sums.h"

#include <cstdint>
#include <vector>

// Every figure a 期待値 pass shows, worked out once from its sums (ExpectedAt, ZoneTable,
// FindAim) so that the window's tables and charts read them without computing: per group (each
// played setting, then 全体 when more than one was played, as ExpectedGroups orders them).
struct ExpectedGroupFigures
{
    std::int32_t setting = 0; // 1..6, or kAllSettingsGroup
    std::int64_t runs = 0;
    std::vector<std::vector<ExpectedPoint>> points; // [quit rule][g], g = 0..kMaxEntryGames
    std::vector<ZonePoint> zones; // g = 1..kMaxCountdown
    std::vector<AimPoint> aims; // [quit rule]
    // The exact hazard at g = 1..kMaxCountdown (the machine's tables, exact/) of the stretches
    // the pass counts: after a bonus in the long run, or from Reset. For 全体 the settings' exact
    // laws mixed by the stretches each counted, as the simulated hazard mixes them.
    std::vector<double> exactHazard;
};

struct ExpectedValueFigures
{
    std::vector<std::int32_t> quitGames;
    EntryStretches stretches = EntryStretches::AfterBonus;
    double exchange = kDefaultExchange; // medals per 100 yen
    std::vector<ExpectedGroupFigures> groups;
};

ExpectedValueFigures ComputeExpectedValueFigures(
    const ExpectedValueSums& sums, EntryStretches stretches, double exchange);
