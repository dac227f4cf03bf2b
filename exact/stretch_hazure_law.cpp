#include "exact/stretch_hazure_law.h"

#include "exact/stretch_game.h"

#include <algorithm>
#include <cassert>

namespace {

// A list of chances by 純ハズレ count: 0..maxCount, then "more than maxCount".
using Counts = std::vector<double>;

// The games after a decision, of which the last wins the bonus: by their number d, the RT left
// now and whether an RT runs after the last one (the bonus is sent to mode 3), the chance of j
// 純ハズレ among the d - 1 games that do not win. Built backwards one game at a time: the first
// of d games is free (its role drawn from the table) and counted when it is not the last.
class LookAhead
{
public:
    LookAhead(const RtChain& rt, const StretchGame& game, std::int32_t longestGames,
        std::size_t countWidth)
        : rtSize(rt.Size())
        , width(countWidth)
        , chances(static_cast<std::size_t>(longestGames + 1) * 2 * rtSize * width)
        , freeCounts(static_cast<std::size_t>(longestGames + 1) * width)
    {
        for (std::size_t r = 0; r < rtSize; ++r)
            At(0, r > 0, r)[0] = 1;
        std::vector<double> later(rtSize);
        std::vector<double> now(rtSize);
        const double other = 1 - game.replay - game.hazure;
        for (std::int32_t d = 1; d <= longestGames; ++d) {
            for (const bool sent : { false, true }) {
                for (std::size_t j = 0; j < width; ++j) {
                    std::fill(now.begin(), now.end(), 0.0);
                    Column(d - 1, sent, j, later);
                    if (d == 1) {
                        // The winning game: its role moves the RT but is never counted.
                        rt.StepBack(later, game.replay, 1 - game.replay, now);
                    } else {
                        rt.StepBack(later, game.replay, other, now);
                        if (j > 0)
                            AddHazureBack(rt, game, d, sent, j - 1, now, later);
                        if (j + 1 == width)
                            AddHazureBack(rt, game, d, sent, j, now, later);
                    }
                    for (std::size_t r = 0; r < rtSize; ++r)
                        At(d, sent, r)[j] = now[r];
                }
            }
        }
        // Free games alone: j 純ハズレ among m games, whatever the RT.
        freeCounts[0] = 1;
        for (std::int32_t m = 1; m <= longestGames; ++m)
            for (std::size_t j = 0; j < width; ++j) {
                const double before = Free(m - 1)[j];
                Free(m)[j] += before * (1 - game.hazure);
                Free(m)[std::min(j + 1, width - 1)] += before * game.hazure;
            }
    }

    // P(RT after the d games is `sent`, j 純ハズレ among the first d - 1 | rt now), j = 0..
    const double* At(std::int32_t d, bool sent, std::size_t rt) const
    {
        return &chances[Index(d, sent, rt)];
    }
    // P(j 純ハズレ among m free games).
    const double* Free(std::int32_t m) const
    {
        return &freeCounts[static_cast<std::size_t>(m) * width];
    }

private:
    std::size_t Index(std::int32_t d, bool sent, std::size_t rt) const
    {
        return ((static_cast<std::size_t>(d) * 2 + (sent ? 1 : 0)) * rtSize + rt) * width;
    }
    double* At(std::int32_t d, bool sent, std::size_t rt) { return &chances[Index(d, sent, rt)]; }
    double* Free(std::int32_t m) { return &freeCounts[static_cast<std::size_t>(m) * width]; }

    void Column(std::int32_t d, bool sent, std::size_t j, std::vector<double>& column) const
    {
        for (std::size_t r = 0; r < rtSize; ++r)
            column[r] = At(d, sent, r)[j];
    }

    // The first game shows 純ハズレ (no replay: the RT only counts down) and the d - 1 games
    // after it show `j` more.
    void AddHazureBack(const RtChain& rt, const StretchGame& game, std::int32_t d, bool sent,
        std::size_t j, std::vector<double>& now, std::vector<double>& scratch) const
    {
        Column(d - 1, sent, j, scratch);
        rt.StepBack(scratch, 0, game.hazure, now);
    }

    std::size_t rtSize;
    std::size_t width;
    std::vector<double> chances;
    std::vector<double> freeCounts;
};

// The end classes of a stretch before the bonus kind is known, each sent or kept: a BIG or a
// REG fixed by 特殊制御, or a kind still to be drawn.
enum EndClass : std::size_t { kFixedBig, kFixedReg, kDrawnKind, kClassCount };

// Chances by stretch length, end class, sent and count.
class ClassCounts
{
public:
    ClassCounts(std::size_t longest, std::size_t countWidth)
        : width(countWidth)
        , chances((longest + 1) * kClassCount * 2 * width)
    {
    }

    double* At(std::size_t games, EndClass c, bool sent)
    {
        return &chances[((games * kClassCount + c) * 2 + (sent ? 1 : 0)) * width];
    }

private:
    std::size_t width;
    std::vector<double> chances;
};

// What a decision at one point of the stretch leads to, by count: the chance that its bonus is
// sent or kept.
struct Outcome
{
    Counts sent;
    Counts kept;
    std::vector<double> scratchSent; // by the count of the games ahead alone
    std::vector<double> scratchKept;

    explicit Outcome(std::size_t width)
        : sent(width)
        , kept(width)
        , scratchSent(width)
        , scratchKept(width)
    {
    }
    void Clear()
    {
        std::fill(sent.begin(), sent.end(), 0.0);
        std::fill(kept.begin(), kept.end(), 0.0);
    }
};

// Adds to `out` the d games ahead (the last wins) from the law `before` (by count, then RT)
// with `offset` 純ハズレ already shown by the game that decided; `down` when that game's role
// was fixed and not a replay, so that its RT only counted down.
void AddAhead(const LookAhead& ahead, std::int32_t d, const std::vector<Counts>& before, bool down,
    std::size_t offset, Outcome& out)
{
    const std::size_t width = out.sent.size();
    // j 純ハズレ among the d - 1 games that do not win, the last entry holding the larger ones.
    const std::size_t terms = std::min(static_cast<std::size_t>(std::max(d, 1)), width);
    const double* freeAhead = ahead.Free(std::max(d - 1, 0));
    std::vector<double>& sent = out.scratchSent;
    std::vector<double>& kept = out.scratchKept;
    for (std::size_t n = 0; n < before.size(); ++n) {
        const Counts& law = before[n];
        std::fill(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(terms), 0.0);
        std::fill(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(terms), 0.0);
        // An RT with more than d games left runs after them whatever the roles.
        double running = 0;
        for (std::size_t r = 0; r < law.size(); ++r) {
            const double p = law[r];
            const std::size_t rt = down && r > 0 ? r - 1 : r;
            if (rt > static_cast<std::size_t>(d)) {
                running += p;
                continue;
            }
            const double* sentAhead = ahead.At(d, true, rt);
            const double* keptAhead = ahead.At(d, false, rt);
            for (std::size_t j = 0; j < terms; ++j) {
                sent[j] += p * sentAhead[j];
                kept[j] += p * keptAhead[j];
            }
        }
        const std::size_t from = std::min(n + offset, width - 1);
        for (std::size_t j = 0; j < terms; ++j) {
            const std::size_t k = std::min(from + j, width - 1);
            out.sent[k] += sent[j] + running * freeAhead[j];
            out.kept[k] += kept[j];
        }
    }
}

void AddScaled(double* to, const Counts& from, double scale)
{
    for (std::size_t k = 0; k < from.size(); ++k)
        to[k] += scale * from[k];
}

// Adds `law` (by count) with `shift` more 純ハズレ to `to`, each chance times `scale`.
void AddShifted(double* to, const double* law, std::size_t width, std::size_t shift, double scale)
{
    for (std::size_t k = 0; k < width; ++k)
        to[std::min(k + shift, width - 1)] += scale * law[k];
}

// The count list after one more free game: 純ハズレ with chance `hazure`.
void AddFreeGame(double* to, const double* from, std::size_t width, double hazure, double scale)
{
    AddShifted(to, from, width, 0, scale * (1 - hazure));
    AddShifted(to, from, width, 1, scale * hazure);
}

} // namespace

std::span<const double> StretchHazureLaw::Counts(std::int32_t g, std::size_t end) const
{
    assert(end < kEndCount);
    if (g < 1 || g > longest)
        return {};
    const std::size_t at = (static_cast<std::size_t>(g - 1) * kEndCount + end) * Width();
    return { chance.data() + at, Width() };
}

std::span<const double> StretchHazureLaw::Running(std::int32_t g) const
{
    if (g < 0 || g > longest)
        return {};
    return { running.data() + static_cast<std::size_t>(g) * Width(), Width() };
}

StretchHazureLaws ComputeStretchHazureLaws(
    const ExactMachine& machine, std::int32_t setting, std::int32_t maxCount)
{
    assert(maxCount >= 0);
    const ExactMachine::Setting& tables = machine.Of(setting);
    const StretchGame game = ComputeStretchGame(machine, setting);
    const std::int32_t longest = machine.MaxCountdown();
    const auto length = static_cast<std::size_t>(longest);
    const auto width = static_cast<std::size_t>(maxCount) + 2;
    const auto last = width - 1;

    // The d games after a decision are at most kControlMinCountdown (the games no state can
    // start in) or a state's countdown plus its own game.
    const std::int32_t lookAhead = std::max({ kControlMinCountdown, kHazureControlCountdown,
        kBigControlCountdown + 1, kRegControlCountdown + 1, kShortControlGames });
    const RtChain rt(machine, game.replay, lookAhead);
    const LookAhead ahead(rt, game, lookAhead, width);

    std::array<std::vector<double>, kModeCount> countdown;
    // atLeast[m][k] = P(countdown >= k + kControlMinCountdown): a state may start in game k.
    std::array<std::vector<double>, kModeCount> atLeast;
    std::vector<ClassCounts> byClass;
    for (std::size_t m = 0; m < countdown.size(); ++m) {
        countdown[m] = CountdownLaw(machine, tables.countdown[m]);
        atLeast[m].assign(length + 2, 0.0);
        for (std::size_t k = length; k >= 1; --k)
            atLeast[m][k] = atLeast[m][k + 1]
                + (k + kControlMinCountdown <= length ? countdown[m][k + kControlMinCountdown] : 0);
        byClass.emplace_back(length, width);
    }

    // The games in which a state can start are the first c0 - kControlMinCountdown, and what
    // happens in them does not depend on c0: one pass serves every countdown. law[n][r] is
    // P(no state started in games 1..k, n 純ハズレ shown in them, r RT games left after game k).
    const auto games = static_cast<std::size_t>(std::max(0, longest - kControlMinCountdown));
    std::vector<Counts> law(width, Counts(rt.Size(), 0.0));
    std::vector<Counts> next(width, Counts(rt.Size(), 0.0));
    std::vector<Counts> noStart(games + 1, Counts(width, 0.0)); // P(no start in 1..k, n)
    law[0][0] = 1;
    Outcome big(width);
    Outcome reg(width);
    Outcome hazure(width);
    Outcome tail(width);
    std::array<Outcome, kShortControlGames> cherry { Outcome(width), Outcome(width), Outcome(width),
        Outcome(width) };
    for (std::size_t k = 0;; ++k) {
        for (std::size_t n = 0; n < width; ++n)
            for (const double p : law[n])
                noStart[k][n] += p;
        // No state started in games 1..k and a countdown of k + kControlMinCountdown: its last
        // games are free and the last of them wins.
        if (k >= 1) {
            tail.Clear();
            AddAhead(ahead, kControlMinCountdown, law, false, 0, tail);
            const std::size_t c = k + kControlMinCountdown;
            for (std::size_t m = 0; m < countdown.size(); ++m) {
                const double p = countdown[m][c];
                if (p == 0)
                    continue;
                AddScaled(byClass[m].At(c, kDrawnKind, true), tail.sent, p);
                AddScaled(byClass[m].At(c, kDrawnKind, false), tail.kept, p);
            }
        }
        if (k == games)
            break;

        // Game k + 1 starts a state. A flag's state leaves the role free, so its own game moves
        // the RT and may show 純ハズレ; a role's state fixes the role: チェリー or 松 show no
        // 純ハズレ, a 純ハズレ state's game shows it, and the RT only counts down.
        big.Clear();
        reg.Clear();
        hazure.Clear();
        AddAhead(ahead, kBigControlCountdown + 1, law, false, 0, big);
        AddAhead(ahead, kRegControlCountdown + 1, law, false, 0, reg);
        AddAhead(ahead, kHazureControlCountdown, law, true, 1, hazure);
        for (std::int32_t d = 1; d <= kShortControlGames; ++d) {
            Outcome& c = cherry[static_cast<std::size_t>(d - 1)];
            c.Clear();
            AddAhead(ahead, d, law, true, 0, c);
        }
        for (std::size_t m = 0; m < countdown.size(); ++m) {
            const double w = atLeast[m][k + 1];
            if (w == 0)
                continue;
            ClassCounts& to = byClass[m];
            const auto at
                = [&](std::int32_t later) { return k + 1 + static_cast<std::size_t>(later); };
            AddScaled(to.At(at(kBigControlCountdown), kFixedBig, true), big.sent, w * game.big);
            AddScaled(to.At(at(kBigControlCountdown), kFixedBig, false), big.kept, w * game.big);
            AddScaled(to.At(at(kRegControlCountdown), kFixedReg, true), reg.sent, w * game.reg);
            AddScaled(to.At(at(kRegControlCountdown), kFixedReg, false), reg.kept, w * game.reg);
            AddScaled(to.At(at(kHazureControlCountdown), kDrawnKind, true), hazure.sent,
                w * game.hazureStart);
            AddScaled(to.At(at(kHazureControlCountdown), kDrawnKind, false), hazure.kept,
                w * game.hazureStart);
            for (std::int32_t d = 1; d <= kShortControlGames; ++d) {
                const Outcome& c = cherry[static_cast<std::size_t>(d - 1)];
                const double share = w / kShortControlGames;
                AddScaled(to.At(at(d), kDrawnKind, true), c.sent, share * game.cherry);
                AddScaled(to.At(at(d), kDrawnKind, false), c.kept, share * game.cherry);
                // A 松 state always sends its bonus: what the RT does is of no account.
                AddScaled(to.At(at(d), kDrawnKind, true), c.sent, share * game.matsu);
                AddScaled(to.At(at(d), kDrawnKind, true), c.kept, share * game.matsu);
            }
        }

        // Game k + 1 starts nothing: a replay, 純ハズレ (no replay, so the RT only counts down)
        // or another role.
        for (Counts& counts : next)
            std::fill(counts.begin(), counts.end(), 0.0);
        for (std::size_t n = 0; n < width; ++n) {
            rt.Step(law[n], game.staysReplay, game.staysOther - game.staysHazure, next[n]);
            rt.Step(law[n], 0, game.staysHazure, next[std::min(n + 1, last)]);
        }
        law.swap(next);
    }

    StretchHazureLaws laws;
    for (std::size_t m = 0; m < countdown.size(); ++m) {
        ClassCounts& to = byClass[m];
        // No state can start in a countdown of kControlMinCountdown games or fewer: all its
        // games are free, from no RT.
        for (std::int32_t c = 1; c <= std::min(longest, kControlMinCountdown); ++c) {
            const double p = countdown[m][static_cast<std::size_t>(c)];
            if (p == 0)
                continue;
            const auto g = static_cast<std::size_t>(c);
            AddShifted(to.At(g, kDrawnKind, true), ahead.At(c, true, 0), width, 0, p);
            AddShifted(to.At(g, kDrawnKind, false), ahead.At(c, false, 0), width, 0, p);
        }

        StretchHazureLaw& out = laws.drawn[m];
        out.maxCount = maxCount;
        out.longest = longest;
        out.chance.assign(length * kEndCount * width, 0.0);
        const ExactLottery& kinds = tables.bonusKind[m];
        assert(kinds.Chance(2) == 0);
        const double drawnBig = kinds.Chance(0);
        const double drawnReg = kinds.Chance(1);
        for (std::size_t g = 1; g <= length; ++g)
            for (const bool sent : { false, true }) {
                const double* fixedBig = to.At(g, kFixedBig, sent);
                const double* fixedReg = to.At(g, kFixedReg, sent);
                const double* drawn = to.At(g, kDrawnKind, sent);
                double* bigCounts
                    = out.chance.data() + ((g - 1) * kEndCount + EndIndex(kBonusBig, sent)) * width;
                double* regCounts
                    = out.chance.data() + ((g - 1) * kEndCount + EndIndex(kBonusReg, sent)) * width;
                for (std::size_t k = 0; k < width; ++k) {
                    bigCounts[k] = fixedBig[k] + drawnBig * drawn[k];
                    regCounts[k] = fixedReg[k] + drawnReg * drawn[k];
                }
            }

        // The running stretch, forward over its games. Before game g + 1 it is either still in
        // the games that may start a state (no start yet, countdown at least g + 1 +
        // kControlMinCountdown), or `decided[t]`: its bonus comes t games later, whatever it was
        // that decided so, with the counts so far.
        out.running.assign((length + 1) * width, 0.0);
        const auto longestAhead = static_cast<std::size_t>(lookAhead);
        std::vector<double> decided((longestAhead + 1) * width, 0.0);
        std::vector<double> decidedNext(decided.size(), 0.0);
        const auto decidedAt = [&](std::vector<double>& f, std::size_t t) { return &f[t * width]; };
        for (std::size_t c = 1;
             c <= std::min(length, static_cast<std::size_t>(kControlMinCountdown)); ++c)
            decidedAt(decided, c)[0] += countdown[m][c];
        const std::vector<double>& stillOpen = atLeast[m];
        for (std::size_t g = 0;; ++g) {
            double* running = &out.running[g * width];
            if (g <= games)
                AddScaled(running, noStart[g], stillOpen[g + 1]);
            for (std::size_t t = 1; t <= longestAhead; ++t)
                AddShifted(running, decidedAt(decided, t), width, 0, 1);
            if (g == length)
                break;
            // Game g + 1.
            std::fill(decidedNext.begin(), decidedNext.end(), 0.0);
            for (std::size_t t = 2; t <= longestAhead; ++t)
                AddFreeGame(
                    decidedAt(decidedNext, t - 1), decidedAt(decided, t), width, game.hazure, 1);
            const double w = g < games ? stillOpen[g + 1] : 0.0;
            if (w > 0) {
                const double* before = noStart[g].data();
                AddFreeGame(decidedAt(decidedNext, kBigControlCountdown), before, width,
                    game.hazure, w * game.big);
                AddFreeGame(decidedAt(decidedNext, kRegControlCountdown), before, width,
                    game.hazure, w * game.reg);
                for (std::int32_t d = 1; d <= kShortControlGames; ++d)
                    AddShifted(decidedAt(decidedNext, static_cast<std::size_t>(d)), before, width,
                        0, w * (game.cherry + game.matsu) / kShortControlGames);
                AddShifted(decidedAt(decidedNext, kHazureControlCountdown), before, width, 1,
                    w * game.hazureStart);
                // No start, and the countdown leaves kControlMinCountdown games after this one.
                const double p = countdown[m][g + 1 + kControlMinCountdown];
                AddShifted(decidedAt(decidedNext, kControlMinCountdown), noStart[g + 1].data(),
                    width, 0, p);
            }
            decided.swap(decidedNext);
        }
    }

    // A stocked stretch: a BIG in its first game, which shows the bonus.
    StretchHazureLaw& stocked = laws.stocked;
    stocked.maxCount = maxCount;
    stocked.longest = 1;
    stocked.chance.assign(kEndCount * width, 0.0);
    stocked.chance[EndIndex(kBonusBig, false) * width] = ahead.At(1, false, 0)[0];
    stocked.chance[EndIndex(kBonusBig, true) * width] = ahead.At(1, true, 0)[0];
    stocked.running.assign(2 * width, 0.0);
    stocked.running[0] = 1;
    return laws;
}
