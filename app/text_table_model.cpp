/*
 * Serves a TextTable to Qt views. SetTable fills in missing headers from the columns, caps the row
 * count at INT_MAX and resets the model. data asks the table's rowTexts callback for one whole row
 * at a time and keeps that row's cells until a different row is asked for. Clear is SetTable with
 * an empty table. headerData reads the headers of the columns held since construction, not the
 * table's.
 */
#include "app/text_table_model.h"

#include "app/qt_text.h"

#include <cassert>
#include <climits>
#include <utility>

void TextTableModel::SetTable(TextTable table)
{
    // An empty header list takes each column's header, so the assert below also holds for tables
    // built without headers.
    if (table.headers.empty()) {
        for (const ListColumn& column : columns_)
            table.headers.emplace_back(column.header);
    }
    assert(table.headers.size() == columns_.size());
    // Without a callback there is nothing to read rows from, so no rows are shown and data never
    // calls it.
    if (!table.rowTexts)
        table.rowCount = 0;
    beginResetModel();
    table_ = std::move(table);
    // A rowCount of 3,000,000,000 gives rows_ = 2,147,483,647 (INT_MAX); table_ keeps its full
    // count.
    rows_ = table_.rowCount > static_cast<std::size_t>(INT_MAX) ? INT_MAX
                                                                : static_cast<int>(table_.rowCount);
    // The cached row belonged to the old table; dropping it inside the reset keeps views from
    // reading stale texts.
    cachedRow_ = kNoRow;
    cachedCells_.clear();
    endResetModel();
}

void TextTableModel::Clear() { SetTable({}); }

int TextTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int TextTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const
{
    // A text cut short by its column's width can be read in full in its tool tip.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid()
        || index.row() >= rows_)
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    // A view asking for columns 0 to n of row 5 calls rowTexts only once. Moving to row 6 first
    // refills the vector with empty strings, so the callback always gets one slot per column.
    if (row != cachedRow_) {
        cachedCells_.assign(columns_.size(), std::string());
        table_.rowTexts(row, cachedCells_);
        cachedRow_ = row;
    }
    return FromStd(cachedCells_[static_cast<std::size_t>(index.column())]);
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0
        || section >= static_cast<int>(columns_.size()))
        return {};
    if (role == Qt::DisplayRole) {
        return FromStd(columns_[static_cast<std::size_t>(section)].header);
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}
