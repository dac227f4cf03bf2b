#include "runs/run_tally.h"

namespace {

// Medals paid for each outcome code: in a normal game and in a bonus game, as the machine pays.
constexpr std::array<std::array<std::int64_t, RunTally::kOutcomeCount>, 2> kPayout = [] {
    std::array<std::array<std::int64_t, RunTally::kOutcomeCount>, 2> payout {};
    for (std::size_t code = 0; code < RunTally::kOutcomeCount; ++code) {
        payout[0][code] = NormalGamePayout(static_cast<std::int32_t>(code));
        payout[1][code] = BonusGamePayout(static_cast<std::int32_t>(code));
    }
    return payout;
}();

}

RunRow RunTally::Row(const Slot& slot, std::int64_t run) const
{
    RunRow row;
    row.run = run;
    row.setting = slot.GetSetting();
    row.games = slot.normalGames;
    for (std::size_t kind = 0; kind < outcomes.size(); ++kind) {
        for (std::size_t code = 0; code < kOutcomeCount; ++code) {
            row.allGames += outcomes[kind][code];
            row.medalsOut += outcomes[kind][code] * kPayout[kind][code];
        }
    }
    // The balance is payouts less bets, so the bets follow from it without a count per game.
    row.medals = slot.medals;
    row.medalsIn = row.medalsOut - row.medals;
    row.big = static_cast<std::int32_t>(outcomes[0][kOutcomeBigWon]);
    row.reg = static_cast<std::int32_t>(outcomes[0][kOutcomeRegWon]);
    row.bigFirst = bigFirst;
    row.chain = chain;
    row.maxDrought = std::max(maxDrought, slot.gamesSinceBonus);
    for (std::size_t i = 0; i < row.koyaku.size(); ++i)
        row.koyaku[i] = static_cast<std::int32_t>(outcomes[0][kOutcomeCherry + i]);
    return row;
}
