/*
 * Measures how well several setting estimators judge simulated runs whose true setting is known.
 * Each held-out run draws its setting from the prior, is played through PlayHistoryRun, and at
 * every checkpoint is judged by the bonus history (as counted from its real start and from the
 * other start), by the count model and by the naive model, with and without 純ハズレ. From a reset,
 * the history with 純ハズレ is judged only after the run ends, by replaying its bonuses.
 * RunHistoryCalibration stores every posterior and drawn setting in a run-by-checkpoint table, and
 * it folds them into CalibrationFigures in run order only after all runs have finished.
 */
#include "estimate/history_calibration.h"

#include "estimate/history_hazure.h"
#include "machine/random_source.h"
#include "runs/parallel_runs.h"
#include "runs/stream_layout.h"

#include <cassert>

namespace {

// The history with 純ハズレ comes last: it is judged when the run is over, and its reference
// draws follow the others'.
enum Variant : std::size_t {
    kHistory,
    kHistoryOtherStart,
    kCountsWithHazure,
    kCountsWithoutHazure,
    kNaiveWithHazure,
    kNaiveWithoutHazure,
    // Also the number of variants judged during the run, and of those judged at all when the runs
    // start from the middle.
    kHistoryWithHazure,
    kVariantCount
};

// One run's posteriors at one checkpoint, and a setting drawn from each (for the reference
// diagrams).
struct Judged
{
    // Zero-initialised, so the history-with-純ハズレ slot stays zero for runs from the middle; that
    // slot is never folded for them.
    std::array<std::array<double, kSettingCount>, kVariantCount> probability {};
    std::array<std::int32_t, kVariantCount> drawn {};
};

// Turns the prior's weights into shares by dividing each one by SettingWeightTotal.
std::array<double, kSettingCount> PriorShares(const SettingPrior& prior)
{
    std::array<double, kSettingCount> p {};
    const auto total = static_cast<double>(SettingWeightTotal(prior));
    for (std::size_t s = 0; s < kSettingCount; ++s)
        p[s] = prior[s] / total;
    return p;
}

// A history the prior's settings cannot give (taken as counted from where it was not, say)
// leaves the prior.
std::array<double, kSettingCount> Shares(
    const std::array<double, kSettingCount>& logLikelihoods, const SettingPrior& prior)
{
    const std::optional<SettingEstimate> estimate = HistoryPosterior(logLikelihoods, prior);
    return estimate ? estimate->probability : PriorShares(prior);
}

// What a checkpoint needs to be judged with 純ハズレ once the run is over.
struct HazureCheckpoint
{
    // Saved per checkpoint during the run: how many bonuses to replay, the games since the last
    // one, and the 純ハズレ total so far.
    std::size_t bonuses = 0;
    std::int32_t trailingGames = 0;
    std::int32_t hazure = 0;
};

} // namespace

std::vector<HistoryBonus> PlayHistoryRun(Slot& slot, const HistoryLaws& laws, HistoryStart start,
    std::int32_t skipGames, std::span<const std::int32_t> checkpoints,
    const std::function<void(std::size_t, const HistoryCheckpoint&)>& at)
{
    std::vector<HistoryBonus> bonuses;
    // Plays unseen until skipGames normal games are reached; with a skip of 0 nothing is played.
    while (slot.normalGames < skipGames)
        slot.Play();
    HistoryForward history(laws, start);
    HistoryForward other(
        laws, start == HistoryStart::Reset ? HistoryStart::Middle : HistoryStart::Reset);
    HistoryCheckpoint view;
    view.history = &history;
    view.otherStart = &other;
    std::int32_t mark = slot.normalGames; // where the running stretch's counting began
    // Checkpoints are measured from here, so the skipped games never count.
    const std::int32_t base = slot.normalGames;
    RunCounts counts;
    std::size_t next = 0;
    while (next < checkpoints.size()) {
        slot.Play();
        // Plays inside a bonus neither count nor reach a checkpoint; only normal games do.
        if (slot.bonusGame != 0)
            continue;
        const std::int32_t outcome = slot.outcome;
        if (outcome == kOutcomeBigWon || outcome == kOutcomeRegWon) [[unlikely]] {
            const std::int32_t kind = outcome == kOutcomeBigWon ? kBonusBig : kBonusReg;
            // A bonus's length is the normal games since the previous bonus or since counting
            // began; for example, mark 3000 and a bonus at 3250 give 250.
            const HistoryBonus bonus { kind, slot.normalGames - mark };
            history.Add(bonus);
            other.Add(bonus);
            bonuses.push_back(bonus);
            mark = slot.normalGames;
            ++(kind == kBonusBig ? counts.big : counts.reg);
        } else if (outcome == kOutcomeHazure) {
            ++counts.hazure;
        }
        // A while rather than an if, so that equal consecutive checkpoints are each reported at
        // the same game.
        while (next < checkpoints.size() && slot.normalGames - base == checkpoints[next]) {
            view.games = checkpoints[next];
            view.bonuses = bonuses.size();
            view.trailingGames = slot.normalGames - mark;
            view.counts = counts;
            at(next, view);
            ++next;
        }
    }
    return bonuses;
}

std::optional<std::vector<HistoryCalibrationResult>> RunHistoryCalibration(
    const SettingModel& model, const HistoryCalibrationRequest& request, RunsControl& control,
    const std::function<void()>& whileWaiting)
{
    // Checkpoints must start from 1 and ascend, since PlayHistoryRun matches them by equality.
    assert(!request.games.empty() && request.games.front() >= 1 && request.runs >= 1);
    assert(!CheckSettingWeights(request.prior, WeightUse::Draw) && request.skipSpread >= 1);
    const std::size_t width = request.games.size();
    const auto rows = static_cast<std::size_t>(request.runs);
    // Indexed as row * width + checkpoint; each row is written only by its own run.
    std::vector<Judged> judged(rows * width);
    std::vector<std::int32_t> settings(rows);
    const HistoryLaws& laws = ShippedHistoryLaws();
    const bool withHazure = request.start == HistoryStart::Reset;
    const HistoryHazureLaws* hazureLaws = withHazure ? &ShippedHistoryHazureLaws() : nullptr;
    const std::array<double, kSettingCount>& payouts = LongRunPayouts();
    SettingPlan plan;
    plan.kind = SettingPlan::Kind::Mix;
    plan.weights = request.prior;

    const auto play = [&](std::int64_t row, std::int32_t) {
        const auto r = static_cast<std::size_t>(row);
        // The machine is seeded by the run's number, not by the thread, so a run plays the same on
        // any thread.
        Slot slot = RunMachine(request.seed, request.firstRun + row);
        const std::int32_t setting = StartRun(slot, plan, 0);
        // The skip and the reference draws take their numbers from the machine's generator
        // seeded per row, apart from the machine's own.
        RandomSource draws(static_cast<std::uint32_t>(row));
        // With the defaults (3000, 2000), a run from the middle skips 3000 to 4999 normal games.
        const std::int32_t skip = request.start == HistoryStart::Reset
            ? 0
            : request.skipGames + draws.NextRandom() % request.skipSpread;
        std::vector<HazureCheckpoint> seen(width);
        const std::vector<HistoryBonus> bonuses = PlayHistoryRun(slot, laws, request.start, skip,
            request.games, [&](std::size_t j, const HistoryCheckpoint& at) {
                Judged& out = judged[r * width + j];
                seen[j] = { at.bonuses, at.trailingGames, at.counts.hazure };
                out.probability[kHistory]
                    = Shares(at.history->LogLikelihoods(at.trailingGames), request.prior);
                out.probability[kHistoryOtherStart]
                    = Shares(at.otherStart->LogLikelihoods(at.trailingGames), request.prior);
                // When 純ハズレ is not known, the count 0 is passed along with the false flag.
                for (const bool known : { true, false }) {
                    const ObservedCounts counts { at.games, at.counts.big, at.counts.reg, known,
                        known ? at.counts.hazure : 0 };
                    out.probability[known ? kCountsWithHazure : kCountsWithoutHazure]
                        = PosteriorFromLogLikelihoods(
                            SettingLogLikelihoods(model, counts), request.prior, payouts)
                              .probability;
                    out.probability[known ? kNaiveWithHazure : kNaiveWithoutHazure]
                        = PosteriorFromLogLikelihoods(
                            NaiveLogLikelihoods(model, counts), request.prior, payouts)
                              .probability;
                }
                // The draws are taken in variant order at each checkpoint, so each row's draw
                // sequence is fixed. The history-with-純ハズレ draws come only after all of these.
                for (std::size_t v = 0; v < kHistoryWithHazure; ++v)
                    out.drawn[v]
                        = DrawSetting(out.probability[v], draws.NextRandom() / 2147483648.0);
            });
        if (withHazure) {
            // One pass over the run's bonuses serves every checkpoint: it carries the 純ハズレ
            // totals up to the last one's.
            HistoryHazureForward forward(laws, *hazureLaws, seen.back().hazure);
            std::size_t added = 0;
            for (std::size_t j = 0; j < width; ++j) {
                for (; added < seen[j].bonuses; ++added)
                    forward.Add(bonuses[added]);
                Judged& out = judged[r * width + j];
                out.probability[kHistoryWithHazure] = Shares(
                    forward.LogLikelihoods(seen[j].trailingGames, seen[j].hazure), request.prior);
                out.drawn[kHistoryWithHazure] = DrawSetting(
                    out.probability[kHistoryWithHazure], draws.NextRandom() / 2147483648.0);
            }
        }
        settings[r] = setting;
        // Relaxed atomics suffice because these counters serve only for progress and control.
        control.gamesDone.fetch_add(slot.normalGames, std::memory_order_relaxed);
        control.runsDone.fetch_add(1, std::memory_order_relaxed);
        return true;
    };
    const auto count = static_cast<std::int64_t>(rows);
    // Fewer rows than requested means the runs were cancelled; the partial table is discarded.
    if (RunInOrder(count, request.threads, control.cancel, play, whileWaiting) < count)
        return std::nullopt;

    std::vector<HistoryCalibrationResult> results(width);
    for (std::size_t j = 0; j < width; ++j) {
        HistoryCalibrationResult& result = results[j];
        result.games = request.games[j];
        const std::array<CalibrationFigures*, kVariantCount> figures { &result.history,
            &result.historyOtherStart, &result.countsWithHazure, &result.countsWithoutHazure,
            &result.naiveWithHazure, &result.naiveWithoutHazure, &result.historyWithHazure };
        // From the middle, the history-with-純ハズレ figures are left untouched, so their run count
        // stays 0.
        const std::size_t variants = withHazure ? kVariantCount : kHistoryWithHazure;
        for (std::size_t r = 0; r < rows; ++r) {
            const Judged& row = judged[r * width + j];
            // Each judgement carries the run's true setting and the setting drawn from that
            // posterior.
            for (std::size_t v = 0; v < variants; ++v)
                AddJudgement(*figures[v], row.probability[v], settings[r], row.drawn[v]);
        }
        // Finished only after every row has been added for this checkpoint.
        for (std::size_t v = 0; v < variants; ++v)
            FinishFigures(*figures[v]);
    }
    return results;
}
