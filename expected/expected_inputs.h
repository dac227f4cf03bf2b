#pragma once

#include "expected/expected_request.h"
#include "runs/runs_inputs.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The 期待値 window's inputs: the boxes of its runs, the ヤメ時 list, where the player sits down
// and the exchange rate, as typed; checked into a request.

struct ExpectedValueInputTexts
{
    RunsInputTexts runs;
    std::string quits; // the ヤメ時 list, "0,1,32,193"
    std::string stretches; // the text of one of kEntryStretchChoices
    std::string exchange; // medals per 100 yen, "5.6"
};

// The 朝一/通常 box's choices: a machine in the middle of a day (the stretches after a bonus), or
// one fresh from a setting change (the stretch from Reset).
struct EntryStretchChoice
{
    std::string_view text;
    EntryStretches stretches;
};
inline constexpr std::array<EntryStretchChoice, 2> kEntryStretchChoices { {
    { "通常 (ボーナス後)", EntryStretches::AfterBonus },
    { "朝一 (リセット後)", EntryStretches::FromReset },
} };

// The 交換率 box's choices, medals per 100 yen: 等価 and two common rates. Any rate above 0 may
// be typed.
inline constexpr std::array<std::string_view, 3> kExchangeChoices { "5.0", "5.6", "6.0" };

struct ExpectedValueInputs
{
    ExpectedValueRequest request;
    double exchange = kDefaultExchange;

    bool operator==(const ExpectedValueInputs&) const = default;
};

// Reads the boxes in the window's order: the runs' boxes as ReadRunsInputs reads them, each
// checked at once by CheckExpectedValueRequest's rules for it; then the ヤメ時 list
// (ParseQuitGames), the 朝一/通常 choice, the exchange rate (ParseExchange), and last whether the
// pass fits in `availableBytes`. The request starts at run 0. Every refusal but a runs' box that
// is not an integer is RunsInputRejection::Kind::Invalid.
std::variant<ExpectedValueInputs, RunsInputRejection> CheckExpectedValueInputs(
    const ExpectedValueInputTexts& texts, std::uint32_t clockSeed, std::uint64_t availableBytes);

// The ヤメ時 list with the rules typed in `typed` (one or several, as ParseQuitGames reads them)
// added: ascending, without repeats. Otherwise ParseQuitGames's message.
std::variant<std::vector<std::int32_t>, std::string> AddQuitGames(
    std::vector<std::int32_t> quits, std::string_view typed);
