/*
 * Allocates, combines and prints the additive sums of a 期待値 pass. Allocate zeroes the
 * per-entry-point and per-game arrays. AddSettingSums adds or subtracts element-wise, so the sums
 * of run sets can be merged or taken back out. ExpectedValueSums allocates a setting lazily
 * through ForSetting, and Overall adds every setting into a fresh allocation. Int128Text and
 * ParseInt128 convert to and from decimal while working on the non-positive side, so the most
 * negative value round-trips.
 */
#include "expected/expected_sums.h"

#include <algorithm>
#include <cassert>

namespace {

// Indexed by stretch length L = 0..kMaxCountdown, with slot 0 left unused.
constexpr std::size_t kZonePoints = table_weights::kMaxCountdown + 1;

template <class T>
void AddEach(std::vector<T>& into, const std::vector<T>& from, int sign)
{
    assert(into.size() == from.size());
    for (std::size_t i = 0; i < into.size(); ++i)
        into[i] += sign > 0 ? from[i] : -from[i];
}

void AddSettingSums(SettingSums& into, const SettingSums& from, int sign)
{
    // Unallocated sums hold nothing, so adding them does nothing. An unallocated target takes the
    // source's quit count.
    if (!from.Allocated())
        return;
    if (!into.Allocated())
        into.Allocate(from.quits.size());
    assert(into.quits.size() == from.quits.size());
    into.runs += sign > 0 ? from.runs : -from.runs;
    AddEach(into.entries, from.entries, sign);
    AddEach(into.nn, from.nn, sign);
    AddEach(into.big, from.big, sign);
    AddEach(into.reg, from.reg, sign);
    for (std::size_t y = 0; y < into.quits.size(); ++y) {
        AddEach(into.quits[y].net, from.quits[y].net, sign);
        AddEach(into.quits[y].games, from.quits[y].games, sign);
        AddEach(into.quits[y].ee, from.quits[y].ee, sign);
        AddEach(into.quits[y].en, from.quits[y].en, sign);
    }
}

} // namespace

void SettingSums::Allocate(std::size_t quitCount)
{
    runs = 0;
    entries.assign(kEntryPoints, 0);
    nn.assign(kEntryPoints, 0);
    big.assign(kZonePoints, 0);
    reg.assign(kZonePoints, 0);
    QuitSums zero;
    zero.net.assign(kEntryPoints, 0);
    // The zeroed net array is copied into games, ee and en, so all four have kEntryPoints slots.
    zero.games = zero.ee = zero.en = zero.net;
    quits.assign(quitCount, zero);
}

void SettingSums::Add(const SettingSums& other) { AddSettingSums(*this, other, 1); }

void SettingSums::Subtract(const SettingSums& other) { AddSettingSums(*this, other, -1); }

ExpectedValueSums::ExpectedValueSums(std::vector<std::int32_t> quits)
    : quitGames(std::move(quits))
{
}

SettingSums& ExpectedValueSums::ForSetting(std::int32_t setting)
{
    assert(IsValidSetting(setting));
    SettingSums& sums = settings[static_cast<std::size_t>(setting - 1)];
    // Only ForSetting allocates; OfSetting can return unallocated sums, and their runs is 0.
    if (!sums.Allocated())
        sums.Allocate(quitGames.size());
    return sums;
}

const SettingSums& ExpectedValueSums::OfSetting(std::int32_t setting) const
{
    assert(IsValidSetting(setting));
    return settings[static_cast<std::size_t>(setting - 1)];
}

std::vector<std::int32_t> ExpectedValueSums::PlayedSettings() const
{
    std::vector<std::int32_t> played;
    // A setting counts as played by its runs, not by allocation, so a setting touched by
    // ForSetting with zero runs is left out.
    for (std::int32_t s = kMinSetting; s <= kMaxSetting; ++s)
        if (OfSetting(s).runs > 0)
            played.push_back(s);
    return played;
}

SettingSums ExpectedValueSums::Overall() const
{
    SettingSums overall;
    overall.Allocate(quitGames.size());
    // Settings never allocated are skipped inside Add; the result is allocated even when no
    // setting was played.
    for (const SettingSums& sums : settings)
        overall.Add(sums);
    return overall;
}

void ExpectedValueSums::Add(const ExpectedValueSums& other)
{
    // Quit lists must match, because the quit sums are combined by index.
    assert(other.quitGames == quitGames);
    for (std::size_t s = 0; s < settings.size(); ++s)
        settings[s].Add(other.settings[s]);
}

void ExpectedValueSums::Subtract(const ExpectedValueSums& other)
{
    assert(other.quitGames == quitGames);
    for (std::size_t s = 0; s < settings.size(); ++s)
        settings[s].Subtract(other.settings[s]);
}

std::string Int128Text(Int128 value)
{
    if (value == 0)
        return "0";
    // Digits of the magnitude, taken from the negative side so that the smallest value works.
    const bool negative = value < 0;
    // rest stays at 0 or below, because negating the most negative Int128 would overflow.
    Int128 rest = negative ? value : -value;
    std::string digits;
    while (rest != 0) {
        // With truncating division, rest % 10 lies in -9..0, so '0' minus it is the digit. For
        // example, rest = -123 gives '3', then '2', then '1'.
        digits += static_cast<char>('0' - static_cast<int>(rest % 10));
        rest /= 10;
    }
    if (negative)
        digits += '-';
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::optional<Int128> ParseInt128(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    // Accumulated on the negative side, whose range is one larger.
    constexpr Int128 kMin = static_cast<Int128>(-1) << 127;
    constexpr Int128 kMinTenth = kMin / 10;
    // This is the last decimal digit of kMin's magnitude, which decides whether a final digit
    // still fits at kMinTenth.
    constexpr int kMinLastDigit = -static_cast<int>(kMin % 10);
    Int128 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        // Rejects a digit when value * 10 - digit would go below kMin.
        if (value < kMinTenth || (value == kMinTenth && digit > kMinLastDigit))
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // A positive text equal to 2^127 accumulates exactly to kMin, which has no positive
    // counterpart.
    if (value == kMin)
        return std::nullopt;
    return -value;
}
