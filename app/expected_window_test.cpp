/*
 * Qt Test cases that drive the 期待値 window through its widgets and public methods, with fake
 * dialogs standing in for message and file boxes. They cover the Tools menu, refused inputs,
 * editing the ヤメ時 list, a full pass checked against a one-thread core pass and against the
 * command-line tool's output, cancelling, closing mid-pass, and exporting lists and charts. The
 * helpers fill the runs boxes, wait until the window's command has finished, replay a pass through
 * the core, run the tool and cut its output into sections. Passes run asynchronously, so each test
 * waits on CommandFinished before it reads results.
 */
#include "app/app_test_util.h"
#include "app/exact_window.h"
#include "app/expected_window.h"
#include "app/fake_dialogs_test_util.h"
#include "app/main_form.h"
#include "app/report_list.h"
#include "app/results_test_util.h"
#include "app/runs_input_box.h"
#include "app/window_opener.h"
#include "chart/curve_chart.h"
#include "chart/grouped_bar_chart.h"
#include "expected/expected_feeds.h"
#include "expected/expected_lists.h"
#include "expected/expected_texts.h"
#include "results/figure_text.h"
#include "results/number_text.h"
#include "simulation/integer_conversion.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

namespace {

// Looks a child widget up by object name; the Q_ASSERT stops a debug build at once when a name in
// a test does not exist.
template <class Box>
Box* Find(const QWidget& window, const char* name)
{
    Box* box = window.findChild<Box*>(QString::fromUtf8(name));
    Q_ASSERT(box != nullptr);
    return box;
}

// The window's boxes of the runs filled in (equal weights), on two threads unless said.
void Fill(TExpectedValueWindow& window, const char* games, const char* runs, const QString& setting,
    const char* seed, const char* threads = "2")
{
    // The empty braces leave that member at its default; every weight is then set to "1", so all
    // weights are equal.
    RunsInputTexts texts { games, runs, setting.toStdString(), {}, seed, threads };
    texts.weights.fill("1");
    window.findChild<RunsInputBox*>()->SetTexts(texts);
}

// Until the command has finished and the charts not on screen, fed at later turns of the event
// loop, have their feeds too.
bool WaitIdle(TExpectedValueWindow& window)
{
    // Waits only when a command is running, for up to 120 seconds; it gives false on a timeout or
    // if the window is still busy after the signal.
    if (window.IsBusy()) {
        QSignalSpy finished(&window, &TExpectedValueWindow::CommandFinished);
        if (!finished.wait(120000) || window.IsBusy())
            return false;
    }
    // One more turn of the event loop delivers the queued feeds for charts that are not on screen.
    QCoreApplication::processEvents();
    return true;
}

// The pass the window should have played, played by the core alone on one thread.
ExpectedValueSums CorePass(std::int32_t games, std::int32_t runs, const char* plan,
    std::uint32_t seed, std::vector<std::int32_t> quits, EntryStretches from)
{
    ExpectedValueRequest request;
    // Only the RunsRequest base part is assigned here; std::get throws if the plan text is
    // refused, which makes the test fail instead of running a wrong pass.
    static_cast<RunsRequest&>(request)
        = { games, runs, std::get<SettingPlan>(ParseSettingPlan(plan)), seed, 0, 1 };
    request.quitGames = std::move(quits);
    request.stretches = from;
    RunsControl control;
    return RunExpectedValue(request, control).sums;
}

// Runs the tool; its standard output, empty when it failed.
QByteArray RunTool(const QStringList& arguments)
{
    QProcess tool;
    // The tool's path comes from the ZORURAVUV_SIM macro; the tests treat an empty result as
    // failure.
    tool.start(QStringLiteral(ZORURAVUV_SIM), arguments);
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
        return {};
    return tool.readAllStandardOutput();
}

// The rows of the tool's section under `caption`, each split at TAB, without the header.
QList<QStringList> Section(const QByteArray& out, const QString& caption)
{
    const QStringList lines = QString::fromUtf8(out).split('\n');
    QList<QStringList> rows;
    // The caption must match a whole line; start + 2 skips the caption and its header, and rows
    // stop at the first empty line. For example "[ゾーン]", a header, two rows, then "" gives two
    // rows.
    const qsizetype start = lines.indexOf(caption);
    if (start < 0)
        return rows;
    for (qsizetype i = start + 2; i < lines.size() && !lines[i].isEmpty(); ++i)
        rows.push_back(lines[i].split('\t'));
    return rows;
}

// A figure of the tool (empty: undefined) as the window's lists show it.
QString Shown(const QString& figure, int decimals)
{
    // Empty becomes "-", the window's mark for an undefined figure; any other figure is parsed and
    // printed with a sign and the given decimals.
    return figure.isEmpty() ? QStringLiteral("-")
                            : Utf8Text(SignedFixedText(figure.toDouble(), decimals));
}

} // namespace

// Each slot is one test; the _data slots give rows that the slot of the same name runs once each.
class ExpectedWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void theToolsMenuOpensTheWindows_data();
    void theToolsMenuOpensTheWindows();
    void refusedInputsChangeNothing_data();
    void refusedInputsChangeNothing();
    void theQuitListTakesRulesAndGivesThemUp();
    void aShortPassShowsTheToolsFigures();
    void cancelKeepsTheCompleteRunsAsAShorterPass();
    void closingTheWindowCancelsItsPass();
    void listsAndChartsExport();
};

void ExpectedWindowTest::theToolsMenuOpensTheWindows_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("opened"); // windows after the item is chosen twice
    // 期待値 opens a new window each time it is chosen, so two, while 解析値 reuses its single window,
    // so one.
    QTest::newRow("期待値: a window each time") << "ToolsExpectedMenu"
                                                << "期待値(&V)..."
                                                << "期待値 - Zoruravuv" << 2;
    QTest::newRow("解析値: the one window") << "ToolsExactMenu"
                                            << "解析値(&X)..."
                                            << "解析値 - Zoruravuv" << 1;
}

void ExpectedWindowTest::theToolsMenuOpensTheWindows()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(int, opened);
    FakeDialogs dialogs;
    FakeShell shell;
    TMainForm form(dialogs, shell, 1u);
    const auto open = [&] {
        auto* action = form.findChild<QAction*>(item);
        QVERIFY(action != nullptr);
        QCOMPARE(action->text(), text);
        action->trigger();
    };
    // Windows are matched by title among the form's children, so an opened window must be parented
    // to the form to be counted.
    const auto windows = [&] {
        QList<QMainWindow*> found;
        for (QMainWindow* window : form.findChildren<QMainWindow*>()) {
            if (window->windowTitle() == title)
                found.push_back(window);
        }
        return found;
    };
    open();
    open();
    QCOMPARE(windows().size(), opened);
    for (QMainWindow* window : windows()) {
        QVERIFY(window->isWindow() && window->isVisible());
        QCOMPARE(window->windowModality(), Qt::NonModal);
    }
    // Closed and chosen again: a window is there again.
    windows().front()->close();
    // QTRY is needed because a closed window may be deleted later or only hidden; either the count
    // drops or the first one is no longer visible.
    QTRY_VERIFY(windows().size() < opened || !windows().front()->isVisible());
    open();
    QTRY_VERIFY(!windows().isEmpty() && windows().back()->isVisible());
    // Only the 解析値 window is kept in the form's window registry.
    QCOMPARE(form.Windows().Exact() != nullptr, item == QStringLiteral("ToolsExactMenu"));
    QVERIFY(dialogs.boxes.isEmpty());
}

void ExpectedWindowTest::refusedInputsChangeNothing_data()
{
    // The boxes Play数, 試行回数, 設定 and 交換率; whether the ヤメ時 list is emptied; whether the
    // general error box says why (otherwise the エラー box) and what it says.
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("noQuitRules");
    QTest::addColumn<bool>("generalBox");
    QTest::addColumn<QString>("text");
    // Both exchange-rate rows expect the same message.
    const QString exchange
        = QStringLiteral("交換率 (100円あたりの枚数) は、0より大きい数にしてください。");
    const QString noRuns = QStringLiteral("試行回数は、1以上にしてください。");
    // "8,000" is refused as an integer by the conversion, so this row's message goes in the
    // general error box.
    QTest::newRow("Play数 not an integer") << QStringList { "8,000", "10", "6",
        "5.0" } << false << true << GeneralErrorText(Utf8Text(ConversionErrorText("8,000")));
    QTest::newRow("no runs") << QStringList { "100", "0", "6", "5.0" } << false << false << noRuns;
    QTest::newRow("a setting that is none")
        << QStringList { "100", "10", "9", "5.0" } << false << false
        << QStringLiteral("設定は、1～6、?、全設定、設定配分のいずれかにしてください。");
    QTest::newRow("no quit rules") << QStringList { "100", "10", "6", "5.0" } << true << false
                                   << QStringLiteral("ヤメ時を1つ以上指定してください。");
    QTest::newRow("an exchange rate of 0")
        << QStringList { "100", "10", "6", "0" } << false << false << exchange;
    QTest::newRow("an exchange rate in words")
        << QStringList { "100", "10", "6", "等価" } << false << false << exchange;
    // The runs' boxes are read before the ヤメ時 list.
    QTest::newRow("no runs and no quit rules")
        << QStringList { "100", "0", "6", "5.0" } << true << false << noRuns;
}

void ExpectedWindowTest::refusedInputsChangeNothing()
{
    QFETCH(QStringList, boxes);
    QFETCH(bool, noQuitRules);
    QFETCH(bool, generalBox);
    QFETCH(QString, text);
    FakeDialogs dialogs;
    TExpectedValueWindow window(dialogs);
    // The window lives on the stack, so Qt must not delete it when it closes.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // A pass is shown first: a refusal leaves it as it is.
    Fill(window, "300", "3", "5", "11");
    Find<QPushButton>(window, "StartButton")->click();
    QVERIFY(WaitIdle(window));
    const ExpectedValueOutcome* before = window.Shown();
    const QList<QStringList> shownCells
        = ShownCells(*window.ListView(TExpectedValueWindow::kQuitList)->model());
    QVERIFY(before != nullptr && shownCells.size() == 4);

    Fill(window, qPrintable(boxes[0]), qPrintable(boxes[1]), boxes[2], "12");
    Find<QComboBox>(window, "ExchangeComboBox")->setCurrentText(boxes[3]);
    // Selecting every row and removing it empties the ヤメ時 list so the start is refused for that
    // reason.
    if (noQuitRules) {
        Find<QListWidget>(window, "QuitList")->selectAll();
        window.RemoveQuitRules();
        QVERIFY(window.QuitGames().empty());
    }
    // The refusal must happen at once, without a pass ever starting, so the window is not busy
    // right after the call.
    window.StartPass();
    QVERIFY(!window.IsBusy());
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].caption,
        generalBox ? QStringLiteral("Zoruravuv") : QStringLiteral("エラー"));
    QCOMPARE(dialogs.boxes[0].text, text);
    // The same pointer means the earlier outcome was neither replaced nor rebuilt.
    QCOMPARE(window.Shown(), before);
    QCOMPARE(ShownCells(*window.ListView(TExpectedValueWindow::kQuitList)->model()), shownCells);
    QCOMPARE(Find<QLineEdit>(window, "UsedSeedEdit")->text(), QStringLiteral("11"));
}

void ExpectedWindowTest::theQuitListTakesRulesAndGivesThemUp()
{
    FakeDialogs dialogs;
    TExpectedValueWindow window(dialogs);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* edit = Find<QLineEdit>(window, "QuitEdit");
    auto* list = Find<QListWidget>(window, "QuitList");
    const auto items = [list] {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.push_back(list->item(i)->text());
        return texts;
    };
    // The default rules, as ResetQuitRules restores them.
    QCOMPARE(items(), (QStringList { "0G", "1G", "32G", "193G" }));

    // Enter in the box adds; the list stays ascending without repeats.
    edit->setText(QStringLiteral("400,16,32"));
    // 32 is already present, so only 16 and 400 are added, and the whole list stays sorted
    // ascending.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(window.QuitGames(), (std::vector<std::int32_t> { 0, 1, 16, 32, 193, 400 }));
    QCOMPARE(items(), (QStringList { "0G", "1G", "16G", "32G", "193G", "400G" }));
    QVERIFY(edit->text().isEmpty());

    // A rule out of range: the core's message, the list as it was, the text kept to correct.
    edit->setText(QStringLiteral("1921"));
    // 1921 lies just past the range 0–1920, so the rule is refused.
    Find<QPushButton>(window, "QuitAddButton")->click();
    QCOMPARE(dialogs.boxes.size(), 1);
    QCOMPARE(dialogs.boxes[0].caption, QStringLiteral("エラー"));
    QCOMPARE(dialogs.boxes[0].text, QStringLiteral("ヤメ時は、0～1920の整数にしてください。"));
    QCOMPARE(window.QuitGames().size(), 6u);
    QCOMPARE(edit->text(), QStringLiteral("1921"));

    // The selected rules go.
    list->item(1)->setSelected(true);
    list->item(4)->setSelected(true);
    Find<QPushButton>(window, "QuitRemoveButton")->click();
    QCOMPARE(window.QuitGames(), (std::vector<std::int32_t> { 0, 16, 32, 400 }));
    list->item(0)->setSelected(true);
    list->setFocus();
    // The Delete key with the list focused removes the selected rows, like the remove button.
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(window.QuitGames(), (std::vector<std::int32_t> { 16, 32, 400 }));
    Find<QPushButton>(window, "QuitResetButton")->click();
    QCOMPARE(window.QuitGames(), (std::vector<std::int32_t> { 0, 1, 32, 193 }));
    // Still one box: the only error so far is the earlier out-of-range one.
    QCOMPARE(dialogs.boxes.size(), 1);
}

void ExpectedWindowTest::aShortPassShowsTheToolsFigures()
{
    FakeDialogs dialogs;
    TExpectedValueWindow window(dialogs);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    // The window runs on two threads; matching the one-thread core pass below shows the thread
    // count does not change the sums.
    Fill(window, "900", "12", QStringLiteral("全設定"), "4242");
    Find<QLineEdit>(window, "QuitEdit")->setText(QStringLiteral("400"));
    window.AddQuitRules();
    Find<QComboBox>(window, "ExchangeComboBox")->setCurrentText(QStringLiteral("5.6"));
    Find<QPushButton>(window, "StartButton")->click();
    // While busy, the start button becomes 中止 and cancels instead.
    QVERIFY(window.IsBusy());
    QCOMPARE(Find<QPushButton>(window, "StartButton")->text(), QStringLiteral("中止"));
    QVERIFY(WaitIdle(window));
    QVERIFY(dialogs.boxes.isEmpty());

    // The core's pass, on one thread.
    const std::vector<std::int32_t> quits { 0, 1, 32, 193, 400 };
    const ExpectedValueOutcome& shown = *window.Shown();
    QVERIFY(!shown.result.partial);
    // The stretches combo is left untouched, so the pass must match AfterBonus.
    QVERIFY(shown.result.sums == CorePass(900, 12, "all", 4242, quits, EntryStretches::AfterBonus));
    QCOMPARE(shown.figures.exchange, 5.6);

    // The tool's figures for the same inputs: the sums byte for byte, and every list.
    QTemporaryDir folder;
    const QString toolSums = folder.filePath("tool.tsv");
    // Same inputs on one thread; the tool writes its sums file and prints the tables on standard
    // output.
    const QByteArray out = RunTool(
        { "ev", "--games", "900", "--runs", "12", "--setting", "all", "--seed", "4242", "--threads",
            "1", "--quit", "0,1,32,193,400", "--exchange", "5.6", "--sums", toolSums, "--tables" });
    QVERIFY(!out.isEmpty());
    QSignalSpy finished(&window, &TExpectedValueWindow::CommandFinished);
    const QString windowSums = folder.filePath("window.tsv");
    // Each queued answer is the path and filter index the fake file dialog will return next.
    dialogs.exportAnswers << std::pair { windowSums, 0 };
    window.ExportSums();
    // The export runs on the window's runner, so the test waits for CommandFinished before reading
    // the file.
    QVERIFY(finished.wait(60000));
    QCOMPARE(window.MessageText(), QStringLiteral("エクスポート完了"));
    QCOMPARE(BytesOf(windowSums), BytesOf(toolSums));
    // Writing sums also writes a ".zones" file beside it; it must be non-empty so the byte
    // comparison below proves something.
    QVERIFY(!BytesOf(toolSums + ".zones").isEmpty());
    QCOMPARE(BytesOf(windowSums + ".zones"), BytesOf(toolSums + ".zones"));

    // The tables file is the tool's sections.
    const QString tables = folder.filePath("tables.tsv");
    dialogs.exportAnswers << std::pair { tables, 0 };
    window.ExportTables();
    QVERIFY(finished.wait(60000));
    // The tables file must equal the tool's output from the "[期待値]" line on; the + 1 skips the
    // newline that indexOf matched.
    QCOMPARE(BytesOf(tables), out.mid(out.indexOf("\n[期待値]\n") + 1));

    // ヤメ時: one row per group (six settings and 全体) and rule, as the tool's.
    const QList<QStringList> quitRows = Section(out, QStringLiteral("[ヤメ時]"));
    const QList<QStringList> quitCells
        = ShownCells(*window.ListView(TExpectedValueWindow::kQuitList)->model());
    // 35 = 7 groups (six settings and 全体) × 5 rules.
    QCOMPARE(quitCells.size(), 35);
    QCOMPARE(quitRows.size(), quitCells.size());
    for (qsizetype r = 0; r < quitRows.size(); ++r) {
        const QStringList& tool = quitRows[r];
        const QStringList& cells = quitCells[r];
        // The tool writes a setting as its bare number, while the window prefixes 設定; 全体 stays as
        // it is.
        const QString group = tool[0] == QStringLiteral("全体") ? tool[0] : "設定" + tool[0];
        QCOMPARE(cells[0], group);
        QCOMPARE(cells[1], tool[1] + "G");
        QCOMPARE(cells[2], Shown(tool[2], 1));
        QCOMPARE(cells[3],
            tool[3].isEmpty() ? QStringLiteral("-") : Shown(tool[3], 1) + "～" + Shown(tool[4], 1));
        // An empty yen figure from the tool is passed on as NaN, the same way the window formats
        // it.
        QCOMPARE(cells[5],
            Utf8Text(SignedYenText(tool[6].isEmpty() ? std::numeric_limits<double>::quiet_NaN()
                                                     : tool[6].toDouble())));
    }
    // 狙い目 and ゾーン likewise.
    const QList<QStringList> aimRows = Section(out, QStringLiteral("[狙い目]"));
    const QList<QStringList> aimCells
        = ShownCells(*window.ListView(TExpectedValueWindow::kAimList)->model());
    QCOMPARE(aimRows.size(), aimCells.size());
    for (qsizetype r = 0; r < aimRows.size(); ++r) {
        const QString aim = aimRows[r][2];
        QCOMPARE(aimCells[r][2],
            aim.isEmpty() ? QStringLiteral("なし")
                          : Utf8Text(GroupedIntegerText(aim.toLongLong())) + QStringLiteral("G～"));
        QCOMPARE(aimCells[r][4], Shown(aimRows[r][4], 1));
    }
    const QList<QStringList> zoneRows = Section(out, QStringLiteral("[ゾーン]"));
    const QAbstractItemModel* zones = window.ListView(TExpectedValueWindow::kZoneList)->model();
    QCOMPARE(zones->rowCount(), zoneRows.size());
    // 1921 rows per group (0 to 1920 games), seven groups: these sample the first group and both
    // ends of the last one, 1921 × 6 to 1921 × 7 − 1.
    for (const int r : { 0, 1, 192, 1920, 1921 * 6, 1921 * 7 - 1 }) {
        for (const int c : { 1, 2, 3, 4 })
            QCOMPARE(zones->index(r, c).data().toString(),
                Utf8Text(GroupedIntegerText(zoneRows[r][c].toLongLong())));
        const QString hazard = zoneRows[r][5];
        QCOMPARE(zones->index(r, 5).data().toString(),
            hazard.isEmpty() ? QStringLiteral("-") : Utf8Text(PercentText(hazard.toDouble(), 3)));
    }
    // 7 groups × 5 rules × 1921 game counts.
    QCOMPARE(
        window.ListView(TExpectedValueWindow::kExpectedList)->model()->rowCount(), 7 * 5 * 1921);

    // The charts draw the core's feeds: every group's curve, the zones of 全体, the bars.
    const ExpectedValueFigures& figures = shown.figures;
    // The feed for the curve combos' first choices, group 0 and no rule, which draws all seven
    // groups.
    const CurveChartFeed curve = ExpectedCurveChart(figures, 0, std::nullopt);
    QCOMPARE(window.Curve()->LegendNames().size(), 7);
    for (int line = 0; line < 7; ++line)
        QCOMPARE(window.Curve()->LinePoints(line).size(),
            static_cast<qsizetype>(curve.lines[static_cast<std::size_t>(line)].points.size()));
    QCOMPARE(Find<QComboBox>(window, "ZoneGroupComboBox")->currentText(), QStringLiteral("全体"));
    // Group 6 is 全体, the zone combo's initial choice.
    const CurveChartFeed zoneFeed = ZoneHazardChart(figures, 6);
    QCOMPARE(window.Zones()->LinePoints(0).size(),
        static_cast<qsizetype>(zoneFeed.lines[0].points.size()));
    QCOMPARE(window.Zones()->RuleTexts().size(), 2);
    // Choosing 設定3 and ヤメ時193G shows that curve alone.
    Find<QComboBox>(window, "CurveGroupComboBox")->setCurrentIndex(3);
    Find<QComboBox>(window, "CurveQuitComboBox")->setCurrentIndex(3);
    // Both combos' choices must give the same curve as the core's feed for group 3 and rule 2.
    const CurveChartFeed three = ExpectedCurveChart(figures, 3, 2);
    QCOMPARE(window.Curve()->LegendNames(), (QStringList { "設定3" }));
    QCOMPARE(
        window.Curve()->LinePoints(0).size(), static_cast<qsizetype>(three.lines[0].points.size()));
    // One bar category per rule, five, and one legend entry per group, seven.
    QCOMPARE(window.QuitBars()->Categories().size(), 5);
    QCOMPARE(window.QuitBars()->LegendNames().size(), 7);

    QCOMPARE(Find<QProgressBar>(window, "ProgressBar")->value(), 100);
    // 72 = 12 runs × 6 settings under 全設定.
    QCOMPARE(Find<QLabel>(window, "ProgressRunsLabel")->text(), QStringLiteral("72 / 72回"));
    QVERIFY(Find<QLabel>(window, "OutcomeLabel")
                ->text()
                .startsWith(QStringLiteral("集計完了: 12回 × 900G (64,800G、")));
    QVERIFY(Find<QLabel>(window, "OutcomeLabel")
                ->text()
                .endsWith(QStringLiteral("交換率: 5.6枚/100円 (1枚 17.86円)")));
    QCOMPARE(Find<QLineEdit>(window, "UsedSeedEdit")->text(), QStringLiteral("4242"));
}

void ExpectedWindowTest::cancelKeepsTheCompleteRunsAsAShorterPass()
{
    // All settings on one thread: six rows a run index. The work cancels itself once 15 rows are
    // complete, in the middle of run 2, so runs 0 and 1 are kept, from the morning (朝一).
    FakeDialogs dialogs;
    TExpectedValueWindow window(dialogs);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    Fill(window, "20000", "500", QStringLiteral("全設定"), "5150", "1");
    // Index 1 chooses 朝一 (FromReset), which the outcome text and the core pass below confirm.
    Find<QComboBox>(window, "StretchesComboBox")->setCurrentIndex(1);
    // With six rows per run index, runs 0 and 1 are complete after 12 rows; the 15th row falls
    // within run 2, which is dropped.
    window.Runner().SetCancelPoint({ .rows = 15 });
    window.show();
    Find<QPushButton>(window, "StartButton")->click();
    QVERIFY(WaitIdle(window));

    const ExpectedValueResult& kept = window.Shown()->result;
    QVERIFY(kept.partial);
    QCOMPARE(kept.completeRuns, 2);
    // The kept sums must equal a complete two-run pass, so a cancelled pass reads as a shorter
    // complete one.
    QVERIFY(
        kept.sums == CorePass(20000, 2, "all", 5150, { 0, 1, 32, 193 }, EntryStretches::FromReset));
    // Six settings and 全体, four rules each.
    QCOMPARE(window.ListView(TExpectedValueWindow::kQuitList)->model()->rowCount(), 28);
    const QString outcome = Find<QLabel>(window, "OutcomeLabel")->text();
    QVERIFY2(
        outcome.startsWith(QStringLiteral("中止しました。完了した 2回 (回 0～1) の集計です。")),
        qPrintable(outcome));
    QVERIFY(outcome.contains(QStringLiteral("朝一 (リセット後)")));
    QCOMPARE(window.MessageText(), QStringLiteral("集計を中止しました。"));
    // Idle again: 開始 and every box back, the exports on the shorter pass.
    QCOMPARE(Find<QPushButton>(window, "StartButton")->text(), QStringLiteral("開始"));
    for (const char* box : { "StartButton", "PlayNumEdit", "QuitList", "ExchangeComboBox" })
        QVERIFY2(Find<QWidget>(window, box)->isEnabled(), box);
    for (const char* item : { "ExportTablesMenu", "ExportSumsMenu" })
        QVERIFY2(window.findChild<QAction*>(item)->isEnabled(), item);
    QVERIFY(dialogs.boxes.isEmpty());
}

void ExpectedWindowTest::closingTheWindowCancelsItsPass()
{
    FakeDialogs dialogs;
    // Allocated on the heap and left to delete itself on close; the QPointer becomes null once it
    // has been deleted.
    auto* window = new TExpectedValueWindow(dialogs);
    const QPointer<TExpectedValueWindow> alive(window);
    QSignalSpy finished(window, &TExpectedValueWindow::CommandFinished);
    window->show();
    // 10^9 games: running long after the window is closed, were it not cancelled.
    Fill(*window, "1000000", "1000", "1", "");
    window->StartPass();
    // The start button stays enabled while busy, since it is the way to cancel.
    QVERIFY(window->IsBusy() && Find<QPushButton>(*window, "StartButton")->isEnabled());
    window->close();
    // Deleted at a later turn of the event loop, its worker stopped and joined first; nothing
    // the pass brings back is shown.
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 10000);
    // A pass cut short by closing must not emit CommandFinished.
    QVERIFY(finished.isEmpty());
    QVERIFY(dialogs.boxes.isEmpty());
}

void ExpectedWindowTest::listsAndChartsExport()
{
    FakeDialogs dialogs;
    TExpectedValueWindow window(dialogs);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    Fill(window, "2000", "6", "4", "8");
    window.StartPass();
    QVERIFY(WaitIdle(window));

    // A list: its texts, with the headers, as tab-separated text.
    QTemporaryDir folder;
    auto* lists = Find<QTabWidget>(window, "ListTabs");
    lists->setCurrentIndex(TExpectedValueWindow::kAimList);
    QAbstractItemView* aims = window.ListView(TExpectedValueWindow::kAimList);
    ReportList* list = nullptr;
    // Finds the ReportList that owns the aim list's view, so its own Export command can be called.
    for (ReportList* any : window.findChildren<ReportList*>()) {
        if (any->View() == aims)
            list = any;
    }
    QVERIFY(list != nullptr);
    QSignalSpy finished(&window, &TExpectedValueWindow::CommandFinished);
    dialogs.exportAnswers << std::pair { folder.filePath("aims.txt"), 1 };
    list->Export();
    QVERIFY(finished.wait(60000));
    QCOMPARE(window.MessageText(), QStringLiteral("エクスポート完了"));
    QStringList expected {
        QStringList { "設定", "ヤメ時", "狙い目", "期待値(枚)", "95%下限(枚)" }.join('\t')
    };
    for (const QStringList& row : ShownCells(*aims->model()))
        expected.push_back(row.join('\t'));
    // A header line, then each shown row joined by tabs, every line ending in a newline.
    QCOMPARE(QString::fromUtf8(BytesOf(folder.filePath("aims.txt"))), expected.join('\n') + '\n');
    // Ctrl+C puts the selected rows on the clipboard with the headers.
    aims->selectAll();
    aims->setFocus();
    QTest::keyClick(aims, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), expected.join('\n') + '\n');

    // The charts as PNG and SVG images, the size they are on screen.
    auto* charts = Find<QTabWidget>(window, "ChartTabs");
    for (std::size_t c = 0; c < TExpectedValueWindow::kChartCount; ++c) {
        // Each chart's tab is made current before exporting, so the widget has its on-screen size.
        charts->setCurrentIndex(static_cast<int>(c));
        const auto chart = static_cast<TExpectedValueWindow::Chart>(c);
        const QString png = folder.filePath(QStringLiteral("chart%1.png").arg(c));
        dialogs.exportAnswers << std::pair { png, 0 };
        window.ExportChart(chart);
        // Chart export completes within the call, so the message is checked without waiting.
        QCOMPARE(window.MessageText(), QStringLiteral("エクスポート完了"));
        const QImage image(png);
        QWidget* widget = window.ChartWidget(chart);
        // grab() renders at device pixels, so the PNG is the widget size times its device pixel
        // ratio.
        QCOMPARE(image.size(), widget->size() * widget->devicePixelRatio());
    }
    dialogs.exportAnswers << std::pair { folder.filePath("zones.svg"), 1 };
    window.ExportChart(TExpectedValueWindow::kZoneChart);
    const QByteArray svg = BytesOf(folder.filePath("zones.svg"));
    QVERIFY(svg.contains("<svg") && svg.contains("</svg>"));
    // The dialog proposed each chart's own name, in the folder of the last image.
    QCOMPARE(dialogs.exportNamesShown.size(), 5);
    QCOMPARE(dialogs.exportNamesShown[1], QStringLiteral("期待値グラフ.png"));
    QCOMPARE(dialogs.exportNamesShown[2], folder.filePath(QStringLiteral("ゾーン.png")));
    QCOMPARE(dialogs.exportNamesShown[3], folder.filePath(QStringLiteral("ヤメ時比較.png")));

    // A folder that is not there: nothing written, the reason shown.
    dialogs.exportAnswers << std::pair { folder.filePath("missing/tables.tsv"), 0 };
    // The write fails on the missing folder, but the command still finishes through the runner, so
    // CommandFinished is still awaited.
    window.ExportTables();
    QVERIFY(finished.wait(60000));
    QVERIFY(window.MessageText().contains(QStringLiteral("保存できませんでした")));
    QVERIFY(!QFile::exists(folder.filePath("missing/tables.tsv")));
}

int main(int argc, char** argv) { return RunAppTest<ExpectedWindowTest>(argc, argv); }

#include "expected_window_test.moc"
