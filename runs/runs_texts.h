#pragma once

#include "runs/runs_request.h"

#include <cstdint>
#include <string>
#include <string_view>

// The line a window shows above the results of a set of runs: "<done>: 10,000回 × 8,000G
// (80,000,000G、1.2秒)", or for a cancelled set "中止しました。完了した 1,234回 (回 0～1,233) の
// 集計です。" ("完了した回はありません。" when none). `completeRuns` counts run indices (with all
// settings each is six rows, and six times the games).
std::string RunsOutcomeText(const RunsRequest& request, std::int64_t completeRuns, bool partial,
    double seconds, std::string_view done);
