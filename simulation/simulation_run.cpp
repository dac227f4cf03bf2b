#include "simulation/simulation_run.h"

#include "simulation/memory_limit.h"

void RunSimulation(Slot& slot, std::int32_t games, const SettingChoice& setting, GameHistory& out,
    const std::function<void()>& messagePoint)
{
    out.clear();
    const std::int32_t value = BeginRun(slot, setting, messagePoint);
    out.reserve(static_cast<std::size_t>(EstimatedHistoryEntries(games, value)));
    PlayGames(slot, games, out);
}

std::int32_t BeginRun(
    Slot& slot, const SettingChoice& setting, const std::function<void()>& messagePoint)
{
    std::int32_t value = setting.setting;
    if (setting.hidden)
        value = slot.NextRandom() % 6 + 1;
    slot.SetSetting(value);
    if (messagePoint)
        messagePoint();
    slot.Reset();
    return value;
}

void PlayGames(Slot& slot, std::int32_t games, GameHistory& out)
{
    PlayGames(slot, games, [&out](const GameBlock& block) {
        out.Append(block);
        return true;
    });
}

bool PlayGames(Slot& slot, std::int32_t games, const GameBlockSink& sink)
{
    // Games are recorded into a small buffer that stays in the cache and handed over a block
    // at a time: the loop itself touches no list and makes no call but Play.
    std::int32_t block[GameBlock::kListCount][kGameBlockSize];
    GameBlock view;
    for (std::size_t j = 0; j < GameBlock::kListCount; ++j)
        view.lists[j] = block[j];
    std::size_t n = 0;
    const auto flush = [&] {
        view.size = n;
        n = 0;
        return view.size == 0 || sink(view);
    };
    while (slot.normalGames < games) {
        slot.Play();
        block[0][n] = slot.gamesSinceBonus;
        block[1][n] = slot.medals;
        block[2][n] = slot.normalGames;
        block[3][n] = slot.mode;
        block[4][n] = slot.bonusKind;
        block[5][n] = slot.outcome;
        block[6][n] = slot.specialControl;
        block[7][n] = slot.bonusGame;
        block[8][n] = slot.bonusEvent;
        block[9][n] = slot.rtGames;
        if (++n == kGameBlockSize && !flush())
            return false;
    }
    return flush();
}
