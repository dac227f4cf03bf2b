#pragma once

#include <array>
#include <cassert>
#include <cstdint>

// The colour of a setting in every chart of many runs and of the long-run figures, 0xRRGGBB:
// settings 1 (blue) to 6 (red); 0 stands for all settings together (全体), dark grey.
inline constexpr std::array<std::uint32_t, 7> kSettingColours {
    0x404040, // 全体
    0x1F5FBF,
    0x17A2B8,
    0x2CA02C,
    0xE0A800,
    0xFF7F0E,
    0xD62728,
};

inline std::uint32_t SettingColour(std::int32_t setting)
{
    assert(setting >= 0 && setting < static_cast<std::int32_t>(kSettingColours.size()));
    return kSettingColours[static_cast<std::size_t>(setting)];
}
