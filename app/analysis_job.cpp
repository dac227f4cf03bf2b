#include "app/analysis_job.h"

#include "analysis/summary_texts.h"

#include <QThread>
#include <chrono>
#include <exception>
#include <new>

AnalysisJob::AnalysisJob(QObject* parent)
    : QObject(parent)
    , control(std::make_unique<AnalysisControl>())
    , abandoned(std::make_shared<std::atomic<bool>>(false))
{
}

AnalysisJob::~AnalysisJob()
{
    if (thread == nullptr)
        return;
    abandoned->store(true);
    control->cancel = true;
    thread->wait();
    delete thread;
}

bool AnalysisJob::Start(const AnalysisRequest& request)
{
    if (thread != nullptr)
        return false;
    control = std::make_unique<AnalysisControl>();
    outcome.reset();
    failed = false;
    error = QString();
    // The worker writes `outcome`, `failed` and `error` only before it ends; the interface
    // thread reads them only after WorkerEnded has waited for the thread.
    thread = QThread::create([this, request, runControl = control.get(), gone = abandoned] {
        try {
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
        } catch (const std::bad_alloc&) {
            failed = true;
            error = QStringLiteral("メモリが足りません");
        } catch (const std::exception& e) {
            failed = true;
            error = QString::fromUtf8(e.what());
        } catch (...) {
            failed = true;
        }
    });
    connect(thread, &QThread::finished, this, &AnalysisJob::WorkerEnded, Qt::QueuedConnection);
    thread->start();
    return true;
}

void AnalysisJob::Cancel() { control->cancel = true; }

bool AnalysisJob::CancelRequested() const { return control->cancel.load(); }

void AnalysisJob::WorkerEnded()
{
    if (thread == nullptr)
        return;
    thread->wait();
    delete thread;
    thread = nullptr;
    emit Finished();
}
