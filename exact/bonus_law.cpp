/*
 * Computes the exact law of what one BIG or REG gives by stepping through its games with
 * probability arrays indexed by 1G連 stock. PlayJacGames builds the eight JAC games once;
 * ComputeBonusLaw returns them directly as a REG or hands them to PlayBig. PlayBig runs the first
 * stage by JAC-IN count and adds one JAC-game law per round won. Every stock total is cut at
 * kMaxChainStock through StockAfterBonus, so the last entry collects everything at or above it.
 * Medals and games are expectations, derived from the expected number of rounds.
 */
#include "exact/bonus_law.h"

#include <cassert>

namespace {

using StockLaw = std::array<double, kMaxChainStock + 1>;

constexpr std::size_t StockIndex(std::int32_t stock) { return static_cast<std::size_t>(stock); }

// Adds `chance` of `added` more stock to every entry of `from` into `to`.
void Shift(const StockLaw& from, std::int32_t added, double chance, StockLaw& to)
{
    // Accumulates into `to`, so callers start it zeroed. With `added` 3 and the tests' cap of 4,
    // stocks 1..4 all land in entry 4.
    for (std::int32_t s = 0; s <= kMaxChainStock; ++s)
        to[StockIndex(StockAfterBonus(s, added))] += from[StockIndex(s)] * chance;
}

// The law of the sum of two independent stocks, cut.
StockLaw Sum(const StockLaw& a, const StockLaw& b)
{
    // A convolution: each stock s of b, with its chance, shifts the whole of a, and the cut keeps
    // the result in range.
    StockLaw sum {};
    for (std::int32_t s = 0; s <= kMaxChainStock; ++s)
        Shift(a, s, b[StockIndex(s)], sum);
    return sum;
}

// Certainty of no stock: entry 0 is 1, the rest 0.
constexpr StockLaw kNoStock { 1 };

// The eight JAC games of a JAC round or a REG: the stock from JACハズレ and from 8俵, and the
// chance that a game pays.
struct JacGames
{
    StockLaw stock {};
    double medalsPaid = 0; // expected, per JAC game
};

JacGames PlayJacGames(const ExactMachine& machine)
{
    const double win = machine.jacRole.Chance(kJacRoleWin);
    const double miss = machine.jacRole.Chance(kJacRoleHazure);
    // The chance that a JAC game wins as 俵; win − tawara covers wins paying as JAC.
    const double tawara = win * machine.jacTawara.Chance(0);
    // By the 俵 counted so far (all of them, or not), the stock so far.
    StockLaw allTawara = kNoStock;
    StockLaw notAll {};
    // A game keeps allTawara only on a 俵; any other outcome moves it to notAll, with JACハズレ stock
    // on a miss. The remainder 1 − tawara − miss includes draws that win nothing, which pay
    // nothing and count no 俵.
    for (std::int32_t game = 0; game < kJacGamesPerRound; ++game) {
        StockLaw nextAll {};
        StockLaw nextNot {};
        Shift(allTawara, 0, tawara, nextAll);
        Shift(allTawara, 0, 1 - tawara - miss, nextNot);
        Shift(allTawara, kEventStock[kEventJacHazure], miss, nextNot);
        Shift(notAll, 0, 1 - miss, nextNot);
        Shift(notAll, kEventStock[kEventJacHazure], miss, nextNot);
        allTawara = nextAll;
        notAll = nextNot;
    }
    // After the eighth game, only allTawara had every game 俵, so only it gains the 8俵 stock;
    // notAll is taken as it is.
    JacGames games;
    games.stock = notAll;
    Shift(allTawara, kEventStock[kEventEightTawara], 1, games.stock);
    // Per game, by linearity: each outcome's chance times its payout. The BIG multiplies this by
    // kJacGamesPerRound per round.
    games.medalsPaid = tawara * BonusGamePayout(kOutcomeTawara)
        + (win - tawara) * BonusGamePayout(kOutcomeJac) + miss * BonusGamePayout(kOutcomeJacHazure);
    return games;
}

BonusLaw PlayBig(const ExactMachine& machine, const JacGames& round)
{
    // The first stage: by the JAC-INs so far (cut at kMaxJacRounds), the stock so far.
    const double single = machine.sevenKind.Chance(0);
    const double tawara = machine.bigRole.Chance(kBigRoleTawara - 1);
    const double seven = machine.bigRole.Chance(kBigRoleSeven - 1);
    const double jacIn = machine.bigRole.Chance(kBigRoleJacIn - 1);
    const double hazure = machine.bigRole.Chance(kBigRoleHazure - 1);
    // Whatever the four roles leave is a game that wins nothing and adds no stock.
    const double nothing = 1 - tawara - seven - jacIn - hazure;
    std::array<StockLaw, kMaxJacRounds + 1> byJacIns {};
    byJacIns[0] = kNoStock;
    for (std::int32_t game = 0; game < kBigFirstStageGames; ++game) {
        std::array<StockLaw, kMaxJacRounds + 1> next {};
        for (std::size_t j = 0; j < byJacIns.size(); ++j) {
            const StockLaw& now = byJacIns[j];
            Shift(now, 0, tawara + nothing, next[j]);
            Shift(now, kEventStock[kEventSevenSingle], seven * single, next[j]);
            Shift(now, kEventStock[kEventSevenDouble], seven * (1 - single), next[j]);
            Shift(now, kEventStock[kEventBigHazure], hazure, next[j]);
            // JAC-INs past kMaxJacRounds stay in the last entry, since no more rounds are played.
            // This is how the tests' binomial count of JAC-INs in 27 games is cut at 3.
            Shift(now, 0, jacIn, next[std::min<std::size_t>(j + 1, kMaxJacRounds)]);
        }
        byJacIns = next;
    }

    BonusLaw law;
    double rounds = 0; // E[JAC rounds]
    // Each byJacIns[j] already carries its chance of j JAC-INs, so its entries are added into
    // law.stockAdded without further weighting.
    for (std::size_t j = 0; j < byJacIns.size(); ++j) {
        const auto played = static_cast<std::int32_t>(j);
        double chance = 0;
        for (double p : byJacIns[j])
            chance += p;
        rounds += played * chance;
        StockLaw stock = byJacIns[j];
        // Each round won adds an independent JAC-game stock.
        for (std::int32_t r = 0; r < played; ++r)
            stock = Sum(stock, round.stock);
        // The パン award for the rounds not won.
        const std::int32_t award = kMaxJacRounds - played;
        // The パン award covers the rounds not won. With kMaxJacRounds 3 as in the tests, one JAC-IN
        // gives award 2, and PanEvent(2)'s stock is added with chance 1.
        if (award > 0) {
            StockLaw paid {};
            Shift(stock, kEventStock[static_cast<std::size_t>(PanEvent(award))], 1, paid);
            stock = paid;
        }
        for (std::size_t s = 0; s < stock.size(); ++s)
            law.stockAdded[s] += stock[s];
    }

    const double firstStagePaid = tawara * BonusGamePayout(kOutcomeTawara)
        + seven * single * BonusGamePayout(kOutcomeSevenSingle)
        + seven * (1 - single) * BonusGamePayout(kOutcomeSevenDouble)
        + jacIn * BonusGamePayout(kOutcomeJacIn) + hazure * BonusGamePayout(kOutcomeHazure);
    // Each round costs the JAC-IN game's bet plus eight JAC games. The tests' three sure rounds
    // give 27 × 3 + 3 × (3 + 8) = 114 medals and 27 + 3 × 9 = 54 games.
    law.medalsBet = kBigFirstStageGames * kBet + rounds * (kBet + kJacGamesPerRound * kJacBet);
    law.medalsPaid = kBigFirstStageGames * firstStagePaid
        + rounds * (BonusGamePayout(kOutcomeJacIn) + kJacGamesPerRound * round.medalsPaid);
    law.games = kBigFirstStageGames + rounds * kJacRoundGames;
    return law;
}

} // namespace

BonusLaw ComputeBonusLaw(const ExactMachine& machine, std::int32_t kind)
{
    assert(kind == kBonusBig || kind == kBonusReg);
    const JacGames jac = PlayJacGames(machine);
    if (kind == kBonusBig)
        return PlayBig(machine, jac);
    // A REG is one set of JAC games, so the JAC law serves as is; the static_assert keeps the game
    // counts equal.
    static_assert(kRegGames == kJacGamesPerRound);
    BonusLaw law;
    law.stockAdded = jac.stock;
    law.medalsBet = kRegGames * kJacBet;
    law.medalsPaid = kRegGames * jac.medalsPaid;
    law.games = kRegGames;
    return law;
}
