/*
 * Plays an analysis's runs on the caller's worker thread and, unless the window has gone, builds
 * from them the summary, the table and the chart feeds the window shows.
 */
#include "app/analysis_job.h"

#include "analysis/summary_texts.h"
#include "app/command_runner.h"
#include "estimate/setting_estimate.h"

#include <chrono>

std::shared_ptr<const AnalysisOutcome> PlayAnalysisJob(
    const AnalysisRequest& request, JobControl& control)
{
    const auto started = std::chrono::steady_clock::now();
    auto outcome = std::make_shared<AnalysisOutcome>();
    outcome->result = RunAnalysis(request, control.Runs());
    // Checked after the runs and before the summary, so an abandoned analysis skips the costliest
    // remaining work.
    if (control.Abandoned())
        return nullptr;
    outcome->summary = SummarizeRuns(outcome->result.rows, &outcome->result.band);
    // Each setting's long-run 機械割 beside the analysis's, which is that of runs from a reset.
    const LongRunPayoutTable& longRun = LongRunPayouts();
    outcome->table = AnalysisSummaryTable(outcome->summary, longRun);
    outcome->feeds = BuildAnalysisChartFeeds(outcome->summary, longRun);
    // The seconds cover the runs, the summary, the table and the feeds.
    outcome->seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return outcome;
}
