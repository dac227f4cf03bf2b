/*
 * Turns the 期待値 window's typed boxes into a checked request and exchange rate, refusing at the
 * first bad box; it also merges typed quit rules into an existing list. The runs' boxes are read
 * first, each checked against the request's rules with unlimited memory. The quit list, the entry
 * choice and the exchange rate follow, and the check against the real available bytes comes last.
 * A memory refusal can therefore appear only once every box is valid.
 */
#include "expected/expected_inputs.h"

#include <algorithm>
#include <limits>

namespace {

constexpr const char* kStretchesMessage
    = "座る台は、通常 (ボーナス後) か朝一 (リセット後) にしてください。";

} // namespace

std::variant<ExpectedValueInputs, RunsInputRejection> CheckExpectedValueInputs(
    const ExpectedValueInputTexts& texts, std::uint32_t clockSeed, std::uint64_t availableBytes)
{
    using Rejection = RunsInputRejection;
    const auto invalid = [](std::string message) {
        return Rejection { Rejection::Kind::Invalid, std::move(message) };
    };
    // The boxes not yet read keep the request's valid defaults, so the check with unlimited
    // memory refuses only what the boxes read so far hold.
    ExpectedValueInputs inputs;
    ExpectedValueRequest& request = inputs.request;
    constexpr std::uint64_t kUnlimited = std::numeric_limits<std::uint64_t>::max();
    // Each runs' box is checked as soon as it is read, against the request filled so far.
    if (auto refusal = ReadRunsInputs(texts.runs, clockSeed, request,
            [&] { return CheckExpectedValueRequest(request, kUnlimited); }))
        return *refusal;

    const auto quits = ParseQuitGames(texts.quits);
    if (const auto* message = std::get_if<std::string>(&quits))
        return invalid(*message);
    request.quitGames = std::get<std::vector<std::int32_t>>(quits);

    const auto choice = std::find_if(kEntryStretchChoices.begin(), kEntryStretchChoices.end(),
        [&](const EntryStretchChoice& c) { return c.text == texts.stretches; });
    // Only the exact text of one of the choices matches; any other text, a blank one included, is
    // refused.
    if (choice == kEntryStretchChoices.end())
        return invalid(kStretchesMessage);
    request.stretches = choice->stretches;

    const auto exchange = ParseExchange(texts.exchange);
    if (const auto* message = std::get_if<std::string>(&exchange))
        return invalid(*message);
    inputs.exchange = std::get<double>(exchange);

    // Checking memory last lets every box's own message come first. A pass needing exactly
    // availableBytes still fits.
    if (auto refusal = CheckExpectedValueRequest(request, availableBytes))
        return invalid(std::move(*refusal));
    return inputs;
}

std::variant<std::vector<std::int32_t>, std::string> AddQuitGames(
    std::vector<std::int32_t> quits, std::string_view typed)
{
    const auto added = ParseQuitGames(typed);
    if (const auto* message = std::get_if<std::string>(&added))
        return *message;
    const auto& more = std::get<std::vector<std::int32_t>>(added);
    quits.insert(quits.end(), more.begin(), more.end());
    std::sort(quits.begin(), quits.end());
    // Sorting and then removing adjacent repeats drops duplicates from both the old list and the
    // typed one: an empty list plus "100,5,100" gives {5, 100}.
    quits.erase(std::unique(quits.begin(), quits.end()), quits.end());
    return quits;
}
