#pragma once

#include <array>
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

// The outcome shown by the normal game that wins a bonus of `kind` (1 BIG, 2 REG).
constexpr std::int32_t BonusWonOutcome(std::int32_t kind) { return kind + (kOutcomeBigWon - 1); }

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

static_assert(BonusWonOutcome(kBonusBig) == kOutcomeBigWon);
static_assert(BonusWonOutcome(kBonusReg) == kOutcomeRegWon);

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

// The 1G連 stock each event adds, by event code.
inline constexpr std::array<std::int32_t, 9> kEventStock = { 0, 1, 2, 3, 1, 1, 1, 2, 3 };

// The パン event of a BIG that ends with `award` (1 to 3) stock for its unplayed JAC rounds; the
// event adds exactly that award.
constexpr std::int32_t PanEvent(std::int32_t award) { return award + (kEventPan2 - 1); }

static_assert(PanEvent(1) == kEventPan2 && PanEvent(2) == kEventPan1 && PanEvent(3) == kEventPan0);
static_assert(kEventStock[PanEvent(1)] == 1 && kEventStock[PanEvent(2)] == 2
    && kEventStock[PanEvent(3)] == 3);

// Small roles drawn in a normal game (index + 1 of the small-role table; 0 is no role).
inline constexpr std::int32_t kRoleNone = 0;
inline constexpr std::int32_t kRoleCherry = 1;
inline constexpr std::int32_t kRoleTawara = 2;
inline constexpr std::int32_t kRoleMatsu = 3;
inline constexpr std::int32_t kRoleReplay = 4;
inline constexpr std::int32_t kRoleHazure = 5;

// Where a small role stands in the small-role tables and in every per-role count (チェリー
// first): its code less one.
constexpr std::size_t SmallRoleIndex(std::int32_t role)
{
    return static_cast<std::size_t>(role - 1);
}

// Roles of a game of a BIG's first stage (DrawBigRole); 0 is none.
inline constexpr std::int32_t kBigRoleTawara = 1;
inline constexpr std::int32_t kBigRoleSeven = 2;
inline constexpr std::int32_t kBigRoleJacIn = 3;
inline constexpr std::int32_t kBigRoleHazure = 4;

// Results of a JAC game's lottery (DrawJacRole); 2 is none.
inline constexpr std::int32_t kJacRoleWin = 0;
inline constexpr std::int32_t kJacRoleHazure = 1;

// Bonus flags of a normal game.
inline constexpr std::int32_t kFlagBig = 1;
inline constexpr std::int32_t kFlagReg = 2;
inline constexpr std::int32_t kFlagNone = 3;

// Medals. A normal game, a game of a BIG's first stage and a JAC-IN game take a bet of 3; a JAC
// game takes 1; a normal game after a replay takes none.
inline constexpr std::int32_t kBet = 3;
inline constexpr std::int32_t kJacBet = 1;
// Every winning game of a bonus, and the normal game that wins a bonus, pays 15.
inline constexpr std::int32_t kBonusPayout = 15;
// One medal counts 20 yen in the balances shown.
inline constexpr std::int32_t kYenPerMedal = 20;

// What a normal game pays for its outcome.
constexpr std::int32_t NormalGamePayout(std::int32_t code)
{
    switch (code) {
    case kOutcomeCherry:
        return 4;
    case kOutcomeTawara:
        return 10;
    case kOutcomeMatsu:
        return 5;
    case kOutcomeBigWon:
    case kOutcomeRegWon:
        return kBonusPayout;
    default:
        return 0;
    }
}

// What a bonus game pays for the outcome it shows: every win pays kBonusPayout; 純ハズレ and
// JACハズレ pay nothing.
constexpr std::int32_t BonusGamePayout(std::int32_t code)
{
    switch (code) {
    case kOutcomeTawara:
    case kOutcomeSevenSingle:
    case kOutcomeSevenDouble:
    case kOutcomeJac:
    case kOutcomeJacIn:
        return kBonusPayout;
    default:
        return 0;
    }
}

// The games of a bonus, as `bonusGame` numbers them. A BIG has a first stage of 27 games and up
// to three JAC rounds of a JAC-IN game and eight JAC games each. The rounds are numbered so that
// the last one always ends on game 54: a BIG with fewer JAC-INs in its first stage skips the
// first rounds' numbers. A REG is eight JAC games.
inline constexpr std::int32_t kBigFirstStageGames = 27;
inline constexpr std::int32_t kJacGamesPerRound = 8;
inline constexpr std::int32_t kJacRoundGames = 1 + kJacGamesPerRound;
inline constexpr std::int32_t kMaxJacRounds = 3;
inline constexpr std::int32_t kBigLastGame = kBigFirstStageGames + kMaxJacRounds * kJacRoundGames;
inline constexpr std::int32_t kRegGames = kJacGamesPerRound;

static_assert(kBigLastGame == 54);

// The game number of round r's JAC-IN game (r from 0) and of its last JAC game.
constexpr std::int32_t JacInGame(std::int32_t r)
{
    return kBigFirstStageGames + 1 + r * kJacRoundGames;
}
constexpr std::int32_t JacRoundLastGame(std::int32_t r)
{
    return kBigFirstStageGames + (r + 1) * kJacRoundGames;
}

static_assert(JacInGame(0) == 28 && JacInGame(1) == 37 && JacInGame(2) == 46);
static_assert(JacRoundLastGame(0) == 36 && JacRoundLastGame(2) == kBigLastGame);

// The 1G連 stock is cut to this when a bonus ends.
inline constexpr std::int32_t kMaxChainStock = 4;

// A 特殊制御 state can start only while at least this many countdown games remain.
inline constexpr std::int32_t kControlMinCountdown = 32;

// The countdowns a 特殊制御 state sets: BIG and REG win their bonus in the next and the third
// game, チェリー and 松 in one of the next four (1 + a draw mod 4), 純ハズレ in exactly 32.
inline constexpr std::int32_t kBigControlCountdown = 1;
inline constexpr std::int32_t kRegControlCountdown = 3;
inline constexpr std::int32_t kShortControlGames = 4;
inline constexpr std::int32_t kHazureControlCountdown = 32;

inline constexpr std::int32_t kMinSetting = 1;
inline constexpr std::int32_t kMaxSetting = 6;

inline constexpr bool IsValidSetting(std::int32_t setting)
{
    return setting >= kMinSetting && setting <= kMaxSetting;
}
