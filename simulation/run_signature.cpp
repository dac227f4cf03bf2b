/*
 * Builds 64-bit fingerprints of the core's behaviour by mixing 32-bit values into one running
 * hash, in the order they are visited. RunSignature feeds it whole simulated histories.
 * MachineSignature feeds it every table weight and then RunSignature's result.
 */
#include "simulation/run_signature.h"

#include "machine/slot.h"
#include "simulation/game_history.h"
#include "simulation/simulation_run.h"

namespace {

// FNV-1a over 32-bit values.
class Fingerprint
{
public:
    // The whole 32-bit value is XORed into the low bits before the multiply. Both order and value
    // therefore change the result.
    void Mix(std::int32_t value)
    {
        hash ^= static_cast<std::uint32_t>(value);
        hash *= 1099511628211ull;
    }
    std::uint64_t Value() const { return hash; }

private:
    std::uint64_t hash = 1469598103934665603ull;
};

} // namespace

std::uint64_t RunSignature()
{
    Fingerprint fingerprint;
    const auto mix = [&](std::int32_t value) { fingerprint.Mix(value); };
    // One Slot per seed is reused for all seven settings. Each run therefore continues the
    // generator of the run before it, and the order of settings is part of the fingerprint.
    for (std::uint32_t seed : { 0u, 1u, 12345u, 4294967295u }) {
        Slot slot { RandomSource(seed) };
        for (const char* setting : { "1", "2", "3", "4", "5", "6", "?" }) {
            GameHistory history;
            const SettingChoice choice = setting[0] == '?'
                ? SettingChoice { true, 0 }
                : SettingChoice { false, setting[0] - '0' };
            RunSimulation(slot, 20000, choice, history);
            // For "?" this records the setting that BeginRun drew, not the choice passed in.
            mix(slot.GetSetting());
            for (std::size_t i = 0; i < GameHistory::kListCount; ++i)
                for (std::int32_t value : history.List(i))
                    mix(value);
        }
    }
    return fingerprint.Value();
}

std::uint64_t MachineSignature()
{
    Fingerprint fingerprint;
    const Slot slot { RandomSource(0) };
    slot.ForEachTable([&](const Rate_TBL<int>& table) {
        // The size is mixed before the weights, so moving a weight from one table to the next
        // still changes the hash.
        fingerprint.Mix(static_cast<std::int32_t>(table.size()));
        for (int weight : table)
            fingerprint.Mix(weight);
    });
    const std::uint64_t runs = RunSignature();
    // The 64-bit run signature is mixed as its low half and then its high half.
    fingerprint.Mix(static_cast<std::int32_t>(runs));
    fingerprint.Mix(static_cast<std::int32_t>(runs >> 32));
    return fingerprint.Value();
}
