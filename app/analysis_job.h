#pragma once

#include "analysis/analysis.h"
#include "analysis/analysis_feeds.h"
#include "analysis/summary.h"
#include "results/summary_tables.h"

#include <memory>

class JobControl;

// What the analysis window shows of an analysis: the runs, their summary, its table and the
// charts' feeds (with each setting's long-run 機械割), all prepared off the interface thread.
struct AnalysisOutcome
{
    AnalysisResult result;
    AnalysisSummary summary;
    SummaryTable table;
    AnalysisChartFeeds feeds;
    double seconds = 0; // from the start of the runs to the end of the summary
};

// The work of an analysis command: plays the runs (the request must pass
// CheckAnalysisRequest) with the control's many-run counters and cancel, then prepares the
// outcome. A cancelled analysis keeps its complete runs; when the window has gone (the control
// abandoned), the summary is skipped and the outcome is null.
std::shared_ptr<const AnalysisOutcome> PlayAnalysisJob(
    const AnalysisRequest& request, JobControl& control);
