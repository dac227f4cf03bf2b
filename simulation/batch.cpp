#include "simulation/batch.h"

#include "simulation/background_run.h"

#include <utility>

std::string BatchFileName(
    const std::string& base, std::int32_t setting, std::int32_t games, std::int32_t run)
{
    const std::string insertion
        = std::to_string(setting) + "_" + std::to_string(games) + "_" + std::to_string(run);
    const std::size_t separator = base.find_last_of("/\\");
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    const std::size_t dot = base.find('.', nameStart);
    std::string name = base;
    name.insert(dot == std::string::npos ? name.size() : dot, insertion);
    return name;
}

int BatchProgress(std::int32_t i, std::int32_t n)
{
    if (n <= 0)
        return 0;
    return static_cast<int>(static_cast<std::int64_t>(i) * 100 / n);
}

BatchResult RunBatchSimulation(Slot& slot, const StartRequest& request, const std::string& base,
    GameHistory& history, RunHeader& header, const BatchCallbacks& callbacks)
{
    // One history at a time: a run is played into a fresh history, and the one before it was
    // given back as soon as its file was written. Only the last run's history (or the one whose
    // file failed) stays, as the run the caller may save again; after a cancel none does.
    RunControl* control = callbacks.control;
    for (std::int32_t i = 1; i <= request.runs; ++i) {
        if (control != nullptr && control->CancelRequested())
            return BatchResult::Cancelled;
        GameHistory next;
        if (!RunSimulation(
                slot, request.games, request.setting, next, callbacks.messagePoint, control))
            return BatchResult::Cancelled;
        history = std::move(next);
        header = { slot.GetSetting(), slot.normalGames };
        const std::string path = BatchFileName(base, header.setting, header.normalGames, i);
        if (!callbacks.writeFile || !callbacks.writeFile(path, header, history))
            return BatchResult::WriteFailed;
        if (control != nullptr)
            control->RunFinished(path);
        if (callbacks.fileWritten)
            callbacks.fileWritten(i, path, BatchProgress(i, request.runs));
        if (i < request.runs)
            history = GameHistory();
    }
    return BatchResult::Completed;
}
