#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class RunControl;

// A list to be copied or exported: its headers and its rows, whose texts are built on request.
struct TextTable
{
    std::vector<std::string> headers;
    std::size_t rowCount = 0;
    // Fills `cells` with the texts of row `row` (< rowCount), one per header.
    std::function<void(std::size_t row, std::vector<std::string>& cells)> rowTexts;
};

// The rows first to end - 1.
struct RowRange
{
    std::size_t first = 0;
    std::size_t end = 0;

    bool operator==(const RowRange&) const = default;
};

// The ranges in row order, overlapping and touching ones joined, clipped to rowCount, empty
// ones dropped.
std::vector<RowRange> NormalizeRows(std::vector<RowRange> ranges, std::size_t rowCount);
std::size_t CountRows(const std::vector<RowRange>& ranges);

// The most rows a copy puts on the clipboard: the rows of a spreadsheet sheet less its header
// line (2^20 - 1), about 60 MB of play-list text. A longer selection is saved to a file.
inline constexpr std::size_t kMaxCopyRows = 1048575;

enum class TableFormat { kTsv, kCsv };

// The header line, then the rows of `ranges` in order.
// TSV: cells joined by TAB, a line feed after every line; a TAB or line break inside a cell
// becomes a space. CSV: cells joined by ",", CR LF after every line; a cell holding a comma, a
// quote or a line break is put in quotes with its quotes doubled. No byte-order mark.
// With a `control`, stops early (returning false) once a cancel is requested.
bool WriteTable(std::ostream& out, const TextTable& table, const std::vector<RowRange>& ranges,
    TableFormat format, const RunControl* control = nullptr);

// The TSV text of the rows of `ranges`, with the header line: what a copy puts on the
// clipboard.
std::string TableText(const TextTable& table, const std::vector<RowRange>& ranges);

struct TableFileResult
{
    enum class Status { kWritten, kCancelled, kFailed };
    Status status = Status::kFailed;
    std::string message; // why it failed, for the user
};

// Writes every row to `path`, a CSV file starting with the UTF-8 byte-order mark (so that
// spreadsheet programs read the Japanese texts) or a TSV file without one, by the program's
// output rule (output/output_file.h): a file is replaced only by a complete one, so a cancel or
// an error leaves `path` as it was; the message of an error says the system's reason.
TableFileResult WriteTableFile(const std::string& path, const TextTable& table, TableFormat format,
    const RunControl* control = nullptr);

// Terminal columns of a UTF-8 text: two for East Asian wide and full-width characters.
std::size_t DisplayWidth(std::string_view text);
