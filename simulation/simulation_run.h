#pragma once

#include "machine/slot.h"
#include "simulation/game_history.h"
#include "simulation/start_check.h"

#include <cstdint>
#include <functional>

class RunControl;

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
// With a `control`, the games are played in steps of RunControl::kPollGames normal games, the
// progress reported and the cancel flag read after each: the draws and the history stay those
// of a run without it. A cancel stops the run, puts `slot` back as it was before the run (its
// generator included) and returns false; `out` then holds a partial run to discard.
bool RunSimulation(Slot& slot, std::int32_t games, const SettingChoice& setting, GameHistory& out,
    const std::function<void()>& messagePoint = {}, RunControl* control = nullptr);

// Plays the games of a run on a machine already set and reset (the game loop alone).
void PlayGames(Slot& slot, std::int32_t games, GameHistory& out);
