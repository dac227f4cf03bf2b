/*
 * Parses CSV text into rows of cells with one flag, quoted. Inside quotes, commas and line breaks
 * stay in the cell and a doubled quote gives one quote; outside them, a comma ends a cell and CR,
 * LF or CR LF ends a row.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Reads CSV text as RFC 4180 writes it (quoted cells with doubled quotes, CR LF or LF line
// ends): the tests' independent reader for exported files.
inline std::vector<std::vector<std::string>> ParseCsv(std::string_view text)
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    // This flag keeps a final line end from adding an empty row, while a last line with no line
    // end is still kept.
    bool lineHasContent = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            lineHasContent = true;
        } else if (c == ',') {
            row.push_back(std::move(cell));
            cell.clear();
            lineHasContent = true;
        } else if (c == '\n' || c == '\r') {
            // CR LF counts as one line end; a lone CR or LF is one as well.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            row.push_back(std::move(cell));
            cell.clear();
            rows.push_back(std::move(row));
            row.clear();
            lineHasContent = false;
        } else {
            cell += c;
            lineHasContent = true;
        }
    }
    // Example: "a\r\n" leaves the flag false, so there is one row {"a"}, not a second empty one.
    // An empty line in the middle still gives a row {""}.
    if (lineHasContent) {
        row.push_back(std::move(cell));
        rows.push_back(std::move(row));
    }
    return rows;
}
