#include "exact/exact_figures.h"
#include "exact/exact_test_support.h"
#include "exact/start_chain.h"

#include <gtest/gtest.h>

namespace {

// A BIG always adds 3 (no JAC-IN: the パン award), a REG nothing.
ExactMachine StockingMachine()
{
    ExactMachine machine = HandMachine();
    machine.bigRole = { { 65536, 0, 0, 0 }, 65536 };
    return machine;
}

TEST(StartChain, NextStartFollowsTheModeRuleThenTheBonusStock)
{
    const ExactMachine machine = StockingMachine();
    const std::array<BonusLaw, 2> bonuses { ComputeBonusLaw(machine, kBonusBig),
        ComputeBonusLaw(machine, kBonusReg) };
    struct Case
    {
        StretchStart start;
        std::int32_t kind;
        bool sent;
        std::vector<std::pair<StretchStart, double>> next;
    };
    const Case cases[] = {
        // No stock: the next mode is drawn (1/4, 1/2, 1/4), then the BIG's 3.
        { { 1, 0 }, kBonusBig, false, { { { 0, 3 }, .25 }, { { 1, 3 }, .5 }, { { 2, 3 }, .25 } } },
        { { 1, 0 }, kBonusReg, false, { { { 0, 0 }, .25 }, { { 1, 0 }, .5 }, { { 2, 0 }, .25 } } },
        // Sent: mode 3, and the stock stays.
        { { 1, 0 }, kBonusReg, true, { { { 2, 0 }, 1 } } },
        { { 0, 2 }, kBonusBig, true, { { { 2, 4 }, 1 } } },
        { { 0, 1 }, kBonusBig, true, { { { 2, 4 }, 1 } } },
        // A stocked BIG keeps the mode and takes one from the stock; the end cuts at 4.
        { { 1, 1 }, kBonusBig, false, { { { 1, 3 }, 1 } } },
        { { 0, 2 }, kBonusBig, false, { { { 0, 4 }, 1 } } },
        { { 2, 4 }, kBonusBig, false, { { { 2, 4 }, 1 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.start.mode << " stock " << c.start.stock
                                        << " kind " << c.kind << " sent " << c.sent);
        StartLaw expected {};
        for (const auto& [start, chance] : c.next)
            expected[StartIndex(start)] = chance;
        const StartLaw law = NextStartLaw(machine, 1, bonuses, c.start, EndIndex(c.kind, c.sent));
        for (std::size_t i = 0; i < kStartCount; ++i)
            EXPECT_DOUBLE_EQ(law[i], expected[i]) << i;
    }
}

TEST(StartChain, StationaryLawOfKnownChains)
{
    // Rows all alike: the next start does not depend on this one, so its law is the row.
    std::array<StartLaw, kStartCount> alike {};
    StartLaw row {};
    double total = 0;
    for (std::size_t i = 0; i < kStartCount; ++i)
        total += row[i] = static_cast<double>(i + 1);
    for (double& p : row)
        p /= total;
    alike.fill(row);
    // A cycle with a pause: each start moves on with 1/2 and stays with 1/2, so each is as
    // often as any other.
    std::array<StartLaw, kStartCount> cycle {};
    for (std::size_t i = 0; i < kStartCount; ++i) {
        cycle[i][i] = 0.5;
        cycle[i][(i + 1) % kStartCount] = 0.5;
    }
    const StartLaw fromAlike = StationaryLaw(alike);
    const StartLaw fromCycle = StationaryLaw(cycle);
    for (std::size_t i = 0; i < kStartCount; ++i) {
        EXPECT_NEAR(fromAlike[i], row[i], 1e-15) << i;
        EXPECT_NEAR(fromCycle[i], 1. / kStartCount, 1e-15) << i;
    }
}

// The hand machine: every stretch 40 games, BIG or REG 1/2, no stock, the modes 1/4, 1/2, 1/4.
// A cycle bets 3 (40 - 39/2) in the stretch and 114 or 8 in the bonus; it pays 39 * 2.5 + 15
// in the stretch and 810 or 120 in the bonus.
TEST(ExactFigures, HandMachineByRenewalAndReward)
{
    const SettingLaws laws = ComputeSettingLaws(HandMachine(), 1);
    const ExactFigures f = ComputeExactFigures(laws);
    const double bet = 3 * (40 - 19.5) + (114 + 8) / 2.;
    const double paid = 39 * 2.5 + 15 + (810 + 120) / 2.;
    EXPECT_DOUBLE_EQ(f.payout, paid / bet);
    EXPECT_DOUBLE_EQ(f.bigGames, 80);
    EXPECT_DOUBLE_EQ(f.regGames, 80);
    EXPECT_DOUBLE_EQ(f.bonusGames, 40);
    EXPECT_DOUBLE_EQ(f.medalsPer1000, 1000 * (paid - bet) / 40);
    EXPECT_DOUBLE_EQ(f.bigMedals, 810);
    EXPECT_DOUBLE_EQ(f.regMedals, 120);
    EXPECT_EQ(f.chainRate, 0);
    EXPECT_NEAR(f.modeShare[0], 0.25, 1e-15);
    EXPECT_NEAR(f.modeShare[1], 0.5, 1e-15);
    EXPECT_NEAR(f.modeShare[2], 0.25, 1e-15);
}

// Countdowns uniform over 2..33 and nothing that shortens them: the stretch reaches game g
// with (34 - g)/32 and ends there with 1/(34 - g).
TEST(ExactFigures, ZonesOfAUniformCountdown)
{
    ExactMachine machine = HandMachine();
    machine.zoneBase = { 2 };
    machine.zoneSize = { 32 };
    const SettingLaws laws = ComputeSettingLaws(machine, 1);
    for (const ZoneCurve& zones : { ZonesFromReset(laws), ZonesAfterBonus(laws) }) {
        ASSERT_EQ(zones.reached.size(), 33u);
        EXPECT_EQ(zones.reached[0], 1);
        EXPECT_EQ(zones.hazard[0], 0);
        for (int g = 2; g <= 33; ++g) {
            SCOPED_TRACE(g);
            const auto i = static_cast<std::size_t>(g - 1);
            EXPECT_NEAR(zones.reached[i], (34 - g) / 32., 1e-15);
            EXPECT_NEAR(zones.hazard[i], 1. / (34 - g), 1e-15);
        }
    }
}

// The machine itself: the chain's laws are laws, the stationary law is stationary, and the
// figures come out the same when their sums are taken in another order.
TEST(ExactFigures, ShippedLawsAreLawsAndSumsAgreeInAnyOrder)
{
    const ExactMachine machine = ShippedExactMachine();
    for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s) {
        SCOPED_TRACE(s);
        const SettingLaws laws = ComputeSettingLaws(machine, s);
        double stationaryTotal = 0;
        for (std::size_t from = 0; from < kStartCount; ++from) {
            double total = 0;
            double flow = 0; // (π P)[from]
            for (std::size_t to = 0; to < kStartCount; ++to) {
                total += laws.transition[from][to];
                flow += laws.stationary[to] * laws.transition[to][from];
            }
            EXPECT_NEAR(total, 1, 1e-12) << from;
            EXPECT_NEAR(flow, laws.stationary[from], 1e-14) << from;
            EXPECT_GT(laws.stationary[from], 0) << from;
            stationaryTotal += laws.stationary[from];
        }
        EXPECT_NEAR(stationaryTotal, 1, 1e-12);

        // Lengths first, starts inside, from the longest stretch down.
        const ExactFigures f = ComputeExactFigures(laws);
        const std::size_t longest = laws.stretches.stocked.chance.size();
        double games = 0;
        double big = 0;
        double chain = 0;
        std::array<double, kModeCount> modeGames {};
        for (std::size_t g = longest; g-- > 0;) {
            for (std::size_t i = kStartCount; i-- > 0;) {
                const StretchStart start = StartOfIndex(i);
                const auto& row = laws.stretches.Of(start).chance[g];
                const double length = (row[3] + row[2]) + (row[1] + row[0]);
                const double here = laws.stationary[i] * static_cast<double>(g + 1) * length;
                games += here;
                modeGames[static_cast<std::size_t>(start.mode)] += here;
                big += laws.stationary[i]
                    * (row[EndIndex(kBonusBig, true)] + row[EndIndex(kBonusBig, false)]);
                if (g == 0)
                    chain += laws.stationary[i] * length;
            }
        }
        EXPECT_NEAR(f.bonusGames, games, 1e-12 * games);
        EXPECT_NEAR(f.bigGames, games / big, 1e-12 * f.bigGames);
        EXPECT_NEAR(f.chainRate, chain, 1e-12);
        for (std::size_t m = 0; m < modeGames.size(); ++m)
            EXPECT_NEAR(f.modeShare[m], modeGames[m] / games, 1e-12);

        // The zone curve's reached is the tail sum of its own chances.
        const ZoneCurve zones = ZonesAfterBonus(laws);
        double tail = 0;
        for (std::size_t g = longest; g-- > 0;) {
            const double here = zones.hazard[g] * zones.reached[g];
            tail += here;
            EXPECT_NEAR(zones.reached[g], tail, 1e-12) << g + 1;
        }
        EXPECT_NEAR(tail, 1, 1e-12);
        EXPECT_NEAR(zones.hazard[0], f.chainRate, 1e-12);
    }
}

} // namespace
