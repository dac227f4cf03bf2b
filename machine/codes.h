#pragma once

#include <cstdint>

// The machine's codes. They are plain integers: the history, the results and the simulation
// file store them unchanged.

// Outcome of a game (the machine's `outcome`).
inline constexpr std::int32_t kOutcomeNone = 0;
inline constexpr std::int32_t kOutcomeCherry = 1;
inline constexpr std::int32_t kOutcomeTawara = 2;
inline constexpr std::int32_t kOutcomeMatsu = 3;
inline constexpr std::int32_t kOutcomeReplay = 4;
inline constexpr std::int32_t kOutcomeHazure = 5;
inline constexpr std::int32_t kOutcomeBigWon = 6;
inline constexpr std::int32_t kOutcomeRegWon = 7;
inline constexpr std::int32_t kOutcomeSevenSingle = 8;
inline constexpr std::int32_t kOutcomeSevenDouble = 9;
inline constexpr std::int32_t kOutcomeJac = 10;
inline constexpr std::int32_t kOutcomeJacHazure = 11;
inline constexpr std::int32_t kOutcomeJacIn = 12;

// Special control state (`specialControl`).
inline constexpr std::int32_t kControlNone = 0;
inline constexpr std::int32_t kControlBig = 1;
inline constexpr std::int32_t kControlReg = 2;
inline constexpr std::int32_t kControlCherry = 3;
inline constexpr std::int32_t kControlMatsu = 4;
inline constexpr std::int32_t kControlHazure = 5;

// Modes (`mode`), shown as "モード1" to "モード3".
inline constexpr std::int32_t kModeCount = 3;
inline constexpr std::int32_t kMode3 = 2;

// Bonus kinds (`bonusKind`).
inline constexpr std::int32_t kBonusNone = 0;
inline constexpr std::int32_t kBonusBig = 1;
inline constexpr std::int32_t kBonusReg = 2;

// Bonus events (`bonusEvent`); 0 is none.
inline constexpr std::int32_t kEventNone = 0;
inline constexpr std::int32_t kEventSevenSingle = 1;
inline constexpr std::int32_t kEventSevenDouble = 2;
inline constexpr std::int32_t kEventBigHazure = 3;
inline constexpr std::int32_t kEventJacHazure = 4;
inline constexpr std::int32_t kEventEightTawara = 5;
inline constexpr std::int32_t kEventPan2 = 6;
inline constexpr std::int32_t kEventPan1 = 7;
inline constexpr std::int32_t kEventPan0 = 8;

// Small roles drawn in a normal game (index + 1 of the small-role table; 0 is no role).
inline constexpr std::int32_t kRoleNone = 0;
inline constexpr std::int32_t kRoleCherry = 1;
inline constexpr std::int32_t kRoleTawara = 2;
inline constexpr std::int32_t kRoleMatsu = 3;
inline constexpr std::int32_t kRoleReplay = 4;
inline constexpr std::int32_t kRoleHazure = 5;

// Bonus flags of a normal game.
inline constexpr std::int32_t kFlagBig = 1;
inline constexpr std::int32_t kFlagReg = 2;
inline constexpr std::int32_t kFlagNone = 3;

inline constexpr std::int32_t kMinSetting = 1;
inline constexpr std::int32_t kMaxSetting = 6;

inline constexpr bool IsValidSetting(std::int32_t setting)
{
    return setting >= kMinSetting && setting <= kMaxSetting;
}
