/*
 * Turns the texts typed into a runs window into a RunsRequest, reading one box at a time and
 * stopping at the first refusal. Integer boxes go through ConvertInteger, and a failed conversion
 * becomes a NotInteger rejection carrying ConversionErrorText. Refusals from the caller's `check`
 * callback, the setting rules and the seed rules become Invalid. `check` runs after games, runs,
 * setting and threads, so a box's own problem is reported before any later box is read. The seed
 * is parsed here with from_chars because it needs the whole unsigned 32-bit range.
 */
#include "runs/runs_inputs.h"

#include "machine/codes.h"
#include "simulation/integer_conversion.h"

#include <charconv>
#include <limits>

namespace {

using Rejection = RunsInputRejection;

constexpr const char* kSettingMessage
    = "設定は、1～6、?、全設定、設定配分のいずれかにしてください。";
constexpr const char* kSeedMessage
    = "シードは、空欄 (時刻から決めます) または0～4294967295の整数にしてください。";

// Leading spaces are skipped but trailing ones are not: "  42" gives 42, while "42 " fails because
// from_chars stops at the space and `ptr` is then short of `end`. For unsigned types from_chars
// accepts neither "-" nor "+".
std::optional<std::uint32_t> ParseSeed(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = text.substr(start);
    std::uint64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    // 4294967295 passes and 4294967296 fails the range test; a number too large even for 64 bits
    // sets `ec` instead.
    if (ec != std::errc() || ptr != end || value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Empty text also counts as blank, since find_first_not_of then returns npos.
bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(' ') == std::string_view::npos;
}

} // namespace

std::optional<RunsInputRejection> ReadRunsInputs(const RunsInputTexts& texts,
    std::uint32_t clockSeed, RunsRequest& request,
    const std::function<std::optional<std::string>()>& check)
{
    // Writes `into` only on success, so a refused box leaves the request's field as it came.
    const auto integer
        = [](const std::string& text, std::int32_t& into) -> std::optional<Rejection> {
        const std::optional<std::int32_t> value = ConvertInteger(text);
        if (!value)
            return Rejection { Rejection::Kind::NotInteger, ConversionErrorText(text) };
        into = *value;
        return std::nullopt;
    };
    // Every message from the caller's rules becomes an Invalid rejection.
    const auto checked = [&]() -> std::optional<Rejection> {
        if (auto refusal = check())
            return Rejection { Rejection::Kind::Invalid, std::move(*refusal) };
        return std::nullopt;
    };

    if (auto refusal = integer(texts.games, request.games))
        return refusal;
    if (auto refusal = checked())
        return refusal;
    if (auto refusal = integer(texts.runs, request.runs))
        return refusal;
    if (auto refusal = checked())
        return refusal;

    // Matches are exact, so " ?" or "全設定 " fall through to the number branch.
    if (texts.setting == "?") {
        request.plan.kind = SettingPlan::Kind::Hidden;
    } else if (texts.setting == kAllSettingsText) {
        request.plan.kind = SettingPlan::Kind::All;
    } else if (texts.setting == kSettingMixText) {
        request.plan.kind = SettingPlan::Kind::Mix;
        // Weights are only converted here: nothing in this function refuses a negative weight or a
        // zero total, only `check` can.
        for (std::size_t i = 0; i < texts.weights.size(); ++i) {
            if (auto refusal = integer(texts.weights[i], request.plan.weights[i]))
                return refusal;
        }
    } else {
        // A text that is not a number, such as "abc", gets the same Invalid kSettingMessage as
        // "7", not a NotInteger rejection.
        const std::optional<std::int32_t> setting = ConvertInteger(texts.setting);
        if (!setting || !IsValidSetting(*setting))
            return Rejection { Rejection::Kind::Invalid, kSettingMessage };
        request.plan.kind = SettingPlan::Kind::Fixed;
        request.plan.setting = *setting;
    }
    if (auto refusal = checked())
        return refusal;

    // No `check` call follows the seed, so the seed reaches the caller's rules only through the
    // final check after threads.
    if (IsBlank(texts.seed)) {
        request.seed = clockSeed;
    } else if (const std::optional<std::uint32_t> seed = ParseSeed(texts.seed)) {
        request.seed = *seed;
    } else {
        return Rejection { Rejection::Kind::Invalid, kSeedMessage };
    }

    if (auto refusal = integer(texts.threads, request.threads))
        return refusal;
    return checked();
}
