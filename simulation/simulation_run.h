#pragma once

#include "machine/slot.h"
#include "simulation/game_history.h"
#include "simulation/start_check.h"

#include <cstdint>
#include <functional>

// The header values of a simulation file: the run's setting and its normal-game count.
struct RunHeader
{
    std::int32_t setting = 1;
    std::int32_t normalGames = 0;

    bool operator==(const RunHeader&) const = default;
};

// One run: the machine played until `games` normal games are done, every game recorded.
// The draws, in order: the hidden setting (if any), SetSetting, then `messagePoint` is called
// once (the window lets pending messages be processed there), Reset, then the games.
// The history is built into `out`, which the caller then swaps in; it throws std::bad_alloc
// only if memory runs out despite the up-front check.
void RunSimulation(Slot& slot, std::int32_t games, const SettingChoice& setting, GameHistory& out,
    const std::function<void()>& messagePoint = {});

// Plays the games of a run on a machine already set and reset (the game loop alone).
void PlayGames(Slot& slot, std::int32_t games, GameHistory& out);
