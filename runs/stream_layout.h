#pragma once

#include "machine/slot.h"
#include "runs/setting_weights.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// How the runs of an analysis take their numbers: run i of master seed K plays on a freshly
// built machine whose generator is seeded with K as at program start, then jumped i *
// kRunStride steps. Every run can therefore be played alone, in any order, on any thread or
// computer, and run 0 is the first run of a window seeded with K.
//
// The stride is 2^40 plus an odd offset of about 0.15 * 2^40. A stride of exactly 2^40 would
// start every run with the same low 40 bits of the generator state (the LCG's bit k repeats
// every 2^(k+1) steps), so the low 8 bits of every run's first numbers would agree: "?" would
// only ever draw settings of one parity, and the runs of one analysis would be correlated
// enough to make the spread of their mean about twice what their own variance says
// (docs/ANALYSIS.md). The offset gives each run unrelated low bits; the starts stay more than
// 2^40 apart, beyond the numbers any run can draw (fewer than 384 per normal game).

inline constexpr std::uint64_t kRunStride = (std::uint64_t { 1 } << 40) + 0x278DDE6E5Fu;
// The largest run index whose start lies below 2^64 steps, so that no two runs overlap.
inline constexpr std::int64_t kMaxRunIndex
    = static_cast<std::int64_t>(~std::uint64_t { 0 } / kRunStride);
static_assert(kMaxRunIndex == 14531912);

// The settings the runs of an analysis play.
struct SettingPlan
{
    enum class Kind {
        Fixed, // every run plays `setting`
        Hidden, // "?": (NextRandom mod 6) + 1 per run, as the start command draws it
        Mix, // 設定配分: Pick over `weights` with NextRandom mod their total, + 1
        All, // all six settings, each on the same run indices
    };
    Kind kind = Kind::Fixed;
    std::int32_t setting = 1; // Fixed only
    SettingWeights weights {}; // Mix only: passes CheckSettingWeights as a draw

    bool operator==(const SettingPlan&) const = default;
};

// Rows a run index gives: six for Kind::All (settings 1 to 6 in order), else one.
std::int32_t RowsPerRun(const SettingPlan& plan);

// "1" to "6" (through the integer conversion), "?", "all", or "mix:" and six weights separated
// by ","; otherwise the Japanese message that says why.
std::variant<SettingPlan, std::string> ParseSettingPlan(std::string_view text);

// The plan as ParseSettingPlan reads it back ("6", "?", "all", "mix:1,1,1,1,1,1").
std::string SettingPlanText(const SettingPlan& plan);

// A freshly built machine whose generator stands at the start of run `run` of seed `seed`.
Slot RunMachine(std::uint32_t seed, std::int64_t run);

// Moves `slot` (a machine as RunMachine builds it) to the start of run `run` of `seed` without
// rebuilding its tables: it becomes equal to RunMachine(seed, run) when `fresh` is any freshly
// built machine.
void RestartRun(Slot& slot, const Slot& fresh, std::uint32_t seed, std::int64_t run);

// Chooses the run's setting as the plan says, then SetSetting and Reset: the draws of the start
// command before its first game. `allSetting` is the setting played for Kind::All. Returns the
// setting played.
std::int32_t StartRun(Slot& slot, const SettingPlan& plan, std::int32_t allSetting);
