#include "expected/stretch_gatherer.h"

#include <algorithm>

namespace {

constexpr std::size_t kStretchPoints = table_weights::kMaxCountdown + 1;

std::uint64_t Wrapped(std::int64_t value) { return static_cast<std::uint64_t>(value); }

} // namespace

StretchGatherer::StretchGatherer(
    std::span<const std::int32_t> quitGames, EntryStretches entryStretches)
    : quits(quitGames.begin(), quitGames.end())
    , stretches(entryStretches)
    , balance(kStretchPoints, 0)
    , played(kStretchPoints, 0)
    , entryBalance(kEntryPoints, 0)
    , entryPlayed(kEntryPoints, 0)
    , entryEnds(kEntryPoints, 0)
    , quitStates(quits.size())
    , runBig(kStretchPoints, 0)
    , runReg(kStretchPoints, 0)
    , entryCounts(kEntryPoints, 0)
{
    assert(std::is_sorted(quits.begin(), quits.end()));
    assert(std::adjacent_find(quits.begin(), quits.end()) == quits.end());
    assert(quits.empty() || (quits.front() >= 0 && quits.back() <= kMaxEntryGames));
    for (QuitState& state : quitStates) {
        state.waiting.assign(kEntryPoints, 0);
        state.waitingAt.reserve(kEntryPoints);
        state.quitBalance.assign(kEntryPoints, 0);
        state.quitPlayed.assign(kEntryPoints, 0);
    }
}

void StretchGatherer::StartStretch(std::int32_t normalGames, std::int32_t medals, bool counts)
{
    stretchStart = normalGames;
    stretchCounts = counts && normalGames < playNum;
    balance[0] = medals;
    played[0] = allGames;
    // Only stretch 0 counts from Reset; every later one starts here.
    if (stretches == EntryStretches::FromReset && allGames > 0)
        noMoreStretches = true;
    if (nextQuitGames <= 0)
        ReachQuitPoints(0);
    UpdateSettled();
}

void StretchGatherer::EndStretch(std::int32_t length, std::int32_t bonusKind)
{
    if (stretchCounts) {
        const std::int32_t entries = std::min(length, playNum - stretchStart);
        assert(entries >= 1 && entries <= static_cast<std::int32_t>(kEntryPoints));
        const auto count = static_cast<std::size_t>(entries);
        for (std::size_t g = 0; g < count; ++g) {
            entryBalance[g] += Wrapped(balance[g]);
            entryPlayed[g] += Wrapped(played[g]);
        }
        ++entryEnds[count - 1];
        entryLimit = std::max(entryLimit, entries);

        const auto at = static_cast<std::size_t>(length);
        ++(bonusKind == kBonusBig ? runBig : runReg)[at];
        zoneLimit = std::max(zoneLimit, length);

        // Every quit rule waits for a later stretch.
        for (QuitState& state : quitStates) {
            if (state.waiting[count - 1]++ == 0)
                state.waitingAt.push_back(entries - 1);
        }
        firstWaiting = 0;
        nextQuitGames = quits.empty() ? std::numeric_limits<std::int32_t>::max() : quits.front();
        stretchCounts = false;
    }
    UpdateSettled();
}

void StretchGatherer::ReachQuitPoints(std::int32_t g)
{
    const std::uint64_t quitBalance = Wrapped(balance[static_cast<std::size_t>(g)]);
    const std::uint64_t quitPlayed = Wrapped(played[static_cast<std::size_t>(g)]);
    // The rules Y < g left at an earlier game of this stretch; this game is Y = g's point.
    while (firstWaiting < quits.size() && quits[firstWaiting] <= g) {
        assert(quits[firstWaiting] == g);
        QuitState& state = quitStates[firstWaiting];
        for (const std::int32_t at : state.waitingAt) {
            const auto i = static_cast<std::size_t>(at);
            const auto waiting = static_cast<std::uint64_t>(state.waiting[i]);
            state.quitBalance[i] += waiting * quitBalance;
            state.quitPlayed[i] += waiting * quitPlayed;
            state.waiting[i] = 0;
        }
        state.waitingAt.clear();
        ++firstWaiting;
    }
    nextQuitGames = firstWaiting < quits.size() ? quits[firstWaiting]
                                                : std::numeric_limits<std::int32_t>::max();
    UpdateSettled();
}

void StretchGatherer::UpdateSettled()
{
    settled = noMoreStretches && !stretchCounts && firstWaiting == quits.size();
}

void StretchGatherer::FinishRun()
{
    assert(settled && target != nullptr);
    SettingSums& into = *target;
    assert(into.quits.size() == quits.size());
    ++into.runs;
    const auto limit = static_cast<std::size_t>(entryLimit);

    std::int64_t n = 0;
    for (std::size_t g = limit; g-- > 0;) {
        n += entryEnds[g];
        entryCounts[g] = n;
        into.entries[g] += n;
        into.nn[g] += static_cast<Int128>(n) * n;
    }
    // e_rg is the sum of its entries' quit balances less their entry balances. The terms are
    // summed modulo 2^64, so the difference is exact whenever e_rg itself fits in 64 bits,
    // however large the two sums grow on their own.
    for (std::size_t y = 0; y < quits.size(); ++y) {
        QuitState& state = quitStates[y];
        QuitSums& sums = into.quits[y];
        std::uint64_t quitBalance = 0;
        std::uint64_t quitPlayed = 0;
        for (std::size_t g = limit; g-- > 0;) {
            quitBalance += state.quitBalance[g];
            quitPlayed += state.quitPlayed[g];
            const auto e = static_cast<std::int64_t>(quitBalance - entryBalance[g]);
            const auto games = static_cast<std::int64_t>(quitPlayed - entryPlayed[g]);
            sums.net[g] += e;
            sums.games[g] += games;
            sums.ee[g] += static_cast<Int128>(e) * e;
            sums.en[g] += static_cast<Int128>(e) * entryCounts[g];
        }
    }
    for (std::size_t length = 1; length <= static_cast<std::size_t>(zoneLimit); ++length) {
        into.big[length] += runBig[length];
        into.reg[length] += runReg[length];
    }
    Clear();
}

void StretchGatherer::Clear()
{
    const auto limit = static_cast<std::ptrdiff_t>(entryLimit);
    const auto zeroRun
        = [limit](auto& values) { std::fill(values.begin(), values.begin() + limit, 0); };
    zeroRun(entryBalance);
    zeroRun(entryPlayed);
    zeroRun(entryEnds);
    for (QuitState& state : quitStates) {
        zeroRun(state.quitBalance);
        zeroRun(state.quitPlayed);
        for (const std::int32_t at : state.waitingAt)
            state.waiting[static_cast<std::size_t>(at)] = 0;
        state.waitingAt.clear();
    }
    const auto zones = static_cast<std::ptrdiff_t>(zoneLimit) + 1;
    std::fill(runBig.begin(), runBig.begin() + zones, 0);
    std::fill(runReg.begin(), runReg.begin() + zones, 0);
    entryLimit = 0;
    zoneLimit = 0;
    firstWaiting = quits.size();
    nextQuitGames = std::numeric_limits<std::int32_t>::max();
    stretchCounts = false;
    noMoreStretches = false;
    settled = false;
}
