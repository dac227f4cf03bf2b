#pragma once

#include "machine/table_weights.h"
#include "runs/runs_request.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// 期待値 by games since the last bonus. A stretch is the normal games between two bonuses,
// numbered g = 1.. (gamesSinceBonus) up to the game that wins the next bonus, its length L. A
// player can sit down at g = 0..kMaxEntryGames games since the bonus; a stretch offers g when
// L > g, and no stretch is longer than the longest countdown.
inline constexpr std::int32_t kMaxEntryGames = table_weights::kMaxCountdown - 1;
inline constexpr std::size_t kEntryPoints = kMaxEntryGames + 1;
static_assert(kMaxEntryGames == 1920);

// Which stretches offer entries: those that follow a bonus (a machine in the middle of a day)
// or the one that starts at Reset (朝一), alone.
enum class EntryStretches { AfterBonus, FromReset };

// The quit rules a command compares when none is given: leave as the bonus ends, check for a
// 1G連, wait out the 32-game 純ハズレ 特殊制御, and wait out モード3's 193 games.
inline constexpr std::array<std::int32_t, 4> kDefaultQuitGames { 0, 1, 32, 193 };

// The runs of a 期待値 pass and the quit rules it gathers at once: quit rule Y leaves at the
// first point after a bonus at which Y normal games have passed since the last bonus ended
// without winning one.
struct ExpectedValueRequest : RunsRequest
{
    std::vector<std::int32_t> quitGames { kDefaultQuitGames.begin(), kDefaultQuitGames.end() };
    EntryStretches stretches = EntryStretches::AfterBonus;

    bool operator==(const ExpectedValueRequest&) const = default;
};

// "0,1,32,193": integers through the program's integer conversion, each 0..kMaxEntryGames,
// separated by ","; returned ascending without repeats. Otherwise the Japanese message.
std::variant<std::vector<std::int32_t>, std::string> ParseQuitGames(std::string_view text);

// The list as ParseQuitGames reads it back: "0,1,32,193".
std::string QuitGamesText(const std::vector<std::int32_t>& quitGames);

// "bonus" or "reset"; otherwise the Japanese message.
std::variant<EntryStretches, std::string> ParseEntryStretches(std::string_view text);

// The word ParseEntryStretches reads back.
std::string_view EntryStretchesText(EntryStretches stretches);

// Medals per 100 yen (5.0 is 20 yen a medal): a decimal number above 0, nothing after it.
std::variant<double, std::string> ParseExchange(std::string_view text);

// Games since the last bonus, as a data counter shows them: an integer through the program's
// integer conversion, 0..kMaxEntryGames; otherwise the Japanese message.
std::variant<std::int32_t, std::string> ParseEntryGames(std::string_view text);

// The exchange rate when none is given: 5 medals per 100 yen, 20 yen a medal (等価).
inline constexpr double kDefaultExchange = 5.0;

// Bytes the pass holds, whatever the Play数 and the number of runs: per worker the running
// figures of one run, and per worker and per setting it can play the sums of its runs.
std::uint64_t ExpectedValueMemoryBytes(const ExpectedValueRequest& request);

// Why the pass cannot run, as the Japanese message, or nullopt: runs that CheckRunsRequest
// accepts, a quit list that ParseQuitGames could have given, and ExpectedValueMemoryBytes within
// `availableBytes`.
std::optional<std::string> CheckExpectedValueRequest(
    const ExpectedValueRequest& request, std::uint64_t availableBytes);
