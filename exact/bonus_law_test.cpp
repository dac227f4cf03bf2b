#include "exact/bonus_law.h"
#include "exact/exact_test_support.h"
#include "machine/table_weights.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using StockLaw = std::array<double, kMaxChainStock + 1>;

double Binomial(int n, int k, double p)
{
    double ways = 1; // C(n, k), exact in a double for these n
    for (int i = 1; i <= k; ++i)
        ways = ways * (n - k + i) / i;
    return ways * std::pow(p, k) * std::pow(1 - p, n - k);
}

void ExpectStock(const BonusLaw& law, const StockLaw& expected)
{
    for (std::size_t s = 0; s < expected.size(); ++s)
        EXPECT_NEAR(law.stockAdded[s], expected[s], 1e-15) << s;
}

TEST(BonusLaw, HandMachines)
{
    struct Case
    {
        const char* name;
        ExactLottery bigRole;
        ExactLottery jacRole;
        ExactLottery jacTawara;
        std::int32_t kind;
        StockLaw stock;
        double bet;
        double paid;
        double games;
    };
    const double miss = 1. / 256; // one in 2^8 REGs has no JACハズレ
    const double eight = 1. / 65536; // and all eight of them 俵
    const Case cases[] = {
        // Three JAC-INs, JAC games that always pay as JAC: no stock at all.
        { "big, three rounds", { { 0, 0, 65536, 0 }, 65536 }, { { 65536, 0 }, 65536 },
            { { 0, 2 }, 2 }, kBonusBig, { 1, 0, 0, 0, 0 }, 27 * 3 + 3 * (3 + 8),
            27 * 15 + 3 * (15 + 8 * 15), 54 },
        // No JAC-IN: the first stage alone, and a パン award of 3.
        { "big, 俵 only", { { 65536, 0, 0, 0 }, 65536 }, { { 65536, 0 }, 65536 }, { { 1, 1 }, 2 },
            kBonusBig, { 0, 0, 0, 1, 0 }, 27 * 3, 27 * 15, 27 },
        // 純ハズレ in every game: 3 each, cut at 4; no payout.
        { "big, 純ハズレ only", { { 0, 0, 0, 65536 }, 65536 }, { { 65536, 0 }, 65536 },
            { { 1, 1 }, 2 }, kBonusBig, { 0, 0, 0, 0, 1 }, 27 * 3, 0, 27 },
        // Nothing won in a first-stage game (past the end): no payout, no stock.
        { "big, nothing", { { 0, 0, 0, 0 }, 65536 }, { { 65536, 0 }, 65536 }, { { 1, 1 }, 2 },
            kBonusBig, { 0, 0, 0, 1, 0 }, 27 * 3, 0, 27 },
        // JACハズレ 1/2 in each of 8 games (binomial, cut at 4), and 8俵 when all 8 win as 俵.
        { "reg, half misses", {}, { { 32768, 32768 }, 65536 }, { { 1, 1 }, 2 }, kBonusReg,
            { miss - eight, 8 * miss + eight, 28 * miss, 56 * miss, 163 * miss }, 8, 8 * 0.5 * 15,
            8 },
        // Every game 俵: 8俵 always.
        { "reg, 8俵", {}, { { 65536, 0 }, 65536 }, { { 1 }, 1 }, kBonusReg, { 0, 1, 0, 0, 0 }, 8,
            8 * 15, 8 },
        // A JAC game drawing past the end pays nothing and counts no 俵.
        { "reg, half nothing", {}, { { 32768, 0 }, 65536 }, { { 1 }, 1 }, kBonusReg,
            { 1 - miss, miss, 0, 0, 0 }, 8, 8 * 0.5 * 15, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExactMachine machine = HandMachine();
        if (c.kind == kBonusBig)
            machine.bigRole = c.bigRole;
        machine.jacRole = c.jacRole;
        machine.jacTawara = c.jacTawara;
        const BonusLaw law = ComputeBonusLaw(machine, c.kind);
        ExpectStock(law, c.stock);
        EXPECT_DOUBLE_EQ(law.medalsBet, c.bet);
        EXPECT_DOUBLE_EQ(law.medalsPaid, c.paid);
        EXPECT_DOUBLE_EQ(law.games, c.games);
    }
}

// JAC-IN or 俵 1/2 each in the first stage, JAC games that pay as 俵 or JAC 1/2 each: the rounds
// follow the binomial count of JAC-INs, each round adds 1 with 2^-8, and the パン award pays
// for the rounds not won.
TEST(BonusLaw, BigRoundsAndPanAward)
{
    ExactMachine machine = HandMachine();
    machine.bigRole = { { 32768, 0, 32768, 0 }, 65536 };
    machine.jacTawara = { { 1, 1 }, 2 };
    const double eight = std::pow(0.5, 8);
    std::array<double, 4> rounds {}; // P(min(JAC-INs, 3) = j)
    for (int j = 0; j <= 27; ++j)
        rounds[static_cast<std::size_t>(std::min(j, 3))] += Binomial(27, j, 0.5);
    StockLaw expected {};
    for (int j = 0; j <= 3; ++j)
        for (int e = 0; e <= j; ++e)
            expected[static_cast<std::size_t>(std::min(3 - j + e, 4))]
                += rounds[static_cast<std::size_t>(j)] * Binomial(j, e, eight);
    const BonusLaw law = ComputeBonusLaw(machine, kBonusBig);
    ExpectStock(law, expected);
    const double meanRounds = rounds[1] + 2 * rounds[2] + 3 * rounds[3];
    EXPECT_NEAR(law.games, 27 + 9 * meanRounds, 1e-12);
    EXPECT_NEAR(law.medalsPaid, 27 * 15 + meanRounds * (15 + 8 * 15), 1e-12);
}

// The machine's BIG: its JAC rounds follow the binomial count of JAC-INs in 27 games, each
// 14564 of 65536; its stock laws are laws.
TEST(BonusLaw, ShippedBonuses)
{
    const ExactMachine machine = ShippedExactMachine();
    double meanRounds = 0;
    for (int j = 0; j <= 27; ++j)
        meanRounds += std::min(j, 3) * Binomial(27, j, 14564 / 65536.);
    const BonusLaw big = ComputeBonusLaw(machine, kBonusBig);
    EXPECT_NEAR(big.games, 27 + 9 * meanRounds, 1e-12);
    const BonusLaw reg = ComputeBonusLaw(machine, kBonusReg);
    EXPECT_EQ(reg.games, 8);
    EXPECT_NEAR(reg.medalsPaid, 8 * 15 * 65486 / 65536., 1e-12);
    for (const BonusLaw* law : { &big, &reg }) {
        double total = 0;
        for (double p : law->stockAdded)
            total += p;
        EXPECT_NEAR(total, 1, 1e-12);
    }
    // A REG adds stock only by JACハズレ or 8俵, so mostly none.
    EXPECT_NEAR(
        reg.stockAdded[0], std::pow(65486 / 65536., 8) - std::pow(65486 / 131072., 8), 1e-12);
}

TEST(BonusLaw, StockIsCutAtTheEnd)
{
    struct Case
    {
        std::int32_t before;
        std::int32_t added;
        std::int32_t after;
    };
    const Case cases[] = { { 0, 0, 0 }, { 0, 3, 3 }, { 1, 3, 4 }, { 3, 6, 4 }, { 4, 0, 4 } };
    for (const Case& c : cases)
        EXPECT_EQ(StockAfterBonus(c.before, c.added), c.after) << c.before << "+" << c.added;
}

} // namespace
