#pragma once

#include "simulation/memory_budget.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

// The setting of a run: a fixed one from 1 to 6, or a hidden one drawn from the generator.
struct SettingChoice
{
    bool hidden = false;
    std::int32_t setting = 1; // meaningful when !hidden

    bool operator==(const SettingChoice&) const = default;
};

// What a start command asks for, once its texts have passed every check.
struct StartRequest
{
    std::int32_t games = 1;
    std::int32_t runs = 1;
    SettingChoice setting;
};

// Why a start command is refused. `kind` tells the window which box to show: the conversion
// error goes to the application's general error box, every other one to an "エラー" box.
struct StartRejection
{
    enum class Kind {
        PlayNumNotInteger,
        PlayNumBelowOne,
        SimNumNotInteger,
        SimNumBelowOne,
        SettingInvalid,
        TooLargeForMemory,
    };
    Kind kind;
    std::string message;
};

inline constexpr const char* kPlayNumBelowOneMessage = "Play数は、1以上にしてください。";
inline constexpr const char* kSimNumBelowOneMessage = "Sim回数は、1以上にしてください。";
inline constexpr const char* kSettingInvalidMessage = "設定は、1～6または?にしてください。";

// "?" (exactly) is a hidden setting; an integer text from 1 to 6 a fixed one; anything else is
// refused.
std::variant<SettingChoice, StartRejection> ParseSetting(std::string_view text);

// The start command's checks, in order: "Play数" (integer, at least 1), "Sim回数" (integer, at
// least 1), the setting, then whether the run fits in `budget`: one run with its results
// display, or one batch run's history at a time.
std::variant<StartRequest, StartRejection> CheckStartInputs(std::string_view playNumText,
    std::string_view settingText, std::string_view simNumText, const MemoryBudget& budget);

// The same checks but the last: for runs whose games are not kept in memory.
std::variant<StartRequest, StartRejection> CheckStartTexts(
    std::string_view playNumText, std::string_view settingText, std::string_view simNumText);

// The refusal text of a "Play数" whose history would not fit in memory; `maxGames` is the
// largest that would.
std::string TooLargeMessage(std::int32_t maxGames);
