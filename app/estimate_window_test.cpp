#include "app/app_test_util.h"
#include "app/dialogs.h"
#include "app/estimate_window.h"
#include "app/main_form.h"
#include "app/window_opener.h"
#include "chart/bar_chart.h"
#include "chart/line_chart.h"
#include "estimate/estimate_input.h"
#include "estimate/estimate_texts.h"
#include "estimate/setting_estimate.h"
#include "estimate/shipped_model.h"
#include "results/result_stats.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Counts every dialog instead of showing it: the estimate window must not ask anything.
class CountingDialogs final : public Dialogs
{
public:
    void ShowInputError(QWidget* /*parent*/, const QString& /*text*/) override { ++asked; }
    void ShowGeneralError(QWidget* /*parent*/, const QString& /*text*/) override { ++asked; }
    bool RunOpenDialog(QWidget* /*parent*/, FileDialogState& /*state*/) override
    {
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

class NoShell final : public Shell
{
public:
    bool Open(const QUrl& /*target*/, const QStringList& /*parameters*/) override { return false; }
};

QString Text(const std::string& text) { return QString::fromStdString(text); }

struct Typed
{
    QString games;
    QString big;
    QString reg;
    QString hazure;
    QString prior;
};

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

Q_DECLARE_METATYPE(Typed)

class EstimateWindowTest : public QObject
{
    Q_OBJECT

private slots:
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
        row("past the curve", { "45000", "130", "80", "", "0,0,1,0,0,1" }, false);
        row("nothing played", { "0", "0", "0", "0", "1,1,1,1,1,1" }, true);
    }
    void showsThePosteriorOfTheCore()
    {
        QFETCH(Typed, typed);
        QFETCH(bool, hazure);
        TEstimateWindow window(ShippedSettingModel(), {});
        Type(window, typed);

        EstimateTexts texts { typed.games.toStdString(), typed.big.toStdString(),
            typed.reg.toStdString(),
            typed.hazure.trimmed().isEmpty() ? std::string() : typed.hazure.toStdString(),
            typed.prior.toStdString() };
        const auto parsed = ParseEstimateTexts(texts);
        QVERIFY(std::holds_alternative<EstimateInput>(parsed));
        const auto& input = std::get<EstimateInput>(parsed);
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
        const QList<double> bars = window.PosteriorChart()->Values();
        QCOMPARE(bars.size(), 6);
        for (int s = 0; s < 6; ++s)
            QCOMPARE(bars[s], 100 * e.probability[static_cast<std::size_t>(s)]);
        QCOMPARE(window.PosteriorChart()->Categories().front(), QStringLiteral("設定1"));
        const IntervalChartFeed feed = PosteriorBarsOf(e);
        QCOMPARE(window.PosteriorChart()->ValueTexts().back(), Text(feed.items.back().valueText));

        const AccuracyChart curve
            = AccuracyChartOf(ShippedSettingModel(), input.counts.games, hazure);
        QCOMPARE(window.AccuracyCurve()->MarkX(), curve.markGames);
        QCOMPARE(window.AccuracyText(), Text(curve.markText));
        QCOMPARE(window.AccuracyCurve()->LineNames(),
            QStringList({ Text(curve.top.name), Text(curve.high4.name) }));
        const QList<QPointF> top = window.AccuracyCurve()->LinePoints(0);
        QCOMPARE(top.size(), static_cast<qsizetype>(curve.top.points.size()));
        QCOMPARE(top.back(), QPointF(curve.top.points.back().x, curve.top.points.back().y));
    }

    // From valid counts, one edit that makes them invalid: its message, and nothing else moves.
    void invalidInputShowsItsMessageAndChangesNothingElse_data()
    {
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
        // clang-format on
    }
    void invalidInputShowsItsMessageAndChangesNothingElse()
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

        auto* changed = window.findChild<QLineEdit*>(edit);
        const QString before = changed->text();
        changed->setText(text);
        QCOMPARE(window.MessageText(), message);
        QCOMPARE(window.FigureTexts(), figures);
        QCOMPARE(window.PosteriorChart()->Values(), bars);
        QCOMPARE(window.AccuracyCurve()->MarkX(), mark);
        QCOMPARE(window.AccuracyText(), accuracy);

        // Correcting the input clears the message.
        changed->setText(before);
        QCOMPARE(window.MessageText(), QString());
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
        QCOMPARE(menus.size(), 3);
        QCOMPARE(menus[1]->text(), QStringLiteral("ツール(&T)"));
        QCOMPARE(menus[2]->text(), QStringLiteral("ヘルプ(&H)"));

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
        TEstimateWindow* window = form.Windows().Estimate();
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        const ObservedCounts first = CountsOfResults(ComputeResultStats(form.History()));
        QCOMPARE(first.games, 6000);
        QCOMPARE(window->GamesEdit()->text(), QString::number(first.games));
        QCOMPARE(window->BigEdit()->text(), QString::number(first.big));
        QCOMPARE(window->RegEdit()->text(), QString::number(first.reg));
        QCOMPARE(window->HazureEdit()->text(), QString::number(first.hazure));

        // A real machine's counts typed over the run's stay until asked for the shown run.
        window->GamesEdit()->setText("1234");
        run("2500");
        QCOMPARE(window->GamesEdit()->text(), QStringLiteral("1234"));
        window->findChild<QPushButton*>("ShownCountsButton")->click();
        const ObservedCounts second = CountsOfResults(ComputeResultStats(form.History()));
        QCOMPARE(window->GamesEdit()->text(), QString::number(second.games));
        QCOMPARE(window->BigEdit()->text(), QString::number(second.big));
        QCOMPARE(dialogs.asked, 0);
    }
};

int main(int argc, char** argv) { return RunAppTest<EstimateWindowTest>(argc, argv); }

#include "estimate_window_test.moc"
