#pragma once

#include "simulation/game_history.h"

#include <cstdint>
#include <initializer_list>

// One game of a crafted history, written with designated initialisers in list order; omitted
// values are 0 (a normal game, no role, モード1).
struct TestGame
{
    std::int32_t playNum = 0;
    std::int32_t medal = 0;
    std::int32_t totalPlay = 0;
    std::int32_t mode = 0;
    std::int32_t bonus = 0;
    std::int32_t yaku = 0;
    std::int32_t control = 0;
    std::int32_t bonusPlay = 0;
    std::int32_t note = 0;
    std::int32_t rt = 0;

    operator GameHistory::Entry() const
    {
        return { playNum, medal, totalPlay, mode, bonus, yaku, control, bonusPlay, note, rt };
    }
};

inline GameHistory MakeHistory(std::initializer_list<TestGame> games)
{
    GameHistory history;
    for (const TestGame& game : games)
        history.push_back(game);
    return history;
}
