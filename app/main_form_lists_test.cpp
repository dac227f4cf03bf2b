/*
 * Runs TMainForm to fill its report lists and checks copy, export and scrolling against values
 * computed apart from the window. Cell texts come from ComputeResults and PlayListTexts, exported
 * files are read back through ParseCsv and TableText, and column widths are measured with the
 * views' font metrics. Each test plays a run with Start or opens a file through the doubled
 * dialogs, then reads the views through form.ListView and their models. Copies land on the system
 * clipboard and are read back from it; exports go to files in the test directory chosen by the
 * queued export answers.
 */
#include "app/app_test_util.h"
#include "app/main_form.h"
#include "app/main_form_test_support.h"
#include "app/owner_data_list_view.h"
#include "results/play_list.h"
#include "results/results.h"
#include "results/test_csv.h"

#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QProgressBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeView>
#include <string>

// The report lists of a run: what they hold, copy and export.
class MainFormListsTest : public QObject, protected MainFormFixture
{
    Q_OBJECT

private slots:
    void init() { ResetDoubles(); }

    void copyPutsTheSelectedRowsWithHeadersOnTheClipboard()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "3000", "6", "1");
        const Results results = ComputeResults(form.History());
        const PlayListTexts texts(form.History());

        QAbstractItemView* plays = form.ListView(kListPlay);
        const QAbstractItemModel* model = plays->model();
        // Rows 2 to 4 and row 9 across all seven columns are selected as whole rows in two ranges;
        // the copy gives them in row order under one header line, cells tab-separated and each
        // line ending in a newline.
        plays->selectionModel()->select(QItemSelection(model->index(2, 0), model->index(4, 6)),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        plays->selectionModel()->select(QItemSelection(model->index(9, 0), model->index(9, 6)),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keySequence(plays, QKeySequence::Copy);
        QString expected = "PLAY数\tPLAY数2\t確定役\tモード\tメダル数\t特殊制御\t備考\n";
        for (const std::size_t row : { 2, 3, 4, 9 })
            expected += Text(texts.Row(row)[0]) + "\t" + Text(texts.Row(row)[1]) + "\t"
                + Text(texts.Row(row)[2]) + "\t" + Text(texts.Row(row)[3]) + "\t"
                + Text(texts.Row(row)[4]) + "\t" + Text(texts.Row(row)[5]) + "\t"
                + Text(texts.Row(row)[6]) + "\n";
        QCOMPARE(QApplication::clipboard()->text(), expected);

        // The context menu's "すべて選択" and "コピー" on a table.
        form.SelectAllRows(kListKoyaku);
        form.CopyList(kListKoyaku);
        const SummaryTable& koyaku = results.tables[kTableKoyaku];
        QStringList lines { "絵柄\t出現回数\t出現率\t出現率(1/X)" };
        for (const auto& row : koyaku.rows)
            lines.push_back(
                Text(row[0]) + "\t" + Text(row[1]) + "\t" + Text(row[2]) + "\t" + Text(row[3]));
        // Every koyaku row is copied under its header, each line ending in a newline.
        QCOMPARE(QApplication::clipboard()->text(), lines.join('\n') + '\n');
    }

    void copyOfMoreRowsThanASheetHoldsIsRefused()
    {
        TMainForm form(dialogs, shell, kSeed);
        // A million games gives more plays than kMaxCopyRows, so this copy is refused.
        Start(form, "1000000", "1", "1");
        QVERIFY(form.History().size() > kMaxCopyRows);
        QApplication::clipboard()->setText("kept");
        form.SelectAllRows(kListPlay);
        form.CopyList(kListPlay);
        // The refused copy leaves the clipboard as it was and reports through one notice, not a
        // message box; the notice quotes 1,048,575.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
        QVERIFY(dialogs.boxes.isEmpty());
        QCOMPARE(dialogs.notices.size(), 1);
        QVERIFY(dialogs.notices[0].contains(QStringLiteral("1,048,575")));
    }

    void exportedCsvReadsBackAsTheList()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "5000", "4", "1");
        const Results results = ComputeResults(form.History());

        // The run's progress is kept so the bar can be checked to return to it after the export.
        const int progress = form.findChild<QProgressBar*>("ProgressBar1")->value();
        QVERIFY(progress > 0);
        dialogs.exportAnswers = { { Path("bonus.csv"), 0 } };
        form.ExportList(kListBonus);
        // With its range set to 0, a QProgressBar shows Qt's busy indicator while the export runs.
        QCOMPARE(form.findChild<QProgressBar*>("ProgressBar1")->maximum(), 0); // at work
        QVERIFY(WaitIdle(form));
        QCOMPARE(form.MessageText(), QStringLiteral("エクスポート完了"));
        // The bar shows the run's position again.
        QCOMPARE(form.findChild<QProgressBar*>("ProgressBar1")->maximum(), 100);
        QCOMPARE(form.findChild<QProgressBar*>("ProgressBar1")->value(), progress);
        QCOMPARE(dialogs.exportNamesShown.first(), QStringLiteral("ボーナス情報.csv"));
        QFile file(Path("bonus.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The CSV starts with the UTF-8 byte order mark, which is cut off before parsing.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const auto rows = ParseCsv(bytes.mid(3).toStdString());
        // One header row plus one row per bonus, each equal to the cells ComputeResults gives.
        QCOMPARE(rows.size(), results.bonusRows.size() + 1);
        QCOMPARE(rows[0].front(), std::string("PLAY数"));
        for (std::size_t r = 0; r < results.bonusRows.size(); ++r) {
            const auto& cells = results.bonusRows[r].cells;
            QVERIFY(rows[r + 1] == std::vector<std::string>(cells.begin(), cells.end()));
        }

        // The play list as tab-separated text, from the menu for the page shown, in the
        // folder of the last export.
        dialogs.exportAnswers = { { Path("plays.txt"), 1 } };
        Trigger(form, "FileExportListMenu");
        QCOMPARE(dialogs.exportNamesShown.last(), Path("PLAY情報.csv"));
        QFile tsv(Path("plays.txt"));
        QVERIFY(tsv.open(QIODevice::ReadOnly));
        const TextTable table = form.ListTable(kListPlay);
        // The whole table, rows 0 to rowCount, as TableText writes it.
        QCOMPARE(tsv.readAll().toStdString(), TableText(table, { { 0, table.rowCount } }));
    }

    void columnsFitTenDigitNumbers()
    {
        TMainForm form(dialogs, shell, kSeed);
        const QString path = Path("wide.hbx");
        // A file written directly carries ten-digit values a short run would not reach, so the
        // widths can be tested against them.
        WriteFile(path, 6, 1234567890,
            { { 1921, -1234567890, 1234567890, 0, 0, 5, 0, 0, 0, 0 },
                { 1, 5, 1234567891, 2, 1, 6, 0, 0, 0, 60 } });
        dialogs.openAnswers = { path };
        Trigger(form, "FileOpenMenu");
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーションファイルの読み込み完了"));
        auto* plays = static_cast<OwnerDataListView*>(form.ListView(kListPlay));
        const QFontMetrics metrics = plays->fontMetrics();
        // PLAY数 and メダル数 hold ten digits; PLAY数2 and the RT count stay short (at most 1921
        // and 60 games), so their columns keep their designed widths.
        for (const int column : { 0, 4 }) {
            const QString widest
                = column == 4 ? QStringLiteral("-1234567890") : QStringLiteral("1234567891");
            // Each checked column must be wider than the text advance of its widest value.
            QVERIFY2(plays->Header()->sectionSize(column) > metrics.horizontalAdvance(widest),
                qPrintable(QString::number(column)));
        }
        // Users can drag a column wider.
        QCOMPARE(plays->Header()->sectionResizeMode(6), QHeaderView::Interactive);
    }

    void aNewRunIsShownFromItsFirstRow()
    {
        TMainForm form(dialogs, shell, kSeed);
        form.show();
        Start(form, "3000", "2", "1");
        auto* plays = static_cast<OwnerDataListView*>(form.ListView(kListPlay));
        // Scrolled to the end, so the return to row 0 can be seen.
        plays->verticalScrollBar()->setValue(plays->verticalScrollBar()->maximum());
        QVERIFY(plays->FirstVisibleRow() > 1000);
        Start(form, "2500", "2", "1");
        QCOMPARE(plays->FirstVisibleRow(), 0);
        QCOMPARE(plays->verticalScrollBar()->value(), 0);

        // And so is a file opened.
        dialogs.saveAnswers = { Path("top.hbx") };
        Trigger(form, "FileSaveMenu");
        plays->verticalScrollBar()->setValue(plays->verticalScrollBar()->maximum());
        dialogs.openAnswers = { Path("top.hbx") };
        Trigger(form, "FileOpenMenu");
        QCOMPARE(plays->FirstVisibleRow(), 0);
    }

    void bonusListOpensPastTheBonusesWhoseYieldIsKnown()
    {
        // Ten pixels for every completed bonus, in whole rows; any number of bonuses is shown
        // without a row of the list being laid out on the window's thread.
        TMainForm form(dialogs, shell, kSeed);
        form.show();
        Start(form, "20000", "6", "1");
        const Results results = ComputeResults(form.History());
        // A bonus counts as completed when its last cell, its yield, is filled.
        const auto completed = std::count_if(results.bonusRows.begin(), results.bonusRows.end(),
            [](const BonusRow& row) { return !row.cells.back().empty(); });
        auto* bonuses = qobject_cast<OwnerDataListView*>(form.ListView(kListBonus));
        QVERIFY(bonuses != nullptr);
        QCOMPARE(bonuses->model()->rowCount(), static_cast<int>(results.bonusRows.size()));
        // Ten pixels per completed bonus, divided into whole rows and capped at the scroll bar's
        // maximum: 45 completed bonuses with 20-pixel rows give 450 / 20 = 22 rows.
        const int expected = std::min(static_cast<int>(completed * 10 / bonuses->RowHeight()),
            bonuses->verticalScrollBar()->maximum());
        // A run of 20000 games must have enough completed bonuses to move the list at all.
        QVERIFY(expected > 0);
        QCOMPARE(bonuses->FirstVisibleRow(), expected);
    }

    void tablesShowEveryColumnAtTheDesignedSize_data()
    {
        QTest::addColumn<int>("list");
        QTest::newRow("1G連情報") << int(kListRen);
        QTest::newRow("小役出現率") << int(kListKoyaku);
        QTest::newRow("モード別滞在率") << int(kListModeStay);
        QTest::newRow("RT解除情報") << int(kListRtCancel);
    }

    void tablesShowEveryColumnAtTheDesignedSize()
    {
        QFETCH(int, list);
        TMainForm form(dialogs, shell, kSeed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Start(form, "20000", "6", "1");
        auto* pages = form.findChild<QTabWidget*>("PageControl1");
        // The page is made current and pending events are run, so the view is laid out before its
        // widths are read.
        pages->setCurrentIndex(list);
        QApplication::processEvents();
        auto* view = static_cast<QTreeView*>(form.ListView(static_cast<ListIndex>(list)));
        QHeaderView* header = view->header();
        // The first column is as wide as its widest caption, and every column fits the view.
        const QFontMetrics metrics = view->fontMetrics();
        int widest = 0;
        // The widest text of column 0 across all rows.
        for (int row = 0; row < view->model()->rowCount(); ++row)
            widest = std::max(
                widest, metrics.horizontalAdvance(view->model()->index(row, 0).data().toString()));
        QVERIFY(header->sectionSize(0) >= widest);
        // The first column may be up to 30 pixels wider than its widest caption.
        QVERIFY2(header->sectionSize(0) <= widest + 30,
            qPrintable(QString::number(header->sectionSize(0))));
        int total = 0;
        QStringList sizes;
        for (int c = 0; c < header->count(); ++c) {
            total += header->sectionSize(c);
            sizes.push_back(QString::number(header->sectionSize(c)));
        }
        // The sections together must fit the viewport; a failure shows each width and the
        // viewport's.
        QVERIFY2(total <= view->viewport()->width(),
            qPrintable(
                QStringLiteral("%1 > %2").arg(sizes.join('+')).arg(view->viewport()->width())));
    }
};

int main(int argc, char** argv) { return RunAppTest<MainFormListsTest>(argc, argv); }

#include "main_form_lists_test.moc"
