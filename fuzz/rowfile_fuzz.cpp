// Any bytes, read as a row file: the reader accepts or refuses them without a crash, and
// whatever it accepts goes on through the check of one analysis, the summary and its texts. The
// same lines are also taken as rows with only their integers read (any values, a setting kept
// in 1 to 6), so the summary stays sound, without overflow, on any rows it is given.
#include "analysis/row_file.h"
#include "analysis/summary.h"
#include "analysis/summary_texts.h"

#include <charconv>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void SummarizeEverything(const std::vector<RunRow>& rows)
{
    if (rows.empty())
        return;
    const AnalysisSummary summary = SummarizeRuns(rows);
    Check(!summary.groups.empty());
    std::ostringstream out;
    WriteSummaryTsv(out, summary);
    out << AlignedSummaryText(summary);
}

// Every line of 17 integers as a row, without the reader's checks.
std::vector<RunRow> RawRows(std::string_view text)
{
    std::vector<RunRow> rows;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        std::array<std::int64_t, kRunRowFieldCount> fields {};
        std::size_t count = 0;
        while (count < fields.size() && !line.empty()) {
            const auto [ptr, ec]
                = std::from_chars(line.data(), line.data() + line.size(), fields[count]);
            if (ec != std::errc())
                break;
            ++count;
            line.remove_prefix(static_cast<std::size_t>(ptr - line.data()));
            if (!line.empty() && line.front() == '\t')
                line.remove_prefix(1);
        }
        if (count != fields.size())
            continue;
        const auto narrow = [](std::int64_t value) { return static_cast<std::int32_t>(value); };
        RunRow row;
        row.run = fields[0];
        row.setting = static_cast<std::int32_t>(1 + (static_cast<std::uint64_t>(fields[1]) % 6));
        row.games = narrow(fields[2]);
        row.allGames = fields[3];
        row.medalsIn = fields[4];
        row.medalsOut = fields[5];
        row.medals = fields[6];
        row.big = narrow(fields[7]);
        row.reg = narrow(fields[8]);
        row.bigFirst = narrow(fields[9]);
        row.chain = narrow(fields[10]);
        row.maxDrought = narrow(fields[11]);
        for (std::size_t i = 0; i < row.koyaku.size(); ++i)
            row.koyaku[i] = narrow(fields[12 + i]);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    RunRowFiles files;
    const auto failure = ReadRunRows(in, "fuzz.tsv", files);
    Check(files.rows.size() == files.origins.size());
    if (!failure) {
        for (const RunRow& row : files.rows)
            Check(!CheckRunRow(row));
        CheckRowsOfOneAnalysis(files);
        SummarizeEverything(files.rows);
    } else {
        Check(!failure->message.empty() && !failure->unreadable);
    }
    SummarizeEverything(RawRows(text));
    return 0;
}
