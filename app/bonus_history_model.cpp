/*
 * Holds the typed bonus history as rows of kind and games text, with one extra empty row past the
 * last bonus where typing creates a new one. Edits, removals and SetBonuses each end by emitting
 * HistoryChanged, and HistoryText joins the rows into the comma list the parser reads. The
 * delegate swaps the kind column's editor for a BIG/REG choice and writes the chosen text back
 * through setData.
 */
#include "app/bonus_history_model.h"

#include "app/qt_text.h"

#include <QComboBox>
#include <algorithm>

namespace {

const QString kBig = QStringLiteral("BIG");
const QString kReg = QStringLiteral("REG");

// "B", "big", "R" ... as the kinds' names; anything else as typed.
QString KindOf(const QString& typed)
{
    const QString text = typed.trimmed().toUpper();
    if (text == QLatin1String("B") || text == kBig)
        return kBig;
    if (text == QLatin1String("R") || text == kReg)
        return kReg;
    // Example: " b " becomes "BIG" and "reg" becomes "REG", while " x " stays "x" with its case
    // kept, so the parser can name it.
    return typed.trimmed();
}

} // namespace

BonusHistoryModel::BonusHistoryModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void BonusHistoryModel::SetBonuses(const std::vector<HistoryBonus>& bonuses)
{
    beginResetModel();
    rows.clear();
    rows.reserve(bonuses.size());
    for (const HistoryBonus& bonus : bonuses)
        rows.push_back({ bonus.kind == kBonusBig ? kBig : kReg, QString::number(bonus.games) });
    endResetModel();
    emit HistoryChanged();
}

void BonusHistoryModel::Clear() { SetBonuses({}); }

void BonusHistoryModel::RemoveRows(std::vector<int> removed)
{
    // From the last, so that the rows still to go keep their numbers.
    std::sort(removed.begin(), removed.end());
    // Duplicates go, so one row is never removed twice and a later index never shifts onto a
    // different row.
    removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
    bool any = false;
    for (auto row = removed.rbegin(); row != removed.rend(); ++row) {
        // Indexes below zero or past the bonuses, including the empty last row, are skipped.
        if (*row < 0 || *row >= BonusCount())
            continue;
        beginRemoveRows({}, *row, *row);
        rows.erase(rows.begin() + *row);
        endRemoveRows();
        any = true;
    }
    // No signal when every index was out of range.
    if (any)
        emit HistoryChanged();
}

std::string BonusHistoryModel::HistoryText() const
{
    std::string text;
    for (const Row& row : rows) {
        if (!text.empty())
            text += ',';
        // Example: rows BIG/"123" and REG/" 45" give "B123,R45"; a kind typed as "x" with games 10
        // gives "x10".
        text += row.kind == kBig ? "B" : row.kind == kReg ? "R" : ToStd(row.kind);
        text += ToStd(row.games.trimmed());
    }
    return text;
}

int BonusHistoryModel::rowCount(const QModelIndex& parent) const
{
    // One row more than the bonuses: the empty row that takes a new one.
    return parent.isValid() ? 0 : BonusCount() + 1;
}

int BonusHistoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant BonusHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.row() >= BonusCount()) {
        // The row for a new bonus: its kind shown as the one it will take.
        return role == Qt::EditRole && index.column() == kKindColumn ? QVariant(kBig) : QVariant();
    }
    const Row& row = rows[static_cast<std::size_t>(index.row())];
    return index.column() == kKindColumn ? row.kind : row.games;
}

bool BonusHistoryModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString text = value.toString();
    if (index.row() >= BonusCount()) {
        // Blank text in the empty row adds nothing, so leaving its editor empty creates no bonus.
        if (text.trimmed().isEmpty())
            return false;
        // A new bonus, BIG unless its kind was chosen.
        beginInsertRows({}, BonusCount(), BonusCount());
        rows.push_back({ kBig, QString() });
        endInsertRows();
    }
    // After the insert the index names the new row, so the same assignment fills both an existing
    // and a new row.
    Row& row = rows[static_cast<std::size_t>(index.row())];
    if (index.column() == kKindColumn)
        row.kind = KindOf(text);
    else
        row.games = text.trimmed();
    emit dataChanged(index, index);
    emit HistoryChanged();
    return true;
}

Qt::ItemFlags BonusHistoryModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant BonusHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section < BonusCount() ? QVariant(section + 1) : QVariant(QStringLiteral("*"));
    return section == kKindColumn ? QStringLiteral("種別") : QStringLiteral("ゲーム数");
}

QWidget* BonusKindDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != BonusHistoryModel::kKindColumn)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* choice = new QComboBox(parent);
    choice->addItems({ kBig, kReg });
    return choice;
}

void BonusKindDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* choice = qobject_cast<QComboBox*>(editor)) {
        const int at = choice->findText(index.data(Qt::EditRole).toString());
        // A kind the choice lacks (findText gives -1) starts the choice at its first item, BIG.
        choice->setCurrentIndex(std::max(at, 0));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void BonusKindDelegate::setModelData(
    QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* choice = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, choice->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
