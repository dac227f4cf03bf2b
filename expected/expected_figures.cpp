/*
 * Turns a pass's sums into the figures the window shows, one entry per group in the order
 * ExpectedGroups gives. For each quit rule a group gets the expected value at every entry point
 * and the rule's aim, plus the zone table and an exact hazard taken from the machine's tables. The
 * exact zone curves are computed once per played setting before the group loop, so each group only
 * points at them. A group with one curve takes that curve's hazard as it is, while a group
 * spanning several settings mixes their curves through MixedHazard.
 */
#include "expected/expected_figures.h"

#include "exact/exact_figures.h"
#include "exact/start_chain.h"

#include <array>
#include <cassert>
#include <limits>
#include <optional>

namespace {

// Chooses the exact curve for the stretches the pass counts: the one from Reset, or the one after
// a bonus.
ZoneCurve ExactZones(const SettingLaws& laws, EntryStretches stretches)
{
    return stretches == EntryStretches::FromReset ? ZonesFromReset(laws) : ZonesAfterBonus(laws);
}

// The hazard of stretches drawn from several settings' laws, setting s with weight w_s: the
// chance that a stretch ends at g over the chance that it reaches g, each mixed.
std::vector<double> MixedHazard(
    const std::vector<const ZoneCurve*>& curves, const std::vector<double>& weights)
{
    // The length is read from the first curve and the others are indexed up to it, so no curve may
    // be shorter.
    assert(!curves.empty() && curves.size() == weights.size());
    const std::size_t length = curves.front()->reached.size();
    // Entries stay NaN where no weighted curve reaches g, because the hazard is undefined there.
    std::vector<double> hazard(length, std::numeric_limits<double>::quiet_NaN());
    for (std::size_t g = 0; g < length; ++g) {
        double reached = 0;
        double ending = 0;
        for (std::size_t i = 0; i < curves.size(); ++i) {
            const double r = weights[i] * curves[i]->reached[g];
            reached += r;
            // A curve that does not reach g adds nothing to the sum, whatever its hazard holds at
            // that g.
            if (r > 0)
                ending += r * curves[i]->hazard[g];
        }
        // For example, weights 3 and 1, reached 0.5 and 0.2 and hazards 0.1 and 0.3 give 0.21 /
        // 1.7 ≈ 0.124, which lies between the two hazards.
        if (reached > 0)
            hazard[g] = ending / reached;
    }
    return hazard;
}

} // namespace

ExpectedValueFigures ComputeExpectedValueFigures(
    const ExpectedValueSums& sums, EntryStretches stretches, double exchange)
{
    ExpectedValueFigures figures { sums.quitGames, stretches, exchange, {} };
    const ExpectedGroups groups(sums);
    const std::size_t quits = sums.quitGames.size();

    const ExactMachine machine = ShippedExactMachine();
    // One slot per setting, at index setting - 1, and only played settings fill theirs. The group
    // loop walks the same played settings, so every slot it dereferences is filled.
    std::array<std::optional<ZoneCurve>, kMaxSetting> exact;
    for (const std::int32_t setting : sums.PlayedSettings())
        exact[static_cast<std::size_t>(setting - 1)]
            = ExactZones(ComputeSettingLaws(machine, setting), stretches);

    for (std::size_t i = 0; i < groups.size(); ++i) {
        ExpectedGroupFigures group;
        group.setting = groups.Setting(i);
        const SettingSums& groupSums = groups.Sums(i);
        group.runs = groupSums.runs;
        group.points.resize(quits);
        for (std::size_t y = 0; y < quits; ++y) {
            group.points[y].reserve(kEntryPoints);
            for (std::size_t g = 0; g < kEntryPoints; ++g)
                group.points[y].push_back(ExpectedAt(groupSums, y, g));
            group.aims.push_back(FindAim(groupSums, y));
        }
        group.zones = ZoneTable(groupSums);

        std::vector<const ZoneCurve*> curves;
        std::vector<double> weights;
        // A single setting's group keeps only its own curve, with weight 1. The all-settings group
        // keeps every played setting's curve, weighted by the stretches that setting counted.
        for (const std::int32_t setting : sums.PlayedSettings()) {
            if (group.setting != kAllSettingsGroup && group.setting != setting)
                continue;
            const SettingSums& own = sums.OfSetting(setting);
            // The stretches the setting counted: every one reaches its first game.
            std::int64_t stretchCount = 0;
            // Each counted stretch ends in one BIG or one REG, so the endings summed over g give
            // the count. For example, endings summing to three for setting 2 against one for
            // setting 5 weight setting 2 three times in four.
            for (std::size_t g = 1; g < own.big.size(); ++g)
                stretchCount += own.big[g] + own.reg[g];
            curves.push_back(&*exact[static_cast<std::size_t>(setting - 1)]);
            weights.push_back(
                group.setting == kAllSettingsGroup ? static_cast<double>(stretchCount) : 1.0);
        }
        // A group with one curve takes that curve's hazard unchanged. This covers a single
        // setting, and also the all-settings group when only one setting was played.
        group.exactHazard
            = curves.size() == 1 ? curves.front()->hazard : MixedHazard(curves, weights);
        figures.groups.push_back(std::move(group));
    }
    return figures;
}
