#pragma once

#include <cstdint>
#include <optional>

// An upper estimate of the history entries (normal plus bonus games) that a run of `games`
// normal games records at `setting`; for a hidden setting (nullopt), the largest of the six.
std::uint64_t EstimatedHistoryEntries(std::int32_t games, std::optional<std::int32_t> setting);

// The memory a command may still take, and the one place that says what each thing it holds
// costs. The window and the tool measure the system's memory (SystemAvailableMemory) and hand
// the figure in; the start check, the reader and the batch only ask the budget.
class MemoryBudget
{
public:
    // A history keeps ten 32-bit values a game.
    static constexpr std::uint64_t kHistoryBytesPerEntry = 40;
    // What a results display keeps per normal game beyond the history: the chart feeds (two
    // lines of 8-byte points and the markers, about 18 bytes) and the chart layer (up to 15
    // bytes), measured with the window at 1 and 10 million games.
    static constexpr std::uint64_t kDisplayBytesPerGame = 36;

    explicit MemoryBudget(std::uint64_t availableBytes)
        : available(availableBytes)
    {
    }

    std::uint64_t AvailableBytes() const { return available; }

    // The largest Play数 of a run whose history and results display fit.
    std::int32_t MaxShownGames(std::optional<std::int32_t> setting) const;
    // The largest Play数 of a batch: a batch shows nothing and gives back each run's history
    // once its file is written, so one history at a time is all it holds.
    std::int32_t MaxBatchGames(std::optional<std::int32_t> setting) const;
    // The largest number of records a file may hold to be read and shown: any record may be a
    // normal game with its share of the display.
    std::uint64_t MaxFileRecords() const;

private:
    std::int32_t MaxGames(std::optional<std::int32_t> setting, std::uint64_t displayBytes) const;

    std::uint64_t available;
};

// The system's available memory less a reserve kept for the rest of the system; without a
// figure from the system, a budget that only the 2^31-entry limit bounds.
std::uint64_t SystemAvailableMemory();
