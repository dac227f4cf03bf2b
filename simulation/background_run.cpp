/*
 * Holds the progress that a worker thread shares with the interface thread, and turns a snapshot
 * of it, together with the start request, into the bar position and the message panel's texts. The
 * counters are relaxed atomics. Only lastFile is guarded by the mutex, so Read takes the lock just
 * around the string copy.
 */
#include "simulation/background_run.h"

#include <algorithm>

RunControl::Progress RunControl::Read() const
{
    Progress progress;
    // The two counters are loaded one after the other, not as one atomic snapshot.
    progress.runsFinished = runsFinished.load(std::memory_order_relaxed);
    progress.normalGames = normalGames.load(std::memory_order_relaxed);
    const std::lock_guard<std::mutex> lock(fileMutex);
    progress.lastFile = lastFile;
    return progress;
}

void RunControl::RunFinished(const std::string& file)
{
    {
        const std::lock_guard<std::mutex> lock(fileMutex);
        lastFile = file;
    }
    // Resetting the game count means the next run's share starts from zero on top of the runs
    // already finished.
    normalGames.store(0, std::memory_order_relaxed);
    runsFinished.fetch_add(1, std::memory_order_relaxed);
}

int ProgressPosition(const RunControl::Progress& progress, const StartRequest& request)
{
    if (request.games <= 0 || request.runs <= 0)
        return 0;
    // floor(100 * (finished * games + played) / (runs * games)) without overflow: with
    // 100 * finished = runs * whole + rest, the position is whole plus the floor of
    // (rest * games + 100 * played) / (runs * games), every term below 2^63.
    const std::int64_t games = request.games;
    const std::int64_t runs = request.runs;
    // Clamping keeps stray counters inside the request, so for example 7 finished runs of 3 count
    // as 3.
    const std::int64_t finished = std::clamp<std::int64_t>(progress.runsFinished, 0, runs);
    const std::int64_t played = std::clamp<std::int64_t>(progress.normalGames, 0, games);
    const std::int64_t whole = 100 * finished / runs;
    const std::int64_t rest = 100 * finished % runs;
    // Example with runs 3, games 100, finished 1 and played 50: whole is 33 and rest is 1, then (1
    // * 100 + 5000) / 300 is 17, so the position is 50.
    const std::int64_t position = whole + (rest * games + 100 * played) / (runs * games);
    return static_cast<int>(std::min<std::int64_t>(position, 100));
}

std::string ProgressText(const RunControl::Progress& progress, const StartRequest& request)
{
    std::string text = "シミュレーション実行中・・・ ";
    if (request.runs > 1) {
        // runsFinished + 1 is the run being played, capped so the text reads 5/5 rather than 6/5
        // after the last file.
        const std::int32_t current = std::min(progress.runsFinished + 1, request.runs);
        text += std::to_string(current) + "/" + std::to_string(request.runs) + "回目 ";
    }
    return text + std::to_string(progress.normalGames) + "/" + std::to_string(request.games)
        + " Play";
}

std::string CancelledText(const StartRequest& request, std::int32_t filesWritten)
{
    const std::string text = "シミュレーションを中止しました。";
    if (request.runs <= 1)
        return text;
    return text + "保存したファイルは" + std::to_string(filesWritten) + "件です。";
}
