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

// Hands a block of games just played to its consumer, which returns false to end the run
// there (a write that failed, a cancel). Called once per block of up to GameBlockSize games,
// never per game.
using GameBlockSink = std::function<bool(const GameBlock&)>;

// How the game loop lays out its blocks (see GameBlock): as ten lists, for a history to append
// each with one copy, or as records, for a file to write as they are.
enum class GameBlockLayout { Lists, Records };

// Games per block of the game loop: 2,048 as lists (80 KB, which stay in the cache until the
// history has copied them), 32,768 as records (1.3 MB, one large write of a file; a file
// system takes fewer large writes faster than many small ones).
constexpr std::size_t GameBlockSize(GameBlockLayout layout)
{
    return layout == GameBlockLayout::Lists ? 2048 : 32768;
}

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

// The start of every run, before its first game: the draws of RunSimulation up to and
// including Reset. Returns the setting now on the machine.
std::int32_t BeginRun(
    Slot& slot, const SettingChoice& setting, const std::function<void()>& messagePoint = {});

// Plays the games of a run on a machine already set and reset (the game loop alone).
void PlayGames(Slot& slot, std::int32_t games, GameHistory& out);

// The same game loop, handing the games to `sink` in blocks laid out as `layout`, in the order
// played, instead of keeping them. Returns false when the sink ended the run early. A run
// played to its end leaves the machine with `normalGames` equal to `games`.
bool PlayGames(Slot& slot, std::int32_t games, GameBlockLayout layout, const GameBlockSink& sink);
