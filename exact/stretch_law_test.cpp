#include "exact/exact_test_support.h"
#include "exact/stretch_law.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Table = std::vector<std::array<double, kEndCount>>;

constexpr std::size_t kBig = EndIndex(kBonusBig, false);
constexpr std::size_t kBigSent = EndIndex(kBonusBig, true);
constexpr std::size_t kReg = EndIndex(kBonusReg, false);
constexpr std::size_t kRegSent = EndIndex(kBonusReg, true);

void ExpectTable(const StretchLaw& law, const Table& expected)
{
    ASSERT_EQ(law.chance.size(), expected.size());
    for (std::size_t g = 0; g < expected.size(); ++g)
        for (std::size_t end = 0; end < kEndCount; ++end)
            EXPECT_NEAR(law.chance[g][end], expected[g][end], 1e-15)
                << "length " << g + 1 << " end " << end;
}

// Every countdown 40 games, nothing that shortens it: the bonus comes in game 40, BIG or REG
// as drawn; with stock, a BIG in game 1. The bets: 3 a game except after a replay (1/2);
// the payouts: 10 for 俵 (1/4) in the 39 games that do not win, 15 for the win.
TEST(StretchLaw, OneZoneWithoutControlEndsWithTheCountdown)
{
    const StretchLaws laws = ComputeStretchLaws(HandMachine(), 1);
    for (std::int32_t mode = 0; mode < kModeCount; ++mode) {
        SCOPED_TRACE(mode);
        const StretchLaw& law = laws.Of({ mode, 0 });
        Table expected(40);
        expected[39][kBig] = 0.5;
        expected[39][kReg] = 0.5;
        ExpectTable(law, expected);
        EXPECT_DOUBLE_EQ(law.meanGames, 40);
        EXPECT_DOUBLE_EQ(law.medalsBet, 3 * (40 - 0.5 * 39));
        EXPECT_DOUBLE_EQ(law.medalsPaid, 39 * 2.5 + 15);
        EXPECT_EQ(law.survival[39], 1);
        EXPECT_EQ(law.survival[40], 0);
        EXPECT_EQ(law.LengthChance(40), 1);
        EXPECT_EQ(law.KindChance(kBonusReg), 0.5);
    }
    for (std::int32_t stock = 1; stock <= kMaxChainStock; ++stock) {
        const StretchLaw& law = laws.Of({ 1, stock });
        Table expected(40);
        expected[0][kBig] = 1;
        ExpectTable(law, expected);
        EXPECT_DOUBLE_EQ(law.meanGames, 1);
        EXPECT_DOUBLE_EQ(law.medalsBet, 3);
        EXPECT_DOUBLE_EQ(law.medalsPaid, 15);
    }
}

// Flags BIG and REG 1/4 each, each hit 1/2: in each of the 8 games that may start a state (40 -
// 32), a BIG state (bonus one game later) 1/8 and a REG state (three games later) 1/8.
TEST(StretchLaw, FlagStatesWinTheirOwnBonus)
{
    ExactMachine machine = HandMachine();
    for (ExactMachine::Setting& s : machine.settings)
        s.bonusFlag = { { 16384, 16384 }, 65536 };
    machine.bigControl = { { 2048 }, 4096 };
    machine.regControl = { { 2048 }, 4096 };
    Table expected(40);
    for (int k = 1; k <= 8; ++k) {
        const double before = std::pow(0.75, k - 1);
        expected[static_cast<std::size_t>(k + 1 - 1)][kBig] += before / 8;
        expected[static_cast<std::size_t>(k + 3 - 1)][kReg] += before / 8;
    }
    expected[39][kBig] += std::pow(0.75, 8) / 2;
    expected[39][kReg] += std::pow(0.75, 8) / 2;
    ExpectTable(ComputeStretchLaws(machine, 1).Of({ 0, 0 }), expected);
}

// No flag; チェリー, 松 and 純ハズレ 1/4 each, hits 1/2, 1 and 1: per game a チェリー state 1/8
// (bonus 1..4 games later, kind drawn), a 松 state 1/4 (the same, sent to mode 3) and a 純ハズレ
// state 1/4 (32 games later), none 3/8.
TEST(StretchLaw, RoleStatesShortenTheCountdown)
{
    ExactMachine machine = HandMachine();
    for (ExactMachine::Setting& s : machine.settings)
        s.smallRole = { { 16384, 0, 16384, 0, 16384 }, 65536 };
    machine.cherryControl = { { 2048 }, 4096 };
    machine.matsuControl = { { 4096 }, 4096 };
    machine.hazureControl = { { 4096 }, 4096 };
    Table expected(40);
    for (int k = 1; k <= 8; ++k) {
        const double before = std::pow(0.375, k - 1);
        for (int d = 1; d <= 4; ++d) {
            auto& row = expected[static_cast<std::size_t>(k + d - 1)];
            row[kBig] += before / 8 / 4 / 2;
            row[kReg] += before / 8 / 4 / 2;
            row[kBigSent] += before / 4 / 4 / 2;
            row[kRegSent] += before / 4 / 4 / 2;
        }
        auto& hazure = expected[static_cast<std::size_t>(k + 32 - 1)];
        hazure[kBig] += before / 4 / 2;
        hazure[kReg] += before / 4 / 2;
    }
    expected[39][kBig] += std::pow(0.375, 8) / 2;
    expected[39][kReg] += std::pow(0.375, 8) / 2;
    const StretchLaw law = ComputeStretchLaws(machine, 1).Of({ 2, 0 });
    ExpectTable(law, expected);
    double mean = 0;
    for (std::size_t g = 0; g < expected.size(); ++g)
        mean += static_cast<double>(g + 1)
            * (expected[g][0] + expected[g][1] + expected[g][2] + expected[g][3]);
    EXPECT_NEAR(law.meanGames, mean, 1e-13);
}

// A replay 1/2 starts a 20-game RT 1/2: an RT starts in an idle game with 1/4. A bonus is sent
// to mode 3 when an RT runs after its winning game: within 20 games that is 1 - (3/4)^c; after
// 21 an RT from game 1 has ended, and game 21 may start one again.
TEST(StretchLaw, RunningRtSendsTheBonusToMode3)
{
    ExactMachine machine = HandMachine();
    machine.rtLength = { { 320 }, 640 };
    machine.zoneBase = { 1, 2, 21 };
    machine.zoneSize = { 0, 4, 0 };
    for (ExactMachine::Setting& s : machine.settings)
        s.countdown.fill({ { 2, 1, 1 }, 4 }); // 1: 1/2; 2..5: 1/16 each; 21: 1/4
    const StretchLaws laws = ComputeStretchLaws(machine, 1);
    Table expected(21);
    const auto add = [&](int c, double chance, double sent) {
        auto& row = expected[static_cast<std::size_t>(c - 1)];
        row[kBig] += chance * (1 - sent) / 2;
        row[kReg] += chance * (1 - sent) / 2;
        row[kBigSent] += chance * sent / 2;
        row[kRegSent] += chance * sent / 2;
    };
    add(1, 0.5, 0.25);
    for (int c = 2; c <= 5; ++c)
        add(c, 1. / 16, 1 - std::pow(0.75, c));
    add(21, 0.25, 0.25 * 0.25 + 0.75 * (1 - std::pow(0.75, 20)));
    ExpectTable(laws.Of({ 0, 0 }), expected);
    Table stocked(21);
    stocked[0][kBig] = 0.75;
    stocked[0][kBigSent] = 0.25;
    ExpectTable(laws.Of({ 0, 3 }), stocked);
}

// A flag's state leaves the role of its own game free, so that game may start an RT; a
// チェリー state's game shows チェリー and cannot. Countdown 33: one game may start a state.
TEST(StretchLaw, StateGameMovesTheRtByItsRole)
{
    ExactMachine machine = HandMachine();
    machine.zoneBase = { 33 };
    machine.rtLength = { { 320 }, 640 };
    ExactMachine flags = machine;
    for (ExactMachine::Setting& s : flags.settings)
        s.bonusFlag = { { 32768, 0 }, 65536 };
    flags.bigControl = { { 4096 }, 4096 };
    const StretchLaw big = ComputeStretchLaws(flags, 1).Of({ 1, 0 });
    // The BIG state in game 1 (1/2) wins in game 2; an RT runs unless neither game starts one.
    EXPECT_NEAR(big.chance[1][kBigSent], 0.5 * (1 - 0.75 * 0.75), 1e-15);
    EXPECT_NEAR(big.chance[1][kBig], 0.5 * 0.75 * 0.75, 1e-15);

    ExactMachine cherry = machine;
    for (ExactMachine::Setting& s : cherry.settings)
        s.smallRole = { { 32768, 0, 0, 32768, 0 }, 65536 };
    cherry.cherryControl = { { 4096 }, 4096 };
    const StretchLaw law = ComputeStretchLaws(cherry, 1).Of({ 1, 0 });
    for (int d = 1; d <= 4; ++d) {
        SCOPED_TRACE(d);
        const double sent = 1 - std::pow(0.75, d);
        const auto& row = law.chance[static_cast<std::size_t>(d)];
        EXPECT_NEAR(row[kBigSent] + row[kRegSent], 0.5 / 4 * sent, 1e-15);
        EXPECT_NEAR(row[kBig] + row[kReg], 0.5 / 4 * (1 - sent), 1e-15);
    }
    EXPECT_NEAR(law.LengthChance(33), 0.5, 1e-15);

    // A 純ハズレ state in game 1 of 34 (1/2) wins in game 33: the 32 games after its own may
    // start an RT (here of 60 games, which outlasts them).
    ExactMachine hazure = machine;
    hazure.zoneBase = { 34 };
    hazure.rtGames = { 60 };
    for (ExactMachine::Setting& s : hazure.settings)
        s.smallRole = { { 0, 0, 0, 32768, 32768 }, 65536 };
    hazure.hazureControl = { { 4096 }, 4096 };
    const StretchLaw late = ComputeStretchLaws(hazure, 1).Of({ 0, 0 });
    const auto& row = late.chance[32];
    EXPECT_NEAR(row[kBigSent] + row[kRegSent], 0.5 * (1 - std::pow(0.75, 32)), 1e-15);
    EXPECT_NEAR(row[kBig] + row[kReg], 0.5 * std::pow(0.75, 32), 1e-15);
}

// Every law of every setting of the machine is a law: its chances sum to 1, the survival is
// their tail sum and the mean is the same summed either way.
TEST(StretchLaw, ShippedLawsSumToOne)
{
    const ExactMachine machine = ShippedExactMachine();
    for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s) {
        const StretchLaws laws = ComputeStretchLaws(machine, s);
        for (std::size_t i = 0; i < kStartCount; ++i) {
            SCOPED_TRACE(testing::Message() << "setting " << s << " start " << i);
            const StretchLaw& law = laws.Of(StartOfIndex(i));
            double total = 0;
            double mean = 0;
            for (std::size_t g = 0; g < law.chance.size(); ++g) {
                for (double p : law.chance[g]) {
                    EXPECT_GE(p, 0);
                    total += p;
                    mean += static_cast<double>(g + 1) * p;
                }
            }
            EXPECT_NEAR(total, 1, 1e-12);
            EXPECT_NEAR(law.survival[0], 1, 1e-12);
            EXPECT_EQ(law.survival.back(), 0);
            EXPECT_NEAR(law.meanGames, mean, 1e-12 * mean);
            EXPECT_NEAR(law.endChance[0] + law.endChance[1] + law.endChance[2] + law.endChance[3],
                1, 1e-12);
        }
        // A stocked stretch always wins a BIG; a drawn one can be as long as the longest zone.
        EXPECT_EQ(laws.stocked.KindChance(kBonusReg), 0);
        EXPECT_GT(laws.drawn[0].LengthChance(1921), 0);
        // Mode 3's table ends at 193 games.
        EXPECT_EQ(laws.drawn[kMode3].survival[193], 0);
        EXPECT_GT(laws.drawn[kMode3].survival[192], 0);
    }
}

} // namespace
