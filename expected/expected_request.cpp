#include "expected/expected_request.h"

#include "results/number_text.h"
#include "simulation/integer_conversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

namespace {

// A run plays on past the Play数 until its last entries have quit; the machine's 32-bit game
// counter keeps this much room for that.
constexpr std::int32_t kMaxExpectedGames = 1'000'000'000;

const std::string kQuitRangeMessage
    = "ヤメ時は、0～" + std::to_string(kMaxEntryGames) + "の整数にしてください。";

// A worker's gatherer: the running figures of one run (entries, stretches by E - 1, zone
// counts; per quit rule the waiting stretches and quit points) and, per setting it plays, the
// parts of its runs' sums (six 16-byte values by entry point and zone counts; five per quit
// rule).
constexpr std::uint64_t kRunBytes = kEntryPoints * (3 * 8 + 4) + (kEntryPoints + 1) * 2 * 8;
constexpr std::uint64_t kRunBytesPerQuit = kEntryPoints * (3 * 8 + 4);
constexpr std::uint64_t kPartBytes = kEntryPoints * (8 + 5 * 16) + (kEntryPoints + 1) * 2 * 8;
constexpr std::uint64_t kPartBytesPerQuit = kEntryPoints * 5 * 16;
// The sums of one setting (SettingSums): entries, nn and the zone counts; per quit rule four sums.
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
    const std::string refusal = "交換率 (100円あたりの枚数) は、0より大きい数にしてください。";
    // Digits with at most one decimal point: no sign, exponent, space or word.
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (std::count(text.begin(), text.end(), '.') > 1
        || std::none_of(text.begin(), text.end(), isDigit)
        || !std::all_of(text.begin(), text.end(), [&](char c) { return isDigit(c) || c == '.'; }))
        return refusal;
    double value = 0;
#ifdef __cpp_lib_to_chars
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    const bool read = ec == std::errc() && ptr == end;
#else
    // The page's library (libc++ 14) has no floating-point from_chars. Its stream, in the classic
    // locale whatever the program's, rounds a plain decimal correctly as well: the same double.
    std::istringstream in { std::string(text) };
    in.imbue(std::locale::classic());
    in >> value;
    const bool read = !in.fail() && in.peek() == std::char_traits<char>::eof();
#endif
    if (!read || !std::isfinite(value) || value <= 0)
        return refusal;
    return value;
}

std::variant<std::int32_t, std::string> ParseEntryGames(std::string_view text)
{
    const std::optional<std::int32_t> games = ConvertInteger(text);
    if (!games)
        return "ボーナス後のゲーム数: " + ConversionErrorText(text);
    if (*games < 0 || *games > kMaxEntryGames)
        return "ボーナス後のゲーム数は、0～" + std::to_string(kMaxEntryGames) + "にしてください。";
    return *games;
}

std::uint64_t ExpectedValueMemoryBytes(const ExpectedValueRequest& request)
{
    const auto quits = static_cast<std::uint64_t>(request.quitGames.size());
    const auto workers = static_cast<std::uint64_t>(
        std::clamp<std::int64_t>(request.threads, 1, std::max(request.runs, 1)));
    const std::uint64_t settings = request.plan.kind == SettingPlan::Kind::Fixed ? 1 : kMaxSetting;
    const std::uint64_t gatherer = kRunBytes + quits * kRunBytesPerQuit
        + settings * (kPartBytes + quits * kPartBytesPerQuit);
    const std::uint64_t sums = settings * (kSettingBytes + quits * kSettingBytesPerQuit);
    // One more gatherer for a cancelled pass's extra runs; the total, one worker's sums while
    // they are added to it, and the sums of all settings together (全体) for the tables.
    return kFixedBytes + (workers + 1) * gatherer + 3 * sums;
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
