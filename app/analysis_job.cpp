#include "app/analysis_job.h"

#include "analysis/summary_texts.h"

#include <chrono>
#include <utility>

AnalysisJob::AnalysisJob(QObject* parent)
    : QObject(parent)
    , control(std::make_unique<RunsControl>())
    , abandoned(std::make_shared<std::atomic<bool>>(false))
{
    connect(&worker, &WorkerThread::Finished, this, &AnalysisJob::Finished);
}

AnalysisJob::~AnalysisJob()
{
    // The worker's destructor then waits for the analysis to end.
    abandoned->store(true);
    control->cancel = true;
}

bool AnalysisJob::Start(const AnalysisRequest& request)
{
    if (worker.IsRunning())
        return false;
    control = std::make_unique<RunsControl>();
    outcome.reset();
    // The worker writes `outcome` only before it ends; the interface thread reads it only after
    // Finished.
    return worker.Start([this, request, runControl = control.get(), gone = abandoned] {
        const auto started = std::chrono::steady_clock::now();
        auto done = std::make_shared<Outcome>();
        done->result = RunAnalysis(request, *runControl);
        if (gone->load())
            return;
        done->summary = SummarizeRuns(done->result.rows, &done->result.band);
        done->table = AnalysisSummaryTable(done->summary);
        done->feeds = BuildAnalysisChartFeeds(done->summary);
        done->seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        outcome = std::move(done);
    });
}

void AnalysisJob::Cancel() { control->cancel = true; }

bool AnalysisJob::CancelRequested() const { return control->cancel.load(); }
