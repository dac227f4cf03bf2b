#pragma once

#include "machine/codes.h"
#include "machine/random_source.h"
#include "machine/rate_tbl.h"
#include "machine/table_weights.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <ctime>

// The machine: its state, its 63 lottery tables and the rules of a normal and a bonus game.
// Every chance decision takes its numbers from the one generator `random`, in a fixed order, so
// a seed and the same calls always give the same games. The generator type is a parameter so
// that tests can script the numbers; the program uses `Slot`.
template <class Random>
class BasicSlot
{
public:
    // Seeds the generator from the calendar time in whole seconds.
    BasicSlot()
        : BasicSlot(Random(static_cast<std::uint32_t>(std::time(nullptr))))
    {
    }
    explicit BasicSlot(Random generator)
        : random(generator)
    {
        FillTables();
    }

    // Stores the setting (1 to 6) and resets the machine.
    void SetSetting(std::int32_t value)
    {
        setting = value;
        Reset();
    }
    std::int32_t GetSetting() const { return setting; }

    // Starts a run. Leaves outcome, bonusGame, bonusEvent, tawaraCount, jacInCount and panAward
    // as they are: a run that ended on a replay gives the next run a free first game.
    void Reset()
    {
        gamesSinceBonus = 0;
        normalGames = 0;
        medals = 0;
        bonusCountdown = DrawCountdown(setting, mode);
        specialControl = kControlNone;
        mode = 0;
        chainStock = 0;
        rtGames = 0;
        bonusKind = kBonusNone;
        bonusEnded = 0;
    }

    // Plays one game, normal or bonus.
    void Play()
    {
        if (bonusEnded == 1) {
            bonusGame = 0;
            gamesSinceBonus = 0;
            bonusKind = kBonusNone;
            panAward = 0;
            bonusEnded = 0;
            bonusEvent = kEventNone;
        }
        if (bonusKind == kBonusNone) {
            ++gamesSinceBonus;
            ++normalGames;
            PlayNormalGame();
            return;
        }
        if (bonusGame > 0)
            ++bonusGame;
        else
            BeginBonus();
        PlayBonusGame();
    }

    void PlayNormalGame()
    {
        --bonusCountdown;
        if (rtGames > 0)
            --rtGames;
        if (outcome != kOutcomeReplay)
            medals -= kBet;
        outcome = kOutcomeNone;

        std::int32_t flag = kFlagNone;
        if (specialControl == kControlNone)
            flag = DrawBonusFlag(setting);
        const std::int32_t role = DrawSmallRole(setting);

        if (role == kRoleReplay && rtGames == 0) {
            const int index = DrawRtLength();
            if (index < static_cast<int>(table_weights::kRtGames.size()))
                rtGames = table_weights::kRtGames[static_cast<std::size_t>(index)];
        }

        if (specialControl == kControlNone && bonusCountdown >= kControlMinCountdown)
            MaybeStartControl(flag, role);

        if (bonusCountdown != 0) {
            outcome = role;
        } else {
            if (chainStock > 0)
                bonusKind = kBonusBig;
            else if (specialControl == kControlBig)
                bonusKind = kBonusBig;
            else if (specialControl == kControlReg)
                bonusKind = kBonusReg;
            else
                bonusKind = DrawBonusKind(setting, mode) + 1;
            outcome = BonusWonOutcome(bonusKind);
        }

        medals += NormalGamePayout(outcome);
    }

    void PlayBonusGame()
    {
        outcome = kOutcomeNone;
        bonusEvent = kEventNone;
        if (bonusKind == kBonusBig)
            PlayBigGame();
        else if (bonusKind == kBonusReg)
            PlayRegGame();
    }

    // The draws: one number from the generator, reduced, looked up in one table.
    std::int32_t DrawSmallRole(std::int32_t s)
    {
        const int index = smallRoleTable[Index(s)].Pick(NumberMod(table_weights::kSmallRoleRange));
        return index < 5 ? index + 1 : kRoleNone;
    }
    std::int32_t DrawBonusFlag(std::int32_t s)
    {
        return bonusFlagTable[Index(s)].Pick(NumberMod(table_weights::kBonusFlagRange)) + 1;
    }
    std::int32_t DrawBigControl()
    {
        return bigControlTable.Pick(NumberMod(table_weights::kControlRange));
    }
    std::int32_t DrawRegControl()
    {
        return regControlTable.Pick(NumberMod(table_weights::kControlRange));
    }
    std::int32_t DrawCherryControl()
    {
        return cherryControlTable.Pick(NumberMod(table_weights::kControlRange));
    }
    std::int32_t DrawMatsuControl()
    {
        return matsuControlTable.Pick(NumberMod(table_weights::kControlRange));
    }
    std::int32_t DrawHazureControl()
    {
        return hazureControlTable.Pick(NumberMod(table_weights::kControlRange));
    }
    std::int32_t DrawBonusKind(std::int32_t s, std::int32_t m)
    {
        return bonusKindTable[ModeIndex(m) * 6 + Index(s)].Pick(
            NumberMod(table_weights::kBonusKindRange));
    }
    std::int32_t DrawNextMode(std::int32_t s, std::int32_t m)
    {
        return nextModeTable[ModeIndex(m) * 6 + Index(s)].Pick(
            NumberMod(table_weights::kNextModeRange));
    }
    std::int32_t DrawCountdown(std::int32_t s, std::int32_t m)
    {
        const int zone = countdownTable[CountdownTableIndex(s, m)].Pick(
            NumberMod(table_weights::kCountdownRange));
        // Every countdown table fills its whole range, so the zone is always a real one.
        const std::size_t z = static_cast<std::size_t>(zone);
        assert(z < table_weights::kZoneBase.size());
        if (z == 0)
            return table_weights::kZoneBase[0];
        return table_weights::kZoneBase[z] + random.NextRandom() % table_weights::kZoneSize[z];
    }
    std::int32_t DrawBigRole()
    {
        const int index = bigRoleTable.Pick(NumberMod(table_weights::kBigRoleRange));
        return index < 4 ? index + 1 : 0;
    }
    std::int32_t DrawSevenKind()
    {
        return sevenKindTable.Pick(NumberMod(table_weights::kSevenKindRange));
    }
    std::int32_t DrawJacRole()
    {
        return jacRoleTable.Pick(NumberMod(table_weights::kJacRoleRange));
    }
    std::int32_t DrawJacTawara()
    {
        return jacTawaraTable.Pick(NumberMod(table_weights::kJacTawaraRange));
    }
    std::int32_t DrawRtLength()
    {
        return rtLengthTable.Pick(NumberMod(table_weights::kRtLengthRange));
    }

    std::int32_t NextRandom() { return random.NextRandom(); }

    // Calls visit(table) for each of the 63 tables, in their declared order.
    template <class Visit>
    void ForEachTable(Visit&& visit) const
    {
        for (const auto& table : smallRoleTable)
            visit(table);
        for (const auto& table : bonusFlagTable)
            visit(table);
        for (const auto* table : { &bigControlTable, &regControlTable, &cherryControlTable,
                 &matsuControlTable, &hazureControlTable })
            visit(*table);
        for (const auto& table : bonusKindTable)
            visit(table);
        for (const auto& table : nextModeTable)
            visit(table);
        for (const auto& table : countdownTable)
            visit(table);
        for (const auto* table :
            { &bigRoleTable, &sevenKindTable, &jacRoleTable, &jacTawaraTable, &rtLengthTable })
            visit(*table);
    }

    // Which of the five countdown tables DrawCountdown uses: modes 0 and 1 have one for settings
    // 1 to 3 and one for 4 to 6, mode 2 one for every setting.
    static std::size_t CountdownTableIndex(std::int32_t s, std::int32_t m)
    {
        assert(IsValidSetting(s));
        if (ModeIndex(m) == 0)
            return s <= 3 ? 0 : 1;
        if (m == 1)
            return s <= 3 ? 2 : 3;
        return 4;
    }

    // State, in the machine's declared order.
    std::int32_t setting = 1;
    std::int32_t chainStock = 0;
    std::int32_t tawaraCount = 0;
    std::int32_t jacInCount = 0;
    std::int32_t panAward = 0;
    std::int32_t bonusEnded = 0;

    std::array<Rate_TBL<int>, 6> smallRoleTable;
    std::array<Rate_TBL<int>, 6> bonusFlagTable;
    Rate_TBL<int> bigControlTable;
    Rate_TBL<int> regControlTable;
    Rate_TBL<int> cherryControlTable;
    Rate_TBL<int> matsuControlTable;
    Rate_TBL<int> hazureControlTable;
    std::array<Rate_TBL<int>, 18> bonusKindTable;
    std::array<Rate_TBL<int>, 18> nextModeTable;
    std::array<Rate_TBL<int>, 5> countdownTable;
    Rate_TBL<int> bigRoleTable;
    Rate_TBL<int> sevenKindTable;
    Rate_TBL<int> jacRoleTable;
    Rate_TBL<int> jacTawaraTable;
    Rate_TBL<int> rtLengthTable;

    std::int32_t gamesSinceBonus = 0;
    std::int32_t bonusGame = 0;
    std::int32_t normalGames = 0;
    std::int32_t medals = 0;
    std::int32_t bonusCountdown = 0;
    std::int32_t specialControl = 0;
    std::int32_t mode = 0;
    std::int32_t outcome = 0;
    std::int32_t bonusKind = 0;
    std::int32_t bonusEvent = 0;
    std::int32_t rtGames = 0;

    Random random;

private:
    // The machine is defined for settings 1..6 and modes 0..2 only; callers guarantee it.
    static std::size_t Index(std::int32_t s)
    {
        assert(IsValidSetting(s));
        return static_cast<std::size_t>(s - 1);
    }
    static std::size_t ModeIndex(std::int32_t m)
    {
        assert(m >= 0 && m < kModeCount);
        return static_cast<std::size_t>(m);
    }

    // A number of the generator reduced mod `range`. The generator's numbers are never
    // negative, so the unsigned remainder is the same and folds to a mask for powers of two.
    std::int32_t NumberMod(std::int32_t range)
    {
        const auto number = static_cast<std::uint32_t>(random.NextRandom());
        return static_cast<std::int32_t>(number % static_cast<std::uint32_t>(range));
    }

    // The first game of a bonus chooses the mode: 3 after 特殊制御 松 or during an RT, kept for a
    // stocked BIG (which takes one from the stock), drawn otherwise. A running RT ends.
    void BeginBonus()
    {
        bonusGame = 1;
        if (specialControl == kControlMatsu || rtGames > 0) {
            mode = kMode3;
        } else if (chainStock > 0) {
            --chainStock;
        } else {
            mode = DrawNextMode(setting, mode);
        }
        specialControl = kControlNone;
        rtGames = 0;
    }

    // A bonus flag or a small role may start a 特殊制御 state, which replaces the countdown.
    void MaybeStartControl(std::int32_t flag, std::int32_t role)
    {
        if (flag == kFlagBig) {
            if (DrawBigControl() == 0)
                StartControl(kControlBig, kBigControlCountdown);
        } else if (flag == kFlagReg) {
            if (DrawRegControl() == 0)
                StartControl(kControlReg, kRegControlCountdown);
        } else if (role == kRoleCherry) {
            if (DrawCherryControl() == 0)
                StartControl(kControlCherry, 1 + random.NextRandom() % kShortControlGames);
        } else if (role == kRoleMatsu) {
            if (DrawMatsuControl() == 0)
                StartControl(kControlMatsu, 1 + random.NextRandom() % kShortControlGames);
        } else if (role == kRoleHazure) {
            if (DrawHazureControl() == 0)
                StartControl(kControlHazure, kHazureControlCountdown);
        }
    }

    void StartControl(std::int32_t control, std::int32_t countdown)
    {
        bonusCountdown = countdown;
        specialControl = control;
    }

    // An event of a bonus game and the 1G連 stock it adds.
    void Award(std::int32_t event)
    {
        bonusEvent = event;
        chainStock += kEventStock[static_cast<std::size_t>(event)];
    }

    static constexpr bool IsJacInGame(std::int32_t game)
    {
        return game == JacInGame(0) || game == JacInGame(1) || game == JacInGame(2);
    }
    static constexpr bool EndsJacRound(std::int32_t game)
    {
        return game == JacRoundLastGame(0) || game == JacRoundLastGame(1)
            || game == JacRoundLastGame(2);
    }

    void PlayBigGame()
    {
        if (bonusGame <= kBigFirstStageGames) {
            PlayBigFirstStageGame();
        } else if (IsJacInGame(bonusGame)) {
            // A JAC-IN game draws nothing: it pays and opens the round's count of 俵.
            medals -= kBet;
            tawaraCount = 0;
            medals += kBonusPayout;
            outcome = kOutcomeJacIn;
        } else {
            medals -= kJacBet;
            PlayJacGame();
        }
        if (EndsJacRound(bonusGame) && tawaraCount == kJacGamesPerRound)
            Award(kEventEightTawara);
        if (bonusGame == kBigFirstStageGames)
            SkipUnwonJacRounds();
        if (bonusGame == kBigLastGame) {
            // The パン award replaces any event of the same game; both add their stock.
            if (panAward != 0)
                Award(PanEvent(panAward));
            EndBonus();
        }
    }

    void PlayBigFirstStageGame()
    {
        medals -= kBet;
        switch (DrawBigRole()) {
        case kBigRoleTawara:
            medals += kBonusPayout;
            outcome = kOutcomeTawara;
            break;
        case kBigRoleSeven:
            medals += kBonusPayout;
            if (DrawSevenKind() == 0) {
                outcome = kOutcomeSevenSingle;
                Award(kEventSevenSingle);
            } else {
                outcome = kOutcomeSevenDouble;
                Award(kEventSevenDouble);
            }
            break;
        case kBigRoleJacIn:
            medals += kBonusPayout;
            outcome = kOutcomeJacIn;
            ++jacInCount;
            break;
        case kBigRoleHazure:
            outcome = kOutcomeHazure;
            Award(kEventBigHazure);
            break;
        default:
            break;
        }
    }

    // After the first stage: one JAC round per JAC-IN, at most three. The rounds not won are
    // skipped (the game number jumps past them) and each adds one to the パン award.
    void SkipUnwonJacRounds()
    {
        if (jacInCount < kMaxJacRounds) {
            panAward = kMaxJacRounds - jacInCount;
            bonusGame += panAward * kJacRoundGames;
        }
        jacInCount = 0;
    }

    void PlayRegGame()
    {
        if (bonusGame <= kRegGames) {
            medals -= kJacBet;
            if (bonusGame == 1)
                tawaraCount = 0;
            PlayJacGame();
        }
        if (bonusGame == kRegGames && tawaraCount == kJacGamesPerRound)
            Award(kEventEightTawara);
        if (bonusGame == kRegGames)
            EndBonus();
    }

    void PlayJacGame()
    {
        const std::int32_t role = DrawJacRole();
        if (role == kJacRoleWin) {
            medals += kBonusPayout;
            if (DrawJacTawara() == 0) {
                outcome = kOutcomeTawara;
                ++tawaraCount;
            } else {
                outcome = kOutcomeJac;
            }
        } else if (role == kJacRoleHazure) {
            outcome = kOutcomeJacHazure;
            Award(kEventJacHazure);
        }
    }

    // A bonus ends with a countdown of 1 while stock remains (the next normal game wins a
    // stocked BIG), or a new one drawn with the mode chosen at the bonus's start.
    void EndBonus()
    {
        if (chainStock != 0) {
            chainStock = std::min(chainStock, kMaxChainStock);
            bonusCountdown = 1;
        }
        if (chainStock == 0)
            bonusCountdown = DrawCountdown(setting, mode);
        bonusEnded = 1;
    }

    template <class Array>
    static Rate_TBL<int> Table(const Array& weights)
    {
        return Rate_TBL<int>(weights.begin(), weights.end());
    }

    // Fills the tables in their declared order.
    void FillTables()
    {
        namespace w = table_weights;
        for (std::size_t s = 0; s < 6; ++s)
            smallRoleTable[s] = Table(w::kSmallRole[s]);
        for (std::size_t s = 0; s < 6; ++s)
            bonusFlagTable[s] = Table(w::kBonusFlag[s]);
        bigControlTable = { w::kBigControl };
        regControlTable = { w::kRegControl };
        cherryControlTable = { w::kCherryControl };
        matsuControlTable = { w::kMatsuControl };
        hazureControlTable = { w::kHazureControl };
        for (std::size_t m = 0; m < 3; ++m)
            for (std::size_t s = 0; s < 6; ++s)
                bonusKindTable[m * 6 + s] = Table(w::kBonusKind[m][s]);
        for (std::size_t m = 0; m < 3; ++m)
            for (std::size_t s = 0; s < 6; ++s)
                nextModeTable[m * 6 + s] = Table(w::kNextMode[m][s]);
        countdownTable[0] = Table(w::kCountdownMode0Low);
        countdownTable[1] = Table(w::kCountdownMode0High);
        countdownTable[2] = Table(w::kCountdownMode1Low);
        countdownTable[3] = Table(w::kCountdownMode1High);
        countdownTable[4] = Table(w::kCountdownMode2);
        bigRoleTable = Table(w::kBigRole);
        sevenKindTable = Table(w::kSevenKind);
        jacRoleTable = Table(w::kJacRole);
        jacTawaraTable = Table(w::kJacTawara);
        rtLengthTable = Table(w::kRtLength);
    }
};

using Slot = BasicSlot<RandomSource>;
