#pragma once

#include "estimate/bonus_history.h"
#include "exact/exact_machine.h"
#include "exact/stretch_law.h"
#include "machine/codes.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

// A machine small enough to play literally: every countdown 1, 2 to 3 or 33 to 34 games (so a
// 特殊制御 state can start in a stretch's first one or two games), RTs of 2 or 3 games, a BIG
// whose stock comes from its パン award, 7揃い, JACハズレ and 8俵 with small chances. The
// settings differ in 純ハズレ, the bonus flags, the BIG/REG split, the next mode and the
// countdown tables. No stretch lasts 7 to 32 games.
inline ExactMachine TinyMachine()
{
    ExactMachine machine;
    for (std::int32_t s = 1; s <= kMaxSetting; ++s) {
        ExactMachine::Setting& setting = machine.settings[static_cast<std::size_t>(s - 1)];
        const bool high = s >= 4;
        // チェリー, 俵, 松, リプレイ, 純ハズレ of 16; the rest no role.
        setting.smallRole = { { 2, 1, 1, 4, s }, 16 };
        setting.bonusFlag = { { 1, high ? 2 : 1 }, 16 };
        setting.bonusKind
            = { { { { 1 + s % 2, 3 - s % 2 }, 4 }, { { 3, 1 }, 4 }, { { 1, 3 }, 4 } } };
        setting.nextMode = { { { { high ? 1 : 2, 1, high ? 2 : 1 }, 4 }, { { 1, 2, 1 }, 4 },
            { { 1, 1, 2 }, 4 } } };
        // Zones: 1 game, 2..3 games, 33..34 games.
        setting.countdown = { { { { high ? 2 : 1, 2, high ? 0 : 1 }, 4 }, { { 1, 1, 2 }, 4 },
            { { 2, 2, 0 }, 4 } } };
    }
    machine.bigControl = { { 2 }, 4 };
    machine.regControl = { { 2 }, 4 };
    machine.cherryControl = { { 2 }, 4 };
    machine.matsuControl = { { 1 }, 4 };
    machine.hazureControl = { { 4 }, 4 };
    machine.zoneBase = { 1, 2, 33 };
    machine.zoneSize = { 0, 2, 2 };
    // 俵, 7揃い, JAC-IN, 純ハズレ of 256; 4 nothing.
    machine.bigRole = { { 187, 1, 64, 0 }, 256 };
    machine.sevenKind = { { 1 }, 2 };
    // JAC win, JACハズレ of 64; 3 nothing.
    machine.jacRole = { { 60, 1 }, 64 };
    machine.jacTawara = { { 1 }, 2 };
    machine.rtLength = { { 1, 1 }, 4 };
    machine.rtGames = { 2, 3 };
    return machine;
}

// The outcomes of one draw and their chances, without allocating (the literal play makes
// millions of draws).
template <class T>
class Draws
{
public:
    Draws(std::initializer_list<std::pair<T, double>> items)
    {
        for (const auto& item : items)
            Add(item.first, item.second);
    }
    void Add(const T& value, double chance)
    {
        assert(count < outcomes.size());
        outcomes[count++] = { value, chance };
    }
    const std::pair<T, double>* begin() const { return outcomes.data(); }
    const std::pair<T, double>* end() const { return outcomes.data() + count; }

private:
    std::array<std::pair<T, double>, 6> outcomes {};
    std::size_t count = 0;
};

// The machine's rules, played literally game by game over the whole machine state (countdown,
// 特殊制御, RT games left, mode, stock) with each lottery's chances: the likelihood of a history
// by summing over every path of games, without the stretch laws or the chain of starts. Asked
// to, it counts the normal games that show 純ハズレ too, as part of the state.
class LiteralMachine
{
public:
    struct State
    {
        std::int32_t countdown = 0;
        std::int32_t control = kControlNone;
        std::int32_t rt = 0;
        std::int32_t mode = 0;
        std::int32_t stock = 0;
        std::int32_t hazure = 0; // 純ハズレ shown so far, when counted

        auto operator<=>(const State&) const = default;
    };
    using Law = std::map<State, double>;

    // `hazureLimit`: count 純ハズレ, dropping the paths that show more than this; negative: do
    // not count.
    LiteralMachine(
        const ExactMachine& exactMachine, std::int32_t setting, std::int32_t hazureLimit = -1)
        : machine(exactMachine)
        , tables(exactMachine.Of(setting))
        , limit(hazureLimit)
    {
    }

    // Reset: the countdown from mode 0's table; no 特殊制御, RT or stock.
    Law ResetLaw() const { return StretchStartLaw(0, 0); }

    // The state before a normal game of a machine that has played for ever, each game alike.
    Law MiddleLaw() const;

    // P(the games from `law` show the bonuses, then more than `trailing` games without one).
    double Likelihood(
        const Law& law, const std::vector<HistoryBonus>& bonuses, std::int32_t trailing) const
    {
        return LikelihoodByHazure(law, bonuses, trailing)[0];
    }

    // The same and k 純ハズレ in all, at index k (when counted; else all at 0).
    std::vector<double> LikelihoodByHazure(
        Law law, const std::vector<HistoryBonus>& bonuses, std::int32_t trailing) const
    {
        for (const HistoryBonus& bonus : bonuses) {
            for (std::int32_t game = 1; game < bonus.games; ++game)
                law = NormalGame(law).going;
            law = AfterBonus(bonus.kind, NormalGame(law).won[static_cast<std::size_t>(bonus.kind)]);
        }
        for (std::int32_t game = 0; game < trailing; ++game)
            law = NormalGame(law).going;
        std::vector<double> total(static_cast<std::size_t>(std::max(limit, 0)) + 1, 0.0);
        for (const auto& [state, p] : law)
            total[static_cast<std::size_t>(state.hazure)] += p;
        return total;
    }

    // One stretch from its start (mode, stock), played out: ended[{g, end, k}] = P(it is g games
    // long, ends as `end` (an EndIndex) and shows k 純ハズレ), running[{g, k}] = P(it is longer
    // than g games and its first g show k).
    struct StretchPlay
    {
        std::map<std::array<std::int32_t, 3>, double> ended;
        std::map<std::array<std::int32_t, 2>, double> running;
    };
    StretchPlay PlayStretch(std::int32_t mode, std::int32_t stock) const
    {
        StretchPlay play;
        Law law = StretchStartLaw(mode, stock);
        for (std::int32_t g = 0; !law.empty(); ++g) {
            for (const auto& [s, p] : law)
                play.running[{ g, s.hazure }] += p;
            Played played = NormalGame(law);
            for (const std::int32_t kind : { kBonusBig, kBonusReg })
                for (const auto& [s, p] : played.won[static_cast<std::size_t>(kind)]) {
                    // The bonus's first game sends it to mode 3 after 特殊制御 松 or in an RT.
                    const bool sent = s.control == kControlMatsu || s.rt > 0;
                    play.ended[{ g + 1, static_cast<std::int32_t>(EndIndex(kind, sent)), s.hazure }]
                        += p;
                }
            law = std::move(played.going);
        }
        return play;
    }

private:
    struct Played
    {
        Law going; // no bonus in this game
        std::array<Law, 3> won; // by bonus kind: the state right after the winning game
    };

    // A stretch's start after a bonus or Reset: countdown 1 with stock, else drawn.
    Law StretchStartLaw(std::int32_t mode, std::int32_t stock) const
    {
        Law law;
        if (stock > 0) {
            law[{ 1, kControlNone, 0, mode, stock }] = 1;
            return law;
        }
        const ExactLottery& zones = tables.countdown[static_cast<std::size_t>(mode)];
        for (std::size_t z = 0; z < zones.weights.size(); ++z) {
            const std::int32_t size = machine.zoneSize[z];
            for (std::int32_t k = 0; k < (size == 0 ? 1 : size); ++k)
                law[{ machine.zoneBase[z] + k, kControlNone, 0, mode, 0 }]
                    += zones.Chance(z) / (size == 0 ? 1 : size);
        }
        return law;
    }

    // PlayNormalGame's steps in order.
    Played NormalGame(const Law& law) const
    {
        Played out;
        for (const auto& [before, p] : law) {
            State s = before;
            --s.countdown;
            if (s.rt > 0)
                --s.rt;
            Draws<std::int32_t> flags { { kFlagNone, 1.0 } };
            if (s.control == kControlNone)
                flags = { { kFlagBig, tables.bonusFlag.Chance(0) },
                    { kFlagReg, tables.bonusFlag.Chance(1) },
                    { kFlagNone, tables.bonusFlag.Chance(2) } };
            for (const auto& [flag, pFlag] : flags) {
                for (std::size_t r = 0; r <= 5; ++r) {
                    const std::int32_t role = r < 5 ? static_cast<std::int32_t>(r + 1) : kRoleNone;
                    const double pRole = p * pFlag * tables.smallRole.Chance(r);
                    if (pRole == 0)
                        continue;
                    for (const auto& [rt, pRt] : RtDraws(s.rt, role)) {
                        State t = s;
                        t.rt = rt;
                        for (const auto& [u, pControl] : ControlDraws(t, flag, role))
                            Finish(u, pRole * pRt * pControl, role, out);
                    }
                }
            }
        }
        return out;
    }

    Draws<std::int32_t> RtDraws(std::int32_t rt, std::int32_t role) const
    {
        if (role != kRoleReplay || rt != 0)
            return { { rt, 1.0 } };
        Draws<std::int32_t> draws {};
        for (std::size_t i = 0; i <= machine.rtGames.size(); ++i)
            draws.Add(
                i < machine.rtGames.size() ? machine.rtGames[i] : 0, machine.rtLength.Chance(i));
        return draws;
    }

    // MaybeStartControl, when no state runs and enough countdown is left.
    Draws<State> ControlDraws(const State& s, std::int32_t flag, std::int32_t role) const
    {
        if (s.control != kControlNone || s.countdown < kControlMinCountdown)
            return { { s, 1.0 } };
        const auto with = [&](std::int32_t control, std::int32_t countdown) {
            State t = s;
            t.control = control;
            t.countdown = countdown;
            return t;
        };
        const auto one = [&](const ExactLottery& hit, std::int32_t control, std::int32_t games) {
            return Draws<State> { { with(control, games), hit.Chance(0) },
                { s, 1 - hit.Chance(0) } };
        };
        const auto four = [&](const ExactLottery& hit, std::int32_t control) {
            Draws<State> draws { { s, 1 - hit.Chance(0) } };
            for (std::int32_t d = 0; d < kShortControlGames; ++d)
                draws.Add(with(control, 1 + d), hit.Chance(0) / kShortControlGames);
            return draws;
        };
        if (flag == kFlagBig)
            return one(machine.bigControl, kControlBig, kBigControlCountdown);
        if (flag == kFlagReg)
            return one(machine.regControl, kControlReg, kRegControlCountdown);
        if (role == kRoleCherry)
            return four(machine.cherryControl, kControlCherry);
        if (role == kRoleMatsu)
            return four(machine.matsuControl, kControlMatsu);
        if (role == kRoleHazure)
            return one(machine.hazureControl, kControlHazure, kHazureControlCountdown);
        return { { s, 1.0 } };
    }

    // The end of the game: the bonus when the countdown has run out, else the role it shows.
    void Finish(const State& s, double p, std::int32_t role, Played& out) const
    {
        if (s.countdown != 0) {
            if (limit < 0 || role != kRoleHazure) {
                out.going[s] += p;
            } else if (s.hazure < limit) {
                State shown = s;
                ++shown.hazure;
                out.going[shown] += p;
            }
            return;
        }
        if (s.stock > 0 || s.control == kControlBig) {
            out.won[kBonusBig][s] += p;
        } else if (s.control == kControlReg) {
            out.won[kBonusReg][s] += p;
        } else {
            const ExactLottery& kind = tables.bonusKind[static_cast<std::size_t>(s.mode)];
            out.won[kBonusBig][s] += p * kind.Chance(0);
            out.won[kBonusReg][s] += p * kind.Chance(1);
        }
    }

    // BeginBonus, the bonus games and EndBonus: the next stretch's start.
    Law AfterBonus(std::int32_t kind, const Law& won) const
    {
        Law next;
        for (const auto& [s, p] : won) {
            std::vector<std::pair<std::int32_t, double>> modes;
            std::int32_t stock = s.stock;
            if (s.control == kControlMatsu || s.rt > 0) {
                modes = { { kMode3, 1.0 } };
            } else if (s.stock > 0) {
                modes = { { s.mode, 1.0 } };
                --stock;
            } else {
                const ExactLottery& draw = tables.nextMode[static_cast<std::size_t>(s.mode)];
                for (std::int32_t m = 0; m < kModeCount; ++m)
                    modes.emplace_back(m, draw.Chance(static_cast<std::size_t>(m)));
            }
            for (const auto& [mode, pMode] : modes)
                for (const auto& [after, pStock] : BonusStock(kind, stock))
                    for (const auto& [start, pStart] :
                        StretchStartLaw(mode, after < kMaxChainStock ? after : kMaxChainStock)) {
                        State counted = start;
                        counted.hazure = s.hazure;
                        next[counted] += p * pMode * pStock * pStart;
                    }
        }
        return next;
    }

    // The stock when the bonus's last game has been played (before EndBonus cuts it).
    const std::map<std::int32_t, double>& BonusStock(std::int32_t kind, std::int32_t stock) const
    {
        std::map<std::int32_t, double>& law = bonusStock[{ kind, stock }];
        if (law.empty())
            law = PlayBonus(kind, stock);
        return law;
    }
    std::map<std::int32_t, double> PlayBonus(std::int32_t kind, std::int32_t stock) const;

    const ExactMachine& machine;
    const ExactMachine::Setting& tables;
    std::int32_t limit;
    mutable std::map<std::pair<std::int32_t, std::int32_t>, std::map<std::int32_t, double>>
        bonusStock;
};

inline std::map<std::int32_t, double> LiteralMachine::PlayBonus(
    std::int32_t kind, std::int32_t stock) const
{
    // The bonus's own state: game number, JAC-INs, 俵 of the round, パン award, stock.
    using Game = std::array<std::int32_t, 5>;
    std::map<Game, double> playing { { { 1, 0, 0, 0, stock }, 1.0 } };
    std::map<std::int32_t, double> ended;
    const std::int32_t last = kind == kBonusBig ? kBigLastGame : kRegGames;
    while (!playing.empty()) {
        std::map<Game, double> next;
        for (const auto& [g, p] : playing) {
            std::vector<std::pair<Game, double>> outcomes;
            const std::int32_t number = g[0];
            const auto add = [&](Game h, double chance, std::int32_t more) {
                h[4] += more;
                outcomes.emplace_back(h, chance);
            };
            if (kind == kBonusBig && number <= kBigFirstStageGames) {
                const double single = machine.sevenKind.Chance(0);
                add(g, machine.bigRole.Chance(0) + machine.bigRole.Chance(4), 0);
                add(g, machine.bigRole.Chance(1) * single, kEventStock[kEventSevenSingle]);
                add(g, machine.bigRole.Chance(1) * (1 - single), kEventStock[kEventSevenDouble]);
                Game jacIn = g;
                ++jacIn[1];
                add(jacIn, machine.bigRole.Chance(2), 0);
                add(g, machine.bigRole.Chance(3), kEventStock[kEventBigHazure]);
            } else if (kind == kBonusBig
                && (number == JacInGame(0) || number == JacInGame(1) || number == JacInGame(2))) {
                Game h = g;
                h[2] = 0;
                add(h, 1.0, 0);
            } else {
                Game h = g;
                if (kind == kBonusReg && number == 1)
                    h[2] = 0;
                const double win = machine.jacRole.Chance(0);
                Game tawara = h;
                ++tawara[2];
                add(tawara, win * machine.jacTawara.Chance(0), 0);
                add(h, win * (1 - machine.jacTawara.Chance(0)), 0);
                add(h, machine.jacRole.Chance(1), kEventStock[kEventJacHazure]);
                add(h, machine.jacRole.Chance(2), 0);
            }
            for (auto [h, chance] : outcomes) {
                if (chance == 0)
                    continue;
                const bool roundEnd = kind == kBonusBig
                    ? (number == JacRoundLastGame(0) || number == JacRoundLastGame(1)
                        || number == JacRoundLastGame(2))
                    : number == kRegGames;
                if (roundEnd && h[2] == kJacGamesPerRound)
                    h[4] += kEventStock[kEventEightTawara];
                if (kind == kBonusBig && number == kBigFirstStageGames) {
                    if (h[1] < kMaxJacRounds) {
                        h[3] = kMaxJacRounds - h[1];
                        h[0] += h[3] * kJacRoundGames;
                    }
                    h[1] = 0;
                }
                if (h[0] == last) {
                    if (h[3] != 0)
                        h[4] += kEventStock[static_cast<std::size_t>(PanEvent(h[3]))];
                    ended[h[4]] += p * chance;
                    continue;
                }
                ++h[0];
                next[h] += p * chance;
            }
        }
        playing.swap(next);
    }
    return ended;
}

inline LiteralMachine::Law LiteralMachine::MiddleLaw() const
{
    // The chain of stretch starts (mode, stock), each row played out game by game.
    constexpr std::size_t kStarts = static_cast<std::size_t>(kModeCount) * (kMaxChainStock + 1);
    std::array<std::array<double, kStarts>, kStarts> chain {};
    std::array<Law, kStarts> games; // every state before a game of a stretch from each start
    for (std::size_t x = 0; x < kStarts; ++x) {
        const auto mode = static_cast<std::int32_t>(x) / (kMaxChainStock + 1);
        const auto stock = static_cast<std::int32_t>(x) % (kMaxChainStock + 1);
        Law law = StretchStartLaw(mode, stock);
        std::array<Law, 3> won; // by kind, over every game of the stretch
        while (!law.empty()) {
            for (const auto& [s, p] : law)
                games[x][s] += p;
            Played played = NormalGame(law);
            for (const std::int32_t kind : { kBonusBig, kBonusReg })
                for (const auto& [s, p] : played.won[static_cast<std::size_t>(kind)])
                    won[static_cast<std::size_t>(kind)][s] += p;
            law = std::move(played.going);
        }
        for (const std::int32_t kind : { kBonusBig, kBonusReg })
            for (const auto& [s, p] : AfterBonus(kind, won[static_cast<std::size_t>(kind)]))
                chain[x][static_cast<std::size_t>(s.mode * (kMaxChainStock + 1) + s.stock)] += p;
    }
    // The chain's long-run law by powers of its lazy form (aperiodic, the same law).
    std::array<double, kStarts> pi {};
    pi.fill(1.0 / kStarts);
    for (int step = 0; step < 20000; ++step) {
        std::array<double, kStarts> next {};
        for (std::size_t x = 0; x < kStarts; ++x)
            for (std::size_t y = 0; y < kStarts; ++y)
                next[y] += 0.5 * pi[x] * (chain[x][y] + (x == y ? 1 : 0));
        pi = next;
    }
    // Each game of the long run alike: the states before the games of every stretch, weighed by
    // how often its start comes.
    // The counting of 純ハズレ begins there.
    Law middle;
    double total = 0;
    for (std::size_t x = 0; x < kStarts; ++x)
        for (const auto& [s, p] : games[x]) {
            State uncounted = s;
            uncounted.hazure = 0;
            middle[uncounted] += pi[x] * p;
            total += pi[x] * p;
        }
    for (auto& [s, p] : middle)
        p /= total;
    return middle;
}
