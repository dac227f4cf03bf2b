/*
 * Builds the four summary tables from the result statistics. Each table first gets its caption and
 * columns from fixed arrays; its rows are then made from the counts, with row labels listed in the
 * same order as the count arrays. SummaryTableText turns a shared table into a TextTable whose row
 * callback keeps the table alive and pads short rows with empty texts.
 */
#include "results/summary_tables.h"

#include "results/number_text.h"

namespace {

// The labels are in the order of stats.renCount's entries: label k names count k.
constexpr std::array<std::string_view, 8> kRenKinds { "7揃い（シングル）", "7揃い（ダブル）",
    "純ハズレ", "JACハズレ", "8連俵", "2パン", "1パン", "0パン" };
constexpr std::array<std::string_view, 5> kKoyakuKinds { "チェリー", "俵", "松", "リプレイ",
    "純ハズレ" };
constexpr std::array<std::string_view, 3> kModeKinds { "モード1", "モード2", "モード3" };
// The first six labels pair with the entries of rtCancelCount. The seventh is written with
// chainCount.
constexpr std::array<std::string_view, 7> kRtCancelKinds { "規定RT消化", "BIG解除", "REG解除",
    "チェリー解除", "松解除", "純ハズレ解除", "1G連" };

// A row of count and share over a total.
std::vector<std::string> ShareRow(std::string_view kind, std::int32_t count, std::int32_t total)
{
    // ShareText and RateText decide how a zero total reads. The tests show a share of "0" and a
    // rate of "1/0" when counts exist but the game count is 0.
    return { std::string(kind), IntegerText(count), ShareText(count, total) };
}

// A row of count, its share of the normal games and its rate.
std::vector<std::string> RateRow(std::string_view kind, std::int32_t count, std::int32_t games)
{
    return { std::string(kind), IntegerText(count), ShareText(count, games),
        RateText(count, games) };
}

}

std::span<const ListColumn> SummaryTableColumns(SummaryTableIndex table)
{
    // Must list the spans in SummaryTableIndex order, because the index selects the span.
    static constexpr std::array<std::span<const ListColumn>, kTableCount> kColumns {
        kRenTableColumns, kKoyakuTableColumns, kModeStayTableColumns, kRtCancelTableColumns
    };
    return kColumns[table];
}

std::array<SummaryTable, kTableCount> BuildSummaryTables(const ResultStats& stats)
{
    std::array<SummaryTable, kTableCount> tables;
    // Captions and columns are set even when every count is zero, so empty statistics still give
    // complete tables.
    for (std::size_t t = 0; t < kTableCount; ++t) {
        tables[t].caption = kSummaryTableCaptions[t];
        const auto columns = SummaryTableColumns(static_cast<SummaryTableIndex>(t));
        tables[t].columns.assign(columns.begin(), columns.end());
    }

    SummaryTable& ren = tables[kTableRen];
    for (std::size_t k = 0; k < kRenKinds.size(); ++k)
        ren.rows.push_back(ShareRow(kRenKinds[k], stats.renCount[k], stats.renTotal));

    SummaryTable& koyaku = tables[kTableKoyaku];
    for (std::size_t k = 0; k < kKoyakuKinds.size(); ++k)
        koyaku.rows.push_back(RateRow(kKoyakuKinds[k], stats.koyakuCount[k], stats.gameCount));

    SummaryTable& mode = tables[kTableModeStay];
    for (std::size_t k = 0; k < kModeKinds.size(); ++k)
        mode.rows.push_back(RateRow(kModeKinds[k], stats.modeStayCount[k], stats.gameCount));

    // The 1G連 row's share is over the same total, which leaves the 1G連 wins out.
    SummaryTable& rt = tables[kTableRtCancel];
    // The loop runs over rtCancelCount's size and takes its labels from the same positions, so
    // that array must have no more than six entries for the labels to line up.
    for (std::size_t k = 0; k < stats.rtCancelCount.size(); ++k)
        rt.rows.push_back(ShareRow(kRtCancelKinds[k], stats.rtCancelCount[k], stats.rtCancelTotal));
    // The 1G連 row comes last and uses chainCount, which is not part of rtCancelTotal.
    rt.rows.push_back(ShareRow(kRtCancelKinds[6], stats.chainCount, stats.rtCancelTotal));

    return tables;
}

TextTable SummaryTableText(std::shared_ptr<const SummaryTable> table)
{
    TextTable text;
    for (const ListColumn& column : table->columns)
        text.headers.emplace_back(column.header);
    text.rowCount = table->rows.size();
    // The shared pointer is moved into the callback, so the table lives as long as any copy of the
    // TextTable does.
    text.rowTexts = [table = std::move(table)](std::size_t row, std::vector<std::string>& cells) {
        const std::vector<std::string>& texts = table->rows[row];
        for (std::size_t c = 0; c < cells.size(); ++c)
            cells[c] = c < texts.size() ? texts[c] : std::string();
    };
    return text;
}
