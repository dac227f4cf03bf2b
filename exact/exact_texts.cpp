/*
 * Turns each setting's ExactFigures into text in three forms: cells for the window's list, a
 * right-aligned table for the terminal, and tab-separated sections for other programs.
 * ExactFigureCells is the one formatter for the player's columns, and both ExactListTable and
 * ExactPlayerText go through it, so a format change there reaches both. The tab-separated path
 * formats with DecimalText instead and writes its own English headers, in an order that differs
 * from kExactListColumns. WriteExactTablesFile reuses WriteExactTables and then drops its leading
 * line feed.
 */
#include "exact/exact_texts.h"

#include "output/output_file.h"
#include "results/figure_text.h"
#include "results/number_text.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <sstream>

namespace {

// Decimals of every percent cell: a payout of 0.946287 shows as "94.63%".
constexpr int kShareDecimals = 2;

std::string OneDecimalText(double value)
{
    char buffer[64];
    // "%.1f" rounds, so 802.53 gives "802.5".
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

// Appends the cells joined by TAB and a line feed.
void AddTsvLine(std::string& text, std::initializer_list<std::string> cells)
{
    // The separator starts empty so the first cell has no leading tab: {"a", "b"} gives "a\tb\n".
    const char* separator = "";
    for (const std::string& cell : cells) {
        text += separator;
        text += cell;
        separator = "\t";
    }
    text += '\n';
}

void AddZoneRows(std::string& text, std::int32_t setting, const char* from, const ZoneCurve& curve)
{
    // One row per entry of the curve, with g counted from 1, so a two-entry curve gives rows for g
    // = 1 and g = 2.
    for (std::size_t g = 0; g < curve.reached.size(); ++g)
        AddTsvLine(text,
            { std::to_string(setting), from, std::to_string(g + 1), DecimalText(curve.reached[g]),
                DecimalText(curve.hazard[g]) });
}

} // namespace

std::array<std::string, kExactListColumns.size()> ExactFigureCells(const ExactFigures& f)
{
    // The order must match kExactListColumns, because headers and cells are paired by position.
    return { std::to_string(f.setting), PercentText(f.payout, kShareDecimals),
        OneInText(f.bigGames), OneInText(f.regGames), OneInText(f.bonusGames),
        PercentText(f.chainRate, kShareDecimals), SignedFixedText(f.medalsPer1000, 1),
        OneDecimalText(f.bigMedals), OneDecimalText(f.regMedals),
        PercentText(f.modeShare[0], kShareDecimals), PercentText(f.modeShare[1], kShareDecimals),
        PercentText(f.modeShare[2], kShareDecimals) };
}

TextTable ExactListTable(std::shared_ptr<const std::vector<ExactFigures>> figures)
{
    TextTable table;
    for (const ListColumn& column : kExactListColumns)
        table.headers.emplace_back(column.header);
    table.rowCount = figures->size();
    table.rowTexts
        = [figures = std::move(figures)](std::size_t row, std::vector<std::string>& cells) {
              const auto texts = ExactFigureCells((*figures)[row]);
              std::copy(texts.begin(), texts.end(), cells.begin());
          };
    return table;
}

std::string ExactPlayerText(const std::vector<ExactFigures>& figures)
{
    using Line = std::array<std::string, kPlayerColumnCount>;
    Line headers;
    for (std::size_t c = 0; c < headers.size(); ++c)
        headers[c] = kExactListColumns[c].header;
    std::vector<Line> rows;
    rows.reserve(figures.size());
    for (const ExactFigures& f : figures) {
        const auto cells = ExactFigureCells(f);
        Line row;
        // Only the first kPlayerColumnCount cells are kept.
        std::copy_n(cells.begin(), row.size(), row.begin());
        rows.push_back(row);
    }
    std::array<std::size_t, kPlayerColumnCount> widths {};
    for (std::size_t c = 0; c < headers.size(); ++c) {
        // Widths are in terminal columns: "設定" counts 4, so that column is 4 wide even though its
        // cells are "1" and "6".
        widths[c] = DisplayWidth(headers[c]);
        for (const Line& row : rows)
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
    }
    std::string text = "解析値 (台の抽選表から計算した長期の理論値)\n";
    const auto addLine = [&](const Line& cells) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c > 0)
                text += "  ";
            // Right-aligns each cell. The pad is never negative because the width is the column's
            // maximum: the 機械割 column is 7 wide from "117.41%", so both the header and "94.63%"
            // get one space.
            text.append(widths[c] - DisplayWidth(cells[c]), ' ');
            text += cells[c];
        }
        text += '\n';
    };
    addLine(headers);
    for (const Line& row : rows)
        addLine(row);
    return text;
}

void WriteExactTables(std::ostream& out, const std::vector<ExactFigures>& figures,
    const std::vector<SettingZones>& zones)
{
    // The leading line feed puts an empty line before the first section, and WriteExactTablesFile
    // strips it.
    std::string text = "\n[解析値]\n";
    // Here chain_rate comes after the medal columns, unlike in the player's cells.
    AddTsvLine(text,
        { "setting", "payout", "big", "reg", "bonus", "medals_per_1000", "big_medals", "reg_medals",
            "chain_rate", "mode1", "mode2", "mode3" });
    for (const ExactFigures& f : figures)
        AddTsvLine(text,
            { std::to_string(f.setting), DecimalText(f.payout), DecimalText(f.bigGames),
                DecimalText(f.regGames), DecimalText(f.bonusGames), DecimalText(f.medalsPer1000),
                DecimalText(f.bigMedals), DecimalText(f.regMedals), DecimalText(f.chainRate),
                DecimalText(f.modeShare[0]), DecimalText(f.modeShare[1]),
                DecimalText(f.modeShare[2]) });
    text += "\n[ゾーン解析]\n";
    AddTsvLine(text, { "setting", "from", "g", "reached", "hazard" });
    // For each setting, all of its after-bonus rows come first, then its reset rows.
    for (const SettingZones& z : zones) {
        AddZoneRows(text, z.setting, "bonus", z.afterBonus);
        AddZoneRows(text, z.setting, "reset", z.fromReset);
    }
    out << text;
}

std::optional<std::string> WriteExactTablesFile(const std::string& path,
    const std::vector<ExactFigures>& figures, const std::vector<SettingZones>& zones)
{
    std::ostringstream out;
    WriteExactTables(out, figures, zones);
    // substr(1) removes the line feed that WriteExactTables always writes first.
    const std::string text = out.str().substr(1);
    return WriteWholeFile(path, [&text](OutputFile& file) { return file.Write(text); });
}
