#pragma once

#include <cstdint>

// The machine's one pseudo-random generator: a 64-bit linear congruential generator whose
// arithmetic (seeding step, multiplier, output bits) is part of the machine's contract.
class RandomSource
{
public:
    RandomSource() = default;
    explicit RandomSource(std::uint32_t seed) { SeedRandom(seed); }

    // low = seed, high = 0, then one 32-bit step of the low half.
    void SeedRandom(std::uint32_t seed)
    {
        const std::uint32_t low = seed * 22695477u + 1u;
        state = low;
    }

    // state = state * (346 * 2^32 + 20021) + 1 (mod 2^64); returns the high half without its
    // top bit, 0 to 2147483647.
    std::int32_t NextRandom()
    {
        state = state * kMultiplier + 1u;
        return static_cast<std::int32_t>((state >> 32) & 0x7fffffffu);
    }

    static constexpr std::uint64_t kMultiplier = (std::uint64_t { 346 } << 32) + 20021u;

    std::uint64_t state = 0;
};
