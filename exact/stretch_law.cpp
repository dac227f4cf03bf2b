#include "exact/stretch_law.h"

#include "exact/stretch_game.h"

#include <algorithm>
#include <cassert>

namespace {

// What a game k of a stretch can start while no 特殊制御 state has started before it, each figure
// the chance of that start in game k and no start before it ("sent": and the bonus that follows
// is sent to mode 3).
struct ControlStarts
{
    double big = 0; // 特殊制御 BIG: a BIG kBigControlCountdown games later
    double bigSent = 0;
    double reg = 0; // 特殊制御 REG: a REG kRegControlCountdown games later
    double regSent = 0;
    double cherry = 0; // チェリー: a drawn bonus 1..kShortControlGames games later, each alike
    std::array<double, kShortControlGames> cherrySent {}; // by games later - 1
    double matsu = 0; // 松: the same, always sent
    double hazure = 0; // 純ハズレ: a drawn bonus kHazureControlCountdown games later
    double hazureSent = 0;
};

// The end classes of a stretch before the bonus kind is known: a BIG or a REG fixed by
// 特殊制御, or a kind still to be drawn.
enum EndClass : std::size_t { kFixedBig, kFixedReg, kDrawnKind, kClassCount };

using ClassChances = std::array<double, kClassCount * 2>; // [class * 2 + sent]

void Add(ClassChances& chances, EndClass c, double total, double sent)
{
    chances[c * 2] += total - sent;
    chances[c * 2 + 1] += sent;
}

// The stretch law's sums: survival from the longest stretch down, so that small tails keep
// their digits, the end chances, the mean and the medals.
void Finish(StretchLaw& law, double roleMedals, double replayChance)
{
    const std::size_t longest = law.chance.size();
    law.survival.assign(longest + 1, 0.0);
    for (std::size_t g = longest; g-- > 0;) {
        double length = 0;
        for (std::size_t end = 0; end < kEndCount; ++end)
            length += law.chance[g][end];
        law.survival[g] = law.survival[g + 1] + length;
    }
    for (std::size_t g = longest; g-- > 0;)
        for (std::size_t end = 0; end < kEndCount; ++end)
            law.endChance[end] += law.chance[g][end];
    law.meanGames = 0;
    for (std::size_t g = longest; g-- > 0;)
        law.meanGames += law.survival[g];
    // The first game bets 3 (a bonus game never shows a replay); each later game bets 3 unless
    // the game before it, not a winning one, drew a replay. A game's role is drawn afresh and
    // whether the game wins is fixed before it, so each non-winning game has the roles' law.
    law.medalsBet = kBet * (law.meanGames - replayChance * (law.meanGames - 1));
    law.medalsPaid = (law.meanGames - 1) * roleMedals
        + law.KindChance(kBonusBig) * NormalGamePayout(BonusWonOutcome(kBonusBig))
        + law.KindChance(kBonusReg) * NormalGamePayout(BonusWonOutcome(kBonusReg));
}

} // namespace

double StretchLaw::LengthChance(std::int32_t g) const
{
    assert(g >= 1);
    const auto i = static_cast<std::size_t>(g - 1);
    if (i >= chance.size())
        return 0;
    double sum = 0;
    for (double p : chance[i])
        sum += p;
    return sum;
}

double StretchLaw::KindChance(std::int32_t kind) const
{
    return endChance[EndIndex(kind, false)] + endChance[EndIndex(kind, true)];
}

StretchLaws ComputeStretchLaws(const ExactMachine& machine, std::int32_t setting)
{
    const ExactMachine::Setting& tables = machine.Of(setting);
    const std::int32_t longest = machine.MaxCountdown();
    const auto length = static_cast<std::size_t>(longest);

    const StretchGame game = ComputeStretchGame(machine, setting);

    const std::int32_t lookAhead = std::max({ kControlMinCountdown, kHazureControlCountdown,
        kBigControlCountdown + 1, kRegControlCountdown + 1, kShortControlGames });
    const RtChain rt(machine, game.replay, lookAhead);

    // The games in which a state can start are the first c0 - kControlMinCountdown; what
    // happens in them does not depend on c0, so one pass serves every countdown. rtLaw holds
    // P(no state started in games 1..k, rt left after game k).
    const std::int32_t eligible = std::max(0, longest - kControlMinCountdown);
    const auto games = static_cast<std::size_t>(eligible);
    std::vector<ControlStarts> starts(games + 1);
    std::vector<double> noStart(games + 1); // P(no state started in games 1..k)
    std::vector<double> tailSent(games + 1); // and an RT running after kControlMinCountdown more
    std::vector<double> rtLaw(rt.Size(), 0.0);
    std::vector<double> next(rt.Size(), 0.0);
    rtLaw[0] = 1;
    for (std::size_t k = 0;; ++k) {
        double mass = 0;
        double tail = 0;
        for (std::size_t r = 0; r < rt.Size(); ++r) {
            mass += rtLaw[r];
            tail += rtLaw[r] * rt.RunsAfter(kControlMinCountdown, r);
        }
        noStart[k] = mass;
        tailSent[k] = tail;
        if (k == games)
            break;
        // Game k + 1. A flag's state leaves the role free, so its own game moves the RT as any
        // game does; a role's state fixes a role that is not a replay, so the RT only counts down.
        ControlStarts& s = starts[k + 1];
        double bigAhead = 0;
        double regAhead = 0;
        std::array<double, kShortControlGames> cherryAhead {};
        double hazureAhead = 0;
        for (std::size_t r = 0; r < rt.Size(); ++r) {
            const double p = rtLaw[r];
            if (p == 0)
                continue;
            const auto down = static_cast<std::size_t>(Decremented(static_cast<std::int32_t>(r)));
            bigAhead += p * rt.RunsAfter(kBigControlCountdown + 1, r);
            regAhead += p * rt.RunsAfter(kRegControlCountdown + 1, r);
            for (std::int32_t d = 1; d <= kShortControlGames; ++d)
                cherryAhead[static_cast<std::size_t>(d - 1)] += p * rt.RunsAfter(d, down);
            hazureAhead += p * rt.RunsAfter(kHazureControlCountdown, down);
        }
        s.big = game.big * mass;
        s.bigSent = game.big * bigAhead;
        s.reg = game.reg * mass;
        s.regSent = game.reg * regAhead;
        s.cherry = game.cherry * mass;
        for (std::size_t d = 0; d < cherryAhead.size(); ++d)
            s.cherrySent[d] = game.cherry * cherryAhead[d] / kShortControlGames;
        s.matsu = game.matsu * mass;
        s.hazure = game.hazureStart * mass;
        s.hazureSent = game.hazureStart * hazureAhead;

        std::fill(next.begin(), next.end(), 0.0);
        rt.Step(rtLaw, game.staysReplay, game.staysOther, next);
        rtLaw.swap(next);
    }

    // A stocked stretch: countdown 1, a BIG in its first game, sent if that game starts an RT.
    StretchLaws laws;
    laws.stocked.chance.assign(length, {});
    const double stockedSent = rt.RunsAfter(1, 0);
    laws.stocked.chance[0][EndIndex(kBonusBig, false)] = 1 - stockedSent;
    laws.stocked.chance[0][EndIndex(kBonusBig, true)] = stockedSent;
    Finish(laws.stocked, game.roleMedals, game.replay);

    for (std::int32_t m = 0; m < kModeCount; ++m) {
        const auto mode = static_cast<std::size_t>(m);
        const std::vector<double> countdown = CountdownLaw(machine, tables.countdown[mode]);
        std::vector<ClassChances> byClass(length + 1, ClassChances {});
        // A state started in game k needs a countdown of at least k + kControlMinCountdown.
        double atLeast = 0; // P(countdown >= k + kControlMinCountdown), k from the top down
        for (std::size_t k = games; k >= 1; --k) {
            atLeast += countdown[k + kControlMinCountdown];
            if (atLeast == 0)
                continue;
            const ControlStarts& s = starts[k];
            const auto at = [&](std::int32_t later) { return k + static_cast<std::size_t>(later); };
            Add(byClass[at(kBigControlCountdown)], kFixedBig, atLeast * s.big, atLeast * s.bigSent);
            Add(byClass[at(kRegControlCountdown)], kFixedReg, atLeast * s.reg, atLeast * s.regSent);
            for (std::int32_t d = 1; d <= kShortControlGames; ++d) {
                const auto i = static_cast<std::size_t>(d - 1);
                Add(byClass[at(d)], kDrawnKind, atLeast * s.cherry / kShortControlGames,
                    atLeast * s.cherrySent[i]);
                const double matsuShare = atLeast * s.matsu / kShortControlGames;
                Add(byClass[at(d)], kDrawnKind, matsuShare, matsuShare);
            }
            Add(byClass[at(kHazureControlCountdown)], kDrawnKind, atLeast * s.hazure,
                atLeast * s.hazureSent);
        }
        // No state started: the bonus comes when the countdown runs out, in its last
        // kControlMinCountdown games (or all of them for a shorter countdown).
        for (std::size_t c = 1; c <= length; ++c) {
            const double p = countdown[c];
            if (p == 0)
                continue;
            const auto cd = static_cast<std::int32_t>(c);
            if (cd <= kControlMinCountdown) {
                Add(byClass[c], kDrawnKind, p, p * rt.RunsAfter(cd, 0));
            } else {
                const std::size_t k = c - kControlMinCountdown;
                Add(byClass[c], kDrawnKind, p * noStart[k], p * tailSent[k]);
            }
        }

        const ExactLottery& kinds = tables.bonusKind[mode];
        assert(kinds.Chance(2) == 0);
        const double drawnBig = kinds.Chance(0);
        const double drawnReg = kinds.Chance(1);
        StretchLaw& law = laws.drawn[mode];
        law.chance.assign(length, {});
        for (std::size_t g = 1; g <= length; ++g) {
            const ClassChances& c = byClass[g];
            for (const bool sent : { false, true }) {
                const std::size_t i = sent ? 1 : 0;
                law.chance[g - 1][EndIndex(kBonusBig, sent)]
                    = c[kFixedBig * 2 + i] + drawnBig * c[kDrawnKind * 2 + i];
                law.chance[g - 1][EndIndex(kBonusReg, sent)]
                    = c[kFixedReg * 2 + i] + drawnReg * c[kDrawnKind * 2 + i];
            }
        }
        Finish(law, game.roleMedals, game.replay);
    }
    return laws;
}
