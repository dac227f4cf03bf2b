// Any bytes at all must decode without a crash, with every list the same length.
#include "simfile/simulation_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ReadFileResult result = DecodeSimulationFile(
        { reinterpret_cast<const std::byte*>(data), size }, MemoryBudget(1ull << 30));
    const std::size_t records = size < 8 ? 0 : (size - 8) / 40;
    if (!result.status.ok || result.history.size() != records
        || result.headerComplete != (size >= 8))
        std::abort();
    for (std::size_t i = 0; i < GameHistory::kListCount; ++i)
        if (result.history.List(i).size() != records)
            std::abort();
    // What was read is written back byte for byte.
    const std::string again = EncodeSimulationFile(result.header, result.history);
    if (size >= 8
        && again.compare(0, again.size(), reinterpret_cast<const char*>(data), again.size()) != 0)
        std::abort();
    return 0;
}
