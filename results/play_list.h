#pragma once

#include "results/list_column.h"
#include "simulation/game_history.h"

#include <array>
#include <cstddef>
#include <string>

// The texts of the play list ("PLAY情報"), one row per history entry, built on request from
// the history it is given. It keeps no texts: a row costs nothing until it is asked for. The
// history must outlive it; the row count follows the history's current size.
class PlayListTexts
{
public:
    static constexpr std::size_t kColumnCount = 7;
    static constexpr std::array<ListColumn, kColumnCount> kColumns { {
        { "PLAY数", 60 },
        { "PLAY数2", 60 },
        { "確定役", 70 },
        { "モード", 70 },
        { "メダル数", 70 },
        { "特殊制御", 70 },
        { "備考", 150 },
    } };

    PlayListTexts() = default;
    explicit PlayListTexts(const GameHistory& history)
        : history_(&history)
    {
    }

    // Points the texts at another history (nullptr: no rows).
    void SetHistory(const GameHistory* history) { history_ = history; }

    std::size_t size() const { return history_ ? history_->size() : 0; }

    // The text of one cell; "" for a row or column out of range.
    std::string Cell(std::size_t row, std::size_t column) const;

    // The seven texts of a row; all "" for a row out of range.
    std::array<std::string, kColumnCount> Row(std::size_t row) const;

    // The remark (備考) of one entry.
    static std::string Remark(const GameHistory::Entry& entry);

private:
    const GameHistory* history_ = nullptr;
};
