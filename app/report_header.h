#pragma once

#include "results/list_column.h"

#include <vector>

class QHeaderView;

// The look of the program's report lists: left-aligned headers, no highlighted sections, columns
// that start at their designed widths and can be dragged wider.
void SetUpReportHeader(QHeaderView* header, const std::vector<ListColumn>& columns);
