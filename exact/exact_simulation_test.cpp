// The exact figures against the machine itself: long plays of Slot, counted game by game, must
// agree with them within their statistical error. The error of each simulated ratio comes from
// batch means: the play is cut into batches long enough to be nearly independent (tens of
// thousands of stretches each), and the spread of the batches' ratios gives the error.
#include "exact/exact_figures.h"
#include "machine/slot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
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
            batch.in += static_cast<double>(paid - (slot.medals - medals));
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

// Checks one figure; with `print`, also writes it as a line of a table for the record.
void ExpectAgrees(std::int32_t setting, const char* name, std::int32_t g, double exact,
    const Ratio& simulated, bool print)
{
    // A certain figure (every stretch reaches game 1) has no error; its sums keep a few digits.
    EXPECT_NEAR(simulated.value, exact, std::max(kErrors * simulated.error, 1e-12))
        << name << " " << g << ": exact " << exact << ", simulated " << simulated.value << " ± "
        << simulated.error;
    if (print)
        std::printf("| %d | %s | %d | %.6g | %.6g | %.3g | %+.2f |\n", setting, name, g, exact,
            simulated.value, simulated.error,
            simulated.error > 0 ? (simulated.value - exact) / simulated.error : 0.0);
}

// Every figure of every setting against 60 batches of `batchGames` normal games.
void CheckAgainstPlays(std::int32_t batchGames, bool print)
{
    constexpr int kBatches = 60;
    // The machine counts its normal games in 32 bits.
    ASSERT_LT(std::int64_t { kBatches } * batchGames, std::numeric_limits<std::int32_t>::max());
    const ExactMachine machine = ShippedExactMachine();
    if (print)
        std::printf("| setting | figure | g | exact | simulated | error | z |\n"
                    "|---|---|---|---|---|---|---|\n");
    for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s) {
        SCOPED_TRACE(s);
        const SettingLaws laws = ComputeSettingLaws(machine, s);
        const ExactFigures f = ComputeExactFigures(laws);
        const ZoneCurve zones = ZonesAfterBonus(laws);
        const std::vector<Batch> batches
            = Play(s, 20240701u + static_cast<std::uint32_t>(s), kBatches, batchGames);
        const auto games = [](const Batch& b) { return b.games; };
        ExpectAgrees(s, "payout", 0, f.payout,
            BatchRatio(
                batches, [](const Batch& b) { return b.out; }, [](const Batch& b) { return b.in; }),
            print);
        ExpectAgrees(s, "big", 0, f.bigGames,
            BatchRatio(batches, games, [](const Batch& b) { return b.big; }), print);
        ExpectAgrees(s, "reg", 0, f.regGames,
            BatchRatio(batches, games, [](const Batch& b) { return b.reg; }), print);
        for (std::size_t z = 0; z < kZoneCount; ++z) {
            const std::int32_t g = kZoneGames[z];
            const auto i = static_cast<std::size_t>(g - 1);
            ExpectAgrees(s, "reached", g, zones.reached[i],
                BatchRatio(
                    batches, [z](const Batch& b) { return b.reached[z]; },
                    [](const Batch& b) { return b.stretches; }),
                print);
            ExpectAgrees(s, "hazard", g, zones.hazard[i],
                BatchRatio(
                    batches, [z](const Batch& b) { return b.ended[z]; },
                    [z](const Batch& b) { return b.reached[z]; }),
                print);
        }
    }
}

// 24 M normal games per setting (about 90,000 bonuses), in 60 batches.
TEST(ExactSimulation, FiguresAndZonesAgreeWithLongPlays) { CheckAgainstPlays(400000, false); }

// 1.8 G normal games per setting, with every figure printed as a table (docs/EXACT.md); minutes,
// so run by hand: exact_test --gtest_also_run_disabled_tests --gtest_filter=*LongPlaysForTheRecord
TEST(ExactSimulation, DISABLED_LongPlaysForTheRecord) { CheckAgainstPlays(30000000, true); }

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
