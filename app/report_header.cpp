/*
 * Gives a header the report-list look, then sets each column to its ListColumn width in column
 * order.
 */
#include "app/report_header.h"

#include <QHeaderView>

void SetUpReportHeader(QHeaderView* header, const std::vector<ListColumn>& columns)
{
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    for (std::size_t c = 0; c < columns.size(); ++c)
        header->resizeSection(static_cast<int>(c), columns[c].width);
}
