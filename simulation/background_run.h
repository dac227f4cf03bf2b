#pragma once

#include "simulation/start_check.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>

// What a worker thread playing a run or a batch shares with the interface thread: a cancel flag
// that the worker polls every kPollGames normal games, and progress counters that the interface
// reads with a timer. Every member may be called from either thread.
class RunControl
{
public:
    // Normal games between two polls of the cancel flag and two progress updates.
    static constexpr std::int32_t kPollGames = 4096;

    struct Progress
    {
        std::int32_t runsFinished = 0; // runs whose file a batch has written
        std::int32_t normalGames = 0; // normal games played so far in the current run
        std::string lastFile; // the last file a batch wrote; "" before the first

        bool operator==(const Progress&) const = default;
    };

    void RequestCancel() noexcept { cancel.store(true, std::memory_order_relaxed); }
    bool CancelRequested() const noexcept { return cancel.load(std::memory_order_relaxed); }
    // A cancel at a known point: the worker requests it itself once it reports at least `games`
    // normal games of a run, so that a test stops a run there instead of racing it.
    void CancelAtGames(std::int32_t games) noexcept
    {
        cancelAtGames.store(games, std::memory_order_relaxed);
    }
    Progress Read() const;

    // The worker's reports.
    void SetNormalGames(std::int32_t games) noexcept
    {
        normalGames.store(games, std::memory_order_relaxed);
        if (games >= cancelAtGames.load(std::memory_order_relaxed))
            RequestCancel();
    }
    void RunFinished(const std::string& file);

private:
    std::atomic<bool> cancel { false };
    std::atomic<std::int32_t> cancelAtGames { std::numeric_limits<std::int32_t>::max() };
    std::atomic<std::int32_t> normalGames { 0 };
    std::atomic<std::int32_t> runsFinished { 0 };
    mutable std::mutex fileMutex;
    std::string lastFile;
};

// The progress bar's position (0..100) while `request` plays: a single run by its normal games,
// a batch by the runs finished plus the share of the current run. Rounded down, so a batch
// shows BatchProgress(i, n) right after run i's file is written.
int ProgressPosition(const RunControl::Progress& progress, const StartRequest& request);

// The message panel's text while `request` plays, for example
// "シミュレーション実行中・・・ 2/5回目 1234567/5000000 Play".
std::string ProgressText(const RunControl::Progress& progress, const StartRequest& request);

// The message panel's text after a cancel: a single run changed nothing; a batch kept the files
// it had written.
std::string CancelledText(const StartRequest& request, std::int32_t filesWritten);
