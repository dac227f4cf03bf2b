/*
 * Drives StretchGatherer's run state as the game loop calls it, then folds each finished run into
 * per-setting sums. StartStretch, EndStretch and ReachQuitPoints keep the current run's tallies,
 * stored sparsely by E - 1, along with each quit rule's waiting counts, and each ends by
 * refreshing the settled flag. FinishRun adds a settled run to its setting's Parts as differences
 * and zeroes what it read. TakeSums then builds moments by summing from the top entry point down.
 * Clear resets the run, touching only recorded indices unless the run was abandoned.
 */
#include "expected/stretch_gatherer.h"

#include <algorithm>
#include <functional>

namespace {

// Lengths 1..kMaxCountdown index runBig, runReg and the zone parts directly, so index 0 stays
// unused.
constexpr std::size_t kStretchPoints = table_weights::kMaxCountdown + 1;

} // namespace

StretchGatherer::StretchGatherer(
    std::span<const std::int32_t> quitGames, EntryStretches entryStretches)
    : quits(quitGames.begin(), quitGames.end())
    , stretches(entryStretches)
    , entryBalance(kEntryPoints, 0)
    , entryEnds(kEntryPoints, 0)
    , entryStartPlayed(kEntryPoints, 0)
    , quitStates(quits.size())
    , runBig(kStretchPoints, 0)
    , runReg(kStretchPoints, 0)
{
    // ReachQuitPoints needs strictly ascending rules so it can release them in order as g grows,
    // at most one per game; disorder or duplicates would trip its equality assert.
    assert(std::is_sorted(quits.begin(), quits.end()));
    assert(std::adjacent_find(quits.begin(), quits.end()) == quits.end());
    assert(quits.empty() || (quits.front() >= 0 && quits.back() <= kMaxEntryGames));
    // Distinct E - 1 values all lie below kEntryPoints, so these reserves keep push_back in the
    // game loop from reallocating.
    entryEndsAt.reserve(kEntryPoints);
    for (QuitState& state : quitStates) {
        state.waiting.assign(kEntryPoints, 0);
        state.waitingAt.reserve(kEntryPoints);
        state.quitBalance.assign(kEntryPoints, 0);
        state.quitPlayed.assign(kEntryPoints, 0);
    }
}

void StretchGatherer::StartStretch(std::int32_t normalGames, std::int32_t medals, bool counts)
{
    // Only stretch 0 counts from Reset; every later one starts after a bonus.
    if (stretches == EntryStretches::FromReset && bonusGames > 0)
        noMoreStretches = true;
    stretchStart = normalGames;
    stretchPlayed = std::int64_t { normalGames } + bonusGames;
    // A stretch that starts at or past the Play数 offers no entry, even when its kind of stretch
    // counts.
    stretchCounts = counts && normalGames < playNum;
    // For a stretch that does not count, the lowest int32 makes Observe's single test normalGames
    // < entryBelow always false.
    entryBelow = stretchCounts ? playNum : std::numeric_limits<std::int32_t>::min();
    // The stretch's start is its entry g = 0, so that entry's balance is the balance right now.
    if (stretchCounts)
        entryBalance[0] += medals;
    // nextQuitGames <= 0 only when rule Y = 0 is waiting; earlier stretches' entries quit for it
    // exactly where this stretch starts.
    if (nextQuitGames <= 0)
        ReachQuitPoints(0, medals);
    UpdateSettled();
}

void StretchGatherer::EndStretch(std::int32_t length, std::int32_t bonusKind)
{
    if (stretchCounts) {
        // Example: a stretch that starts at 90 normal games, with Play数 100 and length 30, offers
        // g = 0..9, so entries = 10.
        const std::int32_t entries = std::min(length, playNum - stretchStart);
        assert(entries >= 1 && entries <= static_cast<std::int32_t>(kEntryPoints));
        const auto count = static_cast<std::size_t>(entries);
        // Each E - 1 is recorded only for its first stretch, giving a sparse list that FinishRun
        // and Clear walk instead of the whole array.
        if (entryEnds[count - 1]++ == 0)
            entryEndsAt.push_back(entries - 1);
        entryStartPlayed[count - 1] += stretchPlayed;
        entryLimit = std::max(entryLimit, entries);

        const auto at = static_cast<std::size_t>(length);
        ++(bonusKind == kBonusBig ? runBig : runReg)[at];
        zoneLimit = std::max(zoneLimit, length);

        // Every quit rule waits for a later stretch.
        for (QuitState& state : quitStates) {
            if (state.waiting[count - 1]++ == 0)
                state.waitingAt.push_back(entries - 1);
        }
        // Every rule now has this stretch waiting, so waiting restarts at the first rule; rules
        // still waiting on earlier stretches keep those counts and release them at the same point.
        firstWaiting = 0;
        nextQuitGames = quits.empty() ? std::numeric_limits<std::int32_t>::max() : quits.front();
        stretchCounts = false;
        entryBelow = std::numeric_limits<std::int32_t>::min();
    }
    UpdateSettled();
}

void StretchGatherer::ReachQuitPoints(std::int32_t g, std::int32_t medals)
{
    const std::int64_t quitBalance = medals;
    // Games since Reset at normal game g: the stretch's start plus g, because every game inside a
    // stretch is a normal game.
    const std::int64_t quitPlayed = stretchPlayed + g;
    // The rules Y < g left at an earlier game of this stretch; this game is Y = g's point.
    while (firstWaiting < quits.size() && quits[firstWaiting] <= g) {
        // This is called at each g from nextQuitGames on, so the rule reached here always equals g
        // exactly.
        assert(quits[firstWaiting] == g);
        QuitState& state = quitStates[firstWaiting];
        for (const std::int32_t at : state.waitingAt) {
            const auto i = static_cast<std::size_t>(at);
            // Every waiting stretch takes this one balance, since a quit point depends only on the
            // stretch and Y.
            state.quitBalance[i] += state.waiting[i] * quitBalance;
            state.quitPlayed[i] += state.waiting[i] * quitPlayed;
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
    // A run is settled when no later stretch can count, the current one does not count, and every
    // rule has taken all its waiting stretches.
    settled = noMoreStretches && !stretchCounts && firstWaiting == quits.size();
}

void StretchGatherer::FinishRun()
{
    assert(settled);
    const std::size_t quitCount = quits.size();
    Parts& part = parts[static_cast<std::size_t>(setting - 1)];
    // A setting's parts are allocated at its first finished run, and again after TakeSums empties
    // them.
    if (part.ends.empty()) {
        part.ends.assign(kEntryPoints, 0);
        for (auto* values : { &part.nn, &part.startPlayed, &part.entryBalance, &part.bb, &part.bn })
            values->assign(kEntryPoints, 0);
        for (auto* values : { &part.quitBalance, &part.quitPlayed, &part.qq, &part.qn, &part.qb })
            values->assign(quitCount * kEntryPoints, 0);
        part.big.assign(kStretchPoints, 0);
        part.reg.assign(kStretchPoints, 0);
    }
    ++part.runs;

    // n and Q from the top entry point down, as differences to the segment above.
    std::sort(entryEndsAt.begin(), entryEndsAt.end(), std::greater<>());
    // Running from the top E - 1 down makes n at index e the number of stretches with E - 1 >= e,
    // i.e. the entries at g = e. Example: stretches with E = 3 and E = 1 add 1 at e = 2 and 4 - 1
    // = 3 at e = 0, and TakeSums's suffix sums give n² = 1, 1, 4 at g = 2, 1, 0.
    std::int64_t n = 0;
    for (const std::int32_t at : entryEndsAt) {
        const auto e = static_cast<std::size_t>(at);
        const std::int64_t above = n;
        n += entryEnds[e];
        part.ends[e] += entryEnds[e];
        part.nn[e] += static_cast<UInt128>(n * n - above * above);
        part.startPlayed[e] += static_cast<UInt128>(entryStartPlayed[e]);
    }
    for (std::size_t y = 0; y < quitCount; ++y) {
        const QuitState& state = quitStates[y];
        const std::size_t row = y * kEntryPoints;
        std::int64_t q = 0;
        std::int64_t counted = 0;
        for (const std::int32_t at : entryEndsAt) {
            const auto e = static_cast<std::size_t>(at);
            // Balances can be negative; unsigned 128-bit arithmetic keeps squares and products
            // exact modulo 2^128.
            const auto aboveQ = static_cast<UInt128>(q);
            const auto aboveN = static_cast<UInt128>(counted);
            q += state.quitBalance[e];
            counted += entryEnds[e];
            const auto nowQ = static_cast<UInt128>(q);
            const auto nowN = static_cast<UInt128>(counted);
            part.quitBalance[row + e] += static_cast<UInt128>(state.quitBalance[e]);
            part.quitPlayed[row + e] += static_cast<UInt128>(state.quitPlayed[e]);
            part.qq[row + e] += nowQ * nowQ - aboveQ * aboveQ;
            part.qn[row + e] += nowQ * nowN - aboveQ * aboveN;
        }
    }

    // Q B at every entry point the run reached, for each quit rule; then B, B², B n once.
    const auto limit = static_cast<std::size_t>(entryLimit);
    for (std::size_t y = 0; y < quitCount; ++y) {
        const std::int64_t* quitBalance = quitStates[y].quitBalance.data();
        UInt128* qb = part.qb.data() + y * kEntryPoints;
        std::int64_t q = 0;
        // Suffix sums from entryLimit - 1 down give Q(g); no entry lies at or above entryLimit, so
        // higher g would only add zero.
        for (std::size_t g = limit; g-- > 0;) {
            q += quitBalance[g];
            qb[g] += static_cast<UInt128>(static_cast<Int128>(q) * entryBalance[g]);
        }
    }
    n = 0;
    for (std::size_t g = limit; g-- > 0;) {
        n += entryEnds[g];
        const std::int64_t b = entryBalance[g];
        part.entryBalance[g] += static_cast<UInt128>(b);
        part.bb[g] += static_cast<UInt128>(static_cast<Int128>(b) * b);
        part.bn[g] += static_cast<UInt128>(static_cast<Int128>(b) * n);
        // Zeroing here lets the next run start clean without Clear filling the whole array.
        entryBalance[g] = 0;
    }

    for (std::size_t length = 1; length <= static_cast<std::size_t>(zoneLimit); ++length) {
        part.big[length] += runBig[length];
        part.reg[length] += runReg[length];
        runBig[length] = 0;
        runReg[length] = 0;
    }
    // Clear(false) zeroes only the indices this run recorded.
    Clear(false);
    runOpen = false;
}

ExpectedValueSums StretchGatherer::TakeSums()
{
    ExpectedValueSums taken(quits);
    for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s) {
        Parts& part = parts[static_cast<std::size_t>(s - 1)];
        if (part.ends.empty())
            continue;
        SettingSums& into = taken.ForSetting(s);
        into.runs = part.runs;
        into.big = part.big;
        into.reg = part.reg;
        std::int64_t entries = 0;
        UInt128 nn = 0;
        // Summing from the top g down turns the stored differences into each g's totals;
        // entries[g] counts every entry at g over all runs.
        for (std::size_t g = kEntryPoints; g-- > 0;) {
            entries += part.ends[g];
            nn += part.nn[g];
            into.entries[g] = entries;
            into.nn[g] = static_cast<Int128>(nn);
        }
        for (std::size_t y = 0; y < quits.size(); ++y) {
            const std::size_t row = y * kEntryPoints;
            QuitSums& q = into.quits[y];
            UInt128 quitBalance = 0;
            UInt128 quitPlayed = 0;
            UInt128 startPlayed = 0;
            UInt128 qq = 0;
            UInt128 qn = 0;
            for (std::size_t g = kEntryPoints; g-- > 0;) {
                quitBalance += part.quitBalance[row + g];
                quitPlayed += part.quitPlayed[row + g];
                startPlayed += part.startPlayed[g];
                qq += part.qq[row + g];
                qn += part.qn[row + g];
                // Q minus B over the same entries gives the total net for entries at g.
                q.net[g] = static_cast<Int128>(quitBalance - part.entryBalance[g]);
                // An entry at g stands g games after its stretch's start.
                q.games[g] = static_cast<Int128>(quitPlayed - startPlayed
                    - static_cast<UInt128>(g) * static_cast<UInt128>(into.entries[g]));
                // Σ e² = Σ Q² - 2 Σ Q B + Σ B², computed modulo 2^128 and then read back as
                // signed.
                q.ee[g] = static_cast<Int128>(qq - 2 * part.qb[row + g] + part.bb[g]);
                q.en[g] = static_cast<Int128>(qn - part.bn[g]);
            }
        }
        // Emptying the setting keeps these runs out of the next TakeSums; FinishRun reallocates it
        // when needed.
        part = Parts {};
    }
    return taken;
}

void StretchGatherer::Clear(bool abandoned)
{
    // FinishRun zeroes what it reads; a run cut short may have added balances anywhere.
    if (abandoned)
        std::fill(entryBalance.begin(), entryBalance.end(), 0);
    // Only the recorded E - 1 values can be non-zero in these arrays, so walking them is enough.
    for (const std::int32_t at : entryEndsAt) {
        const auto e = static_cast<std::size_t>(at);
        entryEnds[e] = 0;
        entryStartPlayed[e] = 0;
        for (QuitState& state : quitStates) {
            state.quitBalance[e] = 0;
            state.quitPlayed[e] = 0;
        }
    }
    entryEndsAt.clear();
    for (QuitState& state : quitStates) {
        for (const std::int32_t at : state.waitingAt)
            state.waiting[static_cast<std::size_t>(at)] = 0;
        state.waitingAt.clear();
    }
    if (abandoned) {
        std::fill(runBig.begin(), runBig.end(), 0);
        std::fill(runReg.begin(), runReg.end(), 0);
    }
    entryLimit = 0;
    zoneLimit = 0;
    entryBelow = std::numeric_limits<std::int32_t>::min();
    // firstWaiting at the end means no rule is waiting, and the int32 maximum keeps Observe from
    // calling ReachQuitPoints.
    firstWaiting = quits.size();
    nextQuitGames = std::numeric_limits<std::int32_t>::max();
    stretchCounts = false;
    noMoreStretches = false;
    settled = false;
}
