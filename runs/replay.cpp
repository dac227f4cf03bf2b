/*
 * Plays one run of an analysis again with its full history, starting the machine from the seed and
 * run index. It also checks beforehand whether a replay of a given length fits the memory budget
 * for display.
 */
#include "runs/replay.h"

#include "simulation/start_check.h"

ReplayedRun ReplayRun(std::uint32_t seed, const SettingPlan& plan, std::int64_t run,
    std::int32_t games, std::int32_t allSetting)
{
    Slot slot = RunMachine(seed, run);
    ReplayedRun replayed;
    const std::int32_t setting = StartRun(slot, plan, allSetting);
    replayed.history.reserve(static_cast<std::size_t>(EstimatedHistoryEntries(games, setting)));
    PlayGames(slot, games, replayed.history);
    // The header is read after play, from the machine's final state.
    replayed.header = { slot.GetSetting(), slot.normalGames };
    return replayed;
}

std::optional<std::string> CheckReplayShown(
    std::int32_t games, std::int32_t setting, const MemoryBudget& budget)
{
    const std::int32_t maxGames = budget.MaxShownGames(setting);
    if (games > maxGames)
        return TooLargeMessage(maxGames);
    return std::nullopt;
}
