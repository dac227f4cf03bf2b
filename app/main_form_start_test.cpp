/*
 * Drives the main window through the fixture's dialog and shell doubles to check how runs and
 * batches are started. It covers the untouched window's layout, focus order and menus, the refusal
 * of bad inputs with their error boxes, and that a finished run shows what the results core
 * computes. It also covers the hidden-setting hint, starting by Return, the refusal of commands
 * while busy, and failure, cancel and destruction during a run. Each test builds its own TMainForm
 * on the shared doubles, and init resets them first. Histories from PlayAlone, played with the
 * same seed, are the reference that the window's history must equal.
 */
#include "app/app_test_util.h"
#include "app/main_form.h"
#include "app/main_form_test_support.h"
#include "app/owner_data_list_view.h"
#include "results/play_list.h"
#include "results/results.h"
#include "simfile/simulation_file.h"
#include "simulation/start_check.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QThread>
#include <QTreeView>
#include <atomic>

// Starting runs and batches from the inputs: the checks of the inputs, what a run shows, the
// machine and setting it leaves, cancel and failure.
class MainFormStartTest : public QObject, protected MainFormFixture
{
    Q_OBJECT

private slots:
    // Runs before every test function, so checks such as dialogs.boxes being empty, or holding
    // exactly one box, see only what the current test caused.
    void init() { ResetDoubles(); }

    // Checks the window before any input: the default inputs, the setting list, fixed geometries,
    // which menus are enabled, the tab captions, the focus chain and the file shortcuts.
    void windowStartsAsDesigned()
    {
        TMainForm form(dialogs, shell, kSeed);
        QCOMPARE(form.windowTitle(), QStringLiteral("Zoruravuv"));
        // It opens at its designed size and can grow, not shrink.
        QCOMPARE(form.centralWidget()->size(), QSize(606, 697 - 21));
        QCOMPARE(form.size(), form.minimumSize());
        QVERIFY(form.maximumWidth() > 606);

        QCOMPARE(Edit(form, "PlayNumEdit")->text(), QStringLiteral("1"));
        QCOMPARE(Edit(form, "SimNumEdit")->text(), QStringLiteral("1"));
        QCOMPARE(Setting(form)->currentText(), QStringLiteral("1"));
        // Seven items, with "?" last at index 6 choosing a hidden setting; the start checks show
        // that 0 and 7 are refused, leaving 1 to 6 and "?".
        QCOMPARE(Setting(form)->count(), 7);
        QCOMPARE(Setting(form)->itemText(6), QStringLiteral("?"));
        QCOMPARE(Edit(form, "PlayNumEdit")->geometry(), QRect(48, 8, 73, 20));
        QCOMPARE(Button(form, "StartButton")->geometry(), QRect(272, 32, 63, 21));
        QCOMPARE(form.findChild<QWidget*>("SlumpChart")->geometry(), QRect(4, 428, 597, 217));
        QCOMPARE(form.findChild<QWidget*>("SlumpChart2")->geometry(), QRect(4, 284, 597, 149));
        QCOMPARE(form.findChild<QWidget*>("RTCancelChart")->geometry(), QRect(324, 9, 260, 173));
        QCOMPARE(form.findChild<QLabel*>("Label3")->text(), QString());
        QCOMPARE(form.findChild<QProgressBar*>("ProgressBar1")->value(), 0);
        QCOMPARE(form.findChild<QTabWidget*>("PageControl1")->currentIndex(), 0);
        QCOMPARE(form.MessageText(), QString());
        QVERIFY(!form.ClockText().isEmpty());
        // The summary can be selected and copied.
        QVERIFY(form.findChild<QLabel*>("ResultLabel")->textInteractionFlags()
            & Qt::TextSelectableByMouse);

        // Nothing can be saved before a run; singleRunShowsWhatTheResultsCoreComputes sees it
        // enabled once a run has finished.
        QVERIFY(!Menu(form, "FileSaveMenu")->isEnabled());
        for (const char* name : { "FileOpenMenu", "FileStartMenu", "FileExitMenu", "HelpAboutMenu",
                 "HelpManMenu", "N3", "N4" })
            QVERIFY2(Menu(form, name)->isEnabled(), name);
        QCOMPARE(Menu(form, "FileStartMenu")->text(), QStringLiteral("開始(&G)"));
        // Starting from the keyboard goes through Return in the inputs, as enterStarts checks, not
        // through a menu shortcut.
        QVERIFY(Menu(form, "FileStartMenu")->shortcut().isEmpty());

        // Each marker box's check mark is its own to click, though the boxes overlap.
        auto* markerGroup = form.findChild<QGroupBox*>("GroupBox1");
        for (const char* name : { "BIGCheckBox", "REGCheckBox", "CherryCheckBox", "TawaraCheckBox",
                 "MatuCheckBox", "HazureCheckBox" }) {
            auto* box = form.findChild<QCheckBox*>(name);
            QCOMPARE(box->size(), QSize(89, 17));
            // The point 6,8 inside each box's top-left corner must hit that box itself, so no
            // later, overlapping box covers its check mark.
            QCOMPARE(markerGroup->childAt(box->geometry().topLeft() + QPoint(6, 8)), box);
        }

        const QStringList captions { "PLAY情報", "ボーナス情報", "1G連情報", "小役出現率",
            "モード別滞在率", "RT解除情報" };
        auto* pages = form.findChild<QTabWidget*>("PageControl1");
        QCOMPARE(pages->count(), captions.size());
        for (int i = 0; i < pages->count(); ++i)
            QCOMPARE(pages->tabText(i), captions[i]);

        // Tab order: what a run needs in the order it is typed, then the lists, the setting
        // check and the marker boxes from left to right.
        QStringList order;
        QWidget* first = Edit(form, "PlayNumEdit");
        QWidget* widget = first;
        // A do-while, so the first widget is recorded before the walk compares against it; the
        // walk stops when nextInFocusChain wraps back to PlayNumEdit.
        do {
            // The combo box's own line edit (no name) follows the combo box.
            if ((widget->focusPolicy() & Qt::TabFocus) && !widget->objectName().isEmpty())
                order.push_back(widget->objectName());
            widget = widget->nextInFocusChain();
        } while (widget != first);
        // Only the first five names must match exactly; the rest are checked by relative order, so
        // other widgets may sit between them.
        QCOMPARE(order.mid(0, 5),
            (QStringList {
                "PlayNumEdit", "FlevelComboBox", "SimNumEdit", "StartButton", "PageControl1" }));
        QVERIFY(order.indexOf("PageControl1") < order.indexOf("ResultListView"));
        QVERIFY(order.indexOf("ResultListView") < order.indexOf("RTCancelListView"));
        QVERIFY(order.indexOf("RTCancelListView") < order.indexOf("FlevelButton"));
        QVERIFY(order.indexOf("FlevelButton") < order.indexOf("BIGCheckBox"));
        QVERIFY(order.indexOf("TawaraCheckBox") < order.indexOf("MatuCheckBox"));
        QVERIFY(order.indexOf("MatuCheckBox") < order.indexOf("HazureCheckBox"));
        // 開く and 保存 have their usual keys.
        QCOMPARE(Menu(form, "FileOpenMenu")->shortcut(), QKeySequence(QKeySequence::Open));
        QCOMPARE(Menu(form, "FileSaveMenu")->shortcut(), QKeySequence(QKeySequence::Save));
        // Pinning the text as well as the standard key catches a platform that maps Open or Save
        // to some other key.
        QCOMPARE(Menu(form, "FileOpenMenu")->shortcut().toString(), QStringLiteral("Ctrl+O"));
        QCOMPARE(Menu(form, "FileSaveMenu")->shortcut().toString(), QStringLiteral("Ctrl+S"));
    }

    // Each row gives the three inputs and what must follow. Parse failures use the window title as
    // caption, while range and setting errors use エラー. The accepted rows show that leading spaces,
    // a plus sign, a leading zero and both hex forms parse, while a trailing space does not.
    void startChecks_data()
    {
        QTest::addColumn<QString>("games");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("runs");
        QTest::addColumn<QString>("caption"); // the box shown; empty: none
        QTest::addColumn<QString>("message"); // the box's text, or its beginning
        QTest::addColumn<int>("gamesPlayed"); // 0: nothing was played

        const QString input = QStringLiteral("エラー");
        const QString general = QStringLiteral("Zoruravuv");
        const QString none;
        const QString playBelowOne = Text(kPlayNumBelowOneMessage);
        const QString simBelowOne = Text(kSimNumBelowOneMessage);
        const QString settingInvalid = Text(kSettingInvalidMessage);
        // %1 is filled per row with the raw input, so an empty input quotes as '' and the trailing
        // space stays inside the quotes.
        const QString notInteger = QStringLiteral("'%1' は整数ではありません.");
        const QString tooBig = QStringLiteral("Play数が大きすぎて");
        const QString tooLarge
            = QStringLiteral("'2147483648' は大きすぎます。2,147,483,647以下にしてください.");
        const auto row
            = [](const char* name, const char* games, const char* setting, const char* runs,
                  const QString& caption, const QString& message, int played) {
                  QTest::newRow(name) << QString(games) << QString(setting) << QString(runs)
                                      << caption << message << played;
              };

        row("play 0", "0", "1", "1", input, playBelowOne, 0);
        row("play -5", "-5", "1", "1", input, playBelowOne, 0);
        row("play min", "-2147483648", "1", "1", input, playBelowOne, 0);
        // Both the play count and the run count are 0 here, and only the play message is expected,
        // so the play count is checked first.
        row("play first", "0", "1", "0", input, playBelowOne, 0);
        row("sim 0", "100", "1", "0", input, simBelowOne, 0);
        row("letters", "abc", "1", "1", general, notInteger.arg("abc"), 0);
        row("empty", "", "1", "1", general, notInteger.arg(""), 0);
        row("trailing space", "12 ", "1", "1", general, notInteger.arg("12 "), 0);
        // One above the 32-bit maximum, it fails in parsing under the general caption. The maximum
        // itself parses and is refused later (see "beyond memory").
        row("too big", "2147483648", "1", "1", general, tooLarge, 0);
        row("sim letters", "10", "1", "x", general, notInteger.arg("x"), 0);
        row("setting 7", "10", "7", "1", input, settingInvalid, 0);
        row("setting 0", "10", "0", "1", input, settingInvalid, 0);
        row("setting letters", "10", "abc", "1", input, settingInvalid, 0);
        row("full-width ?", "10", "？", "1", input, settingInvalid, 0);
        // 2147483647 passes parsing and reaches the later size check, which reports under the
        // input caption and starts with the "too big" text.
        row("beyond memory", "2147483647", "1", "1", input, tooBig, 0);
        row("leading spaces", "  12", "1", "1", none, none, 12);
        row("plus", "+12", "2", "1", none, none, 12);
        row("leading zero", "012", "6", "1", none, none, 12);
        row("dollar hex", "$c", "?", "1", none, none, 12);
        row("0x hex", "0xC", "1", "1", none, none, 12);
        // Hex with an upper-case X, plus a setting with a leading space, still plays 12 games.
        row("0X hex", "0Xc", " 3", "1", none, none, 12);
    }

    // A good 30-game run comes first, so a refused start can be seen to leave an existing history
    // and display untouched. Expecting exactly one box also shows that the first run raised none.
    void startChecks()
    {
        QFETCH(QString, games);
        QFETCH(QString, setting);
        QFETCH(QString, runs);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        QFETCH(int, gamesPlayed);

        TMainForm form(dialogs, shell, kSeed);
        Start(form, "30", "1", "1");
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーション完了"));
        const GameHistory before = form.History();
        const DisplayTexts shown = Snapshot(form);

        Start(form, games, setting, runs);

        // Whether the row is refused or accepted, the form ends idle with 開始 enabled.
        QVERIFY(Button(form, "StartButton")->isEnabled());
        QVERIFY(!form.IsBusy());
        if (caption.isEmpty()) {
            QVERIFY(dialogs.boxes.isEmpty());
            // Accepted rows expect the parsed play count, 12 for each, as the number of normal
            // games in the new history.
            QCOMPARE(NormalGames(form.History()), gamesPlayed);
            QCOMPARE(form.MessageText(), QStringLiteral("シミュレーション完了"));
            return;
        }
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes[0].caption, caption);
        QVERIFY2(dialogs.boxes[0].text.startsWith(message), qPrintable(dialogs.boxes[0].text));
        // The input boxes empty the message panel; the general error box leaves it.
        QCOMPARE(form.MessageText(),
            caption == QStringLiteral("エラー") ? QString()
                                                : QStringLiteral("シミュレーション完了"));
        // A refused start must not touch the history or any shown text.
        QVERIFY(form.History() == before);
        QCOMPARE(Snapshot(form), shown);
    }

    // One 3000-game run at setting 4 must equal the reference history. Every text must match what
    // ComputeResults and PlayListTexts derive from it: summary, progress, play list, bonus list
    // and each summary table with its headers.
    void singleRunShowsWhatTheResultsCoreComputes()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "3000", "4", "1");

        const GameHistory expected = PlayAlone(3000, { false, 4 }, 1).front();
        QVERIFY(form.History() == expected);
        QCOMPARE(form.Header(), (RunHeader { 4, 3000 }));
        const Results results = ComputeResults(expected);

        QCOMPARE(form.findChild<QLabel*>("ResultLabel")->text(), Text(results.summary));
        QCOMPARE(form.findChild<QProgressBar*>("ProgressBar1")->value(), results.progress);
        QVERIFY(Menu(form, "FileSaveMenu")->isEnabled());
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーション完了"));
        QCOMPARE(form.findChild<QLabel*>("Label3")->text(), QString());

        const QAbstractItemModel* plays = ListModel(form, "ResultListView");
        const PlayListTexts texts(expected);
        // The play list has one row per entry of the history.
        QCOMPARE(static_cast<std::size_t>(plays->rowCount()), expected.size());
        for (int r = 0; r < plays->rowCount(); ++r)
            for (int c = 0; c < plays->columnCount(); ++c)
                QCOMPARE(plays->index(r, c).data().toString(),
                    Text(texts.Cell(static_cast<std::size_t>(r), static_cast<std::size_t>(c))));

        const QAbstractItemModel* bonuses = ListModel(form, "BListView");
        QVERIFY(!results.bonusRows.empty());
        QCOMPARE(static_cast<std::size_t>(bonuses->rowCount()), results.bonusRows.size());
        for (int r = 0; r < bonuses->rowCount(); ++r)
            for (int c = 0; c < bonuses->columnCount(); ++c)
                QCOMPARE(bonuses->index(r, c).data().toString(),
                    Text(results.bonusRows[static_cast<std::size_t>(r)]
                             .cells[static_cast<std::size_t>(c)]));

        // Summary table t is shown in the view named kListNames[2 + t]; for example, table 0 is in
        // kListNames[2].
        for (std::size_t t = 0; t < kTableCount; ++t) {
            const QAbstractItemModel* table = ListModel(form, kListNames[2 + static_cast<int>(t)]);
            const SummaryTable& want = results.tables[t];
            QCOMPARE(static_cast<std::size_t>(table->rowCount()), want.rows.size());
            QCOMPARE(static_cast<std::size_t>(table->columnCount()), want.columns.size());
            auto* view = form.findChild<QTreeView*>(kListNames[2 + static_cast<int>(t)]);
            for (std::size_t c = 0; c < want.columns.size(); ++c) {
                QCOMPARE(table->headerData(static_cast<int>(c), Qt::Horizontal).toString(),
                    Text(want.columns[c].header));
                // Each column as wide as its header and every cell, so that none is cut.
                const int section = view->header()->sectionSize(static_cast<int>(c));
                // A strict comparison, so even the widest header or cell keeps some room beyond
                // its text.
                QVERIFY(section > view->header()->fontMetrics().horizontalAdvance(
                            Text(want.columns[c].header)));
                for (const auto& row : want.rows)
                    QVERIFY(section > view->fontMetrics().horizontalAdvance(Text(row[c])));
            }
            for (std::size_t r = 0; r < want.rows.size(); ++r)
                for (std::size_t c = 0; c < want.columns.size(); ++c)
                    QCOMPARE(
                        table->index(static_cast<int>(r), static_cast<int>(c)).data().toString(),
                        Text(want.rows[r][c]));
        }

        // The columns keep at least their designed widths.
        auto* playView = form.findChild<OwnerDataListView*>("ResultListView");
        // Fitting columns to their contents may widen them but never narrows them below the
        // designed widths in kColumns and kBonusListColumns.
        for (std::size_t c = 0; c < PlayListTexts::kColumnCount; ++c)
            QVERIFY(playView->Header()->sectionSize(static_cast<int>(c))
                >= PlayListTexts::kColumns[c].width);
        auto* bonusView = form.findChild<OwnerDataListView*>("BListView");
        for (std::size_t c = 0; c < kBonusListColumnCount; ++c)
            QVERIFY(bonusView->Header()->sectionSize(static_cast<int>(c))
                >= kBonusListColumns[c].width);
    }

    // Showing the same results again must reproduce every text. A 40-game run after a 2500-game
    // run must then leave no rows of the longer one.
    void showingTwiceGivesTheSameDisplay()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "2500", "6", "1");
        const DisplayTexts first = Snapshot(form);
        form.ShowResults();
        // ShowResults returns while the form is still busy, so the display is filled after the
        // call; WaitIdle must come before comparing.
        QVERIFY(form.IsBusy());
        QVERIFY(WaitIdle(form));
        QCOMPARE(Snapshot(form), first);

        // A shorter run leaves nothing of the longer one.
        Start(form, "40", "6", "1");
        QCOMPARE(static_cast<std::size_t>(ListModel(form, "ResultListView")->rowCount()),
            form.History().size());
        // The bonus snapshot holds kBonusListColumnCount texts for each bonus row plus one more
        // row, so any leftover rows from the 2500-game run would change the size.
        QCOMPARE(Snapshot(form).lists[1].size(),
            static_cast<qsizetype>(
                kBonusListColumnCount * (ComputeResults(form.History()).bonusRows.size() + 1)));
    }

    // Before any run the reveal button leaves the setting at "1". After a hidden run it replaces
    // "?" with the setting the machine drew. Later paths that show a known run must clear the hint
    // again.
    void settingCheckRevealsTheDrawnSetting()
    {
        TMainForm form(dialogs, shell, kSeed);
        Button(form, "FlevelButton")->click();
        QCOMPARE(Setting(form)->currentText(), QStringLiteral("1"));

        Start(form, "200", "?", "1");
        QCOMPARE(form.findChild<QLabel*>("Label3")->text(),
            QStringLiteral("終了時に設定が確認できます。"));
        // The hint ends at x = 149, keeps off the window's edge and never reaches the button
        // beside it.
        const QRect hint = form.findChild<QLabel*>("Label3")->geometry();
        QVERIFY2(hint.left() >= 4, qPrintable(QString::number(hint.left())));
        QCOMPARE(hint.right(), 149);
        QVERIFY(hint.right() < Button(form, "FlevelButton")->x());
        QVERIFY(hint.width() >= form.findChild<QLabel*>("Label3")->fontMetrics().horizontalAdvance(
                    QStringLiteral("終了時に設定が確認できます。")));
        QCOMPARE(Setting(form)->currentText(), QStringLiteral("?"));

        // A fresh Slot on the same seed gives the draw the window's machine made. The setting is
        // NextRandom() % 6 + 1; for example, a draw of 20 gives 20 % 6 + 1 = 3.
        Slot alone { RandomSource(kSeed) };
        const std::int32_t drawn = alone.NextRandom() % 6 + 1;
        Button(form, "FlevelButton")->click();
        QCOMPARE(Setting(form)->currentText(), QString::number(drawn));
        // The run's header holds the drawn setting even though the run was started as "?".
        QCOMPARE(form.Header().setting, drawn);

        // The next run plays the revealed setting openly.
        Start(form, "200", Setting(form)->currentText(), "1");
        QCOMPARE(form.findChild<QLabel*>("Label3")->text(), QString());
        QCOMPARE(form.Machine().GetSetting(), drawn);

        // A run of a known setting shown from elsewhere (an analysis's run played again), or
        // a file opened, leaves no hint of a hidden one behind.
        for (const bool opened : { false, true }) {
            Start(form, "100", "?", "1");
            QVERIFY(!form.findChild<QLabel*>("Label3")->text().isEmpty());
            if (opened) {
                // The answers are queued before each menu is triggered, so the save dialog double
                // writes known.hbx and the open dialog double reads the same file back.
                dialogs.saveAnswers = { Path("known.hbx") };
                Trigger(form, "FileSaveMenu");
                dialogs.openAnswers = { Path("known.hbx") };
                Trigger(form, "FileOpenMenu");
            } else {
                auto replayed = std::make_shared<GameHistory>(PlayAlone(300, { false, 4 }, 1)[0]);
                QVERIFY(form.ShowRun(PrepareShownRun(replayed), { 4, 300 }));
            }
            QCOMPARE(form.findChild<QLabel*>("Label3")->text(), QString());
        }
    }

    void aRunNoLongerShownIsFreedAwayFromTheWindow()
    {
        // Freeing the history and results of a long run takes the system a while: the window's
        // thread does not wait for it when the next run replaces it.
        TMainForm form(dialogs, shell, kSeed);
        // Atomic because the deleter writes it on whichever thread frees the history while this
        // thread polls it.
        std::atomic<QThread*> freedOn { nullptr };
        auto history = std::shared_ptr<GameHistory>(
            new GameHistory(PlayAlone(2000, { false, 3 }, 1)[0]), [&freedOn](GameHistory* gone) {
                delete gone;
                freedOn = QThread::currentThread();
            });
        QVERIFY(form.ShowRun(PrepareShownRun(history), { 3, 2000 }));
        // Dropping the test's own reference leaves the form's as the last one, so replacing the
        // shown run is what frees the history.
        history.reset();
        Start(form, "1000", "2", "1");
        // QTRY_VERIFY keeps the event loop running until the deleter has run, then the next line
        // checks that it ran off this thread.
        QTRY_VERIFY(freedOn.load() != nullptr);
        QVERIFY(freedOn.load() != QThread::currentThread());
    }

    void enterStarts_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::newRow("Play数") << "PlayNumEdit";
        QTest::newRow("設定") << "FlevelComboBox";
        QTest::newRow("Sim回数") << "SimNumEdit";
        QTest::newRow("開始") << "StartButton";
    }

    // Return in any of the four widgets starts a 321-game run and leaves 開始 as the default button.
    void enterStarts()
    {
        QFETCH(QString, widget);
        TMainForm form(dialogs, shell, kSeed);
        Enter(form, "321", "2", "1");
        auto* target = form.findChild<QWidget*>(widget);
        // For the editable setting box, the key goes to its line edit, the widget that has focus
        // while typing.
        if (auto* box = qobject_cast<QComboBox*>(target))
            target = box->lineEdit();
        QTest::keyClick(target, Qt::Key_Return);
        QVERIFY(WaitIdle(form));
        QCOMPARE(NormalGames(form.History()), 321);
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーション完了"));
        QCOMPARE(Setting(form)->count(), 7); // Enter adds no item to the setting box
        QVERIFY(Button(form, "StartButton")->isDefault());
    }

    void aStartDuringARunIsRefused()
    {
        TMainForm form(dialogs, shell, kSeed);
        Enter(form, "500", "3", "1");
        // Called directly rather than through Start, so the test can act while the run is still in
        // progress.
        form.FileStartMenuClick();
        // Until the run's end reaches the window, it is busy and takes no second command.
        QVERIFY(form.IsBusy());
        Enter(form, "900", "5", "1");
        form.FileStartMenuClick();
        form.FileOpenMenuClick();
        form.FileSaveMenuClick();
        // No open or save dialog is shown while busy, so both menu commands were refused before
        // asking for a file name.
        QVERIFY(dialogs.openNamesShown.isEmpty());
        QVERIFY(dialogs.saveNamesShown.isEmpty());
        QVERIFY(WaitIdle(form));

        // The history is that of the first command (500 games at setting 3); the refused 900-game
        // start left no trace.
        QVERIFY(form.History() == PlayAlone(500, { false, 3 }, 1).front());
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーション完了"));
        QVERIFY(Button(form, "StartButton")->isEnabled());
    }

    void aFailedRunReturnsToIdle()
    {
        // On this form the first run succeeds and the second fails, as the checks below show.
        FailingForm form(dialogs, shell, 2);
        Start(form, "100", "1", "1");
        const GameHistory before = form.History();
        const DisplayTexts shown = Snapshot(form);

        Start(form, "200", "2", "1");
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes[0].caption, QStringLiteral("Zoruravuv"));
        QCOMPARE(dialogs.boxes[0].text, QStringLiteral("run failed."));
        QVERIFY(Button(form, "StartButton")->isEnabled());
        QVERIFY(!form.IsBusy());
        QCOMPARE(
            form.MessageText(), QStringLiteral("エラーによりシミュレーションを中断しました。"));
        // No busy cursor may be left over after the failure.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(form.History() == before);
        QCOMPARE(Snapshot(form), shown);

        // The window works on afterwards.
        Start(form, "200", "2", "1");
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーション完了"));
    }

    // Known and hidden settings, a game count of 4097, and a batch of three hidden runs.
    void runsOffTheThreadMatchTheOneThreadPath_data()
    {
        QTest::addColumn<uint>("seed");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("games");
        QTest::addColumn<int>("runs");
        QTest::newRow("seed 1, setting 1") << 1u << "1" << 9000 << 1;
        QTest::newRow("seed 2, setting 6") << 2u << "6" << 70000 << 1;
        QTest::newRow("seed 3, hidden") << 3u << "?" << 4097 << 1;
        QTest::newRow("batch, hidden") << 4u << "?" << 5000 << 3;
    }

    void runsOffTheThreadMatchTheOneThreadPath()
    {
        QFETCH(uint, seed);
        QFETCH(QString, setting);
        QFETCH(int, games);
        QFETCH(int, runs);
        TMainForm form(dialogs, shell, seed);
        dialogs.saveAnswers = { Path(QStringLiteral("same%1.hbx").arg(seed)) };
        // Two commands, so that the second starts from where the first left the machine.
        Start(form, QString::number(games), setting, QString::number(runs));
        Start(form, QString::number(games), setting, "1");
        // "?" maps to a hidden choice with setting 0; any other text is its number, played openly.
        const SettingChoice choice
            = setting == "?" ? SettingChoice { true, 0 } : SettingChoice { false, setting.toInt() };
        const std::vector<GameHistory> alone = PlayAlone(games, choice, runs + 1, seed);
        QVERIFY(form.History() == alone.back());
        // For a hidden run the machine's setting is the drawn one, which must be the one the
        // header records.
        QCOMPARE(form.Machine().GetSetting(), form.Header().setting);
        if (runs > 1) {
            QStringList files
                = QDir(directory.path()).entryList({ QStringLiteral("same%1*_*_*.hbx").arg(seed) });
            QCOMPARE(files.size(), runs);
            for (const QString& name : files) {
                // The run number is the text after the last '_' and before the '.'; for example, a
                // name ending in "_2.hbx" is run 2 and is compared with alone[1].
                const int run = name.section('_', -1).section('.', 0, 0).toInt();
                const ReadFileResult file
                    = ReadSimulationFile(Path(name).toStdString(), MemoryBudget(1ull << 40));
                QVERIFY2(
                    file.history == alone[static_cast<std::size_t>(run - 1)], qPrintable(name));
            }
        }
    }

    void cancelLosesNothing_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("中止 button") << false;
        QTest::newRow("Esc") << true;
    }

    // Cancels a long run with the 中止 button or with Esc. Before the cancel it checks what is
    // disabled while the run plays. After it, the earlier run's history, display, hint and machine
    // state must all remain.
    void cancelLosesNothing()
    {
        QFETCH(bool, byEscape);
        TMainForm form(dialogs, shell, kSeed);
        // Esc is sent to the window itself, so it is shown and made active before the key is
        // clicked.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Start(form, "20000", "?", "1");
        const GameHistory before = form.History();
        const DisplayTexts shown = Snapshot(form);
        const QString hint = form.findChild<QLabel*>("Label3")->text();

        // The checks below expect the run to be still busy when the cancel arrives, so it uses a
        // large game count.
        Enter(form, "3000000", "2", "1");
        Button(form, "StartButton")->click();
        QVERIFY(form.IsBusy());
        // While it plays, what would change the run is disabled and 開始 is 中止.
        QCOMPARE(Button(form, "StartButton")->text(), QStringLiteral("中止"));
        QVERIFY(Button(form, "StartButton")->isEnabled());
        for (const char* input : { "PlayNumEdit", "SimNumEdit" })
            QVERIFY(!Edit(form, input)->isEnabled());
        QVERIFY(!Setting(form)->isEnabled());
        for (const char* menu : { "FileOpenMenu", "FileSaveMenu", "FileStartMenu" })
            QVERIFY2(!Menu(form, menu)->isEnabled(), menu);
        // The reveal button stays usable during a run, unlike the inputs and the three file menus.
        QVERIFY(Button(form, "FlevelButton")->isEnabled());
        if (byEscape) {
            QApplication::setActiveWindow(&form);
            QVERIFY(QTest::qWaitForWindowActive(&form));
            QTest::keyClick(&form, Qt::Key_Escape);
        } else {
            Button(form, "StartButton")->click();
        }
        QVERIFY(WaitIdle(form));

        QVERIFY(form.History() == before);
        QCOMPARE(Snapshot(form), shown);
        QCOMPARE(form.findChild<QLabel*>("Label3")->text(), hint);
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーションを中止しました。"));
        QCOMPARE(Button(form, "StartButton")->text(), QStringLiteral("開始"));
        QVERIFY(Menu(form, "FileSaveMenu")->isEnabled());
        // The machine is as before the cancelled run: the next run is the one that would have
        // followed the first.
        Start(form, "20000", "?", "1");
        // The next hidden 20000-game run must equal the second of two consecutive reference runs,
        // so the cancelled run left the machine as it was.
        QVERIFY(form.History() == PlayAlone(20000, { true, 0 }, 2).back());
    }

    void destroyingTheWindowDuringARunStopsIt()
    {
        // Held in a unique_ptr so the form can be destroyed mid-run by reset.
        auto form = std::make_unique<TMainForm>(dialogs, shell, kSeed);
        Enter(*form, "200000000", "1", "1");
        form->FileStartMenuClick();
        QVERIFY(form->IsBusy());
        form.reset(); // waits for the worker, which stops at its next poll
        // Stopping the run because the window is destroyed must raise no box.
        QVERIFY(dialogs.boxes.isEmpty());
    }
};

// The test class is handed to RunAppTest, which receives the command-line arguments.
int main(int argc, char** argv) { return RunAppTest<MainFormStartTest>(argc, argv); }

#include "main_form_start_test.moc"
