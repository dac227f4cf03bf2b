#pragma once

#include <string_view>

// A column of a report-style list: its header and its width in pixels.
struct ListColumn
{
    std::string_view header;
    int width;

    bool operator==(const ListColumn&) const = default;
};
