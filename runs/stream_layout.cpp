/*
 * Turns setting plans to and from text, places a machine's generator at the start of a numbered
 * run, and picks each run's setting. ParseSettingPlan accepts exactly the forms SettingPlanText
 * prints. RunMachine builds a Slot seeded with the master seed and jumps it run * kRunStride
 * steps; RestartRun reaches the same state by copying a fresh machine. StartRun is called after
 * either of them and draws from that positioned generator, so the setting drawn depends only on
 * seed and run.
 */
#include "runs/stream_layout.h"

#include "machine/codes.h"
#include "machine/rate_tbl.h"
#include "simulation/integer_conversion.h"

#include <cassert>

namespace {

constexpr const char* kPlanMessage
    = "設定は、1～6、?、all (全設定)、mix:w1,w2,w3,w4,w5,w6 (設定配分) のいずれかにしてください。";

}

std::int32_t RowsPerRun(const SettingPlan& plan)
{
    return plan.kind == SettingPlan::Kind::All ? kMaxSetting : 1;
}

std::variant<SettingPlan, std::string> ParseSettingPlan(std::string_view text)
{
    SettingPlan plan;
    // "?" and "all" are matched before the integer conversion, which would otherwise refuse them.
    if (text == "?") {
        plan.kind = SettingPlan::Kind::Hidden;
        return plan;
    }
    if (text == "all") {
        plan.kind = SettingPlan::Kind::All;
        return plan;
    }
    constexpr std::string_view kMixPrefix = "mix:";
    // If the text is shorter than "mix:", substr returns the whole text, so the comparison simply
    // fails and nothing goes out of range.
    if (text.substr(0, kMixPrefix.size()) == kMixPrefix) {
        plan.kind = SettingPlan::Kind::Mix;
        auto weights = ParseWeights(text.substr(kMixPrefix.size()));
        if (auto* message = std::get_if<std::string>(&weights))
            return std::move(*message);
        plan.weights = std::get<SettingWeights>(weights);
        // Weights that parse can still be refused for a draw, and that refusal's own message is
        // returned.
        if (auto refusal = CheckSettingWeights(plan.weights, WeightUse::Draw))
            return std::move(*refusal);
        return plan;
    }
    // Everything else has to be a whole setting number. Any failure here gets the single message
    // that lists the accepted forms.
    const std::optional<std::int32_t> value = ConvertInteger(text);
    if (!value || !IsValidSetting(*value))
        return std::string(kPlanMessage);
    plan.setting = *value;
    return plan;
}

std::string SettingPlanText(const SettingPlan& plan)
{
    switch (plan.kind) {
    case SettingPlan::Kind::Hidden:
        return "?";
    case SettingPlan::Kind::All:
        return "all";
    case SettingPlan::Kind::Mix: {
        std::string text = "mix:";
        for (std::size_t i = 0; i < plan.weights.size(); ++i) {
            if (i > 0)
                text += ',';
            text += std::to_string(plan.weights[i]);
        }
        return text;
    }
    case SettingPlan::Kind::Fixed:
        break;
    }
    // Fixed leaves the switch and is printed as its bare number, for example "6".
    return std::to_string(plan.setting);
}

Slot RunMachine(std::uint32_t seed, std::int64_t run)
{
    Slot slot { RandomSource(seed) };
    // The run index is widened before the multiply. Indices up to kMaxRunIndex keep the product
    // below 2^64.
    slot.random.Jump(static_cast<std::uint64_t>(run) * kRunStride);
    return slot;
}

void RestartRun(Slot& slot, const Slot& fresh, std::uint32_t seed, std::int64_t run)
{
    // Copying a machine of the same shape reuses the tables' storage: no allocation per run.
    slot = fresh;
    // Copying `fresh` copies its generator position too, so the generator is reseeded and jumped
    // afterwards.
    slot.random.SeedRandom(seed);
    slot.random.Jump(static_cast<std::uint64_t>(run) * kRunStride);
}

std::int32_t StartRun(Slot& slot, const SettingPlan& plan, std::int32_t allSetting)
{
    std::int32_t setting = plan.setting;
    switch (plan.kind) {
    case SettingPlan::Kind::Fixed:
        break;
    case SettingPlan::Kind::Hidden:
        // This consumes one generator number per run. For example, 13 gives 13 mod 6 + 1 = 2, as
        // the header describes.
        setting = slot.NextRandom() % kMaxSetting + 1;
        break;
    case SettingPlan::Kind::Mix: {
        const Rate_TBL<std::int64_t> weights(plan.weights.begin(), plan.weights.end());
        const std::int64_t total = SettingWeightTotal(plan.weights);
        // A zero total would make the modulo undefined, and the upper bound is the limit
        // CheckSettingWeights enforced for draws.
        assert(total > 0 && total <= kMaxDrawnWeightTotal);
        setting = weights.Pick(slot.NextRandom() % total) + 1;
        break;
    }
    case SettingPlan::Kind::All:
        setting = allSetting;
        break;
    }
    // SetSetting comes before Reset, matching the start command's order.
    assert(IsValidSetting(setting));
    slot.SetSetting(setting);
    slot.Reset();
    return setting;
}
