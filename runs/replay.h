#pragma once

#include "runs/stream_layout.h"
#include "simulation/game_history.h"
#include "simulation/memory_budget.h"
#include "simulation/simulation_run.h"

#include <cstdint>
#include <optional>
#include <string>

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

// Why a run of `games` normal games at `setting` cannot be played again and shown in the window
// (its history and results display would not fit in `budget`: the start command's message), or
// nullopt when it can.
std::optional<std::string> CheckReplayShown(
    std::int32_t games, std::int32_t setting, const MemoryBudget& budget);
