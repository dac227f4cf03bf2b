/*
 * Derives one normal game's chances for a setting from the machine's tables, and lays out the
 * countdown law of a mode's zone table. For each control table, entry 0 is the chance of a hit.
 */
#include "exact/stretch_game.h"

StretchGame ComputeStretchGame(const ExactMachine& machine, std::int32_t setting)
{
    const ExactMachine::Setting& tables = machine.Of(setting);
    StretchGame game;
    for (std::size_t r = 0; r < game.role.size(); ++r) {
        game.role[r] = tables.smallRole.Chance(RoleEntry(kStretchRoles[r]));
        // roleMedals weights each role's normal payout by that role's chance.
        game.roleMedals += game.role[r] * NormalGamePayout(kStretchRoles[r]);
    }
    game.replay = game.role[RoleEntry(kRoleReplay)];
    game.hazure = game.role[RoleEntry(kRoleHazure)];
    // Flag codes number the flag table's entries from 1.
    const double noFlag = tables.bonusFlag.Chance(kFlagNone - 1);
    game.big = tables.bonusFlag.Chance(kFlagBig - 1) * machine.bigControl.Chance(0);
    game.reg = tables.bonusFlag.Chance(kFlagReg - 1) * machine.regControl.Chance(0);
    game.cherry = noFlag * game.role[RoleEntry(kRoleCherry)] * machine.cherryControl.Chance(0);
    game.matsu = noFlag * game.role[RoleEntry(kRoleMatsu)] * machine.matsuControl.Chance(0);
    game.hazureStart = noFlag * game.hazure * machine.hazureControl.Chance(0);
    // staysReplay, staysOther and the five start chances sum to one. In the hand machine there are
    // no starts, so staysReplay is 1/2 and staysOther is 1/2.
    game.staysReplay = game.replay * (1 - game.big - game.reg);
    game.staysOther = (1 - game.replay) * (1 - game.big - game.reg) - game.cherry - game.matsu
        - game.hazureStart;
    // staysHazure is the part of staysOther shown as 純ハズレ: a flag with no hit, or no flag and no
    // hit.
    game.staysHazure = game.hazure
        * (tables.bonusFlag.Chance(kFlagBig - 1) * (1 - machine.bigControl.Chance(0))
            + tables.bonusFlag.Chance(kFlagReg - 1) * (1 - machine.regControl.Chance(0))
            + noFlag * (1 - machine.hazureControl.Chance(0)));
    return game;
}

std::vector<double> CountdownLaw(const ExactMachine& machine, const ExactLottery& zones)
{
    // Each countdown is an index, so the vector needs MaxCountdown + 1 entries. Index 0 stays 0
    // because every base is at least 1.
    std::vector<double> law(static_cast<std::size_t>(machine.MaxCountdown()) + 1, 0.0);
    assert(zones.Chance(zones.weights.size()) == 0);
    for (std::size_t z = 0; z < zones.weights.size() && z < machine.zoneBase.size(); ++z) {
        const double chance = zones.Chance(z);
        const std::int32_t base = machine.zoneBase[z];
        const std::int32_t size = machine.zoneSize[z];
        assert(base >= 1);
        // A size of 0 means a fixed countdown: base 40 puts the whole chance on law[40]. Otherwise
        // the chance is spread evenly over base..base+size-1: base 2 with size 32 gives 1/32 to
        // each of 2..33.
        if (size == 0) {
            law[static_cast<std::size_t>(base)] += chance;
            continue;
        }
        for (std::int32_t games = base; games < base + size; ++games)
            law[static_cast<std::size_t>(games)] += chance / size;
    }
    return law;
}
