#include "expected/literal_check_test_util.h"
#include "expected/stretch_gatherer.h"

#include <gtest/gtest.h>

namespace {

// The fields of the machine the gatherer reads, after one game.
struct FakeMachine
{
    std::int32_t bonusGame = 0;
    std::int32_t gamesSinceBonus = 0;
    std::int32_t medals = 0;
    std::int32_t bonusKind = kBonusNone;
    std::int32_t bonusEnded = 0;
    std::int32_t normalGames = 0;

    static std::int32_t GetSetting() { return 3; }
};

// A hand-made day: each stretch is L normal games, the last one winning a bonus of two games.
// A normal game costs 3 medals, the winning one pays 15 (+12), each bonus game gives +10.
struct Script
{
    struct Stretch
    {
        std::int32_t length;
        std::int32_t kind;
    };

    explicit Script(std::initializer_list<Stretch> stretches)
    {
        FakeMachine m;
        for (const Stretch& stretch : stretches) {
            for (std::int32_t g = 1; g <= stretch.length; ++g) {
                const bool wins = g == stretch.length;
                m = { 0, g, m.medals + (wins ? 12 : -3), wins ? stretch.kind : kBonusNone, 0,
                    m.normalGames + 1 };
                Add(m);
            }
            for (std::int32_t b = 1; b <= 2; ++b) {
                m = { b, m.gamesSinceBonus, m.medals + 10, stretch.kind, b == 2 ? 1 : 0,
                    m.normalGames };
                Add(m);
            }
        }
    }

    void Add(const FakeMachine& m)
    {
        states.push_back(m);
        games.push_back({ m.bonusGame != 0, m.medals, m.normalGames,
            m.bonusGame == 0 ? m.bonusKind : kBonusNone });
    }

    std::vector<FakeMachine> states;
    std::vector<PlayedGame> games;
};

// Two 1G連 in a row after the first bonus (stretches 1 and 2 are one game each), then longer
// stretches. Balances at the ends of the stretches' bonuses: 29, 61, 93, 119, 142, 171.
const Script kDay { { 2, kBonusBig }, { 1, kBonusBig }, { 1, kBonusBig }, { 3, kBonusReg },
    { 4, kBonusBig }, { 2, kBonusBig }, { 5, kBonusReg } };

// Feeds the script to a gatherer as a run to `playNum` would, up to the game after which the
// gatherer is settled; that game's number (1-based), or 0 if it never settled.
std::size_t FeedRun(StretchGatherer& gatherer, const Script& script, std::int32_t playNum)
{
    gatherer.BeginRun(FakeMachine {}, playNum);
    for (std::size_t k = 0; k < script.states.size(); ++k) {
        gatherer.Observe(script.states[k]);
        if (script.states[k].normalGames >= playNum)
            gatherer.PassPlayNum();
        if (gatherer.Settled()) {
            gatherer.FinishRun();
            return k + 1;
        }
    }
    return 0;
}

struct Expected
{
    std::int32_t g;
    std::int64_t entries;
    std::vector<std::int64_t> net; // per quit rule
    std::vector<std::int64_t> games;
};

} // namespace

TEST(StretchGatherer, GathersHandComputedEntriesOfACraftedDay)
{
    const std::vector<std::int32_t> quits { 0, 1, 2 };
    struct Case
    {
        const char* name;
        EntryStretches from;
        std::int32_t playNum;
        std::size_t settledAfter; // games played when the run's figures are complete
        std::vector<Expected> expected; // one run: e = net, n = entries
        std::vector<std::pair<std::int32_t, std::int32_t>> zones; // (L, kind) counted
    };
    const Case cases[] = {
        // Stretch 0 alone: entries at g = 0 (balance 0) and g = 1 (-3). Y = 0 leaves as the
        // first bonus ends (29, game 4). Y = 1 and Y = 2 wait through the two 1G連, whose first
        // games win, and leave in stretch 3 after its game 1 (90, game 11) or 2 (87, game 12).
        { "from reset", EntryStretches::FromReset, 10, 12,
            { { 0, 1, { 29, 90, 87 }, { 4, 11, 12 } }, { 1, 1, { 32, 93, 90 }, { 3, 10, 11 } } },
            { { 2, kBonusBig } } },
        // Stretches 1, 2 and 3 start at 2, 3 and 4 normal games: each offers only g = 0 below
        // Play数 5. Stretch 1 (29, game 4): Y = 0 leaves its 1G連 stock at 61 (game 7), Y = 1 and
        // 2 go through stretch 2's 1G連 to 90 and 87. Stretch 2 (61, game 7): 93 at game 10, 90,
        // 87. Stretch 3 (93, game 10): 119 at game 15, then stretch 4's 116 and 113. The run
        // plays on to game 17, past the Play数.
        { "after bonuses, cut by the Play数", EntryStretches::AfterBonus, 5, 17,
            { { 0, 3, { 32 + 32 + 26, 61 + 29 + 23, 58 + 26 + 20 },
                { 3 + 3 + 5, 7 + 4 + 6, 8 + 5 + 7 } } },
            { { 1, kBonusBig }, { 1, kBonusBig }, { 3, kBonusReg } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StretchGatherer gatherer(quits, c.from);
        // Two runs of the same day: the second must start from a clean state.
        for (int run = 1; run <= 2; ++run)
            EXPECT_EQ(FeedRun(gatherer, kDay, c.playNum), c.settledAfter);
        const ExpectedValueSums taken = gatherer.TakeSums();
        EXPECT_EQ(taken.PlayedSettings(), std::vector<std::int32_t> { 3 });
        const SettingSums& sums = taken.OfSetting(3);

        SettingSums want;
        want.Allocate(quits.size());
        want.runs = 2;
        for (const Expected& x : c.expected) {
            const auto g = static_cast<std::size_t>(x.g);
            want.entries[g] = 2 * x.entries;
            want.nn[g] = Int128 { 2 } * x.entries * x.entries;
            for (std::size_t y = 0; y < quits.size(); ++y) {
                const Int128 net = x.net[y];
                want.quits[y].net[g] = 2 * net;
                want.quits[y].games[g] = Int128 { 2 } * x.games[y];
                want.quits[y].ee[g] = 2 * net * net;
                want.quits[y].en[g] = 2 * net * x.entries;
            }
        }
        for (const auto& [length, kind] : c.zones)
            (kind == kBonusBig ? want.big : want.reg)[static_cast<std::size_t>(length)] += 2;
        EXPECT_TRUE(sums == want);

        // The literal check reads the same day the same way.
        SettingSums literal;
        literal.Allocate(quits.size());
        std::vector<std::int64_t> reached(table_weights::kMaxCountdown + 1, 0);
        for (int run = 1; run <= 2; ++run)
            ASSERT_TRUE(AddRunLiterally(kDay.games, c.playNum, quits, c.from, literal, reached));
        EXPECT_TRUE(literal == want);
    }
}

TEST(StretchGatherer, ARunWithoutCountedEntriesSettlesAtThePlayNum)
{
    // No bonus within the Play数: nothing counts after a bonus, and the run stops at once.
    const Script day { { 6, kBonusBig }, { 2, kBonusReg } };
    const std::vector<std::int32_t> quits { 0, 193 };
    StretchGatherer gatherer(quits, EntryStretches::AfterBonus);
    EXPECT_EQ(FeedRun(gatherer, day, 4), 4u);
    const ExpectedValueSums taken = gatherer.TakeSums();
    const SettingSums& sums = taken.OfSetting(3);
    EXPECT_EQ(sums.runs, 1);
    EXPECT_EQ(sums.entries[0], 0);
    EXPECT_EQ(sums.big[6], 0);
}

TEST(StretchGatherer, TakingTheSumsEmptiesTheGatherer)
{
    const std::vector<std::int32_t> quits { 0, 1, 2 };
    StretchGatherer gatherer(quits, EntryStretches::AfterBonus);
    ASSERT_EQ(FeedRun(gatherer, kDay, 5), 17u);
    const ExpectedValueSums first = gatherer.TakeSums();
    EXPECT_TRUE(gatherer.TakeSums().PlayedSettings().empty());
    ASSERT_EQ(FeedRun(gatherer, kDay, 5), 17u);
    EXPECT_TRUE(gatherer.TakeSums() == first);
}

TEST(StretchGatherer, ARunAbandonedHalfwayLeavesNothingBehind)
{
    // Stretches start at 0, 2, 3, 4, 7, 11, 13, 18, 26 and 29 normal games. A run to Play数 27
    // counts stretches 1 to 8; stretch 9 (two games) gives their quit points for Y = 0 and 1.
    const Script day { { 2, kBonusBig }, { 1, kBonusBig }, { 1, kBonusBig }, { 3, kBonusReg },
        { 4, kBonusBig }, { 2, kBonusBig }, { 5, kBonusReg }, { 8, kBonusBig }, { 3, kBonusReg },
        { 2, kBonusBig } };
    const std::vector<std::int32_t> quits { 0, 1 };
    StretchGatherer fresh(quits, EntryStretches::AfterBonus);
    ASSERT_NE(FeedRun(fresh, day, 27), 0u);
    const ExpectedValueSums want = fresh.TakeSums();
    EXPECT_EQ(want.OfSetting(3).entries[7], 1);

    // Abandoned in stretch 7 after its game 6, beyond every entry point that ended before.
    StretchGatherer reused(quits, EntryStretches::AfterBonus);
    reused.BeginRun(FakeMachine {}, 100);
    for (std::size_t k = 0; k < 38; ++k)
        reused.Observe(day.states[k]);
    ASSERT_EQ(day.states[37].gamesSinceBonus, 6);
    ASSERT_NE(FeedRun(reused, day, 27), 0u);
    EXPECT_TRUE(reused.TakeSums() == want);
}
