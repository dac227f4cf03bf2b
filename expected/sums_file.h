#pragma once

#include "expected/expected_request.h"
#include "expected/expected_sums.h"
#include "output/output_file.h"

#include <array>
#include <cstdio>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The files of a 期待値 pass, from which the pieces of one pass played apart add up to the whole.
//
// The sums file: tab-separated text, the header kSumsFields, then one line per played setting
// (ascending), quit rule (ascending) and g = 0..kMaxEntryGames, every cell a plain decimal
// integer: `runs` of the setting, `entries` Σ n_rg, `net` and `games` Σ over entries, `ee`,
// `nn` and `en` Σ over runs of e_rg², n_rg² and e_rg n_rg.
//
// The zone file beside it (ZoneFilePath) describes the runs and holds what the sums file has no
// room for: "[runs]", a header and one line per pass merged into the sums (seed, first_run,
// runs, games, setting, from, quit), then "[zones]", a header and, per played setting and
// L = 1..kMaxCountdown, the counted stretches of length L won by a BIG and by a REG.

inline constexpr std::array<const char*, 10> kSumsFields { "setting", "quit", "g", "runs",
    "entries", "net", "games", "ee", "nn", "en" };
inline constexpr std::array<const char*, 7> kPassFields { "seed", "first_run", "runs", "games",
    "setting", "from", "quit" };
inline constexpr std::array<const char*, 4> kZoneCountFields { "setting", "g", "big", "reg" };

// The runs of one pass as the zone file records them.
struct PassRecord
{
    std::uint32_t seed = 0;
    std::int64_t firstRun = 0;
    std::int64_t runs = 0; // run indices, complete
    std::int32_t games = 0;
    SettingPlan plan;
    EntryStretches stretches = EntryStretches::AfterBonus;
    std::vector<std::int32_t> quitGames;

    bool operator==(const PassRecord&) const = default;
};

// The record of a pass of `request` that completed `completeRuns` run indices.
PassRecord PassRecordOf(const ExpectedValueRequest& request, std::int64_t completeRuns);

// What one sums file (with or without its zone file) holds.
struct SumsFileContent
{
    ExpectedValueSums sums;
    // Known only from a zone file: the passes, and the zone counts in `sums`.
    std::vector<PassRecord> passes;
    bool described = false;
};

// FILE.zones.
std::string ZoneFilePath(const std::string& sumsPath);

// Write the files' whole text to an open output; false on a write error.
bool WriteSumsTable(OutputFile& file, const ExpectedValueSums& sums);
bool WriteZoneTable(
    OutputFile& file, const ExpectedValueSums& sums, const std::vector<PassRecord>& passes);

// Writes a sums file and its zone file by the program's output rule, each replaced only by a
// complete one; without passes, removes a zone file left from before instead, which would not
// belong to the new sums. The Japanese message on failure.
std::optional<std::string> WriteSumsFiles(const std::string& path, const ExpectedValueSums& sums,
    const std::optional<std::vector<PassRecord>>& passes);

// Read a sums file into `content` (sums and quit list replaced; not described) and then its
// zone file (zone counts and passes; described). The first fault gives the Japanese message
// naming `name` and, where there is one, the line.
std::optional<std::string> ReadSumsTable(
    std::istream& in, std::string_view name, SumsFileContent& content);
std::optional<std::string> ReadZoneTable(
    std::istream& in, std::string_view name, SumsFileContent& content);

// Adds `piece` (read from `name`) to `total`, which takes the piece as it is when it has no
// runs yet. Refused, with the Japanese message, when the quit lists differ and, when both are
// described, when the passes differ in Play数, setting, from or quit list, or when runs of one
// seed would be counted twice. The total is described only while every piece is.
std::optional<std::string> AddSumsFile(
    SumsFileContent& total, const SumsFileContent& piece, std::string_view name);
