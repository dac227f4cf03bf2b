/*
 * Computes, for each setting, the exact log-likelihood of a bonus history counted from a reset
 * together with the total 純ハズレ over all its games. HistoryHazureLaws holds each setting's stretch
 * 純ハズレ laws. HistoryHazureForward starts every setting at mode 0 with no stock. Each Add convolves
 * the 純ハズレ so far with the finished stretch's law and moves the result through HistoryLaws'
 * next-start laws. LogLikelihoods then adds the stretch still running, and each setting's table
 * stays normalised with its log kept in logScale.
 */
#include "estimate/history_hazure.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The counts of a law's list that can be used: 0..maxCount, not the last entry, which holds
// every larger count together; and nothing past the highest one with a chance.
std::size_t UsableCounts(std::span<const double> law)
{
    // The last entry lumps every larger count and is left out, so paths with more than maxCount
    // 純ハズレ in one stretch drop out; trailing zero chances are then trimmed. Example: [0.5, 0.3, 0,
    // 0, 0.2] gives 4, then 3, then 2, so only counts 0 and 1 are used; an empty law gives 0.
    std::size_t usable = law.empty() ? 0 : law.size() - 1;
    while (usable > 0 && law[usable - 1] == 0)
        --usable;
    return usable;
}

} // namespace

HistoryHazureLaws::HistoryHazureLaws(const ExactMachine& machine, std::int32_t maxCount)
{
    for (std::size_t s = 0; s < kSettingCount; ++s)
        settings[s] = ComputeStretchHazureLaws(machine, static_cast<std::int32_t>(s + 1), maxCount);
}

const StretchHazureLaws& HistoryHazureLaws::Of(std::int32_t setting) const
{
    assert(IsValidSetting(setting));
    return settings[static_cast<std::size_t>(setting - 1)];
}

const HistoryHazureLaws& ShippedHistoryHazureLaws()
{
    // Built on the first call as a function-local static; later calls return the same object.
    static const HistoryHazureLaws laws(ShippedExactMachine(), kMaxStretchHazure);
    return laws;
}

// counts covers totals 0..maxHazure; next and added are sized here once and reused by every Add.
HistoryHazureForward::HistoryHazureForward(
    const HistoryLaws& historyLaws, const HistoryHazureLaws& hazure, std::int32_t maxHazure)
    : laws(&historyLaws)
    , hazureLaws(&hazure)
    , counts(static_cast<std::size_t>(maxHazure) + 1)
    , next(kStartCount * counts)
    , added(counts)
{
    assert(maxHazure >= 0);
    for (std::vector<double>& a : alpha) {
        // SetSetting and Reset: the first countdown from mode 0's table, no stock, nothing shown.
        a.assign(kStartCount * counts, 0.0);
        // Weight 1 on count 0 at the reset start, with logScale at 0: the empty prefix has
        // likelihood 1.
        a[StartIndex({ 0, 0 }) * counts] = 1;
    }
}

void HistoryHazureForward::Add(HistoryBonus bonus)
{
    assert(bonus.kind == kBonusBig || bonus.kind == kBonusReg);
    for (std::size_t s = 0; s < kSettingCount; ++s) {
        if (logScale[s] == -kInfinity)
            continue;
        const auto setting = static_cast<std::int32_t>(s + 1);
        const HistorySettingLaws& h = laws->Of(setting);
        const StretchHazureLaws& stretches = hazureLaws->Of(setting);
        std::vector<double>& a = alpha[s];
        // next gathers every start's share for this bonus, so it is cleared once per setting.
        std::fill(next.begin(), next.end(), 0.0);
        for (std::size_t x = 0; x < kStartCount; ++x) {
            const double* before = &a[x * counts];
            // The highest count so far with a chance, and whether there is any.
            std::size_t reached = counts;
            while (reached > 0 && before[reached - 1] == 0)
                --reached;
            if (reached == 0)
                continue;
            const StretchHazureLaw& law = stretches.Of(StartOfIndex(x));
            for (const bool sent : { false, true }) {
                const std::size_t end = EndIndex(bonus.kind, sent);
                const std::span<const double> shown = law.Counts(bonus.games, end);
                const std::size_t usable = UsableCounts(shown);
                if (usable == 0)
                    continue;
                // The 純ハズレ so far and this stretch's, added up to the most that can be seen.
                const std::size_t top = std::min(counts, reached + usable - 1);
                std::fill(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(top), 0.0);
                for (std::size_t n = 0; n < reached; ++n) {
                    const double p = before[n];
                    if (p == 0)
                        continue;
                    const std::size_t upTo = std::min(usable, counts - n);
                    for (std::size_t k = 0; k < upTo; ++k)
                        added[n + k] += p * shown[k];
                }
                // Each combined count is spread over the next starts by the law after a stretch
                // from x ending as end; the count itself carries over.
                const StartLaw& after = h.next[x][end];
                for (std::size_t to = 0; to < kStartCount; ++to) {
                    const double q = after[to];
                    if (q == 0)
                        continue;
                    double* into = &next[to * counts];
                    for (std::size_t n = 0; n < top; ++n)
                        into[n] += q * added[n];
                }
            }
        }
        double total = 0;
        for (double p : next)
            total += p;
        // !(total > 0) also catches NaN: no path fits, so the setting is marked impossible and
        // skipped by the check at the top from then on.
        if (!(total > 0)) {
            logScale[s] = -kInfinity;
            std::fill(a.begin(), a.end(), 0.0);
            continue;
        }
        // Renormalising after each bonus keeps values from underflowing over long days; the factor
        // moves into logScale.
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = next[i] / total;
        logScale[s] += std::log(total);
    }
}

std::array<double, kSettingCount> HistoryHazureForward::LogLikelihoods(
    std::int32_t trailingGames, std::int32_t hazure) const
{
    assert(trailingGames >= 0 && hazure >= 0 && static_cast<std::size_t>(hazure) < counts);
    const auto total = static_cast<std::size_t>(hazure);
    std::array<double, kSettingCount> log {};
    for (std::size_t s = 0; s < kSettingCount; ++s) {
        if (logScale[s] == -kInfinity) {
            log[s] = -kInfinity;
            continue;
        }
        const StretchHazureLaws& stretches = hazureLaws->Of(static_cast<std::int32_t>(s + 1));
        double longer = 0;
        for (std::size_t x = 0; x < kStartCount; ++x) {
            const std::span<const double> running
                = stretches.Of(StartOfIndex(x)).Running(trailingGames);
            // The running law's last entry lumps larger counts and is not used.
            const std::size_t usable = running.empty() ? 0 : running.size() - 1;
            const double* before = &alpha[s][x * counts];
            // n so far, and the rest in the running stretch's games.
            for (std::size_t n = total + 1 > usable ? total + 1 - usable : 0; n <= total; ++n)
                longer += before[n] * running[total - n];
        }
        // alpha is normalised, so logScale is added back; no mass at the total gives -infinity.
        log[s] = longer > 0 ? logScale[s] + std::log(longer) : -kInfinity;
    }
    return log;
}

std::array<double, kSettingCount> HistoryHazureLogLikelihoods(
    const HistoryLaws& laws, const HistoryHazureLaws& hazureLaws, const BonusHistory& history)
{
    // The observed total becomes maxHazure, so no count above it is carried.
    assert(history.hazure && *history.hazure >= 0 && history.start == HistoryStart::Reset);
    HistoryHazureForward forward(laws, hazureLaws, *history.hazure);
    for (const HistoryBonus& bonus : history.bonuses)
        forward.Add(bonus);
    return forward.LogLikelihoods(history.trailingGames, *history.hazure);
}
