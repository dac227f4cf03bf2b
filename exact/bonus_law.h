#pragma once

#include "exact/exact_machine.h"
#include "machine/codes.h"

#include <array>
#include <cstdint>

// What one bonus gives, exactly: the law of the 1G連 stock it adds and its expected medals and
// games. The stock is cut to kMaxChainStock when the bonus ends, so an added stock of
// kMaxChainStock or more leaves the same machine and shares the last entry.
struct BonusLaw
{
    std::array<double, kMaxChainStock + 1> stockAdded {};
    double medalsBet = 0;
    double medalsPaid = 0; // paid by the bonus's own games
    double games = 0;
};

// The law of a BIG or a REG (kind kBonusBig or kBonusReg); the bonus games are the same in
// every setting and mode.
BonusLaw ComputeBonusLaw(const ExactMachine& machine, std::int32_t kind);

// The stock left when a bonus ends: `before` plus what the bonus added, cut.
constexpr std::int32_t StockAfterBonus(std::int32_t before, std::int32_t added)
{
    return before + added < kMaxChainStock ? before + added : kMaxChainStock;
}
