#pragma once

#include "exact/bonus_law.h"
#include "exact/exact_machine.h"
#include "exact/stretch_law.h"

#include <array>
#include <cstddef>
#include <cstdint>

// A law over the stretch start states, by StartIndex.
using StartLaw = std::array<double, kStartCount>;

// The chain of stretch starts: a stretch from one start, the bonus it wins, and the start of the
// stretch after that bonus. Everything exact about one setting hangs on it.
struct SettingLaws
{
    std::int32_t setting = 0;
    StretchLaws stretches;
    std::array<BonusLaw, 2> bonuses {}; // BIG, REG
    // transition[from][to]: P(the next stretch starts in `to` | this one started in `from`).
    std::array<StartLaw, kStartCount> transition {};
    // The chain's stationary law: in the long run, the share of stretches from each start.
    StartLaw stationary {};

    const BonusLaw& Bonus(std::int32_t kind) const
    {
        return bonuses[static_cast<std::size_t>(kind - kBonusBig)];
    }
};

// The start of the stretch after a stretch from `start` that ended as `end` (an EndIndex): the
// bonus's first game sets the mode (mode 3 when sent there, kept for a stocked BIG, which takes
// one from the stock, drawn otherwise), then the bonus adds its stock.
StartLaw NextStartLaw(const ExactMachine& machine, std::int32_t setting,
    const std::array<BonusLaw, 2>& bonuses, StretchStart start, std::size_t end);

// The stationary law of an irreducible chain, by the elimination of Grassmann, Taksar and
// Heyman: it subtracts nothing, so every entry keeps its relative precision.
StartLaw StationaryLaw(const std::array<StartLaw, kStartCount>& transition);

// Every law of `setting` (1..6), computed exactly from the machine's tables.
SettingLaws ComputeSettingLaws(const ExactMachine& machine, std::int32_t setting);
