/*
 * Builds the Markov chain over stretch start states (mode, stock) for one setting and solves for
 * its stationary law. ComputeSettingLaws gets the stretch laws and both bonus laws, then fills
 * each transition row by mixing NextStartLaw over every way a stretch can end, weighted by that
 * end's chance. A row sums to one only when its stretch's end chances do.
 */
#include "exact/start_chain.h"

#include <cassert>

StartLaw NextStartLaw(const ExactMachine& machine, std::int32_t setting,
    const std::array<BonusLaw, 2>& bonuses, StretchStart start, std::size_t end)
{
    assert(end < kEndCount);
    const std::int32_t kind = KindOfEnd(end);
    std::array<double, kModeCount> mode {};
    std::int32_t stock = 0;
    // Being sent to mode 3 takes precedence over the stock, and the stock is kept whole: start {0,
    // 2} sent to a BIG that adds 3 gives {2, 4}.
    if (SentOfEnd(end)) {
        mode[kMode3] = 1;
        stock = start.stock;
    } else if (start.stock > 0) {
        mode[static_cast<std::size_t>(start.mode)] = 1;
        stock = start.stock - 1;
    } else {
        const ExactLottery& next
            = machine.Of(setting).nextMode[static_cast<std::size_t>(start.mode)];
        // The next-mode table must give no weight past the last mode.
        assert(next.Chance(kModeCount) == 0);
        for (std::size_t m = 0; m < mode.size(); ++m)
            mode[m] = next.Chance(m);
    }
    const BonusLaw& bonus = bonuses[static_cast<std::size_t>(kind - kBonusBig)];
    StartLaw law {};
    for (std::int32_t m = 0; m < kModeCount; ++m) {
        for (std::int32_t added = 0; added <= kMaxChainStock; ++added) {
            const StretchStart after { m, StockAfterBonus(stock, added) };
            // This uses += because the cap in StockAfterBonus can send several added counts to the
            // same start.
            law[StartIndex(after)] += mode[static_cast<std::size_t>(m)]
                * bonus.stockAdded[static_cast<std::size_t>(added)];
        }
    }
    return law;
}

StartLaw StationaryLaw(const std::array<StartLaw, kStartCount>& transition)
{
    auto a = transition;
    // Censor the chain on states 0..n-1 one state at a time, from the last.
    for (std::size_t n = kStartCount - 1; n > 0; --n) {
        double leave = 0;
        for (std::size_t j = 0; j < n; ++j)
            leave += a[n][j];
        assert(leave > 0);
        for (std::size_t i = 0; i < n; ++i)
            a[i][n] /= leave;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                a[i][j] += a[i][n] * a[n][j];
    }
    StartLaw law {};
    // Back substitution starts from an unnormalised weight of 1 on state 0. Each later state's
    // weight is a sum of non-negative products, and the final division makes the weights sum to
    // one.
    law[0] = 1;
    double total = 1;
    for (std::size_t j = 1; j < kStartCount; ++j) {
        for (std::size_t i = 0; i < j; ++i)
            law[j] += law[i] * a[i][j];
        total += law[j];
    }
    for (double& p : law)
        p /= total;
    return law;
}

SettingLaws ComputeSettingLaws(const ExactMachine& machine, std::int32_t setting)
{
    SettingLaws laws;
    laws.setting = setting;
    laws.stretches = ComputeStretchLaws(machine, setting);
    laws.bonuses = { ComputeBonusLaw(machine, kBonusBig), ComputeBonusLaw(machine, kBonusReg) };
    for (std::size_t from = 0; from < kStartCount; ++from) {
        const StretchStart start = StartOfIndex(from);
        const StretchLaw& stretch = laws.stretches.Of(start);
        for (std::size_t end = 0; end < kEndCount; ++end) {
            const double chance = stretch.endChance[end];
            // Ends that have no chance add nothing, so their next-start law is not computed.
            if (chance == 0)
                continue;
            const StartLaw next = NextStartLaw(machine, setting, laws.bonuses, start, end);
            for (std::size_t to = 0; to < kStartCount; ++to)
                laws.transition[from][to] += chance * next[to];
        }
    }
    laws.stationary = StationaryLaw(laws.transition);
    return laws;
}
