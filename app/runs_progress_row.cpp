/*
 * Shows a set of runs' progress as one row: a bar and three labels, filled from
 * DescribeAnalysisProgress's texts on each Show and emptied by Clear.
 */
#include "app/runs_progress_row.h"

#include "analysis/progress_text.h"
#include "app/qt_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

RunsProgressRow::RunsProgressRow(QWidget* parent)
    : QWidget(parent)
    , bar(new QProgressBar)
    , runsLabel(new QLabel)
    , rateLabel(new QLabel)
    , remainingLabel(new QLabel)
{
    bar->setObjectName(QStringLiteral("ProgressBar"));
    // The bar takes texts.percent, so its range is 0 to 100.
    bar->setRange(0, 100);
    bar->setTextVisible(true);
    runsLabel->setObjectName(QStringLiteral("ProgressRunsLabel"));
    rateLabel->setObjectName(QStringLiteral("ProgressRateLabel"));
    remainingLabel->setObjectName(QStringLiteral("ProgressRemainingLabel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Stretch 1: the bar takes the width the three labels leave.
    row->addWidget(bar, 1);
    for (QLabel* label : { runsLabel, rateLabel, remainingLabel }) {
        // Each label is at least 130 pixels wide, so the bar does not shift as shorter texts come
        // and go.
        label->setMinimumWidth(130);
        row->addWidget(label);
    }
}

void RunsProgressRow::Show(std::int64_t rowsDone, std::int64_t totalRows, std::int64_t gamesDone,
    std::int32_t games, double seconds, bool ended)
{
    const AnalysisProgressTexts texts
        = DescribeAnalysisProgress(rowsDone, totalRows, gamesDone, games, seconds);
    bar->setValue(texts.percent);
    runsLabel->setText(FromStd(texts.runs));
    rateLabel->setText(FromStd(texts.rate));
    // Once ended the time left is blank; the other labels still show the final counts and rate.
    remainingLabel->setText(ended ? QString() : FromStd(texts.remaining));
}

void RunsProgressRow::Clear()
{
    bar->setValue(0);
    runsLabel->clear();
    rateLabel->clear();
    remainingLabel->clear();
}
