#pragma once

#include "estimate/bonus_history.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStyledItemDelegate>
#include <vector>

// A bonus history as a list the user types into, as a data counter shows it: one row per bonus,
// oldest first, with its kind ("BIG" or "REG") and its games; a last, empty row takes a new
// bonus (BIG until chosen otherwise). The cells keep what was typed; the history is their text
// form (HistoryItemsText's "B123,R45"), which ParseHistoryText reads or refuses, naming the
// row ("履歴の3番目").
class BonusHistoryModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { kKindColumn, kGamesColumn, kColumnCount };

    explicit BonusHistoryModel(QObject* parent = nullptr);

    // Replaces every row.
    void SetBonuses(const std::vector<HistoryBonus>& bonuses);
    void Clear();
    // Removes the given rows (the empty last row is never removed).
    void RemoveRows(std::vector<int> rows);
    // The bonuses typed, in the text form: "B123,R45"; a kind the model does not know keeps its
    // text, so that the parser names it.
    std::string HistoryText() const;
    // The bonuses typed so far (the empty last row not counted).
    int BonusCount() const { return static_cast<int>(rows.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The history changed by an edit, a removal, or SetBonuses.
    void HistoryChanged();

private:
    struct Row
    {
        QString kind;
        QString games;
    };
    std::vector<Row> rows;
};

// The kind column's editor: a choice of BIG and REG.
class BonusKindDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(
        QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
