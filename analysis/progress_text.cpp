/*
 * Builds the texts the analysis window shows. While an analysis plays, these are a whole percent
 * of games played, a grouped "done / total" run count, a rate in 万 games per second and an
 * estimate of the time left. Once it has ended, they are the outcome line, which RunsOutcomeText
 * builds from the count of whole runs. The helpers format into fixed 64-byte buffers with
 * snprintf.
 */
#include "analysis/progress_text.h"

#include "runs/runs_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string Formatted(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string DurationText(double seconds)
{
    // Rounds the seconds up, so 1.5 s shows as 2 s. Below 60 s only seconds show, below 3600 s
    // minutes and seconds, and above that hours and minutes: 3725 s gives 1 hour 02 minutes.
    const auto whole = static_cast<std::int64_t>(std::ceil(seconds));
    char buffer[64];
    if (whole < 60)
        std::snprintf(buffer, sizeof buffer, "%lld秒", static_cast<long long>(whole));
    else if (whole < 3600)
        std::snprintf(buffer, sizeof buffer, "%lld分%02lld秒", static_cast<long long>(whole / 60),
            static_cast<long long>(whole % 60));
    else
        std::snprintf(buffer, sizeof buffer, "%lld時間%02lld分",
            static_cast<long long>(whole / 3600), static_cast<long long>(whole % 3600 / 60));
    return buffer;
}

} // namespace

std::string GroupedText(std::int64_t value)
{
    // Taking the magnitude as -(value + 1) + 1ull avoids negating INT64_MIN. -(min + 1) is
    // INT64_MAX, and adding 1 as unsigned gives 2^63.
    const std::string digits = std::to_string(value < 0 ? -(value + 1) + 1ull : value + 0ull);
    std::string text = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before any digit whose count of digits left is a multiple of three:
        // "1234567" gets commas before index 1 and index 4.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

AnalysisProgressTexts DescribeAnalysisProgress(std::int64_t runsDone, std::int64_t totalRuns,
    std::int64_t gamesDone, std::int32_t games, double seconds)
{
    AnalysisProgressTexts texts;
    // Floors the run and game counts at 1, so totalGames is never zero and the divisions below
    // stay defined.
    const std::int64_t total = std::max<std::int64_t>(totalRuns, 1);
    const double totalGames = static_cast<double>(total) * std::max(games, 1);
    // Clamps the games played so the percent stays within 0 to 100.
    const double played = std::clamp(static_cast<double>(gamesDone), 0.0, totalGames);
    texts.percent = static_cast<std::int32_t>(std::floor(played * 100 / totalGames));
    // Once every row is done, the bar shows 100 even if the games counter still lags, for example
    // at 79,000 of 80,000.
    if (runsDone >= total)
        texts.percent = 100;
    texts.runs = GroupedText(runsDone) + " / " + GroupedText(totalRuns) + "回";
    if (seconds <= 0 || gamesDone <= 0)
        return texts;
    const double rate = static_cast<double>(gamesDone) / seconds;
    // 万 games a second: whole numbers from 10万 up, one decimal below.
    const double man = rate / 1e4;
    texts.rate = (man >= 10 ? GroupedText(std::llround(man)) : Formatted("%.1f", man)) + "万G/秒";
    // Gives no estimate once every run or every game is done.
    if (runsDone < total && played < totalGames)
        texts.remaining = "残り " + DurationText((totalGames - played) / rate);
    return texts;
}

std::string AnalysisOutcomeText(const AnalysisResult& result, double seconds)
{
    // Counts whole runs, not rows: twelve rows of an all-settings analysis are 2 runs.
    const auto runs
        = static_cast<std::int64_t>(result.rows.size()) / RowsPerRun(result.request.plan);
    return RunsOutcomeText(result.request, runs, result.partial, seconds, "分析完了");
}
