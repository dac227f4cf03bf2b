#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// An upper estimate of the history entries (normal plus bonus games) that a run of `games`
// normal games at `setting` records; for a hidden setting the largest over all settings.
std::uint64_t EstimatedHistoryEntries(std::int32_t games, std::optional<std::int32_t> setting);

// Bytes that this process can still allocate without the system killing it: the system's
// available memory.
std::uint64_t AvailableMemoryBytes();

// Whether a run of `games` normal games fits: its history (40 bytes an entry, entry count
// below 2^31) within `availableBytes`.
bool HistoryFitsInMemory(
    std::int32_t games, std::optional<std::int32_t> setting, std::uint64_t availableBytes);
