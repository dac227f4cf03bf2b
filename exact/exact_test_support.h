#pragma once

#include "exact/exact_machine.h"

// A machine whose figures can be worked out by hand, for tests to change one part of at a time.
// Every setting and mode alike: small roles 俵 1/4, リプレイ 1/2, none 1/4; no bonus flag; BIG
// and REG drawn 1/2 each; the next mode 0, 1, 2 with 1/4, 1/2, 1/4; every countdown exactly 40
// games; no 特殊制御 hit; no RT (one of 20 games, never drawn). A BIG always wins three JAC
// rounds and a JAC game always pays as JAC, so no bonus adds stock.
inline ExactMachine HandMachine()
{
    ExactMachine machine;
    ExactMachine::Setting setting;
    setting.smallRole = { { 0, 16384, 0, 32768, 0 }, 65536 };
    setting.bonusFlag = { { 0, 0 }, 65536 };
    setting.bonusKind.fill({ { 64, 64 }, 128 });
    setting.nextMode.fill({ { 1, 2, 1 }, 4 });
    setting.countdown.fill({ { 1 }, 1 });
    machine.settings.fill(setting);
    machine.bigControl = { { 0 }, 4096 };
    machine.regControl = { { 0 }, 4096 };
    machine.cherryControl = { { 0 }, 4096 };
    machine.matsuControl = { { 0 }, 4096 };
    machine.hazureControl = { { 0 }, 4096 };
    machine.zoneBase = { 40 };
    machine.zoneSize = { 0 };
    machine.bigRole = { { 0, 0, 65536, 0 }, 65536 };
    machine.sevenKind = { { 1 }, 2 };
    machine.jacRole = { { 65536, 0 }, 65536 };
    machine.jacTawara = { { 0, 2 }, 2 };
    machine.rtLength = { { 0 }, 640 };
    machine.rtGames = { 20 };
    return machine;
}
