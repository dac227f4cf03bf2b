#pragma once

#include "exact/exact_machine.h"
#include "machine/codes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A stretch is the normal games from a bonus's end (or Reset) through the normal game that wins
// the next bonus. Its start state is the mode it is played in and the 1G連 stock the bonus
// before it left; every other part of the machine starts the same way each time (no 特殊制御,
// no RT, a bet of 3 in its first game).
struct StretchStart
{
    std::int32_t mode = 0; // 0..2
    std::int32_t stock = 0; // 0..kMaxChainStock

    bool operator==(const StretchStart&) const = default;
};

inline constexpr std::size_t kStartCount
    = static_cast<std::size_t>(kModeCount) * (kMaxChainStock + 1);

// Start states numbered 0..kStartCount-1, mode by mode, stock within a mode.
constexpr std::size_t StartIndex(StretchStart start)
{
    return static_cast<std::size_t>(start.mode * (kMaxChainStock + 1) + start.stock);
}
constexpr StretchStart StartOfIndex(std::size_t index)
{
    const auto i = static_cast<std::int32_t>(index);
    return { i / (kMaxChainStock + 1), i % (kMaxChainStock + 1) };
}

// How a stretch ends: the bonus won, and whether that bonus is sent to mode 3 (特殊制御 松 won it,
// or an RT runs after the winning game). Numbered 0..3: BIG, BIG sent, REG, REG sent.
inline constexpr std::size_t kEndCount = 4;

constexpr std::size_t EndIndex(std::int32_t kind, bool sent)
{
    return static_cast<std::size_t>(kind - kBonusBig) * 2 + (sent ? 1 : 0);
}
constexpr std::int32_t KindOfEnd(std::size_t end) { return kBonusBig + static_cast<int>(end / 2); }
constexpr bool SentOfEnd(std::size_t end) { return end % 2 == 1; }

// The law of one stretch from a given start.
struct StretchLaw
{
    // chance[g - 1][end]: P(the stretch is g games long and ends as `end`), g from 1 to the
    // machine's longest countdown.
    std::vector<std::array<double, kEndCount>> chance;
    // survival[g]: P(the stretch is longer than g games), g from 0 to the longest countdown.
    std::vector<double> survival;
    std::array<double, kEndCount> endChance {}; // P(ends as `end`)
    double meanGames = 0; // E[length]
    double medalsBet = 0; // expected medals bet over the stretch
    double medalsPaid = 0; // expected medals paid over the stretch, the winning game's included

    // P(length = g) for g >= 1.
    double LengthChance(std::int32_t g) const;
    // P(the bonus won is `kind`).
    double KindChance(std::int32_t kind) const;
};

// The stretch laws of one setting. A stretch without stock draws its countdown in its mode; one
// with stock wins a BIG in its first game whatever its mode and stock.
struct StretchLaws
{
    std::array<StretchLaw, kModeCount> drawn; // stock 0, by mode
    StretchLaw stocked;

    const StretchLaw& Of(StretchStart start) const
    {
        return start.stock > 0 ? stocked : drawn[static_cast<std::size_t>(start.mode)];
    }
};

// Every stretch law of `setting` (1..6), computed exactly from the machine's tables.
StretchLaws ComputeStretchLaws(const ExactMachine& machine, std::int32_t setting);
