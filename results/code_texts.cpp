/*
 * Turns numeric history codes into display texts: each public function hands its own fixed table
 * to one bounds-checked lookup, and a code outside the table gives an empty view.
 */
#include "results/code_texts.h"

#include <array>

namespace {

template <std::size_t N>
std::string_view TextAt(const std::array<std::string_view, N>& texts, std::int32_t code)
{
    // Negative codes are refused before the unsigned cast, which would otherwise wrap -1 to a huge
    // index; with 13 role texts, 13 is the first code refused.
    if (code < 0 || static_cast<std::size_t>(code) >= N)
        return {};
    return texts[static_cast<std::size_t>(code)];
}

constexpr std::array<std::string_view, 13> kRoleTexts { "", "チェリー", "俵", "松", "リプレイ",
    "純ハズレ", "777", "REG", "777(S)", "777(D)", "JAC", "JACハズレ", "JAC-IN" };

constexpr std::array<std::string_view, 3> kModeTexts { "モード1", "モード2", "モード3" };

// Codes 1 and 4 show the same text.
constexpr std::array<std::string_view, 9> kEventTexts { "", "1G連確定(+1)", "1G連確定(+2)",
    "1G連確定(+3)", "1G連確定(+1)", "8俵1G連確定(+1)", "2パン(+1)", "1パン(+2)", "0パン(+3)" };

constexpr std::array<std::string_view, 6> kControlNames { "", "BIG", "REG", "チェリー", "松",
    "純ハズレ" };

}

std::string_view RoleText(std::int32_t outcome) { return TextAt(kRoleTexts, outcome); }

std::string_view ModeText(std::int32_t mode) { return TextAt(kModeTexts, mode); }

std::string_view EventText(std::int32_t event) { return TextAt(kEventTexts, event); }

std::string_view ControlName(std::int32_t control) { return TextAt(kControlNames, control); }
