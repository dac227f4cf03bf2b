#include "exact/exact_machine.h"
#include "machine/table_weights.h"
#include "testing/scripted_random.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

TEST(ExactLottery, ChancesFollowPickWithinTheRange)
{
    struct Case
    {
        std::vector<std::int32_t> weights;
        std::int32_t range;
        std::vector<double> chances; // entry by entry, then past the end
    };
    const Case cases[] = {
        { { 8, 3, 3, 2 }, 640, { 8 / 640., 3 / 640., 3 / 640., 2 / 640., 624 / 640. } },
        // A weight past the range is cut; past the end then gets nothing.
        { { 8, 94, 90 }, 128, { 8 / 128., 94 / 128., 26 / 128., 0 } },
        // A zero weight keeps its place.
        { { 50, 0, 20 }, 100, { .5, 0, .2, .3 } },
        { { 4096 }, 4096, { 1, 0 } },
        { { 200, 100 }, 100, { 1, 0, 0 } },
        { {}, 2, { 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        const ExactLottery lottery { c.weights, c.range };
        for (std::size_t i = 0; i < c.chances.size(); ++i)
            EXPECT_DOUBLE_EQ(lottery.Chance(i), c.chances[i]) << i;
    }
}

TEST(ExactMachine, LongestCountdownAndRt)
{
    ExactMachine machine;
    machine.zoneBase = { 1, 2, 40 };
    machine.zoneSize = { 0, 64, 0 };
    machine.rtGames = { 20, 60, 50 };
    EXPECT_EQ(machine.MaxCountdown(), 65);
    EXPECT_EQ(machine.MaxRtGames(), 60);
    const ExactMachine shipped = ShippedExactMachine();
    EXPECT_EQ(shipped.MaxCountdown(), table_weights::kMaxCountdown);
    EXPECT_EQ(shipped.MaxRtGames(), table_weights::kMaxRtGames);
}

using Counts = std::map<std::int32_t, std::int32_t>;

// Feeds every number below `range` to one draw of the machine (a second number 0 where the draw
// takes one) and counts its results.
Counts Sweep(std::int32_t range, const std::function<std::int32_t(ScriptedSlot&)>& draw)
{
    ScriptedSlot slot { ScriptedRandom() };
    Counts counts;
    for (std::int32_t r = 0; r < range; ++r) {
        slot.random.Push({ r, 0 });
        ++counts[draw(slot)];
        while (slot.random.Left() > 0)
            slot.random.NextRandom();
    }
    return counts;
}

// The chance of each result of a draw, by the description: `result` maps an entry (or past the
// end) to what the draw returns.
std::map<std::int32_t, double> Chances(
    const ExactLottery& lottery, const std::function<std::int32_t(std::size_t)>& result)
{
    std::map<std::int32_t, double> chances;
    for (std::size_t i = 0; i <= lottery.weights.size(); ++i)
        if (lottery.Chance(i) > 0)
            chances[result(i)] += lottery.Chance(i);
    return chances;
}

void ExpectSameDraw(const ExactLottery& lottery,
    const std::function<std::int32_t(std::size_t)>& result,
    const std::function<std::int32_t(ScriptedSlot&)>& draw)
{
    std::map<std::int32_t, double> swept;
    for (const auto& [value, count] : Sweep(lottery.range, draw))
        swept[value] = static_cast<double>(count) / lottery.range;
    EXPECT_EQ(swept, Chances(lottery, result));
}

// The description of the shipped machine gives each result of each draw exactly the share of
// the numbers that the machine's own draw gives it.
TEST(ExactMachine, ShippedDescriptionDrawsAsTheMachine)
{
    const ExactMachine machine = ShippedExactMachine();
    const auto index = [](std::size_t i) { return static_cast<std::int32_t>(i); };
    const auto plusOne = [](std::size_t n) {
        return [n](std::size_t i) { return i < n ? static_cast<std::int32_t>(i) + 1 : 0; };
    };
    for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s) {
        SCOPED_TRACE(s);
        const ExactMachine::Setting& tables = machine.Of(s);
        ExpectSameDraw(
            tables.smallRole, plusOne(5), [s](ScriptedSlot& m) { return m.DrawSmallRole(s); });
        ExpectSameDraw(
            tables.bonusFlag, [](std::size_t i) { return static_cast<std::int32_t>(i) + 1; },
            [s](ScriptedSlot& m) { return m.DrawBonusFlag(s); });
        for (std::int32_t mode = 0; mode < kModeCount; ++mode) {
            SCOPED_TRACE(mode);
            const auto m = static_cast<std::size_t>(mode);
            ExpectSameDraw(tables.bonusKind[m], index,
                [=](ScriptedSlot& x) { return x.DrawBonusKind(s, mode); });
            ExpectSameDraw(tables.nextMode[m], index,
                [=](ScriptedSlot& x) { return x.DrawNextMode(s, mode); });
            // With an offset number of 0 a zone gives its base.
            ExpectSameDraw(
                tables.countdown[m], [&](std::size_t z) { return machine.zoneBase[z]; },
                [=](ScriptedSlot& x) { return x.DrawCountdown(s, mode); });
        }
    }
    ExpectSameDraw(machine.bigControl, index, [](ScriptedSlot& m) { return m.DrawBigControl(); });
    ExpectSameDraw(machine.regControl, index, [](ScriptedSlot& m) { return m.DrawRegControl(); });
    ExpectSameDraw(
        machine.cherryControl, index, [](ScriptedSlot& m) { return m.DrawCherryControl(); });
    ExpectSameDraw(
        machine.matsuControl, index, [](ScriptedSlot& m) { return m.DrawMatsuControl(); });
    ExpectSameDraw(
        machine.hazureControl, index, [](ScriptedSlot& m) { return m.DrawHazureControl(); });
    ExpectSameDraw(machine.bigRole, plusOne(4), [](ScriptedSlot& m) { return m.DrawBigRole(); });
    ExpectSameDraw(machine.sevenKind, index, [](ScriptedSlot& m) { return m.DrawSevenKind(); });
    ExpectSameDraw(machine.jacRole, index, [](ScriptedSlot& m) { return m.DrawJacRole(); });
    ExpectSameDraw(machine.jacTawara, index, [](ScriptedSlot& m) { return m.DrawJacTawara(); });
    ExpectSameDraw(machine.rtLength, index, [](ScriptedSlot& m) { return m.DrawRtLength(); });
    EXPECT_EQ(machine.zoneBase,
        std::vector<std::int32_t>(
            table_weights::kZoneBase.begin(), table_weights::kZoneBase.end()));
    EXPECT_EQ(machine.zoneSize,
        std::vector<std::int32_t>(
            table_weights::kZoneSize.begin(), table_weights::kZoneSize.end()));
    EXPECT_EQ(machine.rtGames,
        std::vector<std::int32_t>(table_weights::kRtGames.begin(), table_weights::kRtGames.end()));
}

} // namespace
