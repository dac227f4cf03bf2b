#pragma once

#include "exact/exact_figures.h"
#include "results/list_column.h"
#include "results/table_text.h"

#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Texts of the 解析値: the table a player reads (the tool's and the window's), and the
// tab-separated sections for other programs.

// The columns of the player's table: 機械割 and the shares in percent, the probabilities as 1/x,
// the medals with one decimal. The tool's short table shows the first kPlayerColumnCount.
inline constexpr std::array<ListColumn, 12> kExactListColumns { {
    { "設定", 50 },
    { "機械割", 80 },
    { "BIG確率", 80 },
    { "REG確率", 80 },
    { "合成確率", 80 },
    { "1G連率", 70 },
    { "差枚/1000G", 90 },
    { "BIG払出(枚)", 90 },
    { "REG払出(枚)", 90 },
    { "モード1滞在", 90 },
    { "モード2滞在", 90 },
    { "モード3滞在", 90 },
} };
inline constexpr std::size_t kPlayerColumnCount = 6;

// One setting's cells of the player's table.
std::array<std::string, kExactListColumns.size()> ExactFigureCells(const ExactFigures& figures);

// The player's table as the window's list shows it, one row per setting.
TextTable ExactListTable(std::shared_ptr<const std::vector<ExactFigures>> figures);

// The tool's short table: a caption line, then the first kPlayerColumnCount columns, one line
// per setting, right-aligned in terminal columns (a full-width character takes two).
std::string ExactPlayerText(const std::vector<ExactFigures>& figures);

// The sections "[解析値]" (one row per setting) and "[ゾーン解析]" (per setting, g = 1..1921
// after a bonus, then from Reset), each after an empty line: its caption, the header joined by
// TAB, one line per row, figures by DecimalText.
void WriteExactTables(std::ostream& out, const std::vector<ExactFigures>& figures,
    const std::vector<SettingZones>& zones);

// The sections of WriteExactTables without the empty line before the first, in a file written
// by the program's output rule (output/output_file.h); the Japanese message on failure.
std::optional<std::string> WriteExactTablesFile(const std::string& path,
    const std::vector<ExactFigures>& figures, const std::vector<SettingZones>& zones);
