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

    // Advances the state by `steps` calls of NextRandom without drawing: n steps compose to one
    // multiply-add (a^n, (a^(n-1) + ... + a + 1)), built by squaring in O(log n).
    void Jump(std::uint64_t steps)
    {
        std::uint64_t multiplier = 1;
        std::uint64_t increment = 0;
        std::uint64_t stepMultiplier = kMultiplier;
        std::uint64_t stepIncrement = 1;
        for (; steps != 0; steps >>= 1) {
            if (steps & 1u) {
                multiplier *= stepMultiplier;
                increment = increment * stepMultiplier + stepIncrement;
            }
            // The map applied twice: x -> a(ax + c) + c.
            stepIncrement *= stepMultiplier + 1u;
            stepMultiplier *= stepMultiplier;
        }
        state = state * multiplier + increment;
    }

    static constexpr std::uint64_t kMultiplier = (std::uint64_t { 346 } << 32) + 20021u;

    std::uint64_t state = 0;
};
