/*
 * Turns the machine's weight tables into plain lottery data and answers chances and longest
 * lengths from it. ExactLottery::Chance copies the machine's cumulative lookup over [0, range).
 * ShippedExactMachine reads the tables a Slot fills and pairs each with the range of its draw,
 * setting by setting and mode by mode.
 */
#include "exact/exact_machine.h"

#include "machine/slot.h"
#include "machine/table_weights.h"

#include <algorithm>
#include <cassert>

double ExactLottery::Chance(std::size_t index) const
{
    assert(range > 0);
    // Sums in 64 bits, so adding large weights cannot overflow.
    std::int64_t lower = 0;
    for (std::size_t i = 0; i < index && i < weights.size(); ++i)
        lower += weights[i];
    // Lower and upper are both clipped to the range. With weights {8, 94, 90} and range 128, entry
    // 2 gets [102, 128), which is 26/128. Past the end gets [128, 128), which is 0.
    lower = std::min<std::int64_t>(lower, range);
    const std::int64_t upper
        = index < weights.size() ? std::min<std::int64_t>(lower + weights[index], range) : range;
    return static_cast<double>(upper - lower) / static_cast<double>(range);
}

const ExactMachine::Setting& ExactMachine::Of(std::int32_t setting) const
{
    assert(IsValidSetting(setting));
    // Settings 1..6 map to indices 0..5.
    return settings[static_cast<std::size_t>(setting - 1)];
}

std::int32_t ExactMachine::MaxCountdown() const
{
    assert(zoneBase.size() == zoneSize.size());
    std::int32_t longest = 0;
    for (std::size_t z = 0; z < zoneBase.size(); ++z)
        longest = std::max(longest, zoneBase[z] + std::max(zoneSize[z], 1) - 1);
    return longest;
}

std::int32_t ExactMachine::MaxRtGames() const
{
    std::int32_t longest = 0;
    // With no RT lengths the answer is 0.
    for (std::int32_t games : rtGames)
        longest = std::max(longest, games);
    return longest;
}

namespace {

ExactLottery LotteryOf(const Rate_TBL<int>& table, std::int32_t range)
{
    return { std::vector<std::int32_t>(table.begin(), table.end()), range };
}

template <std::size_t N>
std::vector<std::int32_t> ListOf(const std::array<std::int32_t, N>& values)
{
    return { values.begin(), values.end() };
}

} // namespace

ExactMachine ShippedExactMachine()
{
    namespace w = table_weights;
    // The tables as the machine fills them; the seed plays no part.
    const Slot slot { RandomSource(0) };
    ExactMachine machine;
    for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s) {
        const auto i = static_cast<std::size_t>(s - 1);
        ExactMachine::Setting& setting = machine.settings[i];
        setting.smallRole = LotteryOf(slot.smallRoleTable[i], w::kSmallRoleRange);
        setting.bonusFlag = LotteryOf(slot.bonusFlagTable[i], w::kBonusFlagRange);
        for (std::int32_t m = 0; m < kModeCount; ++m) {
            const auto mode = static_cast<std::size_t>(m);
            // These tables are laid out by mode, then by setting. The countdown tables instead go
            // through Slot::CountdownTableIndex.
            const std::size_t table = mode * kMaxSetting + i;
            setting.bonusKind[mode] = LotteryOf(slot.bonusKindTable[table], w::kBonusKindRange);
            setting.nextMode[mode] = LotteryOf(slot.nextModeTable[table], w::kNextModeRange);
            setting.countdown[mode] = LotteryOf(
                slot.countdownTable[Slot::CountdownTableIndex(s, m)], w::kCountdownRange);
        }
    }
    // The machine-wide draws do not depend on the setting and are filled once.
    machine.bigControl = LotteryOf(slot.bigControlTable, w::kControlRange);
    machine.regControl = LotteryOf(slot.regControlTable, w::kControlRange);
    machine.cherryControl = LotteryOf(slot.cherryControlTable, w::kControlRange);
    machine.matsuControl = LotteryOf(slot.matsuControlTable, w::kControlRange);
    machine.hazureControl = LotteryOf(slot.hazureControlTable, w::kControlRange);
    machine.zoneBase = ListOf(w::kZoneBase);
    machine.zoneSize = ListOf(w::kZoneSize);
    machine.bigRole = LotteryOf(slot.bigRoleTable, w::kBigRoleRange);
    machine.sevenKind = LotteryOf(slot.sevenKindTable, w::kSevenKindRange);
    machine.jacRole = LotteryOf(slot.jacRoleTable, w::kJacRoleRange);
    machine.jacTawara = LotteryOf(slot.jacTawaraTable, w::kJacTawaraRange);
    machine.rtLength = LotteryOf(slot.rtLengthTable, w::kRtLengthRange);
    machine.rtGames = ListOf(w::kRtGames);
    return machine;
}
