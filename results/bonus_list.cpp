#include "results/bonus_list.h"

#include "machine/codes.h"
#include "results/code_texts.h"
#include "results/number_text.h"
#include "results/result_stats.h"

#include <optional>

std::vector<BonusRow> BuildBonusRows(const GameHistory& history)
{
    std::vector<BonusRow> rows;
    const std::size_t n = history.size();
    std::optional<std::size_t> open; // index into rows of the row waiting for its yield

    for (std::size_t i = 0; i < n; ++i) {
        if (history.BonusPlayHist[i] != 0)
            continue;
        if (open && history.PlayNumHist[i] == 1) {
            BonusRow& row = rows[*open];
            // The medals paid on the winning game plus the net medals of the bonus games.
            const std::int64_t yield = std::int64_t { history.MedalHist[i - 1] }
                - history.MedalHist[row.entry] + kBonusPayout;
            row.cells[6] = IntegerText(yield);
            open.reset();
        }
        const std::int32_t role = history.YakuHist[i];
        if (role != kOutcomeBigWon && role != kOutcomeRegWon)
            continue;
        BonusRow row;
        row.entry = i;
        row.cells[0] = IntegerText(history.TotalPlayHist[i]);
        row.cells[1] = IntegerText(history.PlayNumHist[i]);
        row.cells[2] = RoleText(role);
        row.cells[3] = BonusCauseName(BonusCauseOf(history.ControlHist[i], history.PlayNumHist[i]));
        row.cells[4] = history.RTHist[i] != 0 ? "○" : "×";
        // The mode the machine takes when the bonus starts; a win on the last entry has none.
        if (i + 1 < n)
            row.cells[5] = ModeText(history.ModeHist[i + 1]);
        open = rows.size();
        rows.push_back(std::move(row));
    }
    return rows;
}
