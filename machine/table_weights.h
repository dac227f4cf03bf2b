#pragma once

#include <array>
#include <cstdint>

// The weights of the machine's 63 lottery tables. Every probability of a game comes from here.
namespace table_weights {

template <std::size_t N>
constexpr std::int64_t Total(const std::array<std::int32_t, N>& weights)
{
    std::int64_t total = 0;
    for (std::int32_t w : weights)
        total += w;
    return total;
}

// The ranges the draws reduce the generator's numbers to (mod N), one per draw.
inline constexpr std::int32_t kSmallRoleRange = 65536;
inline constexpr std::int32_t kBonusFlagRange = 65536;
inline constexpr std::int32_t kControlRange = 4096;
inline constexpr std::int32_t kBonusKindRange = 128;
inline constexpr std::int32_t kNextModeRange = 128;
inline constexpr std::int32_t kCountdownRange = 4096;
inline constexpr std::int32_t kBigRoleRange = 65536;
inline constexpr std::int32_t kSevenKindRange = 65536;
inline constexpr std::int32_t kJacRoleRange = 65536;
inline constexpr std::int32_t kJacTawaraRange = 2;
inline constexpr std::int32_t kRtLengthRange = 640;

// Small roles by setting 1..6: チェリー, 俵, 松, リプレイ, 純ハズレ (drawn mod 65536).
inline constexpr std::array<std::array<std::int32_t, 5>, 6> kSmallRole = { {
    { 800, 5900, 700, 8992, 20 },
    { 800, 5900, 700, 8992, 18 },
    { 800, 5900, 700, 8992, 26 },
    { 800, 5900, 700, 8992, 38 },
    { 800, 5900, 700, 8992, 45 },
    { 800, 5900, 700, 8992, 60 },
} };

// Bonus flags by setting: BIG flag, REG flag (drawn mod 65536; the rest is no flag).
inline constexpr std::array<std::array<std::int32_t, 2>, 6> kBonusFlag = { {
    { 270, 270 },
    { 271, 271 },
    { 272, 272 },
    { 273, 273 },
    { 274, 274 },
    { 275, 275 },
} };

// Control tables, one hit entry each (drawn mod 4096).
inline constexpr std::int32_t kBigControl = 165;
inline constexpr std::int32_t kRegControl = 166;
inline constexpr std::int32_t kCherryControl = 111;
inline constexpr std::int32_t kMatsuControl = 25;
inline constexpr std::int32_t kHazureControl = 4096;

// Bonus kind by mode 0..2, then setting 1..6: BIG, REG (drawn mod 128).
inline constexpr std::array<std::array<std::array<std::int32_t, 2>, 6>, 3> kBonusKind = { {
    { { { 78, 50 }, { 82, 46 }, { 76, 52 }, { 78, 50 }, { 76, 52 }, { 78, 50 } } },
    { { { 38, 90 }, { 42, 86 }, { 50, 78 }, { 38, 90 }, { 50, 78 }, { 38, 90 } } },
    { { { 96, 32 }, { 78, 50 }, { 96, 32 }, { 78, 50 }, { 96, 32 }, { 78, 50 } } },
} };

// Next mode by current mode 0..2, then setting 1..6: weights of new modes 0, 1, 2 (drawn mod
// 128). Mode 0 setting 5 totals 192; its third entry is reached for 102..127 only.
inline constexpr std::array<std::array<std::array<std::int32_t, 3>, 6>, 3> kNextMode = { {
    { { { 8, 108, 12 }, { 8, 101, 19 }, { 8, 93, 27 }, { 8, 92, 28 }, { 8, 94, 90 },
        { 8, 90, 30 } } },
    { { { 85, 8, 35 }, { 77, 8, 43 }, { 82, 8, 38 }, { 56, 8, 64 }, { 78, 8, 42 },
        { 56, 8, 64 } } },
    { { { 55, 35, 38 }, { 44, 28, 56 }, { 50, 40, 38 }, { 53, 31, 44 }, { 49, 37, 42 },
        { 47, 31, 50 } } },
} };

// Countdown zones (drawn mod 4096): mode 0 settings 1-3, mode 0 settings 4-6, mode 1 settings
// 1-3, mode 1 settings 4-6 (26 zones each), and mode 2 (zones 0..5).
inline constexpr std::array<std::int32_t, 26> kCountdownMode0Low = { 50, 200, 200, 200, 20, 20, 20,
    100, 20, 0, 450, 20, 20, 20, 0, 20, 500, 20, 20, 0, 20, 550, 20, 20, 700, 886 };
inline constexpr std::array<std::int32_t, 26> kCountdownMode0High = { 50, 120, 120, 120, 200, 200,
    20, 120, 20, 0, 450, 20, 20, 20, 0, 20, 500, 20, 20, 0, 20, 550, 20, 20, 700, 746 };
inline constexpr std::array<std::int32_t, 26> kCountdownMode1Low = { 50, 250, 250, 250, 50, 50, 20,
    100, 20, 450, 0, 20, 20, 20, 500, 20, 0, 20, 20, 550, 20, 0, 20, 450, 200, 746 };
inline constexpr std::array<std::int32_t, 26> kCountdownMode1High = { 50, 120, 120, 120, 250, 250,
    20, 120, 20, 450, 0, 20, 20, 20, 500, 20, 0, 20, 20, 550, 20, 0, 20, 450, 200, 716 };
inline constexpr std::array<std::int32_t, 6> kCountdownMode2 = { 96, 750, 750, 750, 750, 1000 };

// Base and width of each countdown zone; zone 0 is exactly 1 game and takes no second number.
inline constexpr std::array<std::int32_t, 26> kZoneBase = { 1, 2, 34, 66, 98, 130, 194, 258, 386,
    402, 502, 514, 642, 770, 802, 898, 902, 1026, 1154, 1202, 1282, 1302, 1410, 1538, 1666, 1794 };
inline constexpr std::array<std::int32_t, 26> kZoneSize = { 0, 32, 32, 32, 32, 64, 64, 128, 128, 64,
    64, 128, 128, 128, 64, 128, 64, 128, 128, 64, 128, 64, 128, 128, 128, 128 };

// Bonus games and RT.
inline constexpr std::array<std::int32_t, 4> kBigRole = { 50584, 385, 14564, 3 };
inline constexpr std::array<std::int32_t, 2> kSevenKind = { 57367, 8169 };
inline constexpr std::array<std::int32_t, 2> kJacRole = { 65486, 50 };
inline constexpr std::array<std::int32_t, 2> kJacTawara = { 1, 1 };
inline constexpr std::array<std::int32_t, 4> kRtLength = { 8, 3, 3, 2 };
inline constexpr std::array<std::int32_t, 4> kRtGames = { 20, 40, 50, 60 };

static_assert(Total(kSmallRole[0]) == 16412 && Total(kSmallRole[1]) == 16410
    && Total(kSmallRole[2]) == 16418 && Total(kSmallRole[3]) == 16430
    && Total(kSmallRole[4]) == 16437 && Total(kSmallRole[5]) == 16452);
static_assert(Total(kCountdownMode0Low) == 4096 && Total(kCountdownMode0High) == 4096
    && Total(kCountdownMode1Low) == 4096 && Total(kCountdownMode1High) == 4096
    && Total(kCountdownMode2) == 4096);
static_assert(Total(kBigRole) == 65536 && Total(kSevenKind) == 65536 && Total(kJacRole) == 65536);
static_assert(Total(kJacTawara) == 2 && Total(kRtLength) == 16);
// The longest countdown: the last game of the last zone, after which no zone ends. A 特殊制御
// state only shortens a countdown, so no stretch of normal games between two bonuses is longer.
inline constexpr std::int32_t kMaxCountdown = kZoneBase[25] + kZoneSize[25] - 1;
static_assert(kMaxCountdown == 1921);

constexpr bool NoZoneEndsAfterTheLast()
{
    for (std::size_t z = 1; z < kZoneBase.size(); ++z)
        if (kZoneBase[z] + kZoneSize[z] - 1 > kMaxCountdown)
            return false;
    return true;
}
static_assert(NoZoneEndsAfterTheLast());

// The longest countdown of mode 2 (モード3), whose table holds the first zones only: no stretch
// played in mode 2 is longer.
inline constexpr std::int32_t kMaxMode2Countdown
    = kZoneBase[kCountdownMode2.size() - 1] + kZoneSize[kCountdownMode2.size() - 1] - 1;
static_assert(kMaxMode2Countdown == 193);

// The longest RT.
inline constexpr std::int32_t kMaxRtGames = kRtGames[3];
static_assert(kRtGames[0] < kMaxRtGames && kRtGames[1] < kMaxRtGames && kRtGames[2] < kMaxRtGames);

constexpr bool BonusKindTablesTotal128()
{
    for (const auto& mode : kBonusKind)
        for (const auto& table : mode)
            if (Total(table) != 128)
                return false;
    return true;
}
static_assert(BonusKindTablesTotal128());

constexpr bool NextModeTablesTotal128ExceptMode0Setting5()
{
    for (std::size_t m = 0; m < kNextMode.size(); ++m)
        for (std::size_t s = 0; s < kNextMode[m].size(); ++s)
            if (Total(kNextMode[m][s]) != (m == 0 && s == 4 ? 192 : 128))
                return false;
    return true;
}
static_assert(NextModeTablesTotal128ExceptMode0Setting5());

} // namespace table_weights
