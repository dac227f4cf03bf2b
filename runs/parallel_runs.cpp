/*
 * Runs indices 0..count-1 on a pool of threads. Workers take indices from an atomic counter and
 * mark completed ones in done. The calling thread waits on a condition variable for the running
 * count to reach 0, calls whileWaiting between timed waits, then joins the workers, rethrows the
 * first exception and returns the length of the leading run of completed indices.
 */
#include "runs/parallel_runs.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

std::int64_t RunInOrder(std::int64_t count, std::int32_t threads, const std::atomic<bool>& cancel,
    const std::function<bool(std::int64_t index, std::int32_t worker)>& task,
    const std::function<void()>& whileWaiting)
{
    if (count <= 0)
        return 0;
    // threads is clamped to [1, count]: 8 threads for 3 indices start 3 workers, and 0 or fewer
    // threads start one.
    const auto workers = static_cast<std::int32_t>(std::clamp<std::int64_t>(threads, 1, count));
    std::atomic<std::int64_t> next { 0 };
    std::atomic<bool> failed { false };
    // done[i] is written by the one worker that ran index i and read after every join.
    std::vector<unsigned char> done(static_cast<std::size_t>(count), 0);

    std::mutex mutex;
    std::condition_variable ended;
    std::int32_t running = 0;
    std::exception_ptr error;

    const auto work = [&](std::int32_t worker) {
        try {
            while (!cancel.load(std::memory_order_relaxed)
                && !failed.load(std::memory_order_relaxed)) {
                const std::int64_t index = next.fetch_add(1, std::memory_order_relaxed);
                // The counter goes past count once, at most, per worker; each worker stops at the
                // first such index.
                if (index >= count)
                    break;
                // A task returning false leaves done at 0, which ends the counted prefix there.
                if (task(index, worker))
                    done[static_cast<std::size_t>(index)] = 1;
            }
        } catch (...) {
            // Only the first exception is kept; failed makes the other workers stop at their next
            // loop check.
            const std::lock_guard lock(mutex);
            if (!error)
                error = std::current_exception();
            failed = true;
        }
        const std::lock_guard lock(mutex);
        --running;
        // running is lowered under the mutex, and the notify wakes the caller right away instead
        // of at its next timeout.
        ended.notify_all();
    };

    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(workers));
    for (std::int32_t w = 0; w < workers; ++w) {
        // Holding the lock while a thread starts keeps that worker from lowering running before it
        // has been counted.
        const std::lock_guard lock(mutex);
        try {
            pool.emplace_back(work, w);
            ++running;
        } catch (...) {
            // Too few threads: the ones started stop, and the failure is passed on.
            error = std::current_exception();
            failed = true;
            break;
        }
    }
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            // The timed wait lets whileWaiting run about every 100 ms even while no worker ends.
            ended.wait_for(lock, std::chrono::milliseconds(100));
            if (whileWaiting && running > 0) {
                // The lock is released during the callback, so workers can finish meanwhile.
                lock.unlock();
                whileWaiting();
                lock.lock();
            }
        }
    }
    for (std::thread& thread : pool)
        thread.join();
    if (error)
        std::rethrow_exception(error);
    // Example: done = 1,1,0,1 returns 2.
    const auto firstMissing = std::find(done.begin(), done.end(), 0);
    return firstMissing - done.begin();
}
