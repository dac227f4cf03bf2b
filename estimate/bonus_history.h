#pragma once

#include "machine/codes.h"
#include "simulation/game_history.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One bonus as a data counter lists it: its kind and the normal games from the end of the
// bonus before it (or from the start of the counting) through the game that won it.
struct HistoryBonus
{
    std::int32_t kind = kBonusBig; // kBonusBig or kBonusReg
    std::int32_t games = 1;

    bool operator==(const HistoryBonus&) const = default;
};

// Where the counting of a history began: at a reset (朝一 after 設定変更: the first stretch is
// played in mode 0 without stock, as every run of the program starts), or at a normal game of a
// machine that has been playing for a long time, nothing known of the games before it.
enum class HistoryStart { Reset, Middle };

// What a data counter shows: the bonuses in order and the normal games since the last one
// (the stretch still running, which says only that it is longer than that); and, when the
// player counted it, the 純ハズレ shown over all those games.
struct BonusHistory
{
    std::vector<HistoryBonus> bonuses;
    std::int32_t trailingGames = 0;
    HistoryStart start = HistoryStart::Reset;
    std::optional<std::int32_t> hazure = std::nullopt;

    bool operator==(const BonusHistory&) const = default;
};

// The bonuses typed as comma-separated items "B<games>" or "R<games>" (e.g. "B123,R45,B1"; the
// letter in either case, spaces around an item allowed, the number through the program's
// integer conversion); an empty text is no bonus. Or the message that names the first item
// that is not one.
std::variant<std::vector<HistoryBonus>, std::string> ParseHistoryText(std::string_view text);

// The text form ParseHistoryText reads back.
std::string HistoryItemsText(const std::vector<HistoryBonus>& bonuses);

// A history as pasted or typed in a box of several lines, as ParseHistoryText reads it: line
// breaks separate items as commas do, each item is trimmed of spaces and tabs, and empty items
// (a blank line, a comma at the end) are dropped. What is left of an item is not read here, so
// a wrong item keeps its text for the parser's message.
std::string PastedHistoryText(std::string_view pasted);

// The history of `games` normal games with these bonuses (and `hazure` 純ハズレ, when counted):
// the trailing games are what the bonuses leave of `games`. Or the message when no machine can
// show it or the estimate cannot take it: a bonus's games outside 1..kMaxCountdown, bonuses
// longer than `games` together, kMaxCountdown trailing games or more (no stretch is longer than
// kMaxCountdown), 純ハズレ below 0 or above the games that won no bonus, or 純ハズレ counted
// from the middle of a day (docs/ESTIMATION.md says why).
std::variant<BonusHistory, std::string> MakeBonusHistory(std::int32_t games,
    std::vector<HistoryBonus> bonuses, HistoryStart start,
    std::optional<std::int32_t> hazure = std::nullopt);

// Why the history cannot be one the machine shows or the estimate takes (as MakeBonusHistory
// says it), or nullopt.
std::optional<std::string> CheckBonusHistory(const BonusHistory& history);

// The bonus list of a recorded run: every normal game that won a bonus, with its kind and its
// PLAY数2 (the games since the bonus before it), in order.
std::vector<HistoryBonus> BonusesOfRun(const GameHistory& history);

// "ゲーム数:8000  BIG:24  REG:14  最終ボーナス後:123  数え始め:リセット" for a history of 8000
// games ("数え始め:途中" from the middle of a day), with "  純ハズレ:7" after REG when counted.
std::string HistoryCountsText(const BonusHistory& history);
