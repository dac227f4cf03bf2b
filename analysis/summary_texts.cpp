/*
 * Turns an AnalysisSummary into texts. The tab-separated "[分析結果]" table uses DecimalText cells,
 * with an empty cell for an undefined figure. That table can be written to an output or to a file.
 * The window table is in Japanese, with percentages, 1/x rates and yen, and "-" for undefined
 * figures. It can carry two long-run columns. AlignedSummaryText builds the window table and
 * transposes it for a terminal, padding cells by display width.
 */
#include "analysis/summary_texts.h"

#include "analysis/row_file.h"
#include "output/output_file.h"
#include "results/table_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

std::string Formatted(const char* format, double value)
{
    // snprintf truncates anything beyond the buffer and always ends the text with a terminator.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string FixedText(double value, int decimals)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Texts of the window's table; "-" for a figure the runs do not define (NaN, or an infinite
// ratio from hand-made rows without bets).

std::string PercentIntervalText(const Interval& interval)
{
    // Both bounds must be finite. For example, 0.7656 and 1.4344 give "76.56～143.44%".
    if (!std::isfinite(interval.low) || !std::isfinite(interval.high))
        return "-";
    return Formatted("%.2f", interval.low * 100) + "～" + Formatted("%.2f%%", interval.high * 100);
}

std::string OneDecimalText(double value)
{
    return !std::isfinite(value) ? "-" : Formatted("%.1f", value);
}

// A rate of 250 games per bonus shows as "1/250.0".
std::string RateText(double x) { return !std::isfinite(x) ? "-" : Formatted("1/%.1f", x); }

std::string YenText(double yen)
{
    // Rounded to whole yen; a mean that rounds to zero shows as "0円", never "-0円".
    const double rounded = std::round(yen);
    // std::round(-0.4) gives -0.0, which compares equal to 0. Replacing it with 0.0 stops printf
    // from writing "-0".
    return FixedText(rounded == 0 ? 0.0 : rounded, 0) + "円";
}

} // namespace

std::string PercentageText(double fraction)
{
    // For example, 1.1 shows as "110.00%".
    return !std::isfinite(fraction) ? "-" : Formatted("%.2f%%", fraction * 100);
}

std::array<std::string, kSummaryFieldCount> SummaryTsvCells(const GroupSummary& g)
{
    const auto& p = g.medalsPercentiles;
    // The cells follow kSummaryFields one for one. Integers use to_string; every other figure uses
    // DecimalText.
    return { g.setting == kOverallGroup ? std::string("全体") : std::to_string(g.setting),
        std::to_string(g.runs), std::to_string(g.games), DecimalText(g.payout),
        DecimalText(g.payoutInterval.low), DecimalText(g.payoutInterval.high),
        DecimalText(g.medalsMean), DecimalText(g.medalsSd), DecimalText(p[0]), DecimalText(p[1]),
        DecimalText(p[2]), DecimalText(p[3]), DecimalText(p[4]), std::to_string(g.medalsMin),
        std::to_string(g.medalsMax), DecimalText(g.winRate), DecimalText(g.winInterval.low),
        DecimalText(g.winInterval.high), DecimalText(g.yenMean), DecimalText(g.bigRate),
        DecimalText(g.regRate), DecimalText(g.bonusRate), DecimalText(g.bigFirstRate),
        DecimalText(g.droughtMean), DecimalText(g.droughtP95), std::to_string(g.droughtMax) };
}

void WriteSummaryTsv(std::ostream& out, const AnalysisSummary& summary)
{
    // The whole text is built first and then written with a single insertion.
    std::string text = "\n[分析結果]\n";
    const auto addLine = [&](const auto& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                text += '\t';
            text += cells[i];
        }
        text += '\n';
    };
    addLine(kSummaryFields);
    for (const GroupSummary& group : summary.groups)
        addLine(SummaryTsvCells(group));
    out << text;
}

std::optional<std::string> WriteSummaryTsvFile(
    const std::string& path, const AnalysisSummary& summary)
{
    std::ostringstream out;
    WriteSummaryTsv(out, summary);
    // Drops the leading newline, so the file starts with "[分析結果]".
    const std::string text = out.str().substr(1);
    return WriteWholeFile(path, [&text](OutputFile& file) { return file.Write(text); });
}

std::string GroupLabel(std::int32_t setting)
{
    return setting == kOverallGroup ? std::string("全体") : "設定" + std::to_string(setting);
}

SummaryTable AnalysisSummaryTable(
    const AnalysisSummary& summary, const std::optional<LongRunPayoutTable>& longRun)
{
    SummaryTable table;
    table.caption = "分析結果";
    if (longRun) {
        table.columns.assign(
            kAnalysisSummaryLongRunColumns.begin(), kAnalysisSummaryLongRunColumns.end());
    } else {
        table.columns.assign(kAnalysisSummaryColumns.begin(), kAnalysisSummaryColumns.end());
    }
    for (const GroupSummary& g : summary.groups) {
        const auto& p = g.medalsPercentiles;
        // The cells follow kAnalysisSummaryColumns in order. The long-run cells are inserted
        // afterwards.
        std::vector<std::string> row { GroupLabel(g.setting), std::to_string(g.runs),
            std::to_string(g.games), PercentageText(g.payout),
            PercentIntervalText(g.payoutInterval), OneDecimalText(g.medalsMean),
            OneDecimalText(g.medalsSd), OneDecimalText(p[0]), OneDecimalText(p[1]),
            OneDecimalText(p[2]), OneDecimalText(p[3]), OneDecimalText(p[4]),
            std::to_string(g.medalsMin), std::to_string(g.medalsMax), PercentageText(g.winRate),
            PercentIntervalText(g.winInterval), YenText(g.yenMean), RateText(g.bigRate),
            RateText(g.regRate), RateText(g.bonusRate), RateText(g.bigFirstRate),
            OneDecimalText(g.droughtMean), OneDecimalText(g.droughtP95),
            std::to_string(g.droughtMax) };
        if (longRun) {
            // Only settings 1 to 6 have a long-run figure, at index setting - 1. The overall group
            // gets NaN, so both of its cells show "-".
            const bool setting = g.setting >= 1 && g.setting <= 6;
            const double exact
                = setting ? (*longRun)[static_cast<std::size_t>(g.setting - 1)] : std::nan("");
            // The difference is in percentage points with a sign. For example, 0.9398 against
            // 0.9463 gives "-0.65".
            const std::string difference = std::isfinite(g.payout) && std::isfinite(exact)
                ? Formatted("%+.2f", (g.payout - exact) * 100)
                : "-";
            // After the 機械割 and its interval.
            row.insert(row.begin() + 5, { PercentageText(exact), difference });
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::string PayoutMeaningText(std::int32_t games)
{
    return "機械割とその95%区間は、リセット (朝一) から" + GroupedIntegerText(games)
        + "Gずつ打った回のものです。どの時点からでも長く打てば近づく「長期の機械割」(解析値) "
          "より低めに出て、その差は回が短いほど大きくなります。";
}

std::string AlignedSummaryText(const AnalysisSummary& summary)
{
    const SummaryTable table = AnalysisSummaryTable(summary);
    // Transposed: the first column holds the figures' names, each further column a group.
    const std::size_t figures = table.columns.size();
    std::vector<std::size_t> widths(table.rows.size() + 1, 0);
    // Starts at 1 because the first figure's line shows the group labels, with an empty name cell.
    for (std::size_t f = 1; f < figures; ++f)
        widths[0] = std::max(widths[0], DisplayWidth(table.columns[f].header));
    for (std::size_t g = 0; g < table.rows.size(); ++g)
        for (const std::string& cell : table.rows[g])
            widths[g + 1] = std::max(widths[g + 1], DisplayWidth(cell));

    std::string text;
    const auto pad = [&](std::string_view cell, std::size_t width, bool right) {
        // Each width is the largest display width in its column, so the count of spaces cannot go
        // below zero.
        const std::string spaces(width - DisplayWidth(cell), ' ');
        if (right)
            text += spaces;
        text += cell;
        if (!right)
            text += spaces;
    };
    for (std::size_t f = 0; f < figures; ++f) {
        // Figure names are left-aligned and group values right-aligned, two spaces apart.
        pad(f == 0 ? std::string_view {} : table.columns[f].header, widths[0], false);
        for (std::size_t g = 0; g < table.rows.size(); ++g) {
            text += "  ";
            pad(table.rows[g][f], widths[g + 1], true);
        }
        // No trailing spaces.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        text += '\n';
    }
    return text;
}
