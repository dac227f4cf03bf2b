#pragma once

#include <cstdint>

// The counts a player reads off a machine after `games` normal games since its reset: BIG回数,
// REG回数 and, when counted, 純ハズレ (normal games that show it).
struct ObservedCounts
{
    std::int32_t games = 0;
    std::int32_t big = 0;
    std::int32_t reg = 0;
    bool hazureKnown = false;
    std::int32_t hazure = 0;

    bool operator==(const ObservedCounts&) const = default;
};

// The distribution of the bonus counts of one setting at one number of games, fitted to the
// machine's own runs. With K = BIG + REG and h the 純ハズレ count (0 in a model of BIG and REG
// alone, whose per-hazure terms are then 0):
//   K | h      ~ the Katz law with mean  bonusMean + bonusMeanPerHazure * h
//                                and variance  bonusVariance + bonusVariancePerHazure * h
//                (negative binomial above the mean, Poisson at or below it);
//   BIG | K, h ~ beta-binomial(K, share, bigShareCorrelation), share = bigShare
//                + bigSharePerBonus * K + bigSharePerHazure * h.
// docs/ESTIMATION.md says why this form and how it is fitted.
struct CountModel
{
    double bonusMean = 0;
    double bonusMeanPerHazure = 0;
    double bonusVariance = 0;
    double bonusVariancePerHazure = 0;
    double bigShare = 0.5;
    double bigSharePerBonus = 0;
    double bigSharePerHazure = 0;
    double bigShareCorrelation = 0;

    bool operator==(const CountModel&) const = default;
};

// The two models of one setting at one number of games: given the 純ハズレ count, and without it.
struct SettingCountModel
{
    CountModel withHazure;
    CountModel withoutHazure;

    bool operator==(const SettingCountModel&) const = default;
};

// The chance of 純ハズレ in a normal game of `setting`: its weight in the small-role table over
// 65536. The small role is drawn in every normal game with weights of the setting alone.
double HazureProbability(std::int32_t setting);

// log P(counts | setting) under `model`, the model of `setting` at counts.games. With the
// 純ハズレ count known, the count is Poisson with mean p (games - E[K]): the role drawn in a
// normal game does not decide whether that game wins a bonus, and only the games that do not
// win one show their role.
double CountLogLikelihood(
    const SettingCountModel& model, std::int32_t setting, const ObservedCounts& counts);

// The pieces, exposed for the tests. `mean` and `variance` of a count; natural logarithms.
double KatzLogProbability(std::int64_t k, double mean, double variance);
double BetaBinomialLogProbability(
    std::int64_t successes, std::int64_t trials, double share, double correlation);
double PoissonLogProbability(std::int64_t k, double mean);
double BinomialLogProbability(std::int64_t k, std::int64_t trials, double p);
