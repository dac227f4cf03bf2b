/*
 * Reads, heads and plays the commands that play many runs. ReadRunsOptions fills a RunsRequest
 * that WriteRunsHeading prints and PlayRunsCommand hands to the caller's play function, together
 * with a RunsControl and a callback. Play calls the callback while it runs. The callback turns a
 * caught signal into control.cancel and redraws the progress line from the counters in control
 * through AnalysisProgressText.
 */
#include "cli/runs_command.h"

#include "cli/interruption.h"
#include "output/system_error_text.h"
#include "runs/stream_layout.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <system_error>
#include <unistd.h>

bool ReadRunsOptions(const Options& options, RunsRequest& request, std::ostream& err)
{
    // Presence is checked first because IntegerOption would quietly return its fallback 0 for a
    // missing --games or --runs.
    if (!options.values.contains("--games") || !options.values.contains("--runs")
        || !options.values.contains("--setting")) {
        err << "--games、--runs と --setting を指定してください。\n";
        return false;
    }
    const auto games = IntegerOption(options, "--games", 0, err);
    if (!games)
        return false;
    const auto runs = IntegerOption(options, "--runs", 0, err);
    if (!runs)
        return false;
    const auto plan = ParseSettingPlan(options.values.at("--setting"));
    if (const auto* message = std::get_if<std::string>(&plan)) {
        err << *message << "\n";
        return false;
    }
    const auto seed = SeedOption(options, err);
    if (!seed)
        return false;
    const auto firstRun = IntegerOption(options, "--first-run", 0, err);
    if (!firstRun)
        return false;
    const auto threads = IntegerOption(options, "--threads", DefaultRunThreads(), err);
    if (!threads)
        return false;
    // The request is written only once every option has passed, so a refusal leaves it untouched.
    request.games = *games;
    request.runs = *runs;
    request.plan = std::get<SettingPlan>(plan);
    request.seed = *seed;
    request.firstRun = *firstRun;
    request.threads = *threads;
    return true;
}

void WriteRunsHeading(std::ostream& out, const RunsRequest& request)
{
    out << "シード:" << request.seed << "\n";
    out << "Play数:" << request.games << "  試行回数:" << request.runs
        << "  設定:" << SettingPlanText(request.plan) << "  開始番号:" << request.firstRun << "\n";
}

RunsStop PlayRunsCommand(const RunsRequest& request, std::ostream& err,
    const std::function<void(RunsControl&, const std::function<void()>&)>& play)
{
    // A progress line only on a terminal: a pipe or a file gets the results alone.
    const bool progress = &err == &std::cerr && ::isatty(STDERR_FILENO) == 1;
    const auto started = std::chrono::steady_clock::now();
    RunsControl control;
    // A signal cancels the runs, which keep their complete ones; a second one ends the process.
    std::optional<StopOnSignal> stopOnSignal(std::in_place);
    const std::int64_t totalRuns = RunsRowCount(request);
    const auto whileWaiting = [&] {
        if (StopSignal() != 0)
            control.cancel = true;
        if (progress) {
            const std::chrono::duration<double> elapsed
                = std::chrono::steady_clock::now() - started;
            err << "\r"
                << AnalysisProgressText(control.runsDone.load(), totalRuns,
                       control.gamesDone.load(), elapsed.count())
                << "\033[K" << std::flush;
        }
    };
    // The line is drawn once before play, so the bar shows 0% at once and a signal already caught
    // cancels before the workers start.
    whileWaiting();
    RunsStop stop;
    try {
        play(control, whileWaiting);
    } catch (const std::system_error& error) {
        if (progress)
            err << "\r\033[K";
        err << "スレッドを開始できませんでした: " << SystemErrorText(error.code().value())
            << "。--threads を減らしてください。\n";
        stop.threadsFailed = true;
        return stop;
    }
    // The signal is read before the handler is reset. A stop during play is then still reported,
    // although the signals end the process again afterwards.
    stop.signal = StopSignal();
    stopOnSignal.reset();
    if (progress)
        err << "\r\033[K" << std::flush;
    return stop;
}

std::string AnalysisProgressText(
    std::int64_t runsDone, std::int64_t totalRuns, std::int64_t gamesDone, double seconds)
{
    constexpr std::int64_t kBarWidth = 20;
    // A total of 0 counts as 1 so that no division by zero occurs. Done is clamped into 0..total
    // so the bar never grows past its width.
    const std::int64_t total = std::max<std::int64_t>(totalRuns, 1);
    const std::int64_t done = std::clamp<std::int64_t>(runsDone, 0, total);
    // For 4000 of 10000 runs: filled = 4000*20/10000 = 8 '#' and 12 '-', and the share is
    // 4000*100/10000 = 40%.
    const std::int64_t filled = done * kBarWidth / total;
    std::string text = "[";
    text.append(static_cast<std::size_t>(filled), '#');
    text.append(static_cast<std::size_t>(kBarWidth - filled), '-');
    text += ']';
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, " %3d%%  %lld/%lld回",
        static_cast<int>(done * 100 / total), static_cast<long long>(done),
        static_cast<long long>(total));
    text += buffer;
    // Speed and time left need elapsed time; with 0 seconds only the bar and the counts are shown.
    if (seconds > 0) {
        std::snprintf(
            buffer, sizeof buffer, "  %.0f万G/秒", static_cast<double>(gamesDone) / seconds / 1e4);
        text += buffer;
        if (done > 0 && done < total) {
            // The time left assumes the same pace: 2 seconds for 4000 of 10000 runs leaves
            // 2*6000/4000 = 3 seconds.
            const double left
                = seconds * static_cast<double>(total - done) / static_cast<double>(done);
            std::snprintf(buffer, sizeof buffer, "  残り %.0f秒", left);
            text += buffer;
        }
    }
    return text;
}
