#include "estimate/history_likelihood.h"
#include "estimate/literal_machine_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr std::int32_t B = kBonusBig;
constexpr std::int32_t R = kBonusReg;
constexpr double kImpossible = -std::numeric_limits<double>::infinity();

struct HistoryCase
{
    const char* name;
    std::vector<HistoryBonus> bonuses;
    std::int32_t trailing;
};

// Histories of the tiny machine: its short and long countdowns, the 特殊制御 lengths between
// them (2 to 6 and 33 to 34), 1G連 chains, and stretches still running.
const HistoryCase kHistories[] = {
    { "no bonus", {}, 0 },
    { "no bonus yet", {}, 20 },
    { "one long", { { B, 34 } }, 0 },
    { "short ones", { { R, 3 }, { B, 1 }, { B, 2 } }, 1 },
    { "control lengths", { { B, 33 }, { R, 5 }, { B, 6 }, { R, 4 } }, 2 },
    { "a chain", { { B, 2 }, { B, 1 }, { B, 1 }, { R, 33 }, { B, 1 } }, 30 },
    { "long day", { { R, 34 }, { B, 3 }, { B, 1 }, { R, 2 }, { B, 33 }, { R, 1 }, { B, 4 } }, 33 },
};

// The forward pass over stretch starts gives what playing the machine's rules literally, game
// by game over its whole state, gives: from a reset and from an unknown game of a long-running
// machine, every setting, histories of every kind of stretch. An unoptimised build (the
// sanitizer build) plays a low and a high setting only.
TEST(HistoryLikelihood, AgreesWithLiteralPlayOfATinyMachine)
{
    const ExactMachine machine = TinyMachine();
    const HistoryLaws laws(machine);
#ifdef NDEBUG
    const std::vector<std::int32_t> settings { 1, 2, 3, 4, 5, 6 };
#else
    const std::vector<std::int32_t> settings { 1, 4 };
#endif
    for (const std::int32_t setting : settings) {
        const LiteralMachine literal(machine, setting);
        const LiteralMachine::Law middle = literal.MiddleLaw();
        for (const HistoryStart start : { HistoryStart::Reset, HistoryStart::Middle }) {
            const LiteralMachine::Law& from
                = start == HistoryStart::Reset ? literal.ResetLaw() : middle;
            for (const HistoryCase& c : kHistories) {
                SCOPED_TRACE(testing::Message()
                    << "setting " << setting << ", "
                    << (start == HistoryStart::Reset ? "reset" : "middle") << ", " << c.name);
                const double expected = literal.Likelihood(from, c.bonuses, c.trailing);
                const double log = HistoryLogLikelihoods(
                    laws, { c.bonuses, c.trailing, start })[static_cast<std::size_t>(setting - 1)];
                if (expected == 0) {
                    EXPECT_EQ(log, kImpossible);
                    continue;
                }
                EXPECT_NEAR(log, std::log(expected), 1e-11);
            }
        }
    }
}

// The forward pass judged one bonus at a time gives the one-pass likelihood of every prefix.
TEST(HistoryLikelihood, PrefixesAreTheirOwnHistories)
{
    const HistoryLaws laws(TinyMachine());
    const std::vector<HistoryBonus>& bonuses = kHistories[6].bonuses;
    for (const HistoryStart start : { HistoryStart::Reset, HistoryStart::Middle }) {
        HistoryForward forward(laws, start);
        for (std::size_t n = 0; n <= bonuses.size(); ++n) {
            const BonusHistory prefix { { bonuses.begin(), bonuses.begin() + static_cast<long>(n) },
                2, start };
            EXPECT_EQ(forward.LogLikelihoods(2), HistoryLogLikelihoods(laws, prefix)) << n;
            if (n < bonuses.size())
                forward.Add(bonuses[n]);
        }
    }
}

// No stretch of the tiny machine lasts 7 to 32 games, and from a reset settings 4 to 6 play
// their first stretch in 1 to 3: a history none of the prior's settings can give has no
// posterior, and the settings that cannot give it get none of it.
TEST(HistoryLikelihood, ImpossibleHistoriesAreNoPosterior)
{
    const HistoryLaws laws(TinyMachine());
    struct Case
    {
        const char* name;
        BonusHistory history;
        SettingPrior prior;
        bool posterior;
    };
    const Case cases[] = {
        { "10 games", { { { B, 10 } }, 0, HistoryStart::Reset }, kEqualPrior, false },
        { "10 games, middle", { { { B, 2 }, { R, 10 } }, 0, HistoryStart::Middle }, kEqualPrior,
            false },
        { "running 34", { { { R, 2 } }, 34, HistoryStart::Reset }, kEqualPrior, false },
        { "33 first, high prior", { { { B, 33 } }, 0, HistoryStart::Reset }, { 0, 0, 0, 1, 1, 1 },
            false },
        { "33 first", { { { B, 33 } }, 0, HistoryStart::Reset }, kEqualPrior, true },
        { "33 first, middle", { { { B, 33 } }, 0, HistoryStart::Middle }, { 0, 0, 0, 1, 1, 1 },
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto log = HistoryLogLikelihoods(laws, c.history);
        const std::optional<SettingEstimate> estimate = HistoryPosterior(log, c.prior);
        ASSERT_EQ(estimate.has_value(), c.posterior);
        if (!estimate)
            continue;
        double total = 0;
        for (std::size_t s = 0; s < kSettingCount; ++s) {
            total += estimate->probability[s];
            if (log[s] == kImpossible || c.prior[s] == 0)
                EXPECT_EQ(estimate->probability[s], 0) << s + 1;
            else
                EXPECT_GT(estimate->probability[s], 0) << s + 1;
        }
        EXPECT_NEAR(total, 1, 1e-15);
    }
}

} // namespace
