#pragma once

#include "exact/exact_machine.h"
#include "exact/start_chain.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// 解析値: the long-run figures of one setting, by renewal and reward over the cycle of one
// stretch and the bonus it wins, with the stretch starts in their stationary law.
struct ExactFigures
{
    std::int32_t setting = 0;
    double payout = 0; // 機械割: expected medals paid / bet, normal and bonus games alike
    double bigGames = 0; // normal games per BIG (the x of 1/x)
    double regGames = 0; // normal games per REG
    double bonusGames = 0; // normal games per bonus
    double medalsPer1000 = 0; // expected 差枚 per 1,000 normal games
    double bigMedals = 0; // expected medals paid by a BIG's games
    double regMedals = 0; // expected medals paid by a REG's games
    double chainRate = 0; // share of stretches after a bonus that are one game long (1G連)
    std::array<double, kModeCount> modeShare {}; // share of normal games played in each mode
};

ExactFigures ComputeExactFigures(const SettingLaws& laws);

// The zone table: over the games g = 1.. of a stretch (index g - 1), P(it reaches game g) and
// P(it wins its bonus in game g | it reaches it). The hazard is NaN where no stretch reaches g.
struct ZoneCurve
{
    std::vector<double> reached;
    std::vector<double> hazard;
};

// The zones of a stretch after a bonus, its start in the stationary law.
ZoneCurve ZonesAfterBonus(const SettingLaws& laws);
// The zones of the first stretch after SetSetting and Reset (朝一): mode 0, no stock.
ZoneCurve ZonesFromReset(const SettingLaws& laws);
// The zones of a stretch whose start has the law `starts`.
ZoneCurve ZonesOf(const SettingLaws& laws, const StartLaw& starts);

// The zones of one setting, after a bonus (its start in the long-run law) and from Reset.
struct SettingZones
{
    std::int32_t setting = 0;
    ZoneCurve afterBonus;
    ZoneCurve fromReset;
};

// Everything the 解析値 show of some settings, in the order asked, from the machine's own tables.
struct ExactSettings
{
    std::vector<ExactFigures> figures;
    std::vector<SettingZones> zones;
};
ExactSettings ComputeExactSettings(std::span<const std::int32_t> settings);
