#include "simulation/memory_budget.h"

#include "machine/codes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace {

// Bonus games per normal game, an upper bound by setting. Measured over 40 runs of 1,000,000
// games: means 0.108, 0.117, 0.124, 0.136, 0.145, 0.158 and maxima 0.116, 0.124, 0.132, 0.146,
// 0.152, 0.167. Short runs vary more; the fixed slack below covers them.
constexpr std::array<double, 6> kBonusShareBound = { 0.13, 0.14, 0.15, 0.165, 0.175, 0.19 };
constexpr std::uint64_t kEntrySlack = 20000;

// Entries of a history are counted in int (the play list's rows).
constexpr std::uint64_t kMaxEntries = std::numeric_limits<std::int32_t>::max();

// Memory left to the rest of the system.
constexpr std::uint64_t kSystemReserveBytes = 256ull << 20;

double ShareBound(std::optional<std::int32_t> setting)
{
    if (setting && IsValidSetting(*setting))
        return kBonusShareBound[static_cast<std::size_t>(*setting - 1)];
    return *std::max_element(kBonusShareBound.begin(), kBonusShareBound.end());
}

} // namespace

std::uint64_t EstimatedHistoryEntries(std::int32_t games, std::optional<std::int32_t> setting)
{
    if (games <= 0)
        return 0;
    const double share = ShareBound(setting);
    return static_cast<std::uint64_t>(static_cast<double>(games) * (1.0 + share)) + kEntrySlack;
}

std::int32_t MemoryBudget::MaxShownGames(std::optional<std::int32_t> setting) const
{
    return MaxGames(setting, kDisplayBytesPerGame);
}

std::int32_t MemoryBudget::MaxBatchGames(std::optional<std::int32_t> setting) const
{
    return MaxGames(setting, 0);
}

std::uint64_t MemoryBudget::MaxFileRecords() const
{
    return std::min(available / (kHistoryBytesPerEntry + kDisplayBytesPerGame), kMaxEntries);
}

std::int32_t MemoryBudget::MaxGames(
    std::optional<std::int32_t> setting, std::uint64_t displayBytes) const
{
    const auto fits = [&](std::int32_t games) {
        const std::uint64_t entries = EstimatedHistoryEntries(games, setting);
        if (entries > kMaxEntries)
            return false;
        const std::uint64_t bytes
            = entries * kHistoryBytesPerEntry + static_cast<std::uint64_t>(games) * displayBytes;
        return bytes <= available;
    };
    // Largest games in [0, INT32_MAX] that fit; fits() is monotonic in games.
    std::int64_t low = 0;
    std::int64_t high = std::numeric_limits<std::int32_t>::max();
    while (low < high) {
        const std::int64_t mid = low + (high - low + 1) / 2;
        if (fits(static_cast<std::int32_t>(mid)))
            low = mid;
        else
            high = mid - 1;
    }
    return static_cast<std::int32_t>(low);
}

std::uint64_t SystemAvailableMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        if (line.rfind("MemAvailable:", 0) != 0)
            continue;
        std::istringstream fields(line.substr(13));
        std::uint64_t kib = 0;
        if (fields >> kib) {
            const std::uint64_t bytes = kib * 1024;
            return bytes > kSystemReserveBytes ? bytes - kSystemReserveBytes : 0;
        }
    }
    return std::numeric_limits<std::uint64_t>::max() / 2;
}
