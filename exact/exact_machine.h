#pragma once

#include "machine/codes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A lottery as the exact computation reads it: one number uniform over [0, range) looked up in
// the weights as the machine looks it up. An entry's chance is the share of [0, range) that its
// weight covers (a weight reaching past the range is cut); past the end gets the rest.
struct ExactLottery
{
    std::vector<std::int32_t> weights;
    std::int32_t range = 1;

    // The chance of entry `index`; weights.size() is past the end.
    double Chance(std::size_t index) const;
};

// The machine's tables as plain data, which is all the exact computation reads of them.
// ShippedExactMachine holds the machine's own; tests build small machines with figures that
// can be worked out by hand.
struct ExactMachine
{
    struct Setting
    {
        ExactLottery smallRole; // チェリー, 俵, 松, リプレイ, 純ハズレ; past the end: no role
        ExactLottery bonusFlag; // BIG flag, REG flag; past the end: no flag
        std::array<ExactLottery, kModeCount> bonusKind; // by mode: BIG, REG
        std::array<ExactLottery, kModeCount> nextMode; // by current mode: the new mode
        std::array<ExactLottery, kModeCount> countdown; // by mode: the countdown's zone
    };
    std::array<Setting, kMaxSetting> settings; // settings 1..6

    // The 特殊制御 draws: entry 0 is a hit.
    ExactLottery bigControl;
    ExactLottery regControl;
    ExactLottery cherryControl;
    ExactLottery matsuControl;
    ExactLottery hazureControl;

    // Zone z of a countdown is zoneBase[z] plus a uniform draw below zoneSize[z]; a zone of size
    // 0 is its base alone.
    std::vector<std::int32_t> zoneBase;
    std::vector<std::int32_t> zoneSize;

    ExactLottery bigRole; // 俵, 7揃い, JAC-IN, 純ハズレ; past the end: nothing
    ExactLottery sevenKind; // entry 0: a single; any other: a double
    ExactLottery jacRole; // JAC win, JACハズレ; past the end: nothing
    ExactLottery jacTawara; // entry 0: the win shows 俵; any other: JAC
    ExactLottery rtLength; // entry i starts an RT of rtGames[i] games; past the end: none
    std::vector<std::int32_t> rtGames;

    const Setting& Of(std::int32_t setting) const;

    // The longest countdown a zone can give; no stretch of normal games is longer.
    std::int32_t MaxCountdown() const;
    // The longest RT.
    std::int32_t MaxRtGames() const;
};

// The machine's own tables, read from the tables a Slot fills, with the ranges of its draws.
ExactMachine ShippedExactMachine();
