/*
 * Builds the 期待値 window's four lists as text tables over shared figures. Each table holds only
 * headers, a row count and a function that writes one row's cells when asked; that function owns a
 * shared_ptr to the figures, keeping them alive as long as the table. Rows are numbered group
 * first: the quit and aim lists by group then quit rule, the expected list by group, rule and
 * entry g, and the zone list by group and g. Quit rule labels and the conditions line are
 * formatted here as well.
 */
#include "expected/expected_lists.h"

#include "expected/expected_inputs.h"
#include "expected/expected_texts.h"
#include "results/figure_text.h"
#include "results/number_text.h"

#include <cmath>
#include <cstdio>
#include <span>

namespace {

// Chances in the lists: a hazard of 1/1,000 or so still shows two significant digits.
constexpr int kChanceDecimals = 3;

std::string MedalsText(double medals) { return SignedFixedText(medals, 1); }

std::string GamesText(double games)
{
    // A figure that is not finite, such as one where nothing was counted, reads "-".
    if (!std::isfinite(games))
        return "-";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", games);
    return buffer;
}

std::string RangeText(const std::string& low, const std::string& high)
{
    // If either end already reads "-", the whole range reads "-" rather than half a range.
    return low == "-" || high == "-" ? std::string("-") : low + "～" + high;
}

std::string GamesLabel(std::int64_t games) { return GroupedIntegerText(games) + "G"; }

// The headers follow the columns' order, and rowTexts must fill the cells at the same indices.
TextTable TableOf(std::span<const ListColumn> columns, std::size_t rowCount,
    std::function<void(std::size_t row, std::vector<std::string>& cells)> rowTexts)
{
    TextTable table;
    for (const ListColumn& column : columns)
        table.headers.emplace_back(column.header);
    table.rowCount = rowCount;
    table.rowTexts = std::move(rowTexts);
    return table;
}

// The cells every list of the quit rules starts with.
void RuleCells(const ExpectedValueFigures& figures, std::size_t group, std::size_t quit,
    std::vector<std::string>& cells)
{
    // Cells 0 and 1, the group and the rule, are shared by the quit and aim lists.
    cells[0] = ExpectedGroupLabel(figures.groups[group].setting);
    cells[1] = GamesLabel(figures.quitGames[quit]);
}

} // namespace

std::string QuitRuleLabel(std::int32_t quitGames) { return "ヤメ時" + GamesLabel(quitGames); }

std::string ExpectedConditionsText(const ExpectedValueFigures& figures)
{
    std::string text = "座る台: ";
    // Appends the text of the choice that matches the pass's stretches; a value matching no choice
    // leaves the label empty.
    for (const EntryStretchChoice& choice : kEntryStretchChoices) {
        if (choice.stretches == figures.stretches)
            text += choice.text;
    }
    char rate[64];
    std::snprintf(
        rate, sizeof rate, "%g枚/100円 (1枚 %.2f円)", figures.exchange, YenOf(1, figures.exchange));
    return text + "、交換率: " + rate;
}

TextTable QuitListTable(std::shared_ptr<const ExpectedValueFigures> figures)
{
    const std::size_t quits = figures->quitGames.size();
    const std::size_t rows = figures->groups.size() * quits;
    return TableOf(kQuitListColumns, rows,
        [figures = std::move(figures), quits](std::size_t row, std::vector<std::string>& cells) {
            // Group first: with 2 quit rules, row 3 is group 1, rule 1.
            const std::size_t group = row / quits;
            const std::size_t quit = row % quits;
            RuleCells(*figures, group, quit, cells);
            const ExpectedGroupFigures& g = figures->groups[group];
            // Index 0 of the points is g = 0, sitting down at the start of a stretch.
            const ExpectedPoint& p = g.points[quit][0];
            cells[2] = MedalsText(p.medals);
            cells[3] = RangeText(MedalsText(p.interval.low), MedalsText(p.interval.high));
            cells[4] = GamesText(p.games);
            cells[5] = SignedYenText(YenOf(p.medals, figures->exchange));
            cells[6] = GroupedIntegerText(p.entries);
            cells[7] = GroupedIntegerText(g.runs);
        });
}

TextTable AimListTable(std::shared_ptr<const ExpectedValueFigures> figures)
{
    const std::size_t quits = figures->quitGames.size();
    const std::size_t rows = figures->groups.size() * quits;
    return TableOf(kAimListColumns, rows,
        [figures = std::move(figures), quits](std::size_t row, std::vector<std::string>& cells) {
            const std::size_t group = row / quits;
            const std::size_t quit = row % quits;
            RuleCells(*figures, group, quit, cells);
            const AimPoint& aim = figures->groups[group].aims[quit];
            // A rule without an aim reads なし in the aim cell.
            cells[2] = aim.g ? GamesLabel(*aim.g) + "～" : std::string("なし");
            cells[3] = MedalsText(aim.medals);
            cells[4] = MedalsText(aim.low);
        });
}

TextTable ExpectedListTable(std::shared_ptr<const ExpectedValueFigures> figures)
{
    const std::size_t quits = figures->quitGames.size();
    // One row per group, quit rule and entry point.
    const std::size_t rows = figures->groups.size() * quits * kEntryPoints;
    return TableOf(kExpectedListColumns, rows,
        [figures = std::move(figures), quits](std::size_t row, std::vector<std::string>& cells) {
            // With 4 quit rules, row kEntryPoints * 5 + 7 gives g = 7, rule 5 % 4 = 1 and group 5
            // / 4 = 1.
            const std::size_t g = row % kEntryPoints;
            const std::size_t quit = row / kEntryPoints % quits;
            const std::size_t group = row / kEntryPoints / quits;
            RuleCells(*figures, group, quit, cells);
            const ExpectedPoint& p = figures->groups[group].points[quit][g];
            cells[2] = GroupedIntegerText(static_cast<std::int64_t>(g));
            cells[3] = GroupedIntegerText(p.entries);
            cells[4] = MedalsText(p.medals);
            cells[5] = RangeText(MedalsText(p.interval.low), MedalsText(p.interval.high));
            cells[6] = GamesText(p.games);
            cells[7] = SignedYenText(YenOf(p.medals, figures->exchange));
        });
}

TextTable ZoneListTable(std::shared_ptr<const ExpectedValueFigures> figures)
{
    // Each group holds kMaxCountdown zone points and as many exact hazards, so row % zones indexes
    // both.
    constexpr std::size_t zones = table_weights::kMaxCountdown;
    const std::size_t rows = figures->groups.size() * zones;
    return TableOf(kZoneListColumns, rows,
        [figures = std::move(figures)](std::size_t row, std::vector<std::string>& cells) {
            const ExpectedGroupFigures& group = figures->groups[row / zones];
            const ZonePoint& z = group.zones[row % zones];
            cells[0] = ExpectedGroupLabel(group.setting);
            cells[1] = GroupedIntegerText(z.g);
            cells[2] = GroupedIntegerText(z.reached);
            cells[3] = GroupedIntegerText(z.big);
            cells[4] = GroupedIntegerText(z.reg);
            cells[5] = PercentText(z.hazard, kChanceDecimals);
            cells[6] = RangeText(PercentText(z.interval.low, kChanceDecimals),
                PercentText(z.interval.high, kChanceDecimals));
            // The exact hazard sits beside the simulated one, formatted the same way.
            cells[7] = PercentText(group.exactHazard[row % zones], kChanceDecimals);
        });
}
