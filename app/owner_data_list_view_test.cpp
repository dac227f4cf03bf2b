/*
 * Tests OwnerDataListView through a CountingList fixture, which puts a TextTableModel over a
 * TextTable whose row function counts each row it builds, sizes the view to 400 by 200 and waits
 * until it is exposed. The tests check three things. A hundred million rows cost only the rows on
 * screen. Clicks and keys with Shift and Ctrl select rows. The header's offset and the column
 * positions follow the horizontal scroll bar.
 */
#include "app/app_test_util.h"
#include "app/owner_data_list_view.h"
#include "app/text_table_model.h"
#include "results/list_column.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <array>
#include <string>

namespace {

// The columns add up to 280 pixels, which is narrower than the 400-pixel view, so no horizontal
// scrolling is needed at first.
constexpr std::array<ListColumn, 3> kColumns { { { "番号", 80 }, { "二倍", 80 },
    { "備考", 120 } } };

// A list whose cells tell their row, and which counts the rows whose texts were built.
struct CountingList
{
    explicit CountingList(int rows)
        : model(kColumns)
    {
        TextTable table;
        table.rowCount = static_cast<std::size_t>(rows);
        // The lambda holds this fixture's address, so a CountingList must stay where it was built.
        table.rowTexts = [this](std::size_t row, std::vector<std::string>& cells) {
            ++rowsAsked;
            cells = { std::to_string(row), std::to_string(row * 2), std::string() };
        };
        model.SetTable(std::move(table));
        view.setModel(&model);
        for (std::size_t c = 0; c < kColumns.size(); ++c)
            view.Header()->resizeSection(static_cast<int>(c), kColumns[c].width);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

    QList<int> SelectedRows() const
    {
        QList<int> rows;
        for (const QModelIndex& index : view.selectionModel()->selectedRows())
            rows.push_back(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    QPoint RowCentre(int row) const
    {
        // This point lies at x = 40, inside the first column, in the middle of the row's band,
        // counted from the first visible row. For example, with rows 20 high and row 0 at the top,
        // row 3's centre is at y = 70.
        return { 40, (row - view.FirstVisibleRow()) * view.RowHeight() + view.RowHeight() / 2 };
    }

    std::size_t rowsAsked = 0;
    TextTableModel model;
    OwnerDataListView view;
};

} // namespace

class OwnerDataListViewTest : public QObject
{
    Q_OBJECT

private slots:
    void aHundredMillionRowsAskOnlyForTheCellsOnScreen()
    {
        CountingList list(100'000'000);
        // These are the rows that fit in the 200-pixel widget, plus one partly shown row; with
        // rows 20 high that makes 11.
        const int shown = 200 / list.view.RowHeight() + 1;
        QVERIFY(list.rowsAsked > 0);
        // Each row's texts are built once for its three cells, in at most two paints.
        QVERIFY(list.rowsAsked <= static_cast<std::size_t>((shown + 1) * 2));
        // A cell far beyond any painted row can be asked for directly. Row 61,728,394's second
        // cell reads 123,456,788.
        QCOMPARE(list.model.index(123'456'789 / 2, 1).data().toString(),
            QString::number(123'456'789 / 2 * 2));
        // The end is one key away and shows the last row.
        list.view.setFocus();
        QTest::keyClick(&list.view, Qt::Key_End);
        QCOMPARE(list.view.currentIndex().row(), 99'999'999);
        QCOMPARE(list.view.verticalScrollBar()->value(), list.view.verticalScrollBar()->maximum());
        // The last row's cell lies wholly inside the viewport, and hit-testing its centre returns
        // that same cell, so visualRect and indexAt agree at the very end of the scroll range.
        const QModelIndex last = list.model.index(99'999'999, 2);
        QVERIFY(list.view.viewport()->rect().contains(list.view.visualRect(last)));
        QCOMPARE(list.view.indexAt(list.view.visualRect(last).center()), last);
        QCOMPARE(list.SelectedRows(), QList<int> { 99'999'999 });
    }

    void keysAndClicksSelectRows()
    {
        CountingList list(1000);
        list.view.setFocus();
        // A plain click selects row 3. Shift extends the selection from row 3 to row 6. Ctrl then
        // toggles row 4 out of it.
        QTest::mouseClick(list.view.viewport(), Qt::LeftButton, {}, list.RowCentre(3));
        QCOMPARE(list.SelectedRows(), QList<int> { 3 });
        QTest::mouseClick(
            list.view.viewport(), Qt::LeftButton, Qt::ShiftModifier, list.RowCentre(6));
        QCOMPARE(list.SelectedRows(), (QList<int> { 3, 4, 5, 6 }));
        QTest::mouseClick(
            list.view.viewport(), Qt::LeftButton, Qt::ControlModifier, list.RowCentre(4));
        QCOMPARE(list.SelectedRows(), (QList<int> { 3, 5, 6 }));
        // After the Ctrl-click the current row is 4, so Shift+Down makes it 5.
        QTest::keyClick(&list.view, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(list.view.currentIndex().row(), 5);

        // A page down moves by the rows shown, and the current row stays on screen.
        QTest::keyClick(&list.view, Qt::Key_PageDown);
        const int page = 200 / list.view.RowHeight();
        // A page is about ten rows. The bound allows two fewer, to cover the header's height and a
        // last row that is cut off.
        QVERIFY(list.view.currentIndex().row() >= 5 + page - 2);
        QVERIFY(list.view.viewport()->rect().intersects(
            list.view.visualRect(list.view.currentIndex())));

        list.view.selectAll();
        // Selecting all 1000 rows stays one selection range instead of becoming one range per row.
        QCOMPARE(list.view.selectionModel()->selection().size(), 1);
        QCOMPARE(list.SelectedRows().size(), 1000);
    }

    void headerScrollsWithTheRowsAndColumnsCanBeDraggedWider()
    {
        CountingList list(10);
        QHeaderView* header = list.view.Header();
        header->setSectionResizeMode(QHeaderView::Interactive);
        // The columns are now 80 + 80 + 400 = 560 pixels, wider than the viewport, so the scroll
        // bar's range is the width that does not fit.
        header->resizeSection(2, 400);
        QCOMPARE(list.view.horizontalScrollBar()->maximum(),
            header->length() - list.view.viewport()->width());
        list.view.horizontalScrollBar()->setValue(50);
        QCOMPARE(header->offset(), 50);
        // Column 1 starts at x = 80, and scrolling by 50 moves it to 30.
        QCOMPARE(list.view.visualRect(list.model.index(0, 1)).left(), 80 - 50);
    }
};

int main(int argc, char** argv) { return RunAppTest<OwnerDataListViewTest>(argc, argv); }

#include "owner_data_list_view_test.moc"
