#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

// Work on whole runs over several threads. Indices 0..count-1 are handed out in increasing
// order from one atomic counter; `task(index, worker)` plays one of them on worker thread
// `worker` (0..threads-1, so a task can keep state per worker) and returns false when `cancel`
// interrupted it. Once `cancel` is set no further index is handed out.
//
// Returns the number k of leading indices that completed: 0..k-1 are all done; later ones may
// be done too but are not counted, so that a cancelled job is the same as a shorter one.
// `whileWaiting` runs on the calling thread about every 100 ms until the workers have ended
// (for progress). An exception thrown by a task stops the others and is rethrown here.
std::int64_t RunInOrder(std::int64_t count, std::int32_t threads, const std::atomic<bool>& cancel,
    const std::function<bool(std::int64_t index, std::int32_t worker)>& task,
    const std::function<void()>& whileWaiting = {});
