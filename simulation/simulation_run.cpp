#include "simulation/simulation_run.h"

#include "simulation/background_run.h"
#include "simulation/memory_budget.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

bool RunSimulation(Slot& slot, std::int32_t games, const SettingChoice& setting, GameHistory& out,
    const std::function<void()>& messagePoint, RunControl* control)
{
    std::optional<Slot> before;
    if (control != nullptr)
        before.emplace(slot);
    out.clear();
    const std::int32_t value = BeginRun(slot, setting, messagePoint);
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

namespace {

// The game loop. Games are recorded into a buffer and handed over a block at a time: the loop
// itself touches no list and makes no call but Play. Value k of list j lies at
// j * kListStep + k * kStride in the buffer.
template <GameBlockLayout kLayout>
bool PlayBlocks(Slot& slot, std::int32_t games, const GameBlockSink& sink)
{
    constexpr std::size_t kBlockSize = GameBlockSize(kLayout);
    constexpr std::size_t kStride = kLayout == GameBlockLayout::Lists ? 1 : GameBlock::kListCount;
    constexpr std::size_t kListStep = kLayout == GameBlockLayout::Lists ? kBlockSize : 1;
    // Left unset, as make_unique_for_overwrite would (which the page's libc++ 14 lacks): every
    // value is written before it is read.
    const std::unique_ptr<std::int32_t[]> buffer(
        new std::int32_t[GameBlock::kListCount * kBlockSize]);
    GameBlock view;
    view.stride = kStride;
    for (std::size_t j = 0; j < GameBlock::kListCount; ++j)
        view.lists[j] = buffer.get() + j * kListStep;
    std::size_t n = 0;
    const auto flush = [&] {
        view.size = n;
        n = 0;
        return view.size == 0 || sink(view);
    };
    while (slot.normalGames < games) {
        slot.Play();
        std::int32_t* const game = buffer.get() + n * kStride;
        game[0 * kListStep] = slot.gamesSinceBonus;
        game[1 * kListStep] = slot.medals;
        game[2 * kListStep] = slot.normalGames;
        game[3 * kListStep] = slot.mode;
        game[4 * kListStep] = slot.bonusKind;
        game[5 * kListStep] = slot.outcome;
        game[6 * kListStep] = slot.specialControl;
        game[7 * kListStep] = slot.bonusGame;
        game[8 * kListStep] = slot.bonusEvent;
        game[9 * kListStep] = slot.rtGames;
        if (++n == kBlockSize && !flush())
            return false;
    }
    return flush();
}

} // namespace

void PlayGames(Slot& slot, std::int32_t games, GameHistory& out)
{
    PlayGames(slot, games, GameBlockLayout::Lists, [&out](const GameBlock& block) {
        out.Append(block);
        return true;
    });
}

bool PlayGames(Slot& slot, std::int32_t games, GameBlockLayout layout, const GameBlockSink& sink)
{
    return layout == GameBlockLayout::Lists
        ? PlayBlocks<GameBlockLayout::Lists>(slot, games, sink)
        : PlayBlocks<GameBlockLayout::Records>(slot, games, sink);
}
