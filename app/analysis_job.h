#pragma once

#include "analysis/analysis.h"
#include "analysis/analysis_feeds.h"
#include "analysis/summary.h"
#include "app/worker_thread.h"
#include "results/summary_tables.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

// Plays one analysis at a time on a worker thread and prepares there everything the window
// shows: the summary, its table and the charts' feeds. The interface thread reads the progress
// from Control() at any time; Finished is emitted through a queued connection after the worker
// has ended.
class AnalysisJob : public QObject
{
    Q_OBJECT
public:
    struct Outcome
    {
        AnalysisResult result;
        AnalysisSummary summary;
        SummaryTable table;
        AnalysisChartFeeds feeds;
        double seconds = 0; // from the start of the runs to the end of the summary
    };

    explicit AnalysisJob(QObject* parent = nullptr);
    // Cancels the analysis and waits for the worker, which then skips the summary; Finished is
    // not emitted.
    ~AnalysisJob() override;

    // False, doing nothing, while an analysis runs. The request must pass CheckAnalysisRequest.
    bool Start(const AnalysisRequest& request);
    bool IsRunning() const { return worker.IsRunning(); }
    // The analysis stops within a fraction of a second and keeps its complete runs.
    void Cancel();
    bool CancelRequested() const;
    // The counters of the running (or last) analysis.
    const RunsControl& Control() const { return *control; }

    // After Finished: the outcome (null when an error escaped the work), and the error's text.
    std::shared_ptr<const Outcome> TakeOutcome() { return std::move(outcome); }
    bool Failed() const { return worker.Failed(); }
    const QString& ErrorText() const { return worker.ErrorText(); }

signals:
    void Finished();

private:
    std::unique_ptr<RunsControl> control;
    // Set when the window goes: the worker then skips the summary.
    std::shared_ptr<std::atomic<bool>> abandoned;
    std::shared_ptr<Outcome> outcome;
    // Declared last: destroyed first, it waits for the work that uses the members above.
    WorkerThread worker;
};
