/*
 * Tests ReportList inside a ListWindow fixture. The fixture lays one list in a shown window with a
 * FakeDialogs, a CommandRunner and their ReportListHost, and records the runner's last message.
 * Numbered tables let each cell tell its row; one cell holds a comma and quotes, and a hook can
 * run as each row is built. The tests cover showing and copying in both kinds of view, the context
 * menu's items, refusing a copy that is too large, and CSV and TSV exports, including a cancel
 * from inside the worker and a folder that does not exist.
 */
#include "app/app_test_util.h"
#include "app/command_runner.h"
#include "app/fake_dialogs_test_util.h"
#include "app/report_list.h"
#include "app/text_table_model.h"
#include "results/test_csv.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <array>
#include <string>

namespace {

// The widths 50, 60 and 40 are checked again after Show and FitColumns.
constexpr std::array<ListColumn, 3> kColumns { {
    { "番号", 50 },
    { "名前", 60 },
    { "備考", 40 },
} };

// A table of `rows` rows whose cells tell their row; a comma and a quote test the CSV quoting.
// `atRow`, when given, runs on the thread that builds row `row` (an export's worker).
TextTable Numbered(std::size_t rows, std::function<void(std::size_t row)> atRow = {})
{
    TextTable table;
    table.rowCount = rows;
    // Row 1's third cell holds a comma and quotes. CSV has to quote it, while tab-separated text
    // keeps it as it is.
    table.rowTexts = [atRow = std::move(atRow)](std::size_t row, std::vector<std::string>& cells) {
        if (atRow)
            atRow(row);
        cells = { std::to_string(row), "行" + std::to_string(row), row == 1 ? "a,\"b\"" : "" };
    };
    return table;
}

// A window with one report list of the kind asked for, its runner and its dialogs.
struct ListWindow
{
    // Members are built in declaration order: dialogs and window exist before the runner and host
    // that refer to them. The message lambda holds this fixture's address.
    explicit ListWindow(ReportList::Length length)
        : runner(&window, dialogs)
        , host(dialogs, runner)
        , list(new ReportList(length, kColumns, QStringLiteral("一覧"), host, &window))
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list->View());
        QObject::connect(
            &runner, &CommandRunner::Message, [this](const QString& text) { message = text; });
        window.resize(400, 300);
        window.show();
    }

    bool WaitIdle()
    {
        // This returns at once if no command is running. Otherwise it waits up to a minute for
        // Finished and then checks that the runner is idle.
        if (!runner.IsBusy())
            return true;
        QSignalSpy finished(&runner, &CommandRunner::Finished);
        return finished.wait(60000) && !runner.IsBusy();
    }

    void SelectRows(int first, int last) const
    {
        const QAbstractItemModel* model = list->View()->model();
        // This selects whole rows from first to last and adds them to any selection already there.
        list->View()->selectionModel()->select(
            QItemSelection(model->index(first, 0), model->index(last, 2)),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QMenu* OpenMenu() const
    {
        // This emits the view's request at row 0's centre, as a right-click would, and finds the
        // menu ShowMenu made by its object name. The menu is not waited on, so the test can read
        // it and close it.
        const QPoint at = list->View()->visualRect(list->View()->model()->index(0, 0)).center();
        emit list->View()->customContextMenuRequested(at);
        return list->View()->findChild<QMenu*>(QStringLiteral("ListMenu"));
    }

    FakeDialogs dialogs;
    QWidget window;
    CommandRunner runner;
    ReportListHost host;
    ReportList* list;
    QString message;
};

QStringList ItemTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be read gives empty bytes, so the comparisons that follow fail.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ReportListTest : public QObject
{
    Q_OBJECT

private slots:
    void showsAnyTableAndCopiesTheSelectedRowsWithHeaders_data()
    {
        QTest::addColumn<bool>("anyLength");
        // Each data row runs the same checks, once on the tree view and once on the owner-data
        // list.
        QTest::newRow("tree view") << false;
        QTest::newRow("owner-data list") << true;
    }

    void showsAnyTableAndCopiesTheSelectedRowsWithHeaders()
    {
        QFETCH(bool, anyLength);
        ListWindow w(anyLength ? ReportList::Length::kAnyLength : ReportList::Length::kShort);
        w.list->Show(Numbered(50));
        const QAbstractItemModel* model = w.list->View()->model();
        QCOMPARE(model->rowCount(), 50);
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("名前"));
        QCOMPARE(model->index(7, 1).data().toString(), QStringLiteral("行7"));
        QCOMPARE(w.list->Header()->sectionSize(2), 40);

        // The two selections make two ranges. The copied text starts with the header line and
        // keeps the rows in order.
        w.SelectRows(1, 2);
        w.SelectRows(9, 9);
        w.list->View()->setFocus();
        // The key sequence goes through the list's event filter, not through the view's own copy.
        QTest::keySequence(w.list->View(), QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(),
            QStringLiteral("番号\t名前\t備考\n1\t行1\ta,\"b\"\n2\t行2\t\n9\t行9\t\n"));

        // The columns fit wider texts and never shrink.
        w.list->FitColumns({ { "1" }, { "ずっと長い名前の行ですずっと長い名前の行です" }, {} });
        // Column 0 is already wider than "1" and keeps 50. Column 2 gets no texts and keeps 40.
        QCOMPARE(w.list->Header()->sectionSize(0), 50);
        QVERIFY(w.list->Header()->sectionSize(1) > 60);
        QCOMPARE(w.list->Header()->sectionSize(2), 40);

        // After Clear the model has no rows, but the table still carries the columns' headers.
        w.list->Clear();
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(w.list->Table().headers, (std::vector<std::string> { "番号", "名前", "備考" }));
    }

    void theMenuOffersTheWindowsItemsAndItsExport()
    {
        ListWindow w(ReportList::Length::kAnyLength);
        w.list->Show(Numbered(5));
        QMenu* menu = w.OpenMenu();
        QVERIFY(menu != nullptr);
        QCOMPARE(ItemTexts(menu),
            (QStringList { "コピー(&C)", "すべて選択(&A)", "-", "ファイルに保存(&S)..." }));
        QVERIFY(!menu->actions()[0]->isEnabled()); // nothing selected
        // Triggering すべて選択 selects all five rows.
        menu->actions()[1]->trigger();
        QCOMPARE(w.list->View()->selectionModel()->selectedRows().size(), 5);
        menu->close();
        // The closed menu deletes itself only later, so it is deleted here to make sure the next
        // OpenMenu finds the new menu.
        delete menu;

        // A window's own items and its own export.
        QAction own(QStringLiteral("試行一覧を保存(&R)..."));
        QModelIndex asked;
        // The window's own action takes the place of the save item. The window's items come after
        // the separator and are asked for row 0, the row under the click.
        w.list->SetExportAction(&own);
        w.list->SetMenuItems([&](QMenu& items, const QModelIndex& at) {
            asked = at;
            items.addAction(QStringLiteral("メイン画面に表示(&M)"));
        });
        menu = w.OpenMenu();
        QCOMPARE(ItemTexts(menu),
            (QStringList {
                "コピー(&C)", "すべて選択(&A)", "-", "メイン画面に表示(&M)", own.text() }));
        QCOMPARE(asked.row(), 0);
        // Copy is enabled now because すべて選択 left every row selected.
        QVERIFY(menu->actions()[0]->isEnabled());
        menu->close();
    }

    void aCopyTooLongForASheetNamesTheExport()
    {
        ListWindow w(ReportList::Length::kAnyLength);
        // With one row over the limit, selecting everything and copying leaves the clipboard
        // unchanged.
        w.list->Show(Numbered(kMaxCopyRows + 1));
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        w.list->SelectAll();
        w.list->Copy();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
        QAction own(QStringLiteral("試行一覧を保存(&R)..."));
        w.list->SetExportAction(&own);
        // The second copy names the window's own action as the save command, without its mnemonic
        // and ellipsis.
        w.list->Copy();
        // Not an error: a notice, with the limit written as numbers are elsewhere.
        QVERIFY(w.dialogs.boxes.isEmpty());
        QCOMPARE(w.dialogs.notices.size(), 2);
        QVERIFY(w.dialogs.notices[0].contains(QStringLiteral("1,048,575行まで")));
        QVERIFY(w.dialogs.notices[0].contains(QStringLiteral("「ファイルに保存」")));
        QVERIFY(w.dialogs.notices[1].contains(QStringLiteral("「試行一覧を保存」")));
    }

    void exportsWriteCsvOrTsvAndCanBeCancelled()
    {
        QTemporaryDir folder;
        ListWindow w(ReportList::Length::kShort);
        w.list->Show(Numbered(20));
        const TextTable table = w.list->Table(); // with the columns' headers

        // The fake dialog answers with this file name. The first export proposes the list's own
        // name with .csv.
        w.dialogs.exportAnswers = { { folder.filePath("list.csv"), 0 } };
        w.list->Export();
        QVERIFY(w.WaitIdle());
        QCOMPARE(w.dialogs.exportNamesShown.last(), QStringLiteral("一覧.csv"));
        QCOMPARE(w.message, QStringLiteral("エクスポート完了"));
        const QByteArray csv = FileBytes(folder.filePath("list.csv"));
        // The file begins with the byte-order mark the list writes for CSV, and parsing starts
        // after it. The 21 rows are the header line plus the 20 table rows.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        const auto rows = ParseCsv(csv.mid(3).toStdString());
        QCOMPARE(rows.size(), std::size_t { 21 });
        // rows[2] is table row 1, after the header line, with its comma and quotes restored by the
        // parsing.
        QCOMPARE(rows[2], (std::vector<std::string> { "1", "行1", "a,\"b\"" }));

        // The next export starts in the folder of the last one; a .txt name chooses TSV.
        w.dialogs.exportAnswers = { { folder.filePath("list.txt"), 0 } };
        w.list->Export();
        QVERIFY(w.WaitIdle());
        // The dialog now proposes the list's name in the folder of the last export.
        QCOMPARE(w.dialogs.exportNamesShown.last(), folder.filePath("一覧.csv"));
        // The TSV file holds exactly the text that a copy of every row would put on the clipboard.
        QCOMPARE(FileBytes(folder.filePath("list.txt")).toStdString(),
            TableText(table, { { 0, table.rowCount } }));

        // Cancelled from inside the work, at its 5,000th row: nothing is written.
        w.list->Show(Numbered(100000, [&w](std::size_t row) {
            if (row == 5000)
                w.runner.Control().Cancel();
        }));
        w.dialogs.exportAnswers = { { folder.filePath("big.csv"), 0 } };
        w.list->Export();
        // The worker may have reached its cancel point already: the command is one 中止 stops.
        QVERIFY(w.runner.IsCancellable());
        QVERIFY(w.WaitIdle());
        QCOMPARE(w.message, QStringLiteral("エクスポートを中止しました。"));
        // A cancelled export leaves no file behind, not even part of one.
        QVERIFY(!QFileInfo::exists(folder.filePath("big.csv")));

        // A file that cannot be written says why.
        w.list->Show(Numbered(3));
        // This path's folder does not exist. The failure shows up as a runner message that names
        // the path, not as a dialog box.
        w.dialogs.exportAnswers = { { folder.filePath("missing/list.csv"), 0 } };
        w.list->Export();
        QVERIFY(w.WaitIdle());
        QVERIFY(w.message.contains(QStringLiteral("missing")));
        QVERIFY(w.dialogs.boxes.isEmpty());
    }
};

int main(int argc, char** argv) { return RunAppTest<ReportListTest>(argc, argv); }

#include "report_list_test.moc"
