// The min/max pyramid against the plain scan: for any line sorted by x (a run's lines) and any
// visible range and width, both reductions keep exactly the same points.
#include "plotting/level_of_detail.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Four bytes each of the range's ends and the columns, then the points as (x step, y) pairs.
    if (size < 12)
        return 0;
    std::int32_t head[3];
    std::memcpy(head, data, sizeof head);
    data += sizeof head;
    size -= sizeof head;

    std::vector<ChartPoint> line;
    std::int64_t x = head[0] % 1000;
    for (; size >= 3; data += 3, size -= 3) {
        x += data[0] % 4; // repeated x values too, as in a bonus
        std::int16_t y;
        std::memcpy(&y, data + 1, sizeof y);
        line.push_back({ static_cast<std::int32_t>(x), y });
    }
    // Small lines hit the single-block path; repeating the bytes makes lines long enough to
    // span several blocks and pyramid levels.
    const std::size_t base = line.size();
    const auto copies = static_cast<std::size_t>(head[2] & 0x3f);
    for (std::size_t copy = 0; base > 0 && copy < copies; ++copy)
        for (std::size_t i = 0; i < base; ++i)
            line.push_back({ line.back().x + (line[i].x & 1), line[i].y });

    const double a = head[0] / 7.0;
    const double b = head[1] / 3.0;
    const int columns = 1 + static_cast<int>((static_cast<std::uint32_t>(head[2]) >> 8) % 2048);
    const LineLevelOfDetail lod(line);
    if (!lod.SortedByX())
        std::abort();
    for (const auto& [xMin, xMax] : { std::pair { a, b }, std::pair { b, a }, std::pair { a, a } })
        if (lod.Reduce(xMin, xMax, columns) != ReduceLineByScan(line, xMin, xMax, columns))
            std::abort();
    return 0;
}
