/*
 * Turns a TextTable into TSV or CSV text, either as a string for the clipboard or as a file
 * written through OutputFile. NormalizeRows and CountRows prepare a selection of row ranges.
 * WriteTable fetches each row through table.rowTexts into one reused cell vector, appends
 * formatted lines to a block that is flushed at about a megabyte, and polls the RunControl every
 * kPollRows rows. WriteTableFile writes every row and commits the file only when WriteTable
 * finished; otherwise it abandons it. DisplayWidth decodes UTF-8 and sums CodePointWidth over the
 * code points.
 */
#include "results/table_text.h"

#include "output/output_file.h"
#include "output/output_stream.h"
#include "simulation/background_run.h"

#include <algorithm>
#include <ostream>
#include <sstream>

namespace {

// Gives 2 for a code point inside any listed range and 1 for every other code point, control
// characters included.
std::size_t CodePointWidth(char32_t c)
{
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E)
        || (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF)
        || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6);
    return wide ? 2 : 1;
}

// Rows between two polls of the cancel flag.
constexpr std::size_t kPollRows = 4096;

void AppendCell(std::string& line, const std::string& cell, TableFormat format)
{
    // TSV has no quoting, so a tab, CR or LF inside a cell would split a column or line; each
    // becomes a space.
    if (format == TableFormat::kTsv) {
        for (const char c : cell)
            line += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
        return;
    }
    // A CSV cell is quoted only when needed, so plain cells such as numbers are copied unchanged.
    if (cell.find_first_of(",\"\r\n") == std::string::npos) {
        line += cell;
        return;
    }
    line += '"';
    for (const char c : cell) {
        // Doubling each quote inside the quotes: say "hi" becomes "say ""hi""".
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

void AppendLine(std::string& text, const std::vector<std::string>& cells, TableFormat format)
{
    const char separator = format == TableFormat::kTsv ? '\t' : ',';
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c > 0)
            text += separator;
        AppendCell(text, cells[c], format);
    }
    // TSV lines end in LF; CSV lines end in CR LF, including the last line.
    text += format == TableFormat::kTsv ? "\n" : "\r\n";
}

} // namespace

// Example with ranges {3,9},{0,4},{5,6}: sorted they are {0,4},{3,9},{5,6}; 3 <= 4 joins them into
// {0,9}, and 5 <= 9 absorbs {5,6}. Because the test is <=, touching ranges such as {0,2},{2,4}
// also join.
std::vector<RowRange> NormalizeRows(std::vector<RowRange> ranges, std::size_t rowCount)
{
    // Clipping comes before the erase, so a range lying wholly past the rows ({10,12} with 10 rows
    // becomes {10,10}) is then dropped as empty.
    for (RowRange& range : ranges)
        range.end = std::min(range.end, rowCount);
    std::erase_if(ranges, [](const RowRange& range) { return range.first >= range.end; });
    std::sort(ranges.begin(), ranges.end(),
        [](const RowRange& a, const RowRange& b) { return a.first < b.first; });
    std::vector<RowRange> joined;
    for (const RowRange& range : ranges) {
        if (!joined.empty() && range.first <= joined.back().end)
            joined.back().end = std::max(joined.back().end, range.end);
        else
            joined.push_back(range);
    }
    return joined;
}

// Each range must have first <= end, as NormalizeRows leaves them; overlapping ranges would be
// counted twice.
std::size_t CountRows(const std::vector<RowRange>& ranges)
{
    std::size_t rows = 0;
    for (const RowRange& range : ranges)
        rows += range.end - range.first;
    return rows;
}

bool WriteTable(std::ostream& out, const TextTable& table, const std::vector<RowRange>& ranges,
    TableFormat format, const RunControl* control)
{
    // Lines are gathered into a block of about a megabyte, not written one by one.
    std::string block;
    AppendLine(block, table.headers, format);
    // One vector sized to the header count is reused, so rowTexts overwrites the same strings on
    // every row.
    std::vector<std::string> cells(table.headers.size());
    std::size_t sincePoll = 0;
    for (const RowRange& range : ranges) {
        // The rowCount bound makes ranges that were not normalized safe to pass.
        for (std::size_t row = range.first; row < range.end && row < table.rowCount; ++row) {
            table.rowTexts(row, cells);
            AppendLine(block, cells, format);
            // 1u << 20 is 1,048,576 bytes.
            if (block.size() >= (1u << 20)) {
                out << block;
                block.clear();
            }
            // The flag is read only after each 4096th row, so a table shorter than that always
            // runs to the end. On a cancel, the unwritten block is dropped, but earlier blocks are
            // already in out.
            if (++sincePoll == kPollRows) {
                sincePoll = 0;
                if (control != nullptr && control->CancelRequested())
                    return false;
            }
        }
    }
    out << block;
    return true;
}

std::string TableText(const TextTable& table, const std::vector<RowRange>& ranges)
{
    std::ostringstream text;
    // Without a control the write always finishes, so its result is not needed.
    WriteTable(text, table, ranges, TableFormat::kTsv);
    return std::move(text).str();
}

TableFileResult WriteTableFile(
    const std::string& path, const TextTable& table, TableFormat format, const RunControl* control)
{
    OutputFile file;
    if (auto failure = file.Open(path))
        return { TableFileResult::Status::kFailed, std::move(*failure) };
    bool complete = false;
    {
        OutputStreamBuffer buffer(file);
        std::ostream out(&buffer);
        if (format == TableFormat::kCsv)
            out << "\xEF\xBB\xBF";
        // Every row of the table, in one range.
        complete = WriteTable(out, table, { { 0, table.rowCount } }, format, control);
        out.flush();
    }
    if (!complete) {
        file.Abandon();
        return { TableFileResult::Status::kCancelled, {} };
    }
    if (auto failure = file.Commit())
        return { TableFileResult::Status::kFailed, std::move(*failure) };
    return { TableFileResult::Status::kWritten, {} };
}

std::size_t DisplayWidth(std::string_view text)
{
    std::size_t width = 0;
    // Example: a three-byte character with a lead byte from 0xE0 to 0xEF starts from its lead's
    // low four bits, then takes six bits from each following byte. A stray continuation byte
    // counts as one code point of length 1.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t c = lead;
        if (lead >= 0xF0) {
            length = 4;
            c = lead & 0x07u;
        } else if (lead >= 0xE0) {
            length = 3;
            c = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            length = 2;
            c = lead & 0x1Fu;
        }
        // The bound on text.size keeps a truncated sequence at the end from reading past the text.
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        width += CodePointWidth(c);
        i += length;
    }
    return width;
}
