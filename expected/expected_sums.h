#pragma once

#include "expected/expected_request.h"
#include "machine/codes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Exact sums that pass 2^63 on long passes: the squares of a run's summed balances. Parts of
// sums that are added up modulo 2^128 are unsigned.
__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;

// One quit rule's sums at one setting, per entry point g (kEntryPoints values each). A run r
// has n_rg entries at g whose nets add up to e_rg.
struct QuitSums
{
    std::vector<Int128> net; // Σ net over entries
    std::vector<Int128> games; // Σ games played over entries
    std::vector<Int128> ee; // Σ over runs of e_rg²
    std::vector<Int128> en; // Σ over runs of e_rg n_rg

    bool operator==(const QuitSums&) const = default;
};

// Everything a 期待値 pass gathers for the runs of one setting. Every figure is a sum over runs,
// so the sums of disjoint sets of runs add up to the sums of their union.
struct SettingSums
{
    std::int64_t runs = 0;
    std::vector<std::int64_t> entries; // [g] Σ over runs of n_rg
    std::vector<Int128> nn; // [g] Σ over runs of n_rg²
    std::vector<QuitSums> quits; // one per quit rule, in the quit list's order
    // [L], L = 0..kMaxCountdown (0 unused): counted stretches of length L ended by a BIG or a
    // REG won at g = L.
    std::vector<std::int64_t> big;
    std::vector<std::int64_t> reg;

    bool Allocated() const { return !entries.empty(); }
    // Zeroed arrays for `quitCount` quit rules.
    void Allocate(std::size_t quitCount);
    // Adds `other` (allocated for as many quit rules, or not allocated: nothing to add).
    void Add(const SettingSums& other);
    void Subtract(const SettingSums& other);

    bool operator==(const SettingSums&) const = default;
};

// The sums of a pass: its quit list (ascending) and the sums of each setting; settings that no
// run played have none allocated and no runs.
struct ExpectedValueSums
{
    std::vector<std::int32_t> quitGames;
    std::array<SettingSums, kMaxSetting> settings; // settings[s - 1]

    ExpectedValueSums() = default;
    explicit ExpectedValueSums(std::vector<std::int32_t> quits);

    // The sums of setting s (1..6), allocated on first use.
    SettingSums& ForSetting(std::int32_t setting);
    const SettingSums& OfSetting(std::int32_t setting) const;
    // Settings with at least one run, ascending.
    std::vector<std::int32_t> PlayedSettings() const;
    // The sums of every played setting together (全体).
    SettingSums Overall() const;

    // Adds or takes away the sums of other runs under the same quit list.
    void Add(const ExpectedValueSums& other);
    void Subtract(const ExpectedValueSums& other);

    bool operator==(const ExpectedValueSums&) const = default;
};

// Plain decimal, "-" when negative.
std::string Int128Text(Int128 value);

// The inverse of Int128Text: an optional "-" and decimal digits, nothing else, within the range.
std::optional<Int128> ParseInt128(std::string_view text);
