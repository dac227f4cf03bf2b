// The exact figures against the machine itself: long plays of Slot, counted game by game, must
// agree with them within their statistical error. The error of each simulated ratio comes from
// batch means: the play is cut into batches long enough to be nearly independent (tens of
// thousands of stretches each), and the spread of the batches' ratios gives the error.
#include "exact/exact_figures.h"
#include "machine/slot.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The zone games whose hazard is checked: 1G連 and the first games, the ends of mode 3's zones
// and of the early zones, the broad zones of modes 1 and 2, the last zone.
constexpr std::int32_t kZoneGames[]
    = { 1, 2, 20, 33, 34, 66, 100, 150, 193, 200, 300, 450, 530, 900, 1300, 1700, 1850 };
constexpr std::size_t kZoneCount = std::size(kZoneGames);

// One batch's counts.
struct Batch
{
    double games = 0; // normal games
    double in = 0;
    double out = 0;
    double big = 0;
    double reg = 0;
    double stretches = 0; // stretches after a bonus that ended in this batch
    std::array<double, kZoneCount> reached {}; // of them, those that reached the zone game
    std::array<double, kZoneCount> ended {}; // and won their bonus in it
};

// A ratio of sums over the batches and its standard error by the delta method on batch means.
struct Ratio
{
    double value = 0;
    double error = 0;
};

template <class Numerator, class Denominator>
Ratio BatchRatio(const std::vector<Batch>& batches, Numerator y, Denominator x)
{
    double sumY = 0;
    double sumX = 0;
    for (const Batch& b : batches) {
        sumY += y(b);
        sumX += x(b);
    }
    const double ratio = sumY / sumX;
    const auto n = static_cast<double>(batches.size());
    double squares = 0;
    for (const Batch& b : batches) {
        const double residual = y(b) - ratio * x(b);
        squares += residual * residual;
    }
    const double meanX = sumX / n;
    return { ratio, std::sqrt(squares / (n * (n - 1))) / meanX };
}

// Plays `batchCount` batches of `batchGames` normal games at `setting` from one Reset.
std::vector<Batch> Play(
    std::int32_t setting, std::uint32_t seed, int batchCount, std::int32_t batchGames)
{
    Slot slot { RandomSource(seed) };
    slot.SetSetting(setting);
    slot.Reset();
    std::vector<Batch> batches(static_cast<std::size_t>(batchCount));
    bool afterBonus = false; // the first stretch starts from Reset, not from a bonus
    std::int64_t medals = slot.medals;
    for (Batch& batch : batches) {
        const std::int32_t end = slot.normalGames + batchGames;
        while (slot.normalGames < end) {
            const std::int32_t before = slot.normalGames;
            slot.Play();
            const bool normal = slot.normalGames != before;
            // The paid medals by the outcome, the bet as what the balance lacks of them.
            const std::int32_t paid
                = normal ? NormalGamePayout(slot.outcome) : BonusGamePayout(slot.outcome);
            batch.out += paid;
            batch.in += paid - (slot.medals - medals);
            medals = slot.medals;
            if (!normal)
                continue;
            batch.games += 1;
            if (slot.bonusKind == kBonusNone)
                continue;
            (slot.bonusKind == kBonusBig ? batch.big : batch.reg) += 1;
            if (afterBonus) {
                const std::int32_t length = slot.gamesSinceBonus;
                batch.stretches += 1;
                for (std::size_t z = 0; z < kZoneCount; ++z) {
                    batch.reached[z] += length >= kZoneGames[z] ? 1 : 0;
                    batch.ended[z] += length == kZoneGames[z] ? 1 : 0;
                }
            }
            afterBonus = true;
        }
    }
    return batches;
}

// How many standard errors a simulated figure may lie from the exact one. With about a hundred
// figures checked, four leaves a false alarm about once in two hundred seeds.
constexpr double kErrors = 4;

void ExpectAgrees(const char* name, double exact, const Ratio& simulated)
{
    // A certain figure (every stretch reaches game 1) has no error; its sums keep a few digits.
    EXPECT_NEAR(simulated.value, exact, std::max(kErrors * simulated.error, 1e-12))
        << name << ": exact " << exact << ", simulated " << simulated.value << " ± "
        << simulated.error;
}

// 24 M normal games per setting (about 90,000 bonuses), in 60 batches.
TEST(ExactSimulation, FiguresAndZonesAgreeWithLongPlays)
{
    const ExactMachine machine = ShippedExactMachine();
    for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s) {
        SCOPED_TRACE(s);
        const SettingLaws laws = ComputeSettingLaws(machine, s);
        const ExactFigures f = ComputeExactFigures(laws);
        const ZoneCurve zones = ZonesAfterBonus(laws);
        const std::vector<Batch> batches
            = Play(s, 20240701u + static_cast<std::uint32_t>(s), 60, 400000);
        ExpectAgrees("payout", f.payout,
            BatchRatio(
                batches, [](const Batch& b) { return b.out; },
                [](const Batch& b) { return b.in; }));
        ExpectAgrees("big", f.bigGames,
            BatchRatio(
                batches, [](const Batch& b) { return b.games; },
                [](const Batch& b) { return b.big; }));
        ExpectAgrees("reg", f.regGames,
            BatchRatio(
                batches, [](const Batch& b) { return b.games; },
                [](const Batch& b) { return b.reg; }));
        for (std::size_t z = 0; z < kZoneCount; ++z) {
            SCOPED_TRACE(kZoneGames[z]);
            const auto g = static_cast<std::size_t>(kZoneGames[z] - 1);
            ExpectAgrees("reached", zones.reached[g],
                BatchRatio(
                    batches, [z](const Batch& b) { return b.reached[z]; },
                    [](const Batch& b) { return b.stretches; }));
            ExpectAgrees("hazard", zones.hazard[g],
                BatchRatio(
                    batches, [z](const Batch& b) { return b.ended[z]; },
                    [z](const Batch& b) { return b.reached[z]; }));
        }
    }
}

// The first stretch after SetSetting and Reset, 40,000 times: mode 0's countdown. Each is
// independent of the others, so the binomial error serves.
TEST(ExactSimulation, FirstStretchFromResetAgrees)
{
    const ExactMachine machine = ShippedExactMachine();
    for (const std::int32_t s : { 1, 6 }) {
        SCOPED_TRACE(s);
        const ZoneCurve zones = ZonesFromReset(ComputeSettingLaws(machine, s));
        Slot slot { RandomSource(7u + static_cast<std::uint32_t>(s)) };
        constexpr int kRuns = 40000;
        std::array<double, kZoneCount> reached {};
        for (int run = 0; run < kRuns; ++run) {
            slot.SetSetting(s);
            slot.Reset();
            while (slot.bonusKind == kBonusNone)
                slot.Play();
            for (std::size_t z = 0; z < kZoneCount; ++z)
                reached[z] += slot.gamesSinceBonus >= kZoneGames[z] ? 1 : 0;
        }
        for (std::size_t z = 0; z < kZoneCount; ++z) {
            SCOPED_TRACE(kZoneGames[z]);
            const double p = zones.reached[static_cast<std::size_t>(kZoneGames[z] - 1)];
            const double error = std::sqrt(p * (1 - p) / kRuns);
            EXPECT_NEAR(reached[z] / kRuns, p, kErrors * error);
        }
    }
}

} // namespace
