#include "simulation/simulation_run.h"

#include "simulation/memory_limit.h"

void RunSimulation(Slot& slot, std::int32_t games, const SettingChoice& setting, GameHistory& out,
    const std::function<void()>& messagePoint)
{
    out.clear();
    std::int32_t value = setting.setting;
    if (setting.hidden)
        value = slot.NextRandom() % 6 + 1;
    slot.SetSetting(value);
    if (messagePoint)
        messagePoint();
    slot.Reset();
    out.reserve(static_cast<std::size_t>(EstimatedHistoryEntries(games, value)));
    PlayGames(slot, games, out);
}

void PlayGames(Slot& slot, std::int32_t games, GameHistory& out)
{
    while (slot.normalGames < games) {
        slot.Play();
        out.push_back({ slot.gamesSinceBonus, slot.medals, slot.normalGames, slot.mode,
            slot.bonusKind, slot.outcome, slot.specialControl, slot.bonusGame, slot.bonusEvent,
            slot.rtGames });
    }
}
