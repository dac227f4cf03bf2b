#pragma once

#include "estimate/bonus_history.h"
#include "estimate/history_likelihood.h"
#include "exact/exact_machine.h"
#include "exact/stretch_hazure_law.h"

#include <array>
#include <cstdint>
#include <vector>

// The exact likelihood of a bonus history together with the 純ハズレ counted over all its games,
// from a reset. Per stretch the exact laws give P(length, end, 純ハズレ shown | start), and for
// the stretch still running P(longer than g, 純ハズレ in its g games | start); the forward pass
// carries (start, 純ハズレ so far) up to the observed total (docs/ESTIMATION.md, "The history
// with 純ハズレ"). From the middle of a day there is no such pass: the estimate refuses it.

// The 純ハズレ laws of all six settings of one machine, with the counts up to maxCount per
// stretch kept one by one.
class HistoryHazureLaws
{
public:
    HistoryHazureLaws(const ExactMachine& machine, std::int32_t maxCount);

    const StretchHazureLaws& Of(std::int32_t setting) const;

private:
    std::array<StretchHazureLaws, kSettingCount> settings;
};

// The laws of the machine's own tables with kMaxStretchHazure counts per stretch, computed on the
// first call (a fraction of a second).
const HistoryHazureLaws& ShippedHistoryHazureLaws();

// The forward pass from a reset, a bonus at a time, for all six settings at once, with at most
// maxHazure 純ハズレ in all: after any prefix of a history, the log-likelihood of that prefix
// with any number of games after its last bonus and any 純ハズレ total up to maxHazure. It needs
// no allocation per bonus.
class HistoryHazureForward
{
public:
    HistoryHazureForward(const HistoryLaws& historyLaws, const HistoryHazureLaws& hazureLaws,
        std::int32_t maxHazure);

    void Add(HistoryBonus bonus);

    // log P(the bonuses added so far, then more than `trailingGames` games without a bonus, and
    // `hazure` (at most maxHazure) 純ハズレ over all those games | setting), settings 1..6;
    // -infinity where that is impossible or needs more than the laws' maxCount 純ハズレ in one
    // stretch.
    std::array<double, kSettingCount> LogLikelihoods(
        std::int32_t trailingGames, std::int32_t hazure) const;

private:
    const HistoryLaws* laws;
    const HistoryHazureLaws* hazureLaws;
    std::size_t counts; // maxHazure + 1
    // Per setting, alpha[x * counts + n]: the law of the next stretch's start and the 純ハズレ so
    // far with the bonuses so far, divided by exp(logScale), which keeps it summing to 1.
    std::array<std::vector<double>, kSettingCount> alpha;
    std::array<double, kSettingCount> logScale {};
    std::vector<double> next;
    std::vector<double> added; // one start and end's share, by count
};

// log P(history and its 純ハズレ | setting) for settings 1..6, for a history counted from a reset
// whose 純ハズレ is known.
std::array<double, kSettingCount> HistoryHazureLogLikelihoods(
    const HistoryLaws& laws, const HistoryHazureLaws& hazureLaws, const BonusHistory& history);
