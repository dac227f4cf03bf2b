#include "estimate/history_hazure.h"
#include "estimate/literal_machine_test_support.h"
#include "exact/stretch_hazure_law.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr std::int32_t B = kBonusBig;
constexpr std::int32_t R = kBonusReg;
constexpr double kImpossible = -std::numeric_limits<double>::infinity();

// More 純ハズレ than any stretch of the tiny machine (at most 34 games) can show: its laws keep
// every count.
constexpr std::int32_t kAllCounts = 40;

#ifdef NDEBUG
const std::vector<std::int32_t> kSettings { 1, 2, 3, 4, 5, 6 };
constexpr std::size_t kHistoryMachines = 2;
#else
// An unoptimised build (the sanitizer build) plays a low and a high setting only, and the
// histories on one machine.
const std::vector<std::int32_t> kSettings { 1, 4 };
constexpr std::size_t kHistoryMachines = 1;
#endif

// The tiny machine, and the same with a 純ハズレ that starts its state only half the time, so
// that a game which may start one can show 純ハズレ without a flag too: the first `count`.
std::vector<std::pair<const char*, ExactMachine>> TinyMachines(std::size_t count = 2)
{
    ExactMachine halfHit = TinyMachine();
    halfHit.hazureControl = { { 2 }, 4 };
    std::vector<std::pair<const char*, ExactMachine>> machines { { "tiny", TinyMachine() },
        { "tiny, half the 純ハズレ start", halfHit } };
    machines.resize(count);
    return machines;
}

// Every stretch of the tiny machine, played game by game over the machine's whole state: the
// law of its length, end and 純ハズレ, and the 純ハズレ of its first g games while it runs. Its
// countdowns of 33 and 34 let a state start in games 1 and 2, where 純ハズレ needs a flag whose
// state was not drawn (or the state it starts), and leave 31 or more games whose roles are free
// and move the RT.
TEST(StretchHazureLaw, AgreesWithLiteralPlayOfATinyMachine)
{
    for (const auto& [name, machine] : TinyMachines()) {
        for (const std::int32_t setting : kSettings) {
            const StretchHazureLaws laws = ComputeStretchHazureLaws(machine, setting, kAllCounts);
            const LiteralMachine literal(machine, setting, kAllCounts);
            for (const StretchStart start : { StretchStart { 0, 0 }, StretchStart { 1, 0 },
                     StretchStart { kMode3, 0 }, StretchStart { 2, 3 } }) {
                SCOPED_TRACE(testing::Message() << name << ", setting " << setting << ", mode "
                                                << start.mode << ", stock " << start.stock);
                const LiteralMachine::StretchPlay play
                    = literal.PlayStretch(start.mode, start.stock);
                const StretchHazureLaw& law = laws.Of(start);
                const auto at = [](const auto& map, const auto& key) {
                    const auto it = map.find(key);
                    return it == map.end() ? 0.0 : it->second;
                };
                double worst = 0;
                double shown = 0; // the chance of 純ハズレ in some stretch, lest all be 0
                for (std::int32_t g = 0; g <= law.longest; ++g) {
                    for (std::int32_t k = 0; k <= kAllCounts + 1; ++k) {
                        const auto i = static_cast<std::size_t>(k);
                        worst = std::max(worst,
                            std::abs(law.Running(g)[i] - at(play.running, std::array { g, k })));
                        for (std::size_t end = 0; g > 0 && end < kEndCount; ++end) {
                            const double p = law.Counts(g, end)[i];
                            const auto e = static_cast<std::int32_t>(end);
                            worst = std::max(
                                worst, std::abs(p - at(play.ended, std::array { g, e, k })));
                            shown += k > 0 ? p : 0;
                        }
                    }
                }
                EXPECT_LT(worst, 1e-15);
                if (start.stock == 0) {
                    EXPECT_GT(shown, 0.01);
                }
                // Nothing the literal play reaches is missing from the law.
                for (const auto& [key, p] : play.ended)
                    EXPECT_LE(key[0], law.longest);
            }
        }
    }
}

struct HazureCase
{
    const char* name;
    std::vector<HistoryBonus> bonuses;
    std::int32_t trailing;
    std::vector<std::int32_t> hazure; // totals to judge
};

// Histories of the tiny machine with their 純ハズレ totals: none shown, a few, as many as its
// games can show, and more than a stretch of it can.
const HazureCase kHazureCases[] = {
    { "no bonus yet", {}, 20, { 0, 3, 20 } },
    { "one long", { { B, 34 } }, 0, { 0, 1, 12, 33 } },
    { "short ones", { { R, 3 }, { B, 1 }, { B, 2 } }, 1, { 0, 1, 3, 4 } },
    { "control lengths", { { B, 33 }, { R, 5 }, { B, 6 }, { R, 4 } }, 2, { 0, 2, 9 } },
    { "a chain", { { B, 2 }, { B, 1 }, { B, 1 }, { R, 33 }, { B, 1 } }, 30, { 1, 7 } },
};

// The forward pass over (start, 純ハズレ so far) gives what playing the machine's rules literally
// gives, every setting, every history and total; one pass judges every total up to its most.
TEST(HistoryHazure, AgreesWithLiteralPlayOfATinyMachine)
{
    for (const auto& [name, machine] : TinyMachines(kHistoryMachines)) {
        const HistoryLaws laws(machine);
        const HistoryHazureLaws hazureLaws(machine, kAllCounts);
        for (const std::int32_t setting : kSettings) {
            const auto s = static_cast<std::size_t>(setting - 1);
            for (const HazureCase& c : kHazureCases) {
                const std::int32_t most = *std::max_element(c.hazure.begin(), c.hazure.end());
                const LiteralMachine literal(machine, setting, most);
                const std::vector<double> expected
                    = literal.LikelihoodByHazure(literal.ResetLaw(), c.bonuses, c.trailing);
                HistoryHazureForward forward(laws, hazureLaws, most);
                for (const HistoryBonus& bonus : c.bonuses)
                    forward.Add(bonus);
                for (const std::int32_t hazure : c.hazure) {
                    SCOPED_TRACE(testing::Message() << name << ", setting " << setting << ", "
                                                    << c.name << ", 純ハズレ " << hazure);
                    const double log = HistoryHazureLogLikelihoods(laws, hazureLaws,
                        { c.bonuses, c.trailing, HistoryStart::Reset, hazure })[s];
                    const double judged = forward.LogLikelihoods(c.trailing, hazure)[s];
                    const double p = expected[static_cast<std::size_t>(hazure)];
                    if (p == 0) {
                        EXPECT_EQ(log, kImpossible);
                        EXPECT_EQ(judged, kImpossible);
                        continue;
                    }
                    EXPECT_NEAR(log, std::log(p), 1e-11);
                    EXPECT_NEAR(judged, log, 1e-12);
                }
            }
        }
    }
}

// Summed over every 純ハズレ total the pass gives the history's likelihood without the count:
// the two passes tell the same story.
TEST(HistoryHazure, SummedOverTotalsIsTheHistoryAlone)
{
    const ExactMachine machine = TinyMachine();
    const HistoryLaws laws(machine);
    const HistoryHazureLaws hazureLaws(machine, kAllCounts);
    const std::vector<HistoryBonus> bonuses { { B, 2 }, { R, 34 }, { B, 3 }, { B, 1 }, { R, 2 },
        { B, 33 } };
    const std::int32_t trailing = 4;
    // Every game that wins no bonus may show 純ハズレ.
    const std::int32_t most = 75 + trailing - 6;
    HistoryHazureForward forward(laws, hazureLaws, most);
    for (const HistoryBonus& bonus : bonuses)
        forward.Add(bonus);
    const auto alone = HistoryLogLikelihoods(laws, { bonuses, trailing, HistoryStart::Reset });
    std::array<double, kSettingCount> total {};
    for (std::int32_t hazure = 0; hazure <= most; ++hazure) {
        const auto log = forward.LogLikelihoods(trailing, hazure);
        for (std::size_t s = 0; s < kSettingCount; ++s)
            total[s] += std::exp(log[s]);
    }
    for (std::size_t s = 0; s < kSettingCount; ++s) {
        ASSERT_GT(alone[s], kImpossible);
        EXPECT_NEAR(std::log(total[s]), alone[s], 1e-12) << "setting " << s + 1;
    }
}

// The machine's laws keep kMaxStretchHazure counts a stretch. A day of 20,000 games with more
// 純ハズレ than that in all (so that the pass could miss paths with more in one stretch) has the
// likelihood of laws that keep more.
TEST(HistoryHazure, ShippedCountsAreEnoughForALongDay)
{
#ifndef NDEBUG
    GTEST_SKIP() << "two sets of the machine's laws take minutes unoptimised; Release runs it";
#endif
    const HistoryLaws& laws = ShippedHistoryLaws();
    const HistoryHazureLaws& shipped = ShippedHistoryHazureLaws();
    const std::int32_t more = kMaxStretchHazure + 12;
    const HistoryHazureLaws wider(ShippedExactMachine(), more);
    // 88 bonuses in about 20,000 games, as setting 6 gives them, and 純ハズレ up to far above its
    // 18 expected.
    std::vector<HistoryBonus> bonuses;
    bonuses.reserve(88);
    for (std::int32_t i = 0; i < 88; ++i)
        bonuses.push_back({ i % 3 == 1 ? R : B, i % 5 == 0 ? 1 : 30 + (i * 97) % 540 });
    for (const std::int32_t hazure : { 0, 18, kMaxStretchHazure + 1, 40 }) {
        SCOPED_TRACE(hazure);
        const BonusHistory history { bonuses, 100, HistoryStart::Reset, hazure };
        const auto log = HistoryHazureLogLikelihoods(laws, shipped, history);
        const auto exact = HistoryHazureLogLikelihoods(laws, wider, history);
        for (std::size_t s = 0; s < kSettingCount; ++s) {
            ASSERT_GT(log[s], kImpossible);
            EXPECT_NEAR(log[s], exact[s], 1e-13 * std::abs(exact[s])) << "setting " << s + 1;
        }
    }
}

} // namespace
