#pragma once

#include <cstdint>
#include <optional>

// An upper estimate of the history entries (normal plus bonus games) that a run of `games`
// normal games records at `setting`; for a hidden setting (nullopt), the largest of the six.
std::uint64_t EstimatedHistoryEntries(std::int32_t games, std::optional<std::int32_t> setting);

// Bytes a run and its display may still take: the system's available memory less a reserve
// kept for the rest of the system.
std::uint64_t AvailableMemoryBytes();

// The largest "Play数" whose history (40 bytes an entry, fewer than 2^31 entries) and results
// display fit in `availableBytes`.
std::int32_t MaxGamesInMemory(std::optional<std::int32_t> setting, std::uint64_t availableBytes);
