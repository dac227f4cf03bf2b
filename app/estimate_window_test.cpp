/*
 * Checks the estimate window against the estimate core. Each test types counts, a bonus history or
 * a pasted text into the window, computes the expected result with the core functions
 * (ParseEstimateTexts, EstimateSetting, EstimateRows, AccuracyChartOf, MakeBonusHistory,
 * EstimateSettingFromHistory), then compares it with what the window shows: figure rows, bars, the
 * accuracy curve and messages. Refused inputs are checked for their exact message, for emptied
 * figures on that side only, and for full recovery once the input is corrected. The last test
 * drives a real TMainForm, runs simulations and opens the window from the tools menu.
 * CountingDialogs and NoShell replace the form's dialogs and shell.
 */
#include "app/app_test_util.h"
#include "app/bonus_history_model.h"
#include "app/dialogs.h"
#include "app/estimate_window.h"
#include "app/main_form.h"
#include "app/window_opener.h"
#include "chart/bar_chart.h"
#include "chart/line_chart.h"
#include "estimate/estimate_input.h"
#include "estimate/estimate_texts.h"
#include "estimate/history_likelihood.h"
#include "estimate/setting_estimate.h"
#include "estimate/shipped_model.h"
#include "results/result_stats.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

// Counts every dialog instead of showing it: the estimate window must not ask anything.
class CountingDialogs final : public Dialogs
{
public:
    // Every override only increments asked, so the final check that asked is 0 proves no dialog of
    // any kind was requested.
    void ShowInputError(QWidget* /*parent*/, const QString& /*text*/) override { ++asked; }
    void ShowGeneralError(QWidget* /*parent*/, const QString& /*text*/) override { ++asked; }
    bool RunOpenDialog(QWidget* /*parent*/, FileDialogState& /*state*/) override
    {
        // The comma expression counts the call and then returns false, the result of a dialog that
        // was not accepted.
        return ++asked, false;
    }
    bool RunSaveDialog(QWidget* /*parent*/, FileDialogState& /*state*/) override
    {
        return ++asked, false;
    }
    void ShowAboutBox(TAboutBox& /*box*/) override { ++asked; }
    bool RunExportDialog(QWidget* /*parent*/, ExportDialogState& /*state*/) override
    {
        return ++asked, false;
    }
    int asked = 0;
};

// TMainForm needs a Shell; Open here opens nothing and reports failure.
class NoShell final : public Shell
{
public:
    bool Open(const QUrl& /*target*/, const QStringList& /*parameters*/) override { return false; }
};

// Converts the core's std::string results with QString::fromStdString, so they compare directly
// against the window's texts.
QString Text(const std::string& text) { return QString::fromStdString(text); }

// The five texts exactly as typed into the count edits, spaces and hexadecimal forms included, so
// the window's parsing is what gets tested.
struct Typed
{
    QString games;
    QString big;
    QString reg;
    QString hazure;
    QString prior;
};

// Sets every edit in a fixed order, so the window recomputes after each of the five edits, not
// only once at the end.
void Type(TEstimateWindow& window, const Typed& t)
{
    // Each text replaced as a user would, one signal each.
    window.GamesEdit()->setText(t.games);
    window.BigEdit()->setText(t.big);
    window.RegEdit()->setText(t.reg);
    window.HazureEdit()->setText(t.hazure);
    window.PriorEdit()->setText(t.prior);
}

} // namespace

// QTest::addColumn<Typed> and QFETCH need Typed registered as a metatype.
Q_DECLARE_METATYPE(Typed)

class EstimateWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs the typed texts with whether 純ハズレ should count as known: "7", " 3" and "0"
    // are known, while "" and "  " are not. The hexadecimal row types 2000 games as " $7D0" and 10
    // BIG as "0x0A".
    void showsThePosteriorOfTheCore_data()
    {
        QTest::addColumn<Typed>("typed");
        QTest::addColumn<bool>("hazure");
        const auto row = [](const char* name, const Typed& typed, bool hazure) {
            QTest::newRow(name) << typed << hazure;
        };
        row("a day with 純ハズレ", { "8000", "24", "14", "7", "1,1,1,1,1,1" }, true);
        row("no 純ハズレ, a hall's prior", { "8000", "24", "14", "", "4,4,3,2,1,1" }, false);
        row("hexadecimal, spaces", { " $7D0", "0x0A", "6", " 3", "1,1,1,1,1,1" }, true);
        row("blank 純ハズレ", { "3000", "8", "5", "  ", "1,1,1,1,1,1" }, false);
        // 45000 games, the row named past the curve, with a prior that weights only settings 3 and
        // 6.
        row("past the curve", { "45000", "130", "80", "", "0,0,1,0,0,1" }, false);
        // Zero games and zero bonuses are accepted too: the message must still come out empty.
        row("nothing played", { "0", "0", "0", "0", "1,1,1,1,1,1" }, true);
    }
    void showsThePosteriorOfTheCore()
    {
        QFETCH(Typed, typed);
        QFETCH(bool, hazure);
        // An empty shownRun function is enough here, because no test in this file that builds the
        // window directly presses the shown-run button.
        TEstimateWindow window(ShippedSettingModel(), {});
        Type(window, typed);

        // Only the 純ハズレ text is emptied when blank, so that the core also reads it as not counted.
        // The other texts go in untrimmed, so both sides parse the same spaces and hexadecimal.
        EstimateTexts texts { typed.games.toStdString(), typed.big.toStdString(),
            typed.reg.toStdString(),
            typed.hazure.trimmed().isEmpty() ? std::string() : typed.hazure.toStdString(),
            typed.prior.toStdString() };
        const auto parsed = ParseEstimateTexts(texts);
        QVERIFY(std::holds_alternative<EstimateInput>(parsed));
        const auto& input = std::get<EstimateInput>(parsed);
        // Ties the data column to the parser: a blank 純ハズレ must give hazureKnown false.
        QCOMPARE(input.counts.hazureKnown, hazure);
        const SettingEstimate e = EstimateSetting(ShippedSettingModel(), input.counts, input.prior);

        QCOMPARE(window.MessageText(), QString());
        const auto rows = EstimateRows(e);
        const auto shown = window.FigureTexts();
        QCOMPARE(shown.size(), static_cast<qsizetype>(rows.size()));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            QCOMPARE(shown[static_cast<qsizetype>(r)][0], Text(rows[r][0]));
            QCOMPARE(shown[static_cast<qsizetype>(r)][1], Text(rows[r][1]));
        }
        // Bars are percentages: each of the six values is 100 × that setting's probability.
        const QList<double> bars = window.PosteriorChart()->Values();
        QCOMPARE(bars.size(), 6);
        for (int s = 0; s < 6; ++s)
            QCOMPARE(bars[s], 100 * e.probability[static_cast<std::size_t>(s)]);
        QCOMPARE(
            window.PosteriorChart()->Categories(), QStringList({ "1", "2", "3", "4", "5", "6" }));
        const IntervalChartFeed feed = PosteriorBarsOf(e);
        // Only the last bar's value text is checked against the core's feed.
        QCOMPARE(window.PosteriorChart()->ValueTexts().back(), Text(feed.items.back().valueText));

        // The expected curve depends only on the games and on whether 純ハズレ is known, not on the
        // counted bonuses or the prior.
        const AccuracyChart curve
            = AccuracyChartOf(ShippedSettingModel(), input.counts.games, hazure);
        QCOMPARE(window.AccuracyCurve()->MarkX(), curve.markGames);
        QCOMPARE(window.AccuracyText(), Text(curve.markText));
        // The count model's two lines and the history's two, as the core feeds them.
        QCOMPARE(window.AccuracyCurve()->LineNames(),
            QStringList({ Text(curve.top.name), Text(curve.high4.name), Text(curve.historyTop.name),
                Text(curve.historyHigh4.name) }));
        // The four lines are checked in the window's order: the counts' top and high4 lines, then
        // the history's top and high4 lines. Each is compared by point count, last point and
        // colour.
        const std::array<const CurveFeed*, 4> lines { &curve.top, &curve.high4, &curve.historyTop,
            &curve.historyHigh4 };
        for (int line = 0; line < 4; ++line) {
            const CurveFeed& fed = *lines[static_cast<std::size_t>(line)];
            const QList<QPointF> drawn = window.AccuracyCurve()->LinePoints(line);
            QVERIFY(!fed.points.empty());
            QCOMPARE(drawn.size(), static_cast<qsizetype>(fed.points.size()));
            QCOMPARE(drawn.back(), QPointF(fed.points.back().x, fed.points.back().y));
            QCOMPARE(window.AccuracyCurve()->LineColour(line), QColor(QRgb(fed.colour)));
        }
    }

    // From valid counts, one edit that makes them invalid: its message, and no figures beside
    // it (they would be those of other counts); the curve stays.
    void invalidInputShowsItsMessageAndEmptiesTheFigures_data()
    {
        // Every row starts from the valid counts 5000/15/9/4. "20" games are fewer than 15+9=24
        // bonuses, and "4977" is one more than 5000−15−9=4976. With "100000" games, 24 bonuses
        // fall short of the 52 the message requires.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const auto row
            = [](const char* name, const char* edit, const char* text, const char* message) {
                  QTest::newRow(name) << QString(edit) << QString(text) << QString(message);
              };
        // clang-format off
        row("bonuses beyond the games", "GamesEdit", "20", "BIG回数とREG回数の合計は、ゲーム数以下にしてください。");
        row("not a number", "GamesEdit", "5000x", "ゲーム数: '5000x' は整数ではありません");
        row("empty BIG", "BigEdit", "", "BIG回数: '' は整数ではありません");
        row("negative 純ハズレ", "HazureEdit", "-2", "純ハズレ回数は、0以上にしてください。");
        row("too many 純ハズレ", "HazureEdit", "4977", "純ハズレ回数は、ゲーム数からBIG回数とREG回数を引いた数以下にしてください。");
        row("zero prior", "PriorEdit", "0,0,0,0,0,0", "設定配分の重みの合計は、1以上にしてください。");
        row("five weights", "PriorEdit", "1,1,1,1,1", "設定配分の重みは、6つをカンマ区切りで指定してください。");
        row("too few bonuses for the games", "GamesEdit", "100000", "ボーナスなしで続くのは最長1,921ゲームです。ゲーム数100,000なら、BIG回数とREG回数の合計は52以上です。");
        // clang-format on
    }
    // The figures, bars, curve mark and accuracy text of the valid counts are recorded first, to
    // compare after the bad edit and after its correction.
    void invalidInputShowsItsMessageAndEmptiesTheFigures()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TEstimateWindow window(ShippedSettingModel(), {});
        const Typed valid { "5000", "15", "9", "4", "1,1,1,1,1,1" };
        Type(window, valid);
        const auto figures = window.FigureTexts();
        const QList<double> bars = window.PosteriorChart()->Values();
        const double mark = window.AccuracyCurve()->MarkX();
        const QString accuracy = window.AccuracyText();
        QCOMPARE(window.MessageText(), QString());

        // The data column holds the edit's object name, and findChild finds the edit by that name.
        auto* changed = window.findChild<QLineEdit*>(edit);
        const QString before = changed->text();
        changed->setText(text);
        QCOMPARE(window.MessageText(), message);
        // The labels stay while every value is emptied, so the layout of the figures does not
        // change.
        for (const auto& [label, value] : window.FigureTexts()) {
            QVERIFY(!label.isEmpty());
            QCOMPARE(value, QString());
        }
        // The bars drop to zero with empty value texts, but the six categories remain.
        QCOMPARE(window.PosteriorChart()->Values(), QList<double>(6, 0.0));
        QCOMPARE(window.PosteriorChart()->ValueTexts(), QStringList(6, QString()));
        QCOMPARE(window.PosteriorChart()->Categories().size(), 6);
        QCOMPARE(window.AccuracyCurve()->MarkX(), mark);
        QCOMPARE(window.AccuracyText(), accuracy);

        // Correcting the input clears the message and brings the figures back.
        changed->setText(before);
        QCOMPARE(window.MessageText(), QString());
        // Restoring the one changed text must give back exactly the earlier figures and bars.
        QCOMPARE(window.FigureTexts(), figures);
        QCOMPARE(window.PosteriorChart()->Values(), bars);
    }

    // A history typed into the list, row by row as a data counter shows it: the core's
    // posterior beside the counts', its bars, and the text form in the paste box.
    void aTypedHistoryShowsItsPosteriorBesideTheCounts()
    {
        TEstimateWindow window(ShippedSettingModel(), {});
        Type(window, { "800", "3", "1", "", "4,4,3,2,1,1" });
        // Before any history is entered, the history's label already holds text while all its
        // values are empty.
        QCOMPARE(window.HistoryCountsLabelText().isEmpty(), false); // says what to do
        for (const auto& [label, value] : window.HistoryFigureTexts())
            QCOMPARE(value, QString());

        BonusHistoryModel* list = window.HistoryModel();
        // Sets each row through the model's setData, the same path a view editor takes: games
        // first, then kind.
        const auto typeRow = [list](int row, const QString& kind, const QString& games) {
            QVERIFY(list->setData(list->index(row, BonusHistoryModel::kGamesColumn), games));
            QVERIFY(list->setData(list->index(row, BonusHistoryModel::kKindColumn), kind));
        };
        typeRow(0, "BIG", "123");
        typeRow(1, "REG", "45");
        typeRow(2, "b", "1"); // a letter is the kind's name
        typeRow(3, "BIG", "310");
        QCOMPARE(list->rowCount(), 5); // and a row for the next bonus
        QCOMPARE(list->index(2, 0).data().toString(), QStringLiteral("BIG"));
        // The text form is a kind letter followed by games, comma-separated and with no spaces, in
        // list order.
        QCOMPARE(window.HistoryTextEdit()->toPlainText(), QStringLiteral("B123,R45,B1,B310"));

        // Typed, a history counts from the middle of a day unless 朝一 is chosen.
        QCOMPARE(window.StartComboBox()->currentText(), QStringLiteral("途中から"));
        // Rebuilds the expected history from the same 800 games and four bonuses, with the given
        // start and optional 純ハズレ. It then compares the history's value rows, first bar and counts
        // label.
        const auto expect = [&](HistoryStart start,
                                std::optional<std::int32_t> hazure = std::nullopt) {
            const BonusHistory history = std::get<BonusHistory>(MakeBonusHistory(800,
                { { kBonusBig, 123 }, { kBonusReg, 45 }, { kBonusBig, 1 }, { kBonusBig, 310 } },
                start, hazure));
            const SettingEstimate e = *EstimateSettingFromHistory(history, { 4, 4, 3, 2, 1, 1 });
            const auto rows = EstimateRows(e);
            const auto shown = window.HistoryFigureTexts();
            for (std::size_t r = 0; r < rows.size(); ++r)
                QCOMPARE(shown[static_cast<qsizetype>(r)][1], Text(rows[r][1]));
            QCOMPARE(window.HistoryPosteriorChart()->Values().front(), 100 * e.probability[0]);
            QCOMPARE(window.HistoryCountsLabelText(), Text(HistoryCountsText(history)));
        };
        // Index 1 of the start box is the reset start (朝一), and index 0 is the middle start.
        expect(HistoryStart::Middle);
        QCOMPARE(window.HistoryMessageText(), QString());
        window.StartComboBox()->setCurrentIndex(1);
        expect(HistoryStart::Reset);
        // The counts' figures stand beside, from the counts.
        const SettingEstimate counts
            = EstimateSetting(ShippedSettingModel(), { 800, 3, 1, false, 0 }, { 4, 4, 3, 2, 1, 1 });
        QCOMPARE(window.FigureTexts()[0][1], Text(EstimateRows(counts)[0][1]));

        // The 純ハズレ counted enters the history counted from a reset, and only that one.
        window.findChild<QLineEdit*>("HazureEdit")->setText("2");
        // From a reset the typed 2 enters the history; back at 途中から it is dropped, and clearing
        // the edit removes it again.
        expect(HistoryStart::Reset, 2);
        QVERIFY(window.HistoryCountsLabelText().contains(QStringLiteral("純ハズレ:2")));
        window.StartComboBox()->setCurrentIndex(0);
        expect(HistoryStart::Middle);
        window.StartComboBox()->setCurrentIndex(1);
        window.findChild<QLineEdit*>("HazureEdit")->clear();
        expect(HistoryStart::Reset);

        // The games since the last bonus, given, stand for the total.
        window.TrailingEdit()->setText("100");
        // The trailing games replace the typed 800: 123+45+1+310 = 479, and 479 + 100 = 579.
        QVERIFY(window.HistoryCountsLabelText().startsWith(QStringLiteral("ゲーム数:579")));

        // Rows removed with the button.
        window.TrailingEdit()->clear();
        // Row 1 is R45, so removing it leaves B123,B1,B310 in the paste box.
        window.HistoryView()->selectRow(1);
        window.findChild<QPushButton*>("RemoveBonusButton")->click();
        QCOMPARE(window.HistoryTextEdit()->toPlainText(), QStringLiteral("B123,B1,B310"));
        // Clearing the list leaves no bonus, so the history side empties its values.
        window.findChild<QPushButton*>("ClearHistoryButton")->click();
        QCOMPARE(list->BonusCount(), 0);
        for (const auto& [label, value] : window.HistoryFigureTexts())
            QCOMPARE(value, QString());
    }

    // Pasted text fills the list; a text that does not read, or a history no machine shows,
    // shows its message and empties the history's figures; the counts' side is not touched.
    void aPastedHistoryFillsTheListOrSaysWhy_data()
    {
        // The trailing column goes into the games-since-last-bonus edit. "B1500,R1500,B1500" sums
        // to 4,500, beyond 1500 games. "B123" with trailing 1921 leaves 1,921 games after the last
        // bonus, one more than the 1,920 allowed, while "B1922" exceeds the 1,921 limit for a
        // single stretch.
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("trailing");
        QTest::addColumn<QString>("message");
        const auto row
            = [](const char* name, const char* pasted, const char* trailing, const char* message) {
                  QTest::newRow(name) << QString::fromUtf8(pasted) << QString(trailing)
                                      << QString::fromUtf8(message);
              };
        row("commas", "B123,R45,B1,B310", "", "");
        row("lines, spaces and a last comma", "B123\n r45 \n\nB1,B310,", "", "");
        row("an unknown kind", "B123,X45", "",
            "履歴の2番目「X45」: BIGは「B」、REGは「R」のあとにゲーム数を書いてください (例: "
            "B123,R45)。");
        row("no games", "B123,R", "", "履歴の2番目「R」: '' は整数ではありません");
        row("a bonus longer than any stretch", "B1922", "",
            "履歴の1番目「B1922」: ボーナス間のゲーム数は1～1,921にしてください。");
        row("more games than the ゲーム数", "B1500,R1500,B1500", "",
            "ゲーム数は、履歴のゲーム数の合計 (4,500) 以上にしてください。");
        row("too long since the last bonus", "B123", "1921",
            "ボーナスなしで続くのは最長1,921ゲームです。最後のボーナスからのゲーム数 (ゲーム数 − "
            "履歴の合計 = 1,921) は、1,920以下にしてください。");
    }
    void aPastedHistoryFillsTheListOrSaysWhy()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, trailing);
        QFETCH(QString, message);
        TEstimateWindow window(ShippedSettingModel(), {});
        // Valid counts and a valid two-bonus history first, so both sides show figures before the
        // paste.
        Type(window, { "1500", "5", "3", "", "1,1,1,1,1,1" });
        window.HistoryTextEdit()->setPlainText(QStringLiteral("B200,R300"));
        QCOMPARE(window.HistoryModel()->BonusCount(), 2);
        const auto counts = window.FigureTexts();
        const auto before = window.HistoryFigureTexts();
        QVERIFY(!before[0][1].isEmpty());

        window.TrailingEdit()->setText(trailing);
        window.HistoryTextEdit()->setPlainText(pasted);
        QCOMPARE(window.HistoryMessageText(), message);
        // In every row, accepted or refused, the counts' figures stay as they were.
        QCOMPARE(window.FigureTexts(), counts);
        if (message.isEmpty()) {
            // An accepted paste, whatever its separators or case, is stored in the same normalised
            // text.
            QCOMPARE(window.HistoryModel()->HistoryText(), std::string("B123,R45,B1,B310"));
            QVERIFY(!window.HistoryFigureTexts()[0][1].isEmpty());
            return;
        }
        for (const auto& [label, value] : window.HistoryFigureTexts())
            QCOMPARE(value, QString());
        QCOMPARE(window.HistoryPosteriorChart()->Values(), QList<double>(6, 0.0));
        // A refused history also empties its counts label, not only the values and bars.
        QCOMPARE(window.HistoryCountsLabelText(), QString());
        // Put right, the history's figures come back.
        window.TrailingEdit()->clear();
        window.HistoryTextEdit()->setPlainText(QStringLiteral("B200,R300"));
        QCOMPARE(window.HistoryMessageText(), QString());
        QCOMPARE(window.HistoryFigureTexts(), before);
    }

    // The menu item opens the window beside the main window (not modal), filled with the counts
    // of the run shown; after another run, "表示中の結果" takes the new counts.
    void menuOpensTheWindowWithTheShownRun()
    {
        CountingDialogs dialogs;
        NoShell shell;
        TMainForm form(dialogs, shell, 4242);
        form.show();
        QList<QAction*> menus = form.menuBar()->actions();
        // Three top-level menus: the tools menu at index 1 and help at index 2.
        QCOMPARE(menus.size(), 3);
        QCOMPARE(menus[1]->text(), QStringLiteral("ツール(&T)"));
        QCOMPARE(menus[2]->text(), QStringLiteral("ヘルプ(&H)"));

        // One run: sets the games, sets FlevelComboBox to "?", asks for a single simulation,
        // clicks Start and waits up to 60 s for CommandFinished.
        const auto run = [&](const QString& games) {
            form.findChild<QLineEdit*>("PlayNumEdit")->setText(games);
            form.findChild<QComboBox*>("FlevelComboBox")->setCurrentText("?");
            form.findChild<QLineEdit*>("SimNumEdit")->setText("1");
            QSignalSpy finished(&form, &TMainForm::CommandFinished);
            form.findChild<QPushButton*>("StartButton")->click();
            QVERIFY(finished.wait(60000));
        };
        run("6000");
        form.findChild<QAction*>("ToolsEstimateMenu")->trigger();
        // The form's window list returns the window the menu item opened.
        TEstimateWindow* window = form.Windows().Estimate();
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // The expected counts come from the form's own history through ComputeResultStats and
        // CountsOfResults.
        const ObservedCounts first = CountsOfResults(ComputeResultStats(form.History()));
        QCOMPARE(first.games, 6000);
        QCOMPARE(window->GamesEdit()->text(), QString::number(first.games));
        QCOMPARE(window->BigEdit()->text(), QString::number(first.big));
        QCOMPARE(window->RegEdit()->text(), QString::number(first.reg));
        QCOMPARE(window->HazureEdit()->text(), QString::number(first.hazure));
        // Its bonus history, from the reset the run starts at, with its 純ハズレ and posterior.
        const std::vector<HistoryBonus> bonuses = BonusesOfRun(form.History());
        QCOMPARE(window->HistoryModel()->BonusCount(), static_cast<int>(bonuses.size()));
        QCOMPARE(window->HistoryModel()->HistoryText(), HistoryItemsText(bonuses));
        // A shown run counts from its reset, so the start box switches to the reset entry.
        QCOMPARE(window->StartComboBox()->currentText(), QStringLiteral("朝一 (リセット) から"));
        const BonusHistory history = std::get<BonusHistory>(
            MakeBonusHistory(6000, bonuses, HistoryStart::Reset, first.hazure));
        const SettingEstimate fromHistory = *EstimateSettingFromHistory(history, kEqualPrior);
        QCOMPARE(window->HistoryFigureTexts()[0][1], Text(EstimateRows(fromHistory)[0][1]));
        QCOMPARE(window->HistoryMessageText(), QString());

        // A real machine's counts typed over the run's stay until asked for the shown run.
        window->GamesEdit()->setText("1234");
        // A second run must leave the typed 1234 alone; only the ShownCountsButton press replaces
        // it.
        run("2500");
        QCOMPARE(window->GamesEdit()->text(), QStringLiteral("1234"));
        window->findChild<QPushButton*>("ShownCountsButton")->click();
        const ObservedCounts second = CountsOfResults(ComputeResultStats(form.History()));
        QCOMPARE(window->GamesEdit()->text(), QString::number(second.games));
        QCOMPARE(window->BigEdit()->text(), QString::number(second.big));
        // Across menus, runs and button presses, the main form never opened a dialog.
        QCOMPARE(dialogs.asked, 0);
    }
};

// RunAppTest runs the test class.
int main(int argc, char** argv) { return RunAppTest<EstimateWindowTest>(argc, argv); }

#include "estimate_window_test.moc"
