#pragma once

#include "results/list_column.h"
#include "results/table_text.h"

#include <QAbstractTableModel>
#include <cstddef>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

// A read-only report list model over a TextTable: the texts of a row are built when a view asks
// for them, never kept per row (the model keeps the last row asked for, as a view asks for a
// row's cells one after another). One model reset per table shown.
class TextTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    template <class Columns>
    explicit TextTableModel(const Columns& columns, QObject* parent = nullptr)
        : QAbstractTableModel(parent)
        , columns_(std::begin(columns), std::end(columns))
    {
        Clear();
    }

    const std::vector<ListColumn>& Columns() const { return columns_; }

    // Replaces every row. The table's headers are the columns' (filled in when it has none).
    // Views hold int row counts, so a longer table shows its first INT_MAX rows.
    void SetTable(TextTable table);
    // No rows; the headers stay.
    void Clear();
    // What the model shows, to copy or export.
    const TextTable& Table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    static constexpr std::size_t kNoRow = std::numeric_limits<std::size_t>::max();

    std::vector<ListColumn> columns_;
    TextTable table_;
    int rows_ = 0;
    mutable std::size_t cachedRow_ = kNoRow;
    mutable std::vector<std::string> cachedCells_;
};
