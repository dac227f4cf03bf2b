#pragma once

#include <QAbstractItemView>

class QHeaderView;

// A report list for any number of rows: a header of columns that can be dragged wider, rows of
// one fixed height whose cells are asked of the model only while they are on screen, and row
// selection kept as ranges. Nothing in it grows with the row count, so a list of a hundred
// million rows is shown as fast as one of ten (a QTableView keeps a header section per row).
// Scrolls by whole rows vertically and by pixels horizontally.
class OwnerDataListView : public QAbstractItemView
{
    Q_OBJECT
public:
    explicit OwnerDataListView(QWidget* parent = nullptr);

    QHeaderView* Header() const { return header; }
    int RowHeight() const;
    // The first row shown at the top of the viewport.
    int FirstVisibleRow() const;

    void setModel(QAbstractItemModel* model) override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Rows that fit in the viewport, the last one possibly cut.
    int VisibleRows() const;
    int RowAtY(int y) const;
    // The viewport rectangle of rows first to last (clipped far outside the viewport).
    QRect RowsRect(int first, int last) const;

    QHeaderView* header;
};
