/*
 * Computes a setting's long-run figures by renewal and reward. One cycle is a stretch plus the
 * bonus it wins, its start weighted by the stationary law, and each figure is a ratio of expected
 * totals per cycle. ZonesOf mixes each start's survival and length chances under a start law into
 * reached and hazard curves. ZonesAfterBonus feeds it the stationary law and ZonesFromReset a law
 * that is all mode 0 with no stock. ComputeExactSettings builds the machine once and computes each
 * setting's laws, figures and both zone curves in the order asked.
 */
#include "exact/exact_figures.h"

#include <cassert>
#include <limits>

ExactFigures ComputeExactFigures(const SettingLaws& laws)
{
    // Expectations over one cycle: a stretch from a stationary start and the bonus it wins.
    double games = 0;
    double big = 0;
    double reg = 0;
    double bet = 0;
    double paid = 0;
    double chain = 0;
    std::array<double, kModeCount> modeGames {};
    for (std::size_t i = 0; i < kStartCount; ++i) {
        const double share = laws.stationary[i];
        const StretchStart start = StartOfIndex(i);
        const StretchLaw& stretch = laws.stretches.Of(start);
        const double bigChance = stretch.KindChance(kBonusBig);
        const double regChance = stretch.KindChance(kBonusReg);
        const BonusLaw& bigLaw = laws.Bonus(kBonusBig);
        const BonusLaw& regLaw = laws.Bonus(kBonusReg);
        // Expected normal games per cycle, also split by the mode the stretch starts in.
        games += share * stretch.meanGames;
        modeGames[static_cast<std::size_t>(start.mode)] += share * stretch.meanGames;
        big += share * bigChance;
        reg += share * regChance;
        bet += share
            * (stretch.medalsBet + bigChance * bigLaw.medalsBet + regChance * regLaw.medalsBet);
        paid += share
            * (stretch.medalsPaid + bigChance * bigLaw.medalsPaid + regChance * regLaw.medalsPaid);
        // The share of stretches that are one game long, weighted the same way.
        chain += share * stretch.LengthChance(1);
    }
    ExactFigures figures;
    figures.setting = laws.setting;
    // Medals per cycle, bonus games included, over bet per cycle.
    figures.payout = paid / bet;
    // Games per cycle over the BIG chance per cycle: 250 games with a BIG chance of 0.6 gives
    // 1/416.7.
    figures.bigGames = games / big;
    figures.regGames = games / reg;
    figures.bonusGames = games;
    // Net medals per normal game, scaled to 1,000 games.
    figures.medalsPer1000 = 1000 * (paid - bet) / games;
    figures.bigMedals = laws.Bonus(kBonusBig).medalsPaid;
    figures.regMedals = laws.Bonus(kBonusReg).medalsPaid;
    figures.chainRate = chain;
    for (std::size_t m = 0; m < modeGames.size(); ++m)
        figures.modeShare[m] = modeGames[m] / games;
    return figures;
}

ZoneCurve ZonesOf(const SettingLaws& laws, const StartLaw& starts)
{
    // Survival vectors hold longest + 1 entries, from g = 0 to g = longest.
    const std::size_t longest = laws.stretches.stocked.chance.size();
    std::vector<double> longer(longest + 1, 0.0); // P(L > g)
    for (std::size_t i = 0; i < kStartCount; ++i) {
        // Starts with no weight are skipped.
        if (starts[i] == 0)
            continue;
        const std::vector<double>& survival = laws.stretches.Of(StartOfIndex(i)).survival;
        assert(survival.size() == longer.size());
        for (std::size_t g = 0; g <= longest; ++g)
            longer[g] += starts[i] * survival[g];
    }
    ZoneCurve curve;
    curve.reached.resize(longest);
    curve.hazard.resize(longest);
    for (std::size_t g = 1; g <= longest; ++g) {
        // P(L > g - 1), which is P(the stretch reaches game g).
        const double reached = longer[g - 1];
        // The chances of length g themselves, not a difference of two survivals, which would
        // lose the digits of the long stretches' small chances.
        double here = 0;
        for (std::size_t i = 0; i < kStartCount; ++i)
            if (starts[i] != 0)
                here += starts[i]
                    * laws.stretches.Of(StartOfIndex(i)).LengthChance(static_cast<std::int32_t>(g));
        curve.reached[g - 1] = reached;
        // The hazard is NaN where no stretch gets this far, rather than a division by zero.
        curve.hazard[g - 1]
            = reached > 0 ? here / reached : std::numeric_limits<double>::quiet_NaN();
    }
    return curve;
}

ZoneCurve ZonesAfterBonus(const SettingLaws& laws) { return ZonesOf(laws, laws.stationary); }

ZoneCurve ZonesFromReset(const SettingLaws& laws)
{
    StartLaw reset {};
    // A point mass on mode 0 with no stock.
    reset[StartIndex({ 0, 0 })] = 1;
    return ZonesOf(laws, reset);
}

ExactSettings ComputeExactSettings(std::span<const std::int32_t> settings)
{
    const ExactMachine machine = ShippedExactMachine();
    ExactSettings exact;
    for (const std::int32_t setting : settings) {
        const SettingLaws laws = ComputeSettingLaws(machine, setting);
        exact.figures.push_back(ComputeExactFigures(laws));
        exact.zones.push_back({ setting, ZonesAfterBonus(laws), ZonesFromReset(laws) });
    }
    return exact;
}
