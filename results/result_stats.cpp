/*
 * Turns a game history into result statistics. BonusCauseOf sorts each bonus win by its control
 * code and play number. ResultStatsCounter::Add folds blocks of games into running counts, and
 * Stats derives totals, rates and the balance from them. ComputeResultStats feeds a whole history
 * as one block, so the one-shot path and block-by-block feeding share one counting. Blocks must
 * arrive in history order, because Stats takes the game count and the balance from the last game
 * added.
 */
#include "results/result_stats.h"

#include "machine/codes.h"
#include "results/number_text.h"

#include <algorithm>
#include <array>

BonusCause BonusCauseOf(std::int32_t control, std::int32_t playNum)
{
    switch (control) {
    case kControlNone:
        // Control 0 splits on the play number: play 1 is 1G連, and any other value, 0 and negatives
        // included, is 規定RT.
        return playNum == 1 ? kCauseChain : kCauseRegularRt;
    case kControlBig:
        return kCauseBig;
    case kControlReg:
        return kCauseReg;
    case kControlCherry:
        return kCauseCherry;
    case kControlMatsu:
        return kCauseMatsu;
    case kControlHazure:
        return kCauseHazure;
    default:
        // Any other control code, for example 6 or -1, gives kCauseUnknown, which Add adds to no
        // cause count.
        return kCauseUnknown;
    }
}

std::string_view BonusCauseName(BonusCause cause)
{
    static constexpr std::array<std::string_view, kCauseUnknown + 1> kNames { "規定RT", "BIG",
        "REG", "チェリー", "松", "純ハズレ", "1G連", "" };
    const auto index = static_cast<std::size_t>(cause);
    // An index cast from outside the enum's range gives an empty view rather than reading past the
    // array.
    return index < kNames.size() ? kNames[index] : std::string_view {};
}

void ResultStatsCounter::Add(const GameBlock& games)
{
    const std::size_t n = games.size;
    // An empty block returns at once, so entries, lastTotalPlay and lastMedal keep the previous
    // block's values and n - 1 below is never taken on zero.
    if (n == 0)
        return;
    // Local pointers: a store to a count may alias the inputs, and would otherwise make the
    // compiler reload every pointer after it.
    const std::size_t stride = games.stride;
    // Game k of the block sits at offset k * stride in each list, which is why `at` steps by
    // stride.
    const std::int32_t* const playNum = games.lists[0];
    const std::int32_t* const mode = games.lists[3];
    const std::int32_t* const yaku = games.lists[5];
    const std::int32_t* const control = games.lists[6];
    const std::int32_t* const bonusPlay = games.lists[7];
    const std::int32_t* const note = games.lists[8];

    // A normal game is counted once, in a local table by its outcome and mode together (slot
    // outcome * 4 + mode); outcomes outside 1..7 land on rows 0 and 8 and modes outside 0..2 on
    // column 3, which are then left out. A bonus game lands on kSkip. Four tables are taken in
    // turn, so a stretch of equal games does not wait on its own previous increment.
    constexpr std::uint32_t kModeSlots = kModeCount + 1;
    constexpr std::uint32_t kRoleSlots = kOutcomeRegWon + 2;
    constexpr std::uint32_t kSkip = kRoleSlots * kModeSlots;
    constexpr std::size_t kTables = 4;
    // The extra last slot is kSkip: bonus games are counted there, and the folding loops below
    // never read it.
    std::int32_t table[kTables][kSkip + 1] = {};
    const auto count = [&](std::int32_t* counted, std::size_t at) {
        const std::int32_t role = yaku[at];
        // Casting to unsigned turns a negative outcome into a huge value, so min sends it to the
        // last row with the codes above the range; -1 becomes 4294967295.
        const std::uint32_t roleSlot = std::min(static_cast<std::uint32_t>(role), kRoleSlots - 1);
        const std::uint32_t modeSlot
            = std::min(static_cast<std::uint32_t>(mode[at]), kModeSlots - 1);
        ++counted[bonusPlay[at] == 0 ? roleSlot * kModeSlots + modeSlot : kSkip];
        // Bonus wins and events are rare: one branch costs nothing on the other games.
        const bool win = static_cast<std::uint32_t>(role) - kOutcomeBigWon < 2;
        // The bitwise | evaluates both tests without a second branch.
        if (win | (note[at] != 0)) [[unlikely]] {
            if (win) {
                const BonusCause cause = BonusCauseOf(control[at], playNum[at]);
                // kCauseChain goes to chainCount, the causes below it to rtCancelCount, and
                // kCauseUnknown to neither.
                if (cause == kCauseChain)
                    ++counts.chainCount;
                else if (cause < kCauseChain)
                    ++counts.rtCancelCount[static_cast<std::size_t>(cause)];
                if (role == kOutcomeBigWon && IsFirstHit(cause))
                    ++counts.bigFirstHitCount;
            }
            // NoteHist 1..8 maps to renCount[0..7]; zero, negative and larger notes are ignored,
            // on normal and bonus games alike.
            if (note[at] >= 1 && note[at] <= static_cast<std::int32_t>(counts.renCount.size()))
                ++counts.renCount[static_cast<std::size_t>(note[at] - 1)];
        }
    };
    std::size_t i = 0;
    std::size_t at = 0;
    // Four games per pass, one per table; for n = 10, two passes cover games 0..7 and the tail
    // loop puts games 8 and 9 into table 0.
    for (; i + kTables <= n; i += kTables, at += kTables * stride) {
        count(table[0], at);
        count(table[1], at + stride);
        count(table[2], at + 2 * stride);
        count(table[3], at + 3 * stride);
    }
    for (; i < n; ++i, at += stride)
        count(table[0], at);
    // Every role row feeds modeStayCount, rows 0 and kRoleSlots - 1 included, so a normal game
    // with an out-of-range outcome still counts toward its mode; the out-of-range mode column only
    // adds to role counts.
    for (const auto& counted : table) {
        for (std::uint32_t role = 0; role < kRoleSlots; ++role) {
            for (std::uint32_t m = 0; m < kModeCount; ++m)
                counts.modeStayCount[m] += counted[role * kModeSlots + m];
            std::int32_t normalGames = 0;
            for (std::uint32_t m = 0; m < kModeSlots; ++m)
                normalGames += counted[role * kModeSlots + m];
            // role - kOutcomeCherry gives the koyakuCount index; rows outside the BIG, REG and
            // Cherry..Hazure codes add to no role count.
            if (role == kOutcomeBigWon)
                counts.bigCount += normalGames;
            else if (role == kOutcomeRegWon)
                counts.regCount += normalGames;
            else if (role >= kOutcomeCherry && role <= kOutcomeHazure)
                counts.koyakuCount[role - kOutcomeCherry] += normalGames;
        }
    }
    entries += n;
    // Column 2 holds the game total and column 1 the medal balance.
    lastTotalPlay = games.Value(2, n - 1);
    lastMedal = games.Value(1, n - 1);
}

ResultStats ResultStatsCounter::Stats() const
{
    ResultStats stats = counts;
    // Before any game, counts is all zeros and is returned as is, so totals and rates stay 0.
    if (entries == 0)
        return stats;
    stats.gameCount = lastTotalPlay;
    for (std::int32_t count : stats.renCount)
        stats.renTotal += count;
    for (std::int32_t count : stats.rtCancelCount)
        stats.rtCancelTotal += count;
    stats.bigRate
        = stats.bigCount == 0 ? 0.0f : static_cast<float>(stats.gameCount / stats.bigCount);
    stats.regRate
        = stats.regCount == 0 ? 0.0f : static_cast<float>(stats.gameCount / stats.regCount);
    // Widening before the multiply keeps the product exact: -640 medals give -12800 yen.
    stats.balanceYen = std::int64_t { lastMedal } * kYenPerMedal;
    return stats;
}

ResultStats ComputeResultStats(const GameHistory& history)
{
    ResultStatsCounter counter;
    counter.Add(history.Block(0, history.size()));
    return counter.Stats();
}

std::string SummaryText(const ResultStats& stats)
{
    std::string text;
    text += "BIG回数:" + IntegerText(stats.bigCount)
        + "\u3000REG回数:" + IntegerText(stats.regCount);
    text += "\nBIG初当り回数:" + IntegerText(stats.bigFirstHitCount);
    // A rate of 0, from a run without BIG or REG, prints as 1/0.
    text += "\nBIG確率:1/" + GeneralNumberText(stats.bigRate) + "  REG確率:1/"
        + GeneralNumberText(stats.regRate);
    text += "\n収支:" + IntegerText(stats.balanceYen) + "円";
    return text;
}

int FinalProgressPosition(std::size_t entries, std::int32_t gameCount)
{
    // Checked before gameCount, so an empty run shows 0 rather than a full bar.
    if (entries == 0)
        return 0;
    if (gameCount <= 0)
        return 100;
    // For example 2 entries over 3 games give 66.67, truncated to 66; bonus games can push entries
    // past gameCount, hence the clamp to 100.
    const double position = static_cast<double>(entries) / gameCount * 100;
    return position >= 100 ? 100 : static_cast<int>(position);
}
