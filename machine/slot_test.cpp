// The rules of a normal and a bonus game, on crafted machine states with scripted numbers.
#include "testing/scripted_random.h"

#include <gtest/gtest.h>

namespace {

// Numbers that select a result of a mod-65536 draw at setting 1 (the high bits must be ignored).
constexpr std::int32_t kHigh16 = 0x7fff0000;
constexpr std::int32_t kFlagBigNumber = kHigh16 + 0;
constexpr std::int32_t kFlagRegNumber = kHigh16 + 270;
constexpr std::int32_t kNoFlagNumber = kHigh16 + 540;
constexpr std::int32_t kCherryNumber = kHigh16 + 0;
constexpr std::int32_t kTawaraNumber = kHigh16 + 800;
constexpr std::int32_t kMatsuNumber = kHigh16 + 6700;
constexpr std::int32_t kReplayNumber = kHigh16 + 7400;
constexpr std::int32_t kHazureNumber = kHigh16 + 16392;
constexpr std::int32_t kNoRoleNumber = kHigh16 + 65535;
constexpr std::int32_t kControlHit = 0;
constexpr std::int32_t kControlMiss = 4095;
// Bonus-game numbers.
constexpr std::int32_t kBigTawara = 0;
constexpr std::int32_t kBigSeven = 50584;
constexpr std::int32_t kBigJacIn = 50969;
constexpr std::int32_t kBigHazure = 65535;
constexpr std::int32_t kJacWin = 0;
constexpr std::int32_t kJacMiss = 65535;
constexpr std::int32_t kShowTawara = 0;
constexpr std::int32_t kShowJac = 1;

// A machine at setting 1, mode 0, in normal play with a long countdown.
ScriptedSlot NormalPlay(std::int32_t countdown = 500)
{
    ScriptedSlot slot { ScriptedRandom() };
    slot.setting = 1;
    slot.bonusCountdown = countdown;
    return slot;
}

void ExpectScriptUsed(const ScriptedSlot& slot)
{
    EXPECT_EQ(slot.random.Left(), 0u) << "the machine drew fewer numbers than scripted";
}

} // namespace

TEST(Slot, ConstructionSetsSettingOneAndZeroes)
{
    const Slot slot { RandomSource(7) };
    EXPECT_EQ(slot.GetSetting(), 1);
    EXPECT_EQ(slot.bonusCountdown, 0);
    EXPECT_EQ(slot.medals, 0);
    EXPECT_EQ(slot.outcome, 0);
}

TEST(Slot, SetSettingAndResetDrawTheCountdownWithTheModeBeforeTheCall)
{
    ScriptedSlot slot { ScriptedRandom() };
    slot.mode = 2;
    slot.outcome = kOutcomeReplay;
    slot.bonusGame = 9;
    // Mode 2's table: number 4095 is zone 5 (130..193), offset 63 gives 193.
    slot.random.Push({ 4095, 63 });
    slot.SetSetting(4);
    EXPECT_EQ(slot.bonusCountdown, 193);
    EXPECT_EQ(slot.mode, 0);
    EXPECT_EQ(slot.GetSetting(), 4);
    // Now in mode 0, settings 4-6: number 4095 is zone 25 (1794..1921).
    slot.random.Push({ 4095, 127 });
    slot.Reset();
    EXPECT_EQ(slot.bonusCountdown, 1921);
    // Reset leaves the last outcome and bonus game number.
    EXPECT_EQ(slot.outcome, kOutcomeReplay);
    EXPECT_EQ(slot.bonusGame, 9);
    ExpectScriptUsed(slot);
}

TEST(Slot, NormalGameDrawOrderFlagRoleControlOffset)
{
    ScriptedSlot slot = NormalPlay();
    // Flag (none), small role (cherry), cherry control (hit), countdown offset 2 -> 3 games.
    slot.random.Push({ kNoFlagNumber, kCherryNumber, kControlHit, 0x7ffffffe });
    slot.Play();
    EXPECT_EQ(slot.specialControl, kControlCherry);
    EXPECT_EQ(slot.bonusCountdown, 3);
    EXPECT_EQ(slot.outcome, kOutcomeCherry);
    EXPECT_EQ(slot.medals, -3 + 4);
    EXPECT_EQ(slot.normalGames, 1);
    EXPECT_EQ(slot.gamesSinceBonus, 1);
    ExpectScriptUsed(slot);

    // Under special control no flag is drawn: one number (the role) per game.
    slot.random.Push({ kMatsuNumber });
    slot.Play();
    EXPECT_EQ(slot.outcome, kOutcomeMatsu);
    EXPECT_EQ(slot.bonusCountdown, 2);
    ExpectScriptUsed(slot);
}

TEST(Slot, SpecialControlStarts)
{
    struct Case
    {
        const char* name;
        std::initializer_list<std::int32_t> numbers;
        std::int32_t control;
        std::int32_t countdown;
    };
    const Case cases[] = {
        { "big flag", { kFlagBigNumber, kNoRoleNumber, kControlHit }, kControlBig, 1 },
        { "big flag, miss", { kFlagBigNumber, kCherryNumber, kControlMiss }, kControlNone, 499 },
        { "reg flag", { kFlagRegNumber, kNoRoleNumber, kControlHit }, kControlReg, 3 },
        { "cherry", { kNoFlagNumber, kCherryNumber, kControlHit, 3 }, kControlCherry, 4 },
        { "matsu", { kNoFlagNumber, kMatsuNumber, kControlHit, 0 }, kControlMatsu, 1 },
        { "matsu, miss", { kNoFlagNumber, kMatsuNumber, 25 }, kControlNone, 499 },
        { "hazure", { kNoFlagNumber, kHazureNumber, kControlMiss }, kControlHazure, 32 },
        { "tawara", { kNoFlagNumber, kTawaraNumber }, kControlNone, 499 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSlot slot = NormalPlay();
        slot.random.Push(c.numbers);
        slot.Play();
        EXPECT_EQ(slot.specialControl, c.control);
        EXPECT_EQ(slot.bonusCountdown, c.countdown);
        ExpectScriptUsed(slot);
    }
}

TEST(Slot, NoControlWithThirtyOneGamesLeft)
{
    ScriptedSlot slot = NormalPlay(32);
    slot.random.Push({ kFlagBigNumber, kNoRoleNumber }); // no control draw follows
    slot.Play();
    EXPECT_EQ(slot.bonusCountdown, 31);
    EXPECT_EQ(slot.specialControl, kControlNone);
    ExpectScriptUsed(slot);
}

TEST(Slot, ReplayStartsAnRtAndGivesTheNextGameFree)
{
    ScriptedSlot slot = NormalPlay();
    slot.random.Push({ kNoFlagNumber, kReplayNumber, 640 * 1000 + 8 }); // RT entry 1: 40 games
    slot.Play();
    EXPECT_EQ(slot.rtGames, 40);
    EXPECT_EQ(slot.medals, -3);
    slot.random.Push({ kNoFlagNumber, kReplayNumber }); // RT running: no RT draw
    slot.Play();
    EXPECT_EQ(slot.medals, -3); // no bet after a replay; a replay pays nothing
    EXPECT_EQ(slot.rtGames, 39);
    ExpectScriptUsed(slot);
}

TEST(Slot, RtEndingByCountCanRestartInTheSameGame)
{
    ScriptedSlot slot = NormalPlay();
    slot.rtGames = 1;
    slot.random.Push({ kNoFlagNumber, kReplayNumber, 15 }); // entry 3: 60 games
    slot.Play();
    EXPECT_EQ(slot.rtGames, 60);
    ExpectScriptUsed(slot);
}

TEST(Slot, BonusWonWhenTheCountdownRunsOut)
{
    struct Case
    {
        const char* name;
        std::int32_t control;
        std::int32_t chainStock;
        std::initializer_list<std::int32_t> numbers;
        std::int32_t bonusKind;
    };
    const Case cases[] = {
        // Mode 0 setting 1: bonus kind numbers 0..77 give BIG, 78..127 REG.
        { "drawn BIG", kControlNone, 0, { kNoFlagNumber, kNoRoleNumber, 77 }, kBonusBig },
        { "drawn REG", kControlNone, 0, { kNoFlagNumber, kNoRoleNumber, 78 }, kBonusReg },
        { "stock", kControlNone, 2, { kNoFlagNumber, kNoRoleNumber }, kBonusBig },
        { "stock beats control 2", kControlReg, 1, { kNoRoleNumber }, kBonusBig },
        { "control 1", kControlBig, 0, { kNoRoleNumber }, kBonusBig },
        { "control 2", kControlReg, 0, { kNoRoleNumber }, kBonusReg },
        { "control 3", kControlCherry, 0, { kNoRoleNumber, 127 }, kBonusReg },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSlot slot = NormalPlay(1);
        slot.specialControl = c.control;
        slot.chainStock = c.chainStock;
        slot.random.Push(c.numbers);
        slot.Play();
        EXPECT_EQ(slot.bonusKind, c.bonusKind);
        EXPECT_EQ(slot.outcome, c.bonusKind + 5);
        EXPECT_EQ(slot.medals, -3 + 15);
        EXPECT_EQ(slot.bonusGame, 0);
        ExpectScriptUsed(slot);
    }
}

TEST(Slot, ReplayOnTheWinningGameStartsAnRtThatSendsTheBonusToModeThree)
{
    ScriptedSlot slot = NormalPlay(1);
    slot.random.Push({ kNoFlagNumber, kReplayNumber, 0, 0 }); // RT 20, then BIG
    slot.Play();
    EXPECT_EQ(slot.outcome, kOutcomeBigWon);
    EXPECT_EQ(slot.rtGames, 20);
    // The first BIG game: mode 3 without a next-mode draw, RT ended, bet 3 (no free game).
    slot.random.Push({ kBigTawara });
    slot.Play();
    EXPECT_EQ(slot.mode, kMode3);
    EXPECT_EQ(slot.rtGames, 0);
    EXPECT_EQ(slot.bonusGame, 1);
    EXPECT_EQ(slot.medals, 12 - 3 + 15);
    EXPECT_EQ(slot.normalGames, 1);
    ExpectScriptUsed(slot);
}

TEST(Slot, FirstBonusGameChoosesTheMode)
{
    // Matsu control: mode 3 without a draw.
    ScriptedSlot matsu = NormalPlay();
    matsu.bonusKind = kBonusReg;
    matsu.specialControl = kControlMatsu;
    matsu.random.Push({ kJacWin, kShowJac });
    matsu.Play();
    EXPECT_EQ(matsu.mode, kMode3);
    EXPECT_EQ(matsu.specialControl, kControlNone);
    ExpectScriptUsed(matsu);

    // Stock: one stocked BIG is used and the mode stays.
    ScriptedSlot stocked = NormalPlay();
    stocked.bonusKind = kBonusBig;
    stocked.mode = 1;
    stocked.chainStock = 3;
    stocked.random.Push({ kBigTawara });
    stocked.Play();
    EXPECT_EQ(stocked.mode, 1);
    EXPECT_EQ(stocked.chainStock, 2);
    ExpectScriptUsed(stocked);

    // Otherwise the next mode is drawn first (mode 0 setting 1: 8..115 gives mode 1).
    ScriptedSlot drawn = NormalPlay();
    drawn.bonusKind = kBonusBig;
    drawn.specialControl = kControlBig;
    drawn.random.Push({ 8, kBigTawara });
    drawn.Play();
    EXPECT_EQ(drawn.mode, 1);
    ExpectScriptUsed(drawn);
}

namespace {

// Plays a whole BIG whose first stage shows `jacIns` JAC-INs (then 俵), with every JAC game a
// plain JAC win. Returns the number of games and leaves the machine after the last one.
int PlayBig(ScriptedSlot& slot, int jacIns)
{
    slot.bonusKind = kBonusBig;
    slot.specialControl = kControlMatsu; // mode 3, no next-mode draw
    int games = 0;
    while (slot.bonusEnded == 0) {
        const std::int32_t next = slot.bonusGame + 1;
        if (next <= 27) {
            slot.random.Push({ next <= jacIns ? kBigJacIn : kBigTawara });
        } else if (next != 28 && next != 37 && next != 46) {
            slot.random.Push({ kJacWin, kShowJac });
        }
        if (next == 54 && jacIns >= 3)
            slot.random.Push({ 0 }); // the new countdown: mode 3 zone 0
        slot.Play();
        ++games;
        EXPECT_NE(slot.outcome, kOutcomeNone);
        if (games > 60)
            break;
    }
    return games;
}

} // namespace

TEST(Slot, BigLengthAndPanAwardByJacIns)
{
    struct Case
    {
        int jacIns;
        int games;
        std::int32_t lastEvent;
        std::int32_t stock;
    };
    const Case cases[] = {
        { 0, 27, kEventPan0, 3 },
        { 1, 36, kEventPan1, 2 },
        { 2, 45, kEventPan2, 1 },
        { 3, 54, kEventNone, 0 },
        { 5, 54, kEventNone, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jacIns);
        ScriptedSlot slot = NormalPlay();
        EXPECT_EQ(PlayBig(slot, c.jacIns), c.games);
        EXPECT_EQ(slot.bonusGame, 54);
        EXPECT_EQ(slot.bonusEvent, c.lastEvent);
        EXPECT_EQ(slot.chainStock, c.stock);
        EXPECT_EQ(slot.bonusCountdown, 1); // stock, or mode 3 zone 0
        EXPECT_EQ(slot.bonusEnded, 1);
        EXPECT_EQ(slot.jacInCount, 0);
        // 27 first-stage games net +12 each; a JAC round nets +12 then 8 x +14.
        const int rounds = c.jacIns < 3 ? c.jacIns : 3;
        EXPECT_EQ(slot.medals, 27 * 12 + rounds * (12 + 8 * 14));
        ExpectScriptUsed(slot);
    }
}

TEST(Slot, SevensAndHazureInTheFirstStageAddStock)
{
    ScriptedSlot slot = NormalPlay();
    slot.bonusKind = kBonusBig;
    slot.specialControl = kControlMatsu;
    slot.random.Push({ kBigSeven, 0, kBigSeven, 57367, kBigHazure });
    slot.Play();
    EXPECT_EQ(slot.outcome, kOutcomeSevenSingle);
    EXPECT_EQ(slot.bonusEvent, kEventSevenSingle);
    slot.Play();
    EXPECT_EQ(slot.outcome, kOutcomeSevenDouble);
    EXPECT_EQ(slot.bonusEvent, kEventSevenDouble);
    slot.Play();
    EXPECT_EQ(slot.outcome, kOutcomeHazure);
    EXPECT_EQ(slot.bonusEvent, kEventBigHazure);
    EXPECT_EQ(slot.chainStock, 1 + 2 + 3);
    EXPECT_EQ(slot.medals, 12 + 12 - 3);
    ExpectScriptUsed(slot);
}

TEST(Slot, EightTawaraInARegAndStockCap)
{
    struct Case
    {
        int tawara;
        std::int32_t stockBefore;
        std::int32_t event;
        std::int32_t stockAfter;
    };
    const Case cases[] = {
        { 8, 0, kEventEightTawara, 1 },
        { 7, 0, kEventNone, 0 },
        { 8, 5, kEventEightTawara, 4 }, // 6 is cut to 4
        { 7, 6, kEventNone, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tawara << " tawara, stock " << c.stockBefore);
        ScriptedSlot slot = NormalPlay();
        slot.bonusKind = kBonusReg;
        slot.specialControl = kControlMatsu;
        slot.tawaraCount = 5; // left from an earlier bonus: the REG's first game clears it
        for (int game = 1; game <= 8; ++game) {
            slot.random.Push({ kJacWin, game <= c.tawara ? kShowTawara : kShowJac });
            if (game == 8 && c.stockAfter == 0)
                slot.random.Push({ 4095, 63 }); // new countdown in mode 3: 193
            slot.Play();
            if (game == 1)
                slot.chainStock += c.stockBefore;
        }
        EXPECT_EQ(slot.bonusEvent, c.event);
        EXPECT_EQ(slot.chainStock, c.stockAfter);
        EXPECT_EQ(slot.bonusCountdown, c.stockAfter > 0 ? 1 : 193);
        EXPECT_EQ(slot.bonusEnded, 1);
        EXPECT_EQ(slot.medals, 8 * 14);
        ExpectScriptUsed(slot);
    }
}

TEST(Slot, EightTawaraInAJacRoundAndJacHazure)
{
    ScriptedSlot slot = NormalPlay();
    slot.bonusKind = kBonusBig;
    slot.specialControl = kControlMatsu;
    // 27 first-stage games with three JAC-INs; then rounds: all 俵, one JAC ハズレ, plain.
    for (int game = 1; game <= 27; ++game)
        slot.random.Push({ game <= 3 ? kBigJacIn : kBigTawara });
    for (int i = 0; i < 8; ++i)
        slot.random.Push({ kJacWin, kShowTawara });
    slot.random.Push({ kJacMiss });
    for (int i = 0; i < 7; ++i)
        slot.random.Push({ kJacWin, kShowTawara });
    for (int i = 0; i < 8; ++i)
        slot.random.Push({ kJacWin, kShowJac });
    std::int32_t eightTawaraGame = 0;
    std::int32_t jacHazureGame = 0;
    while (slot.bonusEnded == 0 && slot.random.Left() > 0) {
        slot.Play();
        if (slot.bonusEvent == kEventEightTawara)
            eightTawaraGame = slot.bonusGame;
        if (slot.bonusEvent == kEventJacHazure)
            jacHazureGame = slot.bonusGame;
    }
    EXPECT_EQ(eightTawaraGame, 36);
    EXPECT_EQ(jacHazureGame, 38);
    EXPECT_EQ(slot.chainStock, 2);
    EXPECT_EQ(slot.bonusEnded, 1);
    ExpectScriptUsed(slot);
}

TEST(Slot, PlayAfterABonusClearsItsFields)
{
    ScriptedSlot slot = NormalPlay();
    slot.bonusKind = kBonusBig;
    slot.bonusGame = 54;
    slot.bonusEnded = 1;
    slot.bonusEvent = kEventPan0;
    slot.panAward = 3;
    slot.chainStock = 3;
    slot.bonusCountdown = 1;
    slot.gamesSinceBonus = 77;
    slot.outcome = kOutcomeTawara;
    // The stocked BIG is won in this normal game, without a bonus-kind draw.
    slot.random.Push({ kNoFlagNumber, kNoRoleNumber });
    slot.Play();
    EXPECT_EQ(slot.gamesSinceBonus, 1);
    EXPECT_EQ(slot.bonusGame, 0);
    EXPECT_EQ(slot.bonusEvent, kEventNone);
    EXPECT_EQ(slot.panAward, 0);
    EXPECT_EQ(slot.bonusKind, kBonusBig);
    EXPECT_EQ(slot.outcome, kOutcomeBigWon);
    ExpectScriptUsed(slot);
}
