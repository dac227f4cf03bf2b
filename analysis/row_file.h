#pragma once

#include "runs/run_row.h"

#include <cstdio>
#include <functional>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The row file: tab-separated text, a header line of the field names (kRunRowFields), then one
// line per run with its fields as plain decimal integers. The row files of several pieces of
// one analysis concatenate into the file of the whole (with or without their repeated headers).

// The header line with its line feed.
std::string RunRowHeaderLine();

// Writes the header (when `header`) and the rows to an open file; false on any write error.
bool WriteRunRows(std::FILE* file, std::span<const RunRow> rows, bool header = true);

// Writes the whole file to a temporary file beside `path` and renames it over `path`; the
// Japanese message on failure, when nothing has replaced `path`.
std::optional<std::string> WriteRunRowFile(const std::string& path, std::span<const RunRow> rows);

// The same for any content: `write` fills an open temporary file and says whether it could.
std::optional<std::string> WriteFileReplacing(
    const std::string& path, const std::function<bool(std::FILE*)>& write);

// Appends the rows of a row file to `rows`. The first line must be the header; later header
// lines and empty lines are skipped. Every row is checked (17 integers, setting 1 to 6, games
// at least 1, counts not negative, medals = out - in); the first bad line gives the Japanese
// message naming `name` and the line.
std::optional<std::string> ReadRunRows(
    std::istream& in, std::string_view name, std::vector<RunRow>& rows);

// ReadRunRows from a file.
std::optional<std::string> ReadRunRowFile(const std::string& path, std::vector<RunRow>& rows);
