#pragma once

#include "analysis/stream_layout.h"
#include "simulation/game_history.h"
#include "simulation/simulation_run.h"

#include <cstdint>

// One run of an analysis played again with its history.
struct ReplayedRun
{
    RunHeader header; // the simulation file's header: the setting played and Play数
    GameHistory history;
};

// Run `run` of seed `seed` under `plan`, `games` normal games, every game recorded exactly as
// the window records a run (RunSimulation): same draws, same entries. `allSetting` is the
// setting for SettingPlan::Kind::All and is not used otherwise. Throws std::bad_alloc only if
// memory runs out; callers check the size first (MemoryBudget).
ReplayedRun ReplayRun(std::uint32_t seed, const SettingPlan& plan, std::int64_t run,
    std::int32_t games, std::int32_t allSetting = 1);
