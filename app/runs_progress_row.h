#pragma once

#include <QWidget>
#include <cstdint>

class QLabel;
class QProgressBar;

// The progress of a set of runs as a window shows it, in one row: a bar of the games played,
// the runs done, the rate and, while they play, the time left (the analysis's progress texts).
class RunsProgressRow : public QWidget
{
    Q_OBJECT
public:
    explicit RunsProgressRow(QWidget* parent = nullptr);

    // `rowsDone` of `totalRows` rows of `games` normal games each and `gamesDone` games played
    // after `seconds`; once `ended`, without the time left.
    void Show(std::int64_t rowsDone, std::int64_t totalRows, std::int64_t gamesDone,
        std::int32_t games, double seconds, bool ended);
    void Clear();

private:
    QProgressBar* bar;
    QLabel* runsLabel;
    QLabel* rateLabel;
    QLabel* remainingLabel;
};
