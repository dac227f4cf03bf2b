#pragma once

#include "expected/expected_sums.h"

#include <array>
#include <optional>
#include <ostream>
#include <string>

// Texts of a 期待値 pass: the tab-separated tables for other programs and the short summary.

inline constexpr std::array<const char*, 9> kExpectedFields { "setting", "quit", "g", "entries",
    "ev", "ev_lo", "ev_hi", "games", "yen" };
inline constexpr std::array<const char*, 8> kZoneFields { "setting", "g", "reached", "big", "reg",
    "hazard", "hazard_lo", "hazard_hi" };
inline constexpr std::array<const char*, 7> kQuitFields { "setting", "quit", "ev", "ev_lo", "ev_hi",
    "games", "yen" };
inline constexpr std::array<const char*, 5> kAimFields { "setting", "quit", "g", "ev", "ev_lo" };

// "1" to "6", or "全体" for all settings together.
std::string ExpectedGroupText(std::int32_t setting);

// "設定1" to "設定6", or "全体".
std::string ExpectedGroupLabel(std::int32_t setting);

// Yen as a player reads them: "+2,468円", "0円", "-56円"; "-" when not defined.
std::string SignedYenText(double yen);

// The sections "[期待値]" (every group, quit rule and g = 0..1920), "[ゾーン]" (g = 1..1921;
// left out when `withZones` is false), "[ヤメ時]" (entry at g = 0) and "[狙い目]", each after an
// empty line: its caption, the header joined by TAB, one line per row. Integers as integers,
// figures by DecimalText, an undefined figure as an empty cell; yen at `exchange` medals per
// 100 yen.
void WriteExpectedTables(
    std::ostream& out, const ExpectedValueSums& sums, double exchange, bool withZones = true);

// The sections of WriteExpectedTables (the zones among them) without the empty line before the
// first, in a file written by the program's output rule (output/output_file.h); the Japanese
// message on failure.
std::optional<std::string> WriteExpectedTablesFile(
    const std::string& path, const ExpectedValueSums& sums, double exchange);

// For a terminal: per group, its runs, the quit rules by 期待値 at g = 0 (best first) and each
// rule's 狙い目.
std::string ExpectedSummaryText(const ExpectedValueSums& sums, double exchange);
