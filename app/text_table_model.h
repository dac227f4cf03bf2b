#pragma once

#include "results/list_column.h"

#include <QAbstractTableModel>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// A read-only report list model whose cells are asked for on request: it holds a row count and
// a function that builds the text of one cell, never a text per row. One model reset per
// results display.
class TextTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using CellText = std::function<std::string(std::size_t row, std::size_t column)>;

    template <class Columns>
    explicit TextTableModel(const Columns& columns, QObject* parent = nullptr)
        : QAbstractTableModel(parent)
        , columns_(std::begin(columns), std::end(columns))
    {
    }

    const std::vector<ListColumn>& Columns() const { return columns_; }

    // Replaces every row. Views hold int row counts, so a longer list shows its first
    // INT_MAX rows.
    void SetRows(std::size_t count, CellText cellText);
    void Clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<ListColumn> columns_;
    int rows_ = 0;
    CellText cellText_;
};
