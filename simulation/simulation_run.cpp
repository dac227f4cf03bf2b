#include "simulation/simulation_run.h"

#include "simulation/background_run.h"
#include "simulation/memory_budget.h"

#include <algorithm>
#include <optional>
#include <utility>

bool RunSimulation(Slot& slot, std::int32_t games, const SettingChoice& setting, GameHistory& out,
    const std::function<void()>& messagePoint, RunControl* control)
{
    std::optional<Slot> before;
    if (control != nullptr)
        before.emplace(slot);
    out.clear();
    std::int32_t value = setting.setting;
    if (setting.hidden)
        value = slot.NextRandom() % 6 + 1;
    slot.SetSetting(value);
    if (messagePoint)
        messagePoint();
    slot.Reset();
    out.reserve(static_cast<std::size_t>(EstimatedHistoryEntries(games, value)));
    if (control == nullptr) {
        PlayGames(slot, games, out);
        return true;
    }
    // The machine goes on from where each step stopped, so the steps play the same games as
    // one loop would.
    control->SetNormalGames(0);
    while (slot.normalGames < games) {
        if (control->CancelRequested()) {
            slot = std::move(*before);
            return false;
        }
        const std::int32_t step = std::min(games, slot.normalGames + RunControl::kPollGames);
        PlayGames(slot, step, out);
        control->SetNormalGames(slot.normalGames);
    }
    return true;
}

void PlayGames(Slot& slot, std::int32_t games, GameHistory& out)
{
    // Games are recorded into a small buffer that stays in the cache and appended to the ten
    // lists a block at a time: the loop itself touches no list.
    constexpr std::size_t kBlock = 2048;
    std::int32_t block[GameHistory::kListCount][kBlock];
    std::size_t n = 0;
    const auto flush = [&] {
        for (std::size_t j = 0; j < GameHistory::kListCount; ++j)
            out.List(j).insert(out.List(j).end(), block[j], block[j] + n);
        n = 0;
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
        if (++n == kBlock)
            flush();
    }
    flush();
}
