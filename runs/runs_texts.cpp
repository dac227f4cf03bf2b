/*
 * Builds the line shown after a set of runs. It is either a cancellation message naming the range
 * of completed run indices, or the finished line with the run count, games per run, total games
 * and the seconds to one decimal place.
 */
#include "runs/runs_texts.h"

#include "results/number_text.h"

#include <cstdio>

std::string RunsOutcomeText(const RunsRequest& request, std::int64_t completeRuns, bool partial,
    double seconds, std::string_view done)
{
    if (partial) {
        if (completeRuns == 0)
            return "中止しました。完了した回はありません。";
        // The range runs from firstRun to firstRun + completeRuns - 1, so firstRun 0 with 1234
        // complete runs shows 0～1,233.
        return "中止しました。完了した " + GroupedIntegerText(completeRuns) + "回 (回 "
            + GroupedIntegerText(request.firstRun) + "～"
            + GroupedIntegerText(request.firstRun + completeRuns - 1) + ") の集計です。";
    }
    // RowsPerRun multiplies the games: 10 runs of 8000G with all settings give 480,000G when each
    // run has six rows.
    const std::int64_t allGames = completeRuns * RowsPerRun(request.plan) * request.games;
    char duration[64];
    std::snprintf(duration, sizeof duration, "%.1f", seconds);
    return std::string(done) + ": " + GroupedIntegerText(completeRuns) + "回 × "
        + GroupedIntegerText(request.games) + "G (" + GroupedIntegerText(allGames) + "G、"
        + duration + "秒)";
}
