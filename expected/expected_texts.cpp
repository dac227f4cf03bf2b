/*
 * Renders the sums as tab-separated tables and as a readable summary. WriteExpectedTables goes
 * through the ExpectedGroups rows and writes a 期待値 row for every group, quit rule and entry point.
 * It then writes optional ゾーン rows, ヤメ時 rows at g = 0 and one 狙い目 row per group and rule, all
 * through a TsvText buffer. WriteExpectedTablesFile writes that text to a file.
 * ExpectedSummaryText ranks each group's quit rules by their g = 0 figure and then lists each
 * rule's aim.
 */
#include "expected/expected_texts.h"

#include "expected/expected_statistics.h"
#include "output/output_file.h"
#include "results/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <sstream>

namespace {

// Collects tab-separated lines in a string and writes them to the stream in pieces of about a
// megabyte, with any remainder written on destruction.
class TsvText
{
public:
    explicit TsvText(std::ostream& stream)
        : out(stream)
    {
    }
    // Whatever is still buffered reaches the stream only here, so the stream's contents are
    // complete only after this object is gone.
    ~TsvText() { out << text; }
    TsvText(const TsvText&) = delete;
    TsvText& operator=(const TsvText&) = delete;

    template <std::size_t N>
    void Section(const char* caption, const std::array<const char*, N>& fields)
    {
        // Each section opens with a newline; WriteExpectedTablesFile strips this newline from the
        // first section.
        text += "\n[";
        text += caption;
        text += "]\n";
        for (std::size_t i = 0; i < N; ++i) {
            if (i > 0)
                text += '\t';
            text += fields[i];
        }
        text += '\n';
    }
    TsvText& Cell(const std::string& cell)
    {
        // A tab goes before every cell but the first on a line; returning *this allows cells to be
        // chained.
        if (!atLineStart)
            text += '\t';
        text += cell;
        atLineStart = false;
        return *this;
    }
    void EndLine()
    {
        text += '\n';
        atLineStart = true;
        // Flushed in pieces: the 期待値 section of all settings runs to megabytes.
        if (text.size() >= (1u << 20)) {
            out << text;
            text.clear();
        }
    }

private:
    std::ostream& out;
    std::string text;
    bool atLineStart = true;
};

std::string Formatted(const char* format, double value)
{
    char buffer[64];
    // Output longer than 63 characters is truncated by snprintf.
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// "+12.3", "-4.0"; "-" when undefined.
std::string SignedMedalsText(double medals)
{
    if (!std::isfinite(medals))
        return "-";
    const double rounded = std::round(medals * 10) / 10;
    // Rounding -0.04 gives -0.0, which is mapped to 0.0 so that it prints as "+0.0" rather than
    // "-0.0".
    return Formatted("%+.1f", rounded == 0 ? 0.0 : rounded);
}

// A 期待値's cells in the tables: ev, ev_lo, ev_hi, games, yen.
void PointCells(TsvText& tsv, const ExpectedPoint& p, double exchange)
{
    tsv.Cell(DecimalText(p.medals))
        .Cell(DecimalText(p.interval.low))
        .Cell(DecimalText(p.interval.high))
        .Cell(DecimalText(p.games))
        .Cell(DecimalText(YenOf(p.medals, exchange)));
}

} // namespace

std::string SignedYenText(double yen)
{
    if (!std::isfinite(yen))
        return "-";
    // Only positive amounts get a "+", so 12.5 prints as "+13円" and 0 prints as "0円". The digits
    // and any minus sign come from GroupedIntegerText.
    const auto rounded = static_cast<std::int64_t>(std::llround(yen));
    std::string text = rounded > 0 ? "+" : "";
    text += GroupedIntegerText(rounded);
    text += "円";
    return text;
}

std::string ExpectedGroupLabel(std::int32_t setting)
{
    // The summary's label uses the 設定 prefix; ExpectedGroupText below gives the bare number for
    // the TSV cells.
    return setting == kAllSettingsGroup ? std::string("全体") : "設定" + std::to_string(setting);
}

std::string ExpectedGroupText(std::int32_t setting)
{
    return setting == kAllSettingsGroup ? std::string("全体") : std::to_string(setting);
}

void WriteExpectedTables(
    std::ostream& out, const ExpectedValueSums& sums, double exchange, bool withZones)
{
    // Built once, because Sums(i) of the combined group refers to the copy held inside groups.
    const ExpectedGroups groups(sums);
    const std::size_t quits = sums.quitGames.size();
    TsvText tsv(out);

    tsv.Section("期待値", kExpectedFields);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::string group = ExpectedGroupText(groups.Setting(i));
        for (std::size_t y = 0; y < quits; ++y) {
            const std::string quit = std::to_string(sums.quitGames[y]);
            // Writes groups × quit rules × kEntryPoints rows, which is what makes this section
            // large.
            for (std::size_t g = 0; g < kEntryPoints; ++g) {
                const ExpectedPoint p = ExpectedAt(groups.Sums(i), y, g);
                tsv.Cell(group).Cell(quit).Cell(std::to_string(g)).Cell(std::to_string(p.entries));
                PointCells(tsv, p, exchange);
                tsv.EndLine();
            }
        }
    }

    if (withZones) {
        tsv.Section("ゾーン", kZoneFields);
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const std::string group = ExpectedGroupText(groups.Setting(i));
            for (const ZonePoint& z : ZoneTable(groups.Sums(i))) {
                tsv.Cell(group).Cell(std::to_string(z.g)).Cell(std::to_string(z.reached));
                tsv.Cell(std::to_string(z.big)).Cell(std::to_string(z.reg));
                tsv.Cell(DecimalText(z.hazard))
                    .Cell(DecimalText(z.interval.low))
                    .Cell(DecimalText(z.interval.high));
                tsv.EndLine();
            }
        }
    }

    tsv.Section("ヤメ時", kQuitFields);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        for (std::size_t y = 0; y < quits; ++y) {
            // Each ヤメ時 row is the figure for play started from game 0 under that rule.
            const ExpectedPoint p = ExpectedAt(groups.Sums(i), y, 0);
            tsv.Cell(ExpectedGroupText(groups.Setting(i))).Cell(std::to_string(sums.quitGames[y]));
            PointCells(tsv, p, exchange);
            tsv.EndLine();
        }
    }

    tsv.Section("狙い目", kAimFields);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        for (std::size_t y = 0; y < quits; ++y) {
            const AimPoint aim = FindAim(groups.Sums(i), y);
            tsv.Cell(ExpectedGroupText(groups.Setting(i))).Cell(std::to_string(sums.quitGames[y]));
            // The aim cell is left empty when no aim was found.
            tsv.Cell(aim.g ? std::to_string(*aim.g) : std::string());
            tsv.Cell(DecimalText(aim.medals)).Cell(DecimalText(aim.low));
            tsv.EndLine();
        }
    }
}

std::optional<std::string> WriteExpectedTablesFile(
    const std::string& path, const ExpectedValueSums& sums, double exchange)
{
    std::ostringstream out;
    // withZones is left at the default that the declaration gives it.
    WriteExpectedTables(out, sums, exchange);
    // Drops the newline that TsvText puts before the first section; the text always begins with a
    // section, so it is never empty here.
    const std::string text = out.str().substr(1);
    return WriteWholeFile(path, [&text](OutputFile& file) { return file.Write(text); });
}

std::string ExpectedSummaryText(const ExpectedValueSums& sums, double exchange)
{
    const ExpectedGroups groups(sums);
    const std::size_t quits = sums.quitGames.size();
    std::string text;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const SettingSums& group = groups.Sums(i);
        text += ExpectedGroupLabel(groups.Setting(i)) + " (" + GroupedIntegerText(group.runs)
            + "回)\n";

        // The g = 0 figures are computed once and serve both the sort and the printed lines.
        std::vector<ExpectedPoint> atStart(quits);
        for (std::size_t y = 0; y < quits; ++y)
            atStart[y] = ExpectedAt(group, y, 0);
        std::vector<std::size_t> order(quits);
        std::iota(order.begin(), order.end(), std::size_t { 0 });
        // Best first; a rule without entries last.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const double x = atStart[a].medals;
            const double z = atStart[b].medals;
            // Finite values sort above NaN, and NaN values tie with each other, so stable_sort
            // keeps list order for ties. For example, medals [3.1, NaN, 5.0] give the order 2, 0,
            // 1.
            return std::isfinite(x) && (!std::isfinite(z) || x > z);
        });
        text += "  ヤメ時 (0Gから打った1回の期待値、高い順)\n";
        // The widest quit number sets the alignment; with quits 0 and 100 the width is 3, so "0"
        // gets two leading spaces.
        std::size_t width = 0;
        for (const std::int32_t quit : sums.quitGames)
            width = std::max(width, std::to_string(quit).size());
        for (std::size_t rank = 0; rank < quits; ++rank) {
            const std::size_t y = order[rank];
            const ExpectedPoint& p = atStart[y];
            const std::string quit = std::to_string(sums.quitGames[y]);
            text += "    " + std::to_string(rank + 1) + ". " + std::string(width - quit.size(), ' ')
                + quit + "G  " + SignedMedalsText(p.medals) + "枚 (95%区間 "
                + SignedMedalsText(p.interval.low) + "～" + SignedMedalsText(p.interval.high)
                + ")  平均 " + (std::isfinite(p.games) ? Formatted("%.1f", p.games) : "-") + "G  "
                + SignedYenText(YenOf(p.medals, exchange)) + "\n";
        }
        text += "  狙い目 (期待値の95%下限がそこから先ずっとプラスになるG)\n";
        // Aims are listed in quit-list order, not in the ranked order above.
        for (std::size_t y = 0; y < quits; ++y) {
            const AimPoint aim = FindAim(group, y);
            text += "    ヤメ時" + std::to_string(sums.quitGames[y]) + "G: ";
            if (aim.g) {
                text += GroupedIntegerText(*aim.g) + "G～ (期待値 " + SignedMedalsText(aim.medals)
                    + "枚、下限 " + SignedMedalsText(aim.low) + "枚)\n";
            } else {
                text += "なし\n";
            }
        }
    }
    return text;
}
