#include "app/text_table_model.h"

#include <climits>
#include <utility>

void TextTableModel::SetRows(std::size_t count, CellText cellText)
{
    beginResetModel();
    rows_ = count > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
    cellText_ = std::move(cellText);
    endResetModel();
}

void TextTableModel::Clear() { SetRows(0, {}); }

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
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid() || !cellText_)
        return {};
    // Texts are built from the shown results on request: no strings are kept per row.
    const std::string text = cellText_(
        static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column()));
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0
        || section >= static_cast<int>(columns_.size()))
        return {};
    if (role == Qt::DisplayRole) {
        const std::string_view header = columns_[static_cast<std::size_t>(section)].header;
        return QString::fromUtf8(header.data(), static_cast<qsizetype>(header.size()));
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}
