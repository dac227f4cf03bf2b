/*
 * Builds the play list's cell texts on demand from history entries: Cell and Row check the row
 * against the history's current size and pass the entry to one column switch, which maps codes
 * through the code-text tables and Remark.
 */
#include "results/play_list.h"

#include "machine/codes.h"
#include "results/code_texts.h"
#include "results/number_text.h"
#include "results/result_stats.h"

namespace {

std::string ColumnText(const GameHistory::Entry& e, std::size_t column)
{
    // A non-zero bonusPlay marks a bonus game, whose two game-count columns show "-".
    const bool normalGame = e.bonusPlay == 0;
    switch (column) {
    case 0:
        return normalGame ? IntegerText(e.totalPlay) : "-";
    case 1:
        return normalGame ? IntegerText(e.playNum) : "-";
    case 2:
        return std::string(RoleText(e.yaku));
    case 3:
        // A bonus kind other than none, BIG or REG gives an empty text rather than a mode.
        if (e.bonus == kBonusNone)
            return std::string(ModeText(e.mode));
        if (e.bonus == kBonusBig)
            return "BIG!";
        if (e.bonus == kBonusReg)
            return "REG!";
        return {};
    case 4:
        return IntegerText(e.medal);
    case 5:
        return IntegerText(e.rt);
    case 6:
        return PlayListTexts::Remark(e);
    default:
        return {};
    }
}

}

std::string PlayListTexts::Remark(const GameHistory::Entry& e)
{
    // Of the three rules (bonus cause, event, 特殊制御) a later one replaces an earlier one, so
    // they are tried from the last: the first that applies decides.
    const std::string_view control = ControlName(e.control);
    if (!control.empty())
        return "RT解除[" + std::string(control) + "]";
    const std::string_view event = EventText(e.note);
    if (!event.empty())
        return std::string(event);
    // An out-of-range control code gives no control text yet is not kControlNone, so it suppresses
    // the cause too: control 7 on a BIG win gives an empty remark.
    if ((e.yaku == kOutcomeBigWon || e.yaku == kOutcomeRegWon) && e.control == kControlNone)
        return e.playNum == 1 ? "1G連" : "RT解除[規定RT]";
    return {};
}

std::string PlayListTexts::Cell(std::size_t row, std::size_t column) const
{
    if (row >= size() || column >= kColumnCount)
        return {};
    return ColumnText(history_->at(row), column);
}

std::array<std::string, PlayListTexts::kColumnCount> PlayListTexts::Row(std::size_t row) const
{
    std::array<std::string, kColumnCount> texts;
    if (row >= size())
        return texts;
    // The entry is fetched once and reused for all seven columns.
    const GameHistory::Entry e = history_->at(row);
    for (std::size_t column = 0; column < kColumnCount; ++column)
        texts[column] = ColumnText(e, column);
    return texts;
}
