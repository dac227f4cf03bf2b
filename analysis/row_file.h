#pragma once

#include "runs/run_row.h"
#include "runs/runs_request.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class OutputFile;

// The row file: tab-separated text, a header line of the field names (kRunRowFields), then one
// line per run with its fields as plain decimal integers. The row files of several pieces of
// one analysis concatenate into the file of the whole (with or without their repeated headers).
//
// An interrupted analysis writes its complete runs under a name of its own (see
// WritePartialRunRowFile) with a mark line right after the header: "#partial", the first run,
// the runs complete and the runs asked for, joined by TAB. A file without the mark is the file
// of a whole analysis (or piece), as every file written before the mark existed.

// No line of a row file is longer (a row is at most about 360 bytes).
inline constexpr std::size_t kMaxRowLineBytes = 512;

// The header line with its line feed.
std::string RunRowHeaderLine();

// What an interrupted analysis did: runs firstRun .. firstRun + completeRuns - 1 of
// requestedRuns.
struct PartialMark
{
    std::int64_t firstRun = 0;
    std::int64_t completeRuns = 0;
    std::int64_t requestedRuns = 0;

    bool operator==(const PartialMark&) const = default;
};

// The mark line with its line feed.
std::string PartialMarkLine(const PartialMark& mark);

// Writes the header (with the mark line when `mark`) and the rows; false on any write error,
// or when `control` (optional) asks to stop. With a control, the rows written so far are counted
// in its runsDone and its cancel is polled every kRowsBetweenPolls rows; at a poll where the
// rows written reach its cancelAtRows, the writer sets the cancel itself (a test's known point).
bool WriteRunRows(OutputFile& file, std::span<const RunRow> rows,
    const std::optional<PartialMark>& mark = {}, RunsControl* control = nullptr);
inline constexpr std::size_t kRowsBetweenPolls = 1024;

// Writes the whole file by the program's output rule (output/output_file.h); the Japanese
// message on failure, when nothing has replaced `path`.
std::optional<std::string> WriteRunRowFile(const std::string& path, std::span<const RunRow> rows);

// The name of the k-th choice (from 1) for the rows of an interrupted analysis meant for
// `path`: ".partial" before the extension of its last part ("rows.tsv" -> "rows.partial.tsv"),
// then ".partial-2", ".partial-3" ...
std::string PartialRowFileName(const std::string& path, int choice);

struct PartialRowFile
{
    std::string path; // the name written; empty when none
    std::optional<std::string> failure;
};

// Writes the rows of an interrupted analysis, with its mark, under the first free name of
// PartialRowFileName: it never replaces an existing file of any kind.
PartialRowFile WritePartialRunRowFile(
    const std::string& path, std::span<const RunRow> rows, const PartialMark& mark);

// How the export of a list of runs ended.
struct RunRowExport
{
    enum class Status { kWritten, kCancelled, kFailed };
    Status status = Status::kFailed;
    std::string path; // the file written; empty when none
    std::string message; // why nothing was written, for the user
};

// The export of an analysis's rows to a file the user chose: the rows of a whole analysis to
// `path` (as WriteRunRowFile), those of an interrupted one (`mark`) with the mark beside it (as
// WritePartialRunRowFile: `path` is never replaced by them). A cancel through `control` (as
// WriteRunRows polls it) leaves no file behind.
RunRowExport ExportRunRowFile(const std::string& path, std::span<const RunRow> rows,
    const std::optional<PartialMark>& mark, RunsControl* control);

// Where a row came from: the file (an index into RunRowFiles::files) and its line (from 1).
struct RowOrigin
{
    std::uint32_t file = 0;
    std::int64_t line = 0;
};

struct RowFileInfo
{
    std::string name;
    std::optional<PartialMark> partial; // the mark, when the file has one
};

// The rows of the row files read so far, in the order read, with where each came from.
struct RunRowFiles
{
    std::vector<RowFileInfo> files;
    std::vector<RunRow> rows;
    std::vector<RowOrigin> origins; // one per row
};

struct RowReadFailure
{
    // True when the file could not be opened or read (or is a folder or a device); false when
    // its content is refused.
    bool unreadable = false;
    std::string message; // Japanese, naming the file (and the line)
};

// Appends the rows of a row file named `name`. The first line must be the header; later header
// lines and empty lines are skipped; a mark line marks the file partial. Every line is at most
// kMaxRowLineBytes long and every row is one that a run can give (17 integers, CheckRunRow);
// the first bad line gives the failure, naming `name` and the line.
std::optional<RowReadFailure> ReadRunRows(
    std::istream& in, std::string_view name, RunRowFiles& files);

// ReadRunRows from a file. A folder and a device are refused as such without being read; a
// pipe is read.
std::optional<RowReadFailure> ReadRunRowFile(const std::string& path, RunRowFiles& files);

// Why the rows read cannot all be the rows of one analysis, naming the rows (file and line) or
// the run numbers: rows of different Play数, the same run (and setting) twice, runs with one row
// beside runs with six (settings 1 to 6, `all`), or run numbers missing between the first and
// the last. Nullopt when they can.
std::optional<std::string> CheckRowsOfOneAnalysis(const RunRowFiles& files);
