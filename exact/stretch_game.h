#pragma once

#include "exact/exact_machine.h"
#include "machine/codes.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The pieces every law of a stretch is built from: what one normal game does, by its chances,
// and the RT counter that runs through the games.

// Small roles as the machine numbers them are the entries of the small-role table plus one.
constexpr std::size_t RoleEntry(std::int32_t role) { return static_cast<std::size_t>(role - 1); }

inline constexpr std::int32_t kStretchRoles[]
    = { kRoleCherry, kRoleTawara, kRoleMatsu, kRoleReplay, kRoleHazure };

constexpr std::int32_t Decremented(std::int32_t rt) { return rt > 0 ? rt - 1 : 0; }

// A 特殊制御 state only shortens the countdown: its bonus comes within the games that could not
// start one.
static_assert(kBigControlCountdown <= kControlMinCountdown
    && kRegControlCountdown <= kControlMinCountdown && kShortControlGames <= kControlMinCountdown
    && kHazureControlCountdown <= kControlMinCountdown);

// One normal game of a stretch in one setting. Whether a game wins is fixed before its role is
// drawn, so each game's role has the table's law; in a game that may start a 特殊制御 state (no
// state yet, at least kControlMinCountdown countdown games left) the flag and the role decide.
struct StretchGame
{
    std::array<double, std::size(kStretchRoles)> role {}; // by RoleEntry
    double roleMedals = 0; // expected medals a game that does not win pays for its role
    double replay = 0; // the role リプレイ
    double hazure = 0; // the role 純ハズレ
    // The chance per eligible game of each 特殊制御 start: flag BIG or REG and a hit whatever the
    // role; no flag, the role and a hit.
    double big = 0;
    double reg = 0;
    double cherry = 0;
    double matsu = 0;
    double hazureStart = 0;
    // No start: a replay (only a flag can start a state in its game) or another role; of the
    // other roles, 純ハズレ shown (a flag whose state was not drawn, or no flag and no hit).
    double staysReplay = 0;
    double staysOther = 0;
    double staysHazure = 0;
};

StretchGame ComputeStretchGame(const ExactMachine& machine, std::int32_t setting);

// The countdown drawn by a mode's table: P(countdown = c) at index c.
std::vector<double> CountdownLaw(const ExactMachine& machine, const ExactLottery& zones);

// The RT counter of a normal game: lowered by one, then, at 0 after a replay, a draw of a new
// RT. It depends on nothing but the small roles, so it is the same chain in every game.
class RtChain
{
public:
    RtChain(const ExactMachine& machine, double replayChance, std::int32_t longestLookAhead)
        : replay(replayChance)
        , size(static_cast<std::size_t>(machine.MaxRtGames()) + 1)
    {
        for (std::size_t i = 0; i < machine.rtGames.size(); ++i) {
            const double chance = machine.rtLength.Chance(i);
            assert(machine.rtGames[i] > 0);
            starts.emplace_back(static_cast<std::size_t>(machine.rtGames[i]), chance);
            startChance += chance;
        }
        runsAfter.assign(static_cast<std::size_t>(longestLookAhead) + 1, std::vector<double>(size));
        for (std::size_t rt = 1; rt < size; ++rt)
            runsAfter[0][rt] = 1;
        for (std::size_t games = 1; games < runsAfter.size(); ++games) {
            const std::vector<double>& later = runsAfter[games - 1];
            std::vector<double>& now = runsAfter[games];
            // From 0 or 1 left the counter is 0 after its decrement, where a replay may start one.
            double fromZero = (1 - replay * startChance) * later[0];
            for (const auto& [rtGames, chance] : starts)
                fromZero += replay * chance * later[rtGames];
            now[0] = fromZero;
            now[1] = fromZero;
            for (std::size_t rt = 2; rt < size; ++rt)
                now[rt] = later[rt - 1];
        }
    }

    std::size_t Size() const { return size; }

    // P(an RT runs after `games` more normal games | `rt` RT games left now).
    double RunsAfter(std::int32_t games, std::size_t rt) const
    {
        return runsAfter[static_cast<std::size_t>(games)][rt];
    }

    // Adds to `next` the counter after one game from `now`, for the games whose role is a
    // replay with chance `replayMass` and something else with chance `otherMass`.
    void Step(const std::vector<double>& now, double replayMass, double otherMass,
        std::vector<double>& next) const
    {
        const double zero = now[0] + now[1];
        next[0] += zero * (otherMass + replayMass * (1 - startChance));
        for (const auto& [games, chance] : starts)
            next[games] += zero * replayMass * chance;
        for (std::size_t rt = 2; rt < size; ++rt)
            next[rt - 1] += now[rt] * (replayMass + otherMass);
    }

    // Adds to `now[rt]` what `later` (a function of the counter after one more game) is worth
    // from `rt` left now, over the games whose role is a replay with chance `replayMass` and
    // something else with chance `otherMass`: Step's transpose.
    void StepBack(const std::vector<double>& later, double replayMass, double otherMass,
        std::vector<double>& now) const
    {
        double fromZero = (otherMass + replayMass * (1 - startChance)) * later[0];
        for (const auto& [games, chance] : starts)
            fromZero += replayMass * chance * later[games];
        now[0] += fromZero;
        now[1] += fromZero;
        for (std::size_t rt = 2; rt < size; ++rt)
            now[rt] += later[rt - 1] * (replayMass + otherMass);
    }

private:
    double replay;
    std::size_t size;
    std::vector<std::pair<std::size_t, double>> starts; // RT games, chance
    double startChance = 0;
    std::vector<std::vector<double>> runsAfter; // [games][rt]
};
