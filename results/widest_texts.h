#pragma once

#include "results/play_list.h"
#include "simulation/game_history.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Texts at least as wide as every cell of a column, so that the window fits a column to its
// content by measuring a few texts instead of asking every row of a list of millions.

// How wide a text is in character cells: one for an ASCII character, two for any other (the
// full-width characters of the lists).
std::size_t TextCells(std::string_view text);

// For each play-list column: the texts of the smallest and the largest value of its history
// list (the widest decimal text of a range is that of one of its ends), "-" where bonus games
// show it, and every text that a code column can show. One pass over four lists.
std::array<std::vector<std::string>, PlayListTexts::kColumnCount> PlayListWidestTexts(
    const GameHistory& history);

// For a list whose rows are held as texts: for each column, the distinct texts whose width is
// within two cells of the column's widest, at most eight of them.
std::vector<std::vector<std::string>> WidestCells(std::size_t rows, std::size_t columns,
    const std::function<std::string_view(std::size_t row, std::size_t column)>& cell);
