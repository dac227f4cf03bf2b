/*
 * A table view that lays out and paints only the rows near its viewport, so a model with a very
 * large row count costs no per-row layout. The vertical scroll bar holds the first shown row
 * rather than a pixel offset. RowAtY, RowsRect, visualRect, indexAt and paintEvent turn rows into
 * pixels with plain division or multiplication from that value, clipping results to kFarAway. A
 * horizontal QHeaderView in the viewport's top margin gives column positions and widths and
 * follows the horizontal scroll bar. updateGeometries recomputes both scroll ranges, and runs
 * again after a model change, a resize or a column resize.
 */
#include "app/owner_data_list_view.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cstdint>

namespace {

// Rows above or below the viewport are drawn nowhere; their rectangles stop a little past it,
// so that no arithmetic on a hundred million rows overflows a pixel coordinate.
constexpr std::int64_t kFarAway = 1 << 20;

} // namespace

OwnerDataListView::OwnerDataListView(QWidget* parent)
    : QAbstractItemView(parent)
    , header(new QHeaderView(Qt::Horizontal, this))
{
    header->setSectionsClickable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
    // A column resize changes header->length(), which sets the horizontal range, so geometry and
    // paint are redone.
    connect(header, &QHeaderView::sectionResized, this, [this] {
        updateGeometries();
        viewport()->update();
    });
}

void OwnerDataListView::setModel(QAbstractItemModel* newModel)
{
    QAbstractItemView::setModel(newModel);
    // The header shares the model so that its sections match the columns; updateGeometries then
    // sets the vertical range for the new row count.
    header->setModel(newModel);
    updateGeometries();
}

// Every row has this one height, font height plus 4 pixels, which is what lets rows and pixels
// convert by division.
int OwnerDataListView::RowHeight() const { return fontMetrics().height() + 4; }

int OwnerDataListView::FirstVisibleRow() const { return verticalScrollBar()->value(); }

int OwnerDataListView::VisibleRows() const
{
    // Rounds up so a partly shown bottom row counts: with rows of 20, a viewport 100 high gives 5
    // and one 101 high gives 6.
    return std::max(1, (viewport()->height() + RowHeight() - 1) / RowHeight());
}

int OwnerDataListView::RowAtY(int y) const
{
    if (model() == nullptr || y < 0)
        return -1;
    // Computed in 64 bits so the sum cannot overflow; a row at or past the model's end gives -1.
    const std::int64_t row = FirstVisibleRow() + static_cast<std::int64_t>(y) / RowHeight();
    return row < model()->rowCount() ? static_cast<int>(row) : -1;
}

QRect OwnerDataListView::RowsRect(int first, int last) const
{
    const std::int64_t height = RowHeight();
    const auto clip
        = [](std::int64_t y) { return static_cast<int>(std::clamp(y, -kFarAway, kFarAway)); };
    // Example with rows of 20 and first shown row 10: row 12 gives top 40 and bottom 60. Rows far
    // above or below clip to ±kFarAway. The width is the larger of all columns and the viewport,
    // shifted left by the horizontal scroll.
    const int top = clip((static_cast<std::int64_t>(first) - FirstVisibleRow()) * height);
    const int bottom = clip((static_cast<std::int64_t>(last) + 1 - FirstVisibleRow()) * height);
    return { -horizontalOffset(), top, std::max(header->length(), viewport()->width()),
        bottom - top };
}

QRect OwnerDataListView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    const QRect row = RowsRect(index.row(), index.row());
    return { header->sectionViewportPosition(index.column()), row.top(),
        header->sectionSize(index.column()), row.height() };
}

void OwnerDataListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    const int first = FirstVisibleRow();
    // Unlike VisibleRows this rounds down, counting whole rows only. With first 10 and whole 5,
    // EnsureVisible on row 17 sets 13, showing rows 13 to 17, and on row 12 it does nothing.
    const int whole = std::max(1, viewport()->height() / RowHeight());
    if (hint == PositionAtTop || (hint == EnsureVisible && row < first))
        verticalScrollBar()->setValue(row);
    else if (hint == PositionAtBottom || (hint == EnsureVisible && row >= first + whole))
        verticalScrollBar()->setValue(row - whole + 1);
    else if (hint == PositionAtCenter)
        verticalScrollBar()->setValue(row - whole / 2);
}

QModelIndex OwnerDataListView::indexAt(const QPoint& point) const
{
    const int row = RowAtY(point.y());
    const int column = header->logicalIndexAt(point.x());
    if (row < 0 || column < 0)
        return {};
    return model()->index(row, column, rootIndex());
}

QModelIndex OwnerDataListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    if (model() == nullptr || model()->rowCount() == 0)
        return {};
    const int rows = model()->rowCount();
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int column = current.isValid() ? current.column() : 0;
    // A page is one row short of the whole rows so one row stays in view. The 64-bit result is
    // clamped below, so MoveUp on row 0 or paging past either end stops at the first or last row.
    const int page = std::max(1, viewport()->height() / RowHeight() - 1);
    std::int64_t next = row;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        next = row - 1;
        break;
    case MoveDown:
    case MoveNext:
        next = current.isValid() ? row + 1 : 0;
        break;
    case MovePageUp:
        next = static_cast<std::int64_t>(row) - page;
        break;
    case MovePageDown:
        next = static_cast<std::int64_t>(row) + page;
        break;
    case MoveHome:
        next = 0;
        break;
    case MoveEnd:
        next = rows - 1;
        break;
    default:
        break;
    }
    next = std::clamp<std::int64_t>(next, 0, rows - 1);
    return model()->index(static_cast<int>(next), column, rootIndex());
}

int OwnerDataListView::horizontalOffset() const { return horizontalScrollBar()->value(); }

int OwnerDataListView::verticalOffset() const
{
    // Capped at 2^30 pixels so the row offset still fits an int.
    return static_cast<int>(std::min<std::int64_t>(
        static_cast<std::int64_t>(FirstVisibleRow()) * RowHeight(), kFarAway * 1024));
}

bool OwnerDataListView::isIndexHidden(const QModelIndex&) const { return false; }

void OwnerDataListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (model() == nullptr || model()->rowCount() == 0 || model()->columnCount() == 0)
        return;
    const QRect area = rect.normalized();
    const int last = model()->rowCount() - 1;
    // Rows come from y as in RowAtY, with y below 0 treated as 0, but are capped at the last row
    // instead of giving -1, so a drag past the end selects through the last row; every column of
    // the spanned rows is selected.
    const auto rowAt = [&](int y) {
        const std::int64_t row
            = FirstVisibleRow() + static_cast<std::int64_t>(std::max(y, 0)) / RowHeight();
        return static_cast<int>(std::min<std::int64_t>(row, last));
    };
    const QItemSelection selection(model()->index(rowAt(area.top()), 0, rootIndex()),
        model()->index(rowAt(area.bottom()), model()->columnCount() - 1, rootIndex()));
    selectionModel()->select(selection, command);
}

QRegion OwnerDataListView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const int first = FirstVisibleRow();
    // Ranges wholly outside the shown rows are skipped and the rest are clipped to them, so the
    // region stays near the viewport.
    const int last = first + VisibleRows();
    for (const QItemSelectionRange& range : selection) {
        if (range.bottom() < first || range.top() > last)
            continue;
        region += RowsRect(std::max(range.top(), first), std::min(range.bottom(), last));
    }
    return region;
}

void OwnerDataListView::updateGeometries()
{
    const int headerHeight = header->sizeHint().height();
    // The header occupies the top margin and sits just above the viewport.
    setViewportMargins(0, headerHeight, 0, 0);
    const QRect area = viewport()->geometry();
    header->setGeometry(area.left(), area.top() - headerHeight, area.width(), headerHeight);

    const int rows = model() != nullptr ? model()->rowCount() : 0;
    const int whole = std::max(1, viewport()->height() / RowHeight());
    // The range ends where the last row reaches the bottom: 100 rows with 5 whole visible give 0
    // to 95.
    verticalScrollBar()->setRange(0, std::max(0, rows - whole));
    verticalScrollBar()->setPageStep(whole);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setRange(0, std::max(0, header->length() - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
    header->setOffset(horizontalOffset());
    QAbstractItemView::updateGeometries();
}

void OwnerDataListView::scrollContentsBy(int, int)
{
    // Vertical scroll values are rows, not pixels, so the whole viewport is repainted instead of
    // shifted.
    header->setOffset(horizontalOffset());
    viewport()->update();
}

void OwnerDataListView::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
    updateGeometries();
}

void OwnerDataListView::paintEvent(QPaintEvent* event)
{
    if (model() == nullptr)
        return;
    QPainter painter(viewport());
    const int rows = model()->rowCount();
    const int columns = model()->columnCount();
    // Only rows touching the dirty rectangle are drawn, with the last capped at the model's final
    // row.
    const int first = FirstVisibleRow() + event->rect().top() / RowHeight();
    const int last = std::min<std::int64_t>(rows - 1,
        FirstVisibleRow() + static_cast<std::int64_t>(event->rect().bottom()) / RowHeight());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex current = currentIndex();
    for (int row = first; row <= last; ++row) {
        const bool selected = selectionModel()->isRowSelected(row, rootIndex());
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model()->index(row, column, rootIndex());
            option.rect = visualRect(index);
            if (!option.rect.intersects(event->rect()))
                continue;
            // The option is reused for every cell, so selection and focus bits from the previous
            // cell are cleared first.
            option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
            if (selected)
                option.state |= QStyle::State_Selected;
            if (hasFocus() && index == current)
                option.state |= QStyle::State_HasFocus;
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
    }
}
