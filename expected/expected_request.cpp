#include "expected/expected_request.h"

#include "results/number_text.h"
#include "simulation/integer_conversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// A run plays on past the Play数 until its last entries have quit; the machine's 32-bit game
// counter keeps this much room for that.
constexpr std::int32_t kMaxExpectedGames = 1'000'000'000;

const std::string kQuitRangeMessage
    = "ヤメ時は、0～" + std::to_string(kMaxEntryGames) + "の整数にしてください。";

// Running figures of one run (StretchGatherer): the stretch's balances and games, the run's
// entries and zone counts; per quit rule its waiting stretches and difference arrays.
constexpr std::uint64_t kGathererBytes
    = (kEntryPoints + 1) * (4 + 8 + 2 * 8) + kEntryPoints * 4 * 8;
constexpr std::uint64_t kGathererBytesPerQuit = kEntryPoints * (8 + 4 + 2 * 8);
// Sums of one setting (SettingSums): entries, nn and the zone counts; per quit rule four sums.
constexpr std::uint64_t kSettingBytes = kEntryPoints * (8 + 16) + (kEntryPoints + 1) * 2 * 8;
constexpr std::uint64_t kSettingBytesPerQuit = kEntryPoints * 4 * 16;
// The machines and whatever else a worker holds besides.
constexpr std::uint64_t kFixedBytes = 1u << 20;

} // namespace

std::variant<std::vector<std::int32_t>, std::string> ParseQuitGames(std::string_view text)
{
    std::vector<std::int32_t> quits;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view item
            = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        if (item.empty() && text.empty())
            return std::string("ヤメ時を1つ以上指定してください。");
        const std::optional<std::int32_t> value = ConvertInteger(item);
        if (!value)
            return "ヤメ時: " + ConversionErrorText(item);
        if (*value < 0 || *value > kMaxEntryGames)
            return kQuitRangeMessage;
        quits.push_back(*value);
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    std::sort(quits.begin(), quits.end());
    quits.erase(std::unique(quits.begin(), quits.end()), quits.end());
    return quits;
}

std::string QuitGamesText(const std::vector<std::int32_t>& quitGames)
{
    std::string text;
    for (const std::int32_t quit : quitGames) {
        if (!text.empty())
            text += ',';
        text += std::to_string(quit);
    }
    return text;
}

std::variant<EntryStretches, std::string> ParseEntryStretches(std::string_view text)
{
    if (text == "bonus")
        return EntryStretches::AfterBonus;
    if (text == "reset")
        return EntryStretches::FromReset;
    return std::string("--from は、bonus (ボーナス後から) か reset (朝一) にしてください。");
}

std::string_view EntryStretchesText(EntryStretches stretches)
{
    return stretches == EntryStretches::FromReset ? "reset" : "bonus";
}

std::variant<double, std::string> ParseExchange(std::string_view text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value <= 0)
        return std::string("交換率 (100円あたりの枚数) は、0より大きい数にしてください。");
    return value;
}

std::uint64_t ExpectedValueMemoryBytes(const ExpectedValueRequest& request)
{
    const auto quits = static_cast<std::uint64_t>(request.quitGames.size());
    const auto workers = static_cast<std::uint64_t>(
        std::clamp<std::int64_t>(request.threads, 1, std::max(request.runs, 1)));
    const std::uint64_t settings = request.plan.kind == SettingPlan::Kind::Fixed ? 1 : kMaxSetting;
    const std::uint64_t perSetting = kSettingBytes + quits * kSettingBytesPerQuit;
    // Each worker's sums, the pass's total, and one more set while the total is made or a
    // cancelled pass plays its extra runs again.
    const std::uint64_t sums = (workers + 2) * settings * perSetting;
    return kFixedBytes + (workers + 1) * (kGathererBytes + quits * kGathererBytesPerQuit) + sums;
}

std::optional<std::string> CheckExpectedValueRequest(
    const ExpectedValueRequest& request, std::uint64_t availableBytes)
{
    if (auto refusal = CheckRunsRequest(request))
        return refusal;
    if (request.games > kMaxExpectedGames)
        return "Play数は、" + GroupedIntegerText(kMaxExpectedGames) + "以下にしてください。";
    if (request.quitGames.empty())
        return std::string("ヤメ時を1つ以上指定してください。");
    for (std::size_t i = 0; i < request.quitGames.size(); ++i) {
        const std::int32_t quit = request.quitGames[i];
        if (quit < 0 || quit > kMaxEntryGames)
            return kQuitRangeMessage;
        if (i > 0 && quit <= request.quitGames[i - 1])
            return std::string("ヤメ時は、小さい順に重複なく並べてください。");
    }
    if (ExpectedValueMemoryBytes(request) > availableBytes)
        return std::string("ヤメ時やスレッド数が多すぎて、集計がメモリに収まりません。");
    return std::nullopt;
}
