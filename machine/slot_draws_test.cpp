// Every draw of the machine, swept over its whole range of numbers: the count of each result
// must equal the weight of its table entry, and the rest of the range its past-the-end meaning.
#include "machine/table_weights.h"
#include "testing/scripted_random.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using Counts = std::map<std::int32_t, std::int32_t>;

// Feeds every number 0..range-1 (with the bits above the range set, which the reduction must
// drop) to one draw and counts its results.
Counts Sweep(std::int32_t range, const std::function<std::int32_t(ScriptedSlot&)>& draw)
{
    // Each draw reads its numbers from this script in push order. That is one number per call, or
    // two for DrawCountdown outside zone 0.
    ScriptedSlot slot { ScriptedRandom() };
    // For a power-of-two range the largest multiple of range plus range − 1 is exactly 0x7fffffff.
    // That multiple for 640 is 2147483520, and adding 639 gives 2147484159, past the int32
    // maximum. So 640 uses 640 × 3000000 = 1920000000 instead, a multiple of 640 that leaves high
    // % 640 at 0.
    const std::int32_t high = range == 640 ? 640 * 3000000 : (0x7fffffff / range) * range;
    Counts counts;
    for (std::int32_t r = 0; r < range; ++r) {
        // The trailing 0 is the offset number that DrawCountdown reads for a zone other than 0, so
        // every such zone reports its base. The other draws leave it unread.
        slot.random.Push({ high + r, 0 });
        ++counts[draw(slot)];
        // Drops any unread number so that the next iteration's pair is read first.
        while (slot.random.Left() > 0)
            slot.random.NextRandom();
    }
    return counts;
}

} // namespace

TEST(SlotDraws, SmallRoleLeavesTheRestOfTheRangeToNoRole)
{
    // The no-role count is the range minus the five weights, counted under key 0. At setting 1 it
    // is 65536 − (800 + 5900 + 700 + 8992 + 20) = 49124. Only the hazure weight changes with the
    // setting.
    const std::int32_t noRole[6] = { 49124, 49126, 49118, 49106, 49099, 49084 };
    const std::int32_t hazure[6] = { 20, 18, 26, 38, 45, 60 };
    for (std::int32_t s = 1; s <= 6; ++s) {
        SCOPED_TRACE(s);
        const Counts counts = Sweep(65536, [s](ScriptedSlot& m) { return m.DrawSmallRole(s); });
        EXPECT_EQ(counts,
            (Counts { { 0, noRole[s - 1] }, { 1, 800 }, { 2, 5900 }, { 3, 700 }, { 4, 8992 },
                { 5, hazure[s - 1] } }));
    }
}

TEST(SlotDraws, BonusFlagGivesOneTwoOrNoFlag)
{
    const std::int32_t noFlag[6] = { 64996, 64994, 64992, 64990, 64988, 64986 };
    for (std::int32_t s = 1; s <= 6; ++s) {
        SCOPED_TRACE(s);
        const Counts counts = Sweep(65536, [s](ScriptedSlot& m) { return m.DrawBonusFlag(s); });
        // DrawBonusFlag adds 1 to the index, so the two flags are results 1 and 2, with 269 + s
        // numbers each. The past-the-end index becomes 3: at setting 1, 65536 − 2 × 270 = 64996.
        const std::int32_t each = 269 + s;
        EXPECT_EQ(counts, (Counts { { 1, each }, { 2, each }, { 3, noFlag[s - 1] } }));
    }
}

TEST(SlotDraws, ControlHitRates)
{
    struct Case
    {
        const char* name;
        std::function<std::int32_t(ScriptedSlot&)> draw;
        std::int32_t hits;
    };
    // Each control table has its hit at index 0. Every other number of the 4096 returns index 1,
    // past the table's end.
    const Case cases[] = {
        { "big", [](ScriptedSlot& m) { return m.DrawBigControl(); }, 165 },
        { "reg", [](ScriptedSlot& m) { return m.DrawRegControl(); }, 166 },
        { "cherry", [](ScriptedSlot& m) { return m.DrawCherryControl(); }, 111 },
        { "matsu", [](ScriptedSlot& m) { return m.DrawMatsuControl(); }, 25 },
        { "hazure", [](ScriptedSlot& m) { return m.DrawHazureControl(); }, 4096 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counts expected { { 0, c.hits } };
        // The hazure table's single weight of 4096 fills the whole range, so result 1 never occurs
        // and only result 0 is expected.
        if (c.hits < 4096)
            expected[1] = 4096 - c.hits;
        EXPECT_EQ(Sweep(4096, c.draw), expected);
    }
}

TEST(SlotDraws, BonusKindAndNextModeFollowModeThenSetting)
{
    for (std::int32_t m = 0; m < 3; ++m) {
        for (std::int32_t s = 1; s <= 6; ++s) {
            SCOPED_TRACE(testing::Message() << "mode " << m << " setting " << s);
            const auto& kind = table_weights::kBonusKind[m][s - 1];
            // Both tables are indexed mode × 6 + setting − 1. Each bonus-kind row is expected to
            // fill all 128 numbers, so its two weights are the counts.
            EXPECT_EQ(Sweep(128, [=](ScriptedSlot& x) { return x.DrawBonusKind(s, m); }),
                (Counts { { 0, kind[0] }, { 1, kind[1] } }));
            // Mode 0 setting 5 has weights 8, 94, 90, totalling 192, which is more than the 128
            // numbers. Its third entry gets only the remaining 26, so this row is checked on its
            // own below.
            if (m == 0 && s == 5)
                continue;
            const auto& next = table_weights::kNextMode[m][s - 1];
            EXPECT_EQ(Sweep(128, [=](ScriptedSlot& x) { return x.DrawNextMode(s, m); }),
                (Counts { { 0, next[0] }, { 1, next[1] }, { 2, next[2] } }));
        }
    }
    // Mode 0 setting 5 totals 192; its third entry is reached for 26 of the 128 numbers.
    EXPECT_EQ(Sweep(128, [](ScriptedSlot& x) { return x.DrawNextMode(5, 0); }),
        (Counts { { 0, 8 }, { 1, 94 }, { 2, 26 } }));
}

TEST(SlotDraws, CountdownZonesByModeAndSettingGroup)
{
    struct Case
    {
        std::int32_t mode;
        std::int32_t setting;
        const std::int32_t* weights;
        std::size_t zones;
    };
    namespace w = table_weights;
    // Modes 0 and 1 have one table for settings 1 to 3 and another for 4 to 6, so the rows probe
    // both edges of each group. Mode 2 uses one six-zone table for every setting.
    const Case cases[] = {
        { 0, 1, w::kCountdownMode0Low.data(), 26 },
        { 0, 3, w::kCountdownMode0Low.data(), 26 },
        { 0, 4, w::kCountdownMode0High.data(), 26 },
        { 0, 6, w::kCountdownMode0High.data(), 26 },
        { 1, 2, w::kCountdownMode1Low.data(), 26 },
        { 1, 5, w::kCountdownMode1High.data(), 26 },
        { 2, 1, w::kCountdownMode2.data(), 6 },
        { 2, 6, w::kCountdownMode2.data(), 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " setting " << c.setting);
        // With a zone offset number of 0 every zone gives its base.
        const Counts counts
            = Sweep(4096, [&](ScriptedSlot& m) { return m.DrawCountdown(c.setting, c.mode); });
        Counts expected;
        // Pick never lands on a zero-weight entry, so such zones get no key in the expected map.
        for (std::size_t z = 0; z < c.zones; ++z)
            if (c.weights[z] > 0)
                expected[w::kZoneBase[z]] += c.weights[z];
        EXPECT_EQ(counts, expected);
    }
}

// The sweeps above take their expected counts from the weight tables; these rows are written
// out, so a changed weight in the tables is caught too.
TEST(SlotDraws, PinnedRows)
{
    // Result 0 is BIG: mode 1 setting 3 gives it for 50 of the 128 numbers, and mode 2 setting 2
    // for 78.
    EXPECT_EQ(Sweep(128, [](ScriptedSlot& x) { return x.DrawBonusKind(3, 1); }),
        (Counts { { 0, 50 }, { 1, 78 } }));
    EXPECT_EQ(Sweep(128, [](ScriptedSlot& x) { return x.DrawBonusKind(2, 2); }),
        (Counts { { 0, 78 }, { 1, 50 } }));
    EXPECT_EQ(Sweep(128, [](ScriptedSlot& x) { return x.DrawNextMode(4, 1); }),
        (Counts { { 0, 56 }, { 1, 8 }, { 2, 64 } }));
    EXPECT_EQ(Sweep(128, [](ScriptedSlot& x) { return x.DrawNextMode(2, 2); }),
        (Counts { { 0, 44 }, { 1, 28 }, { 2, 56 } }));
    // Zone bases with their weights (an offset number of 0 gives each zone's base).
    EXPECT_EQ(Sweep(4096, [](ScriptedSlot& x) { return x.DrawCountdown(5, 0); }),
        (Counts { { 1, 50 }, { 2, 120 }, { 34, 120 }, { 66, 120 }, { 98, 200 }, { 130, 200 },
            { 194, 20 }, { 258, 120 }, { 386, 20 }, { 502, 450 }, { 514, 20 }, { 642, 20 },
            { 770, 20 }, { 898, 20 }, { 902, 500 }, { 1026, 20 }, { 1154, 20 }, { 1282, 20 },
            { 1302, 550 }, { 1410, 20 }, { 1538, 20 }, { 1666, 700 }, { 1794, 746 } }));
    // Keys are zone bases, so this row lists where each zone of mode 1's low-setting table starts
    // and how many of the 4096 numbers reach it.
    EXPECT_EQ(Sweep(4096, [](ScriptedSlot& x) { return x.DrawCountdown(1, 1); }),
        (Counts { { 1, 50 }, { 2, 250 }, { 34, 250 }, { 66, 250 }, { 98, 50 }, { 130, 50 },
            { 194, 20 }, { 258, 100 }, { 386, 20 }, { 402, 450 }, { 514, 20 }, { 642, 20 },
            { 770, 20 }, { 802, 500 }, { 898, 20 }, { 1026, 20 }, { 1154, 20 }, { 1202, 550 },
            { 1282, 20 }, { 1410, 20 }, { 1538, 450 }, { 1666, 200 }, { 1794, 746 } }));
}

TEST(SlotDraws, CountdownOffsetCoversEachZoneWithinOneTo1921)
{
    ScriptedSlot slot { ScriptedRandom() };
    // Zone 0: exactly 1 game and no second number.
    slot.random.Push({ 0 });
    EXPECT_EQ(slot.DrawCountdown(1, 0), 1);
    // Zone 0 returns its base straight away, so the script's single number is all it reads.
    EXPECT_EQ(slot.random.Left(), 0u);
    // The last zone of mode 0 (settings 1-3) is 1794..1921.
    for (std::int32_t offset : { 0, 127, 128 + 5, 0x7fffffff }) {
        slot.random.Push({ 4095, offset });
        EXPECT_EQ(slot.DrawCountdown(1, 0), 1794 + offset % 128);
    }
    // Zone 1 begins at 2 (mode 0 settings 1-3: numbers 50..249).
    slot.random.Push({ 50, 0, 249, 31 });
    EXPECT_EQ(slot.DrawCountdown(2, 0), 2);
    EXPECT_EQ(slot.DrawCountdown(2, 0), 33);
    // Mode 2 never goes past 193.
    slot.random.Push({ 4095, 63 });
    EXPECT_EQ(slot.DrawCountdown(6, 2), 193);
}

TEST(SlotDraws, BonusGameAndRtTables)
{
    // DrawBigRole returns index + 1 for its four entries and 0 past them. The weights 50584 + 385
    // + 14564 + 3 add to 65536, so 0 never appears.
    EXPECT_EQ(Sweep(65536, [](ScriptedSlot& m) { return m.DrawBigRole(); }),
        (Counts { { 1, 50584 }, { 2, 385 }, { 3, 14564 }, { 4, 3 } }));
    EXPECT_EQ(Sweep(65536, [](ScriptedSlot& m) { return m.DrawSevenKind(); }),
        (Counts { { 0, 57367 }, { 1, 8169 } }));
    EXPECT_EQ(Sweep(65536, [](ScriptedSlot& m) { return m.DrawJacRole(); }),
        (Counts { { 0, 65486 }, { 1, 50 } }));
    // With a range of 2, each of the two entries takes exactly one number.
    EXPECT_EQ(Sweep(2, [](ScriptedSlot& m) { return m.DrawJacTawara(); }),
        (Counts { { 0, 1 }, { 1, 1 } }));
    // RT lengths reach only 8 + 3 + 3 + 2 = 16 of the 640 numbers. The other 624 return index 4,
    // the entry count.
    EXPECT_EQ(Sweep(640, [](ScriptedSlot& m) { return m.DrawRtLength(); }),
        (Counts { { 0, 8 }, { 1, 3 }, { 2, 3 }, { 3, 2 }, { 4, 624 } }));
}

TEST(SlotDraws, TablesAreFilledInDeclaredOrder)
{
    // A real generator seeded 0 is enough, since only the filled tables are read.
    const Slot slot { RandomSource(0) };
    EXPECT_EQ(slot.smallRoleTable[1], (Rate_TBL<int> { 800, 5900, 700, 8992, 18 }));
    // The index 6 + 2 is mode × 6 + setting − 1, the same layout that DrawBonusKind and
    // DrawNextMode use.
    EXPECT_EQ(slot.bonusKindTable[6 + 2], (Rate_TBL<int> { 50, 78 })); // mode 1, setting 3
    EXPECT_EQ(slot.nextModeTable[4], (Rate_TBL<int> { 8, 94, 90 })); // mode 0, setting 5
    // This is mode 2's six-zone table: 96 + 4 × 750 + 1000 = 4096, the full countdown range.
    EXPECT_EQ(slot.countdownTable[4], (Rate_TBL<int> { 96, 750, 750, 750, 750, 1000 }));
    EXPECT_EQ(slot.hazureControlTable, (Rate_TBL<int> { 4096 }));
    EXPECT_EQ(slot.rtLengthTable, (Rate_TBL<int> { 8, 3, 3, 2 }));
}
