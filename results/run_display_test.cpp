/*
 * Checks that the display computed from a game history hands out list tables whose rows match what
 * the results and play texts give when computed straight from that history.
 * ExpectListsShowTheResults builds each list's expected rows from its own source: the play list
 * texts, the bonus rows, or the matching summary table padded to the column count. It then
 * compares them cell by cell and checks that no cell is wider than the widest texts kept for its
 * column. The tests run this on simulated histories, an empty history and a hand-built one. They
 * also check that tables outlive the display, and that a null display gives tables of headers
 * alone.
 */
#include "machine/codes.h"
#include "results/play_list.h"
#include "results/run_display.h"
#include "results/test_history.h"
#include "results/widest_texts.h"
#include "simulation/simulation_run.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Starts at zero, so a column with no widest texts gives 0, and any cell with text in that column
// fails the width check.
std::size_t MaxCells(const std::vector<std::string>& texts)
{
    std::size_t widest = 0;
    for (const std::string& text : texts)
        widest = std::max(widest, TextCells(text));
    return widest;
}

// rowTexts writes into the vector it is handed, so the vector is sized to the header count first
// to get one text per column.
std::vector<std::string> TableRow(const TextTable& table, std::size_t row)
{
    std::vector<std::string> cells(table.headers.size());
    table.rowTexts(row, cells);
    return cells;
}

// Every row of each list as its table gives it, and the rows the display's sources hold.
void ExpectListsShowTheResults(const RunDisplay& computed, const GameHistory& history)
{
    // RunListTable takes a shared display, so the computed value is copied into one here.
    const auto display = std::make_shared<const RunDisplay>(computed);
    // Recomputed independently from the history, so the display's own results are checked against
    // a second computation rather than against themselves.
    const Results expected = ComputeResults(history);
    ASSERT_EQ(*display->results, expected);
    ASSERT_EQ(*display->history, history);

    const PlayListTexts playTexts(history);
    // Lists are visited by index: the play list, the bonus list, then the summary lists, whose
    // index minus kListRen picks the matching summary table.
    for (std::size_t l = 0; l < kListCount; ++l) {
        const auto list = static_cast<ListIndex>(l);
        SCOPED_TRACE(l);
        const TextTable table = RunListTable(display, list);
        const auto columns = RunListColumns(list);
        ASSERT_EQ(table.headers.size(), columns.size());
        for (std::size_t c = 0; c < columns.size(); ++c)
            EXPECT_EQ(table.headers[c], columns[c].header);

        std::vector<std::vector<std::string>> rows;
        if (list == kListPlay) {
            for (std::size_t r = 0; r < playTexts.size(); ++r) {
                const auto cells = playTexts.Row(r);
                rows.emplace_back(cells.begin(), cells.end());
            }
        } else if (list == kListBonus) {
            for (const BonusRow& row : expected.bonusRows)
                rows.emplace_back(row.cells.begin(), row.cells.end());
        } else {
            // This offset relies on the summary lists following kListRen in the same order as the
            // summary tables.
            const SummaryTable& summary = expected.tables[l - kListRen];
            EXPECT_EQ(summary.columns, std::vector<ListColumn>(columns.begin(), columns.end()));
            for (std::vector<std::string> row : summary.rows) {
                // Pads a short row with empty strings, which is what a summary table's text shows
                // for the missing cells.
                row.resize(columns.size());
                rows.push_back(row);
            }
        }
        ASSERT_EQ(table.rowCount, rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::vector<std::string> cells = TableRow(table, r);
            ASSERT_EQ(cells, rows[r]) << "row " << r;
            // No cell is wider than the widest texts of its column.
            ASSERT_EQ(display->widestTexts[l].size(), columns.size());
            // A cell wider than every widest text of its column would be cut off or would make the
            // column too narrow.
            for (std::size_t c = 0; c < cells.size(); ++c)
                ASSERT_LE(TextCells(cells[c]), MaxCells(display->widestTexts[l][c]))
                    << "row " << r << " column " << c;
        }
    }
}

} // namespace

TEST(RunDisplay, ListsShowTheResultsAndTheirWidestTexts)
{
    // Two seeds give two different histories, so the check does not rest on one run's rows.
    for (const std::uint32_t seed : { 5u, 77u }) {
        SCOPED_TRACE(seed);
        Slot slot { RandomSource(seed) };
        auto history = std::make_shared<GameHistory>();
        // A long run, so that every list, including the bonus and summary lists, gets many rows.
        RunSimulation(slot, 20000, { true, 0 }, *history);
        ExpectListsShowTheResults(ComputeRunDisplay(history), *history);
    }
    // A file holding a header alone shows empty lists, and tables of zero counts.
    const auto empty = std::make_shared<const GameHistory>();
    // A history with no games still yields a display.
    const RunDisplay none = ComputeRunDisplay(empty);
    // With no bonus in the history, none can be completed.
    EXPECT_EQ(none.completedBonuses, 0);
    ExpectListsShowTheResults(none, *empty);
}

TEST(RunDisplay, CountsTheBonusesWhoseYieldIsKnown)
{
    // A BIG completed by the next normal game, then a REG the history ends inside.
    const auto history = std::make_shared<const GameHistory>(MakeHistory({
        { .playNum = 150,
            .medal = -100,
            .totalPlay = 150,
            .mode = 1,
            .bonus = kBonusBig,
            .yaku = kOutcomeBigWon },
        { .medal = 80,
            .totalPlay = 150,
            .mode = 2,
            .bonus = kBonusBig,
            .yaku = kOutcomeJac,
            .bonusPlay = 1 },
        { .playNum = 1, .medal = 77, .totalPlay = 151 },
        { .playNum = 2, .medal = 74, .totalPlay = 152, .bonus = kBonusReg, .yaku = kOutcomeRegWon },
        { .medal = 90,
            .totalPlay = 152,
            .mode = 1,
            .bonus = kBonusReg,
            .yaku = kOutcomeJac,
            .bonusPlay = 1 },
    }));
    // Both bonuses get a row, but only the BIG is followed by a normal game, so only its yield is
    // known. The REG is the last bonus and the history ends inside it.
    const RunDisplay display = ComputeRunDisplay(history);
    ASSERT_EQ(display.results->bonusRows.size(), 2u);
    EXPECT_EQ(display.completedBonuses, 1);
    ExpectListsShowTheResults(display, *history);
}

TEST(RunDisplay, TablesOutliveTheDisplayAndStandAloneWithoutOne)
{
    Slot slot { RandomSource(9) };
    auto history = std::make_shared<GameHistory>();
    RunSimulation(slot, 3000, { false, 6 }, *history);
    const GameHistory copy = *history;
    // The history is moved in, so the display and its tables hold the only shared reference to it.
    // The copy keeps the expected values.
    auto display = std::make_shared<const RunDisplay>(ComputeRunDisplay(std::move(history)));
    const TextTable plays = RunListTable(display, kListPlay);
    const TextTable bonuses = RunListTable(display, kListBonus);
    // With the display released, the tables must still answer rows from what they themselves keep
    // alive.
    display.reset();
    const PlayListTexts texts(copy);
    // The last row is the one furthest into the history, so it is the most likely to expose data
    // that was dropped or cut short.
    const auto last = texts.Row(copy.size() - 1);
    EXPECT_EQ(TableRow(plays, copy.size() - 1), std::vector<std::string>(last.begin(), last.end()));
    EXPECT_EQ(bonuses.rowCount, ComputeResults(copy).bonusRows.size());

    for (std::size_t l = 0; l < kListCount; ++l) {
        // Without a display there are no rows to show, but each table still carries its full
        // column headers.
        const TextTable headersOnly = RunListTable(nullptr, static_cast<ListIndex>(l));
        EXPECT_EQ(headersOnly.rowCount, 0u);
        EXPECT_EQ(headersOnly.headers.size(), RunListColumns(static_cast<ListIndex>(l)).size());
    }
}
