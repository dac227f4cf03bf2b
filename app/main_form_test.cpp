/*
 * Drives the main window end to end through its widgets, menus and public slots. Fake dialogs and
 * a fake shell record what the window shows and hand back prepared answers. Each test builds a
 * TMainForm with a fixed seed and starts commands that run on a worker thread, then waits for
 * CommandFinished before checking. Results are compared with histories from PlayAlone, which
 * replays the same seed on a bare Slot, and with the results core's own texts. Snapshot gathers
 * every displayed text, so a refused, failed or cancelled command can be shown to leave the
 * display as it was. Two subclasses override MessagePoint to throw or to cancel at a chosen run.
 */
#include "app/about_box.h"
#include "app/app_test_util.h"
#include "app/dialogs.h"
#include "app/fake_dialogs_test_util.h"
#include "app/help_window.h"
#include "app/links.h"
#include "app/main_form.h"
#include "app/owner_data_list_view.h"
#include "app/window_layout.h"
#include "app/window_opener.h"
#include "chart/chart_view.h"
#include "chart/result_charts.h"
#include "results/play_list.h"
#include "results/results.h"
#include "results/test_csv.h"
#include "simfile/simulation_file.h"
#include "simulation/batch.h"
#include "simulation/simulation_run.h"
#include "simulation/start_check.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QtEndian>
#include <array>
#include <stdexcept>
#include <string>

namespace {

// Forms and PlayAlone both default to this seed, so a window's run and a bare replay draw the same
// random numbers.
constexpr std::uint32_t kSeed = 1234567;

// A window whose run fails at its message point (on the worker thread), on the run numbered
// `failingRun` (from 1).
class FailingForm final : public TMainForm
{
public:
    // `failing` counts message points across every command this window runs, not within one
    // command. With 2, the first Start succeeds and the second throws.
    FailingForm(Dialogs& fakeDialogs, Shell& fakeShell, int failing)
        : TMainForm(fakeDialogs, fakeShell, kSeed)
        , failingRun(failing)
    {
    }

protected:
    // The counter goes up before the check, so the throw takes the place of the base call on the
    // chosen run only; every other run passes on to TMainForm::MessagePoint.
    void MessagePoint(bool hiddenSetting) override
    {
        if (++runs == failingRun)
            throw std::runtime_error("run failed");
        TMainForm::MessagePoint(hiddenSetting);
    }

private:
    // The run number that throws, and the message points seen so far; runs starts at 0, so the
    // first message point makes it 1.
    int failingRun;
    int runs = 0;
};

// A window whose command is cancelled from the worker at the message point of run
// `cancelledRun` (from 1): the cancel arrives at a known point of a batch.
class CancellingForm final : public TMainForm
{
public:
    // As in FailingForm, the count spans all commands. In cancelledBatchKeepsTheFilesWritten, 4
    // means the batch's third run, because the single run before the batch took point 1.
    CancellingForm(Dialogs& fakeDialogs, Shell& fakeShell, int cancelled)
        : TMainForm(fakeDialogs, fakeShell, kSeed)
        , cancelledRun(cancelled)
    {
    }

protected:
    // The cancel goes through the runner's control from the worker thread, so it lands at an exact
    // run of a batch rather than whenever a click would be handled.
    void MessagePoint(bool) override
    {
        if (++runs == cancelledRun)
            Runner().Control().Cancel();
    }

private:
    int cancelledRun;
    int runs = 0;
};

// Waits until the window's command has ended.
bool WaitIdle(TMainForm& form)
{
    // An idle form has nothing to wait for, and a spy made now would see no signal and wait out
    // the full timeout.
    if (!form.IsBusy())
        return true;
    // The spy is made only after the busy check. The wait is at most 120000 ms, and IsBusy is
    // checked again after the signal, so a signal that leaves the form busy still fails.
    QSignalSpy finished(&form, &TMainForm::CommandFinished);
    return finished.wait(120000) && !form.IsBusy();
}

// Writes a simulation file of the given header and records.
void WriteFile(const QString& path, std::int32_t setting, std::int32_t games,
    const std::vector<std::array<std::int32_t, 10>>& records)
{
    // Writes the layout the window reads: two little-endian int32 header values (setting, then
    // games), then ten int32 per record. A file of n records is therefore 8 + 40·n bytes, the size
    // the save tests expect.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const auto put = [&](std::int32_t value) {
        // Converting each value keeps the file little-endian whatever the host's byte order.
        const qint32 little = qToLittleEndian<qint32>(value);
        file.write(reinterpret_cast<const char*>(&little), sizeof little);
    };
    put(setting);
    put(games);
    for (const auto& record : records)
        for (const std::int32_t value : record)
            put(value);
}

QString Text(std::string_view text)
{
    // Uses the view's length rather than a terminator, so core texts convert exactly even when the
    // view is not null-terminated.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Every text a results display shows, to compare two displays.
struct DisplayTexts
{
    // summary is ResultLabel's text and progress is the bar's value; lists holds one ModelTexts
    // result per entry of kListNames, in that order.
    QString summary;
    int progress = 0;
    QList<QStringList> lists;

    // The defaulted equality compares all three members, so QCOMPARE of two snapshots fails on any
    // changed label, bar value, header or cell.
    bool operator==(const DisplayTexts&) const = default;
};

QStringList ModelTexts(const QAbstractItemModel* model)
{
    // Header texts come first, then every cell row by row. A model of c columns and r rows yields
    // c·(r+1) strings: 3 columns and 2 rows give 9.
    QStringList texts;
    for (int c = 0; c < model->columnCount(); ++c)
        texts.push_back(model->headerData(c, Qt::Horizontal).toString());
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            texts.push_back(model->index(r, c).data().toString());
    return texts;
}

// The order matters: Snapshot stores the lists in this order, and
// singleRunShowsWhatTheResultsCoreComputes maps results.tables onto the entries from index 2 on.
const QStringList kListNames { "ResultListView", "BListView", "RenListView", "KoyakuListView",
    "ModeStayListView", "RTCancelListView" };

const QAbstractItemModel* ListModel(const TMainForm& form, const QString& name)
{
    // nullptr when no item view has that name.
    const auto* view = form.findChild<QAbstractItemView*>(name);
    return view ? view->model() : nullptr;
}

DisplayTexts Snapshot(const TMainForm& form)
{
    // Only reads the widgets, so a snapshot taken before and after a command shows whether that
    // command changed the display.
    DisplayTexts display;
    display.summary = form.findChild<QLabel*>("ResultLabel")->text();
    display.progress = form.findChild<QProgressBar*>("ProgressBar1")->value();
    for (const QString& name : kListNames)
        display.lists.push_back(ModelTexts(ListModel(form, name)));
    return display;
}

// The history a run makes on a fresh machine with the same seed, made without a window.
std::vector<GameHistory> PlayAlone(
    std::int32_t games, SettingChoice setting, int runs, std::uint32_t seed = kSeed)
{
    // One Slot serves every run, so each run starts from the state the previous one left, as
    // consecutive runs of one window do. histories[i] is thus the window's run i+1 for the same
    // seed and inputs.
    Slot slot { RandomSource(seed) };
    std::vector<GameHistory> histories(static_cast<std::size_t>(runs));
    for (GameHistory& history : histories)
        RunSimulation(slot, games, setting, history);
    return histories;
}

std::int64_t NormalGames(const GameHistory& history)
{
    // Counts the entries whose BonusPlayHist value is 0. The tests compare this with the entered
    // number of games, e.g. 321 after entering "321".
    return std::count(history.BonusPlayHist.begin(), history.BonusPlayHist.end(), 0);
}

} // namespace

// Each private slot is one test. QtTest calls init before each one, so the fakes start empty,
// while directory lasts for the whole object and keeps earlier tests' files; that is why every
// test uses its own file names.
class MainFormTest : public QObject
{
    Q_OBJECT

private:
    // Shared by every form a test makes: it records message boxes, proposed file names and about
    // boxes, and supplies saveAnswers, openAnswers and exportAnswers. An empty name in those
    // answers is what a cancelled dialog returns.
    FakeDialogs dialogs;
    // Records each open request with its target and parameters; its opens flag decides whether a
    // request succeeds (manualOpensInItsOwnWindow sets it false).
    FakeShell shell;
    // Path builds names inside this folder.
    QTemporaryDir directory;

    // Widgets are found by object name with findChild, which searches the form's whole child tree.
    QLineEdit* Edit(TMainForm& form, const char* name) { return form.findChild<QLineEdit*>(name); }
    QComboBox* Setting(TMainForm& form) { return form.findChild<QComboBox*>("FlevelComboBox"); }
    QPushButton* Button(TMainForm& form, const char* name)
    {
        return form.findChild<QPushButton*>(name);
    }
    QAction* Menu(TMainForm& form, const char* name) { return form.findChild<QAction*>(name); }
    // Sets the inputs as a user would type them. The setting goes through setCurrentText, so texts
    // not in the list, such as "7" or "？", still reach the start check.
    void Enter(TMainForm& form, const QString& games, const QString& setting, const QString& runs)
    {
        Edit(form, "PlayNumEdit")->setText(games);
        Setting(form)->setCurrentText(setting);
        Edit(form, "SimNumEdit")->setText(runs);
    }
    // Starts as the button does and waits until the command has ended.
    void Start(TMainForm& form, const QString& games, const QString& setting, const QString& runs)
    {
        Enter(form, games, setting, runs);
        Button(form, "StartButton")->click();
        QVERIFY(WaitIdle(form));
    }
    // For commands that run on the worker, such as open and save.
    void Trigger(TMainForm& form, const char* menu)
    {
        Menu(form, menu)->trigger();
        QVERIFY(WaitIdle(form));
    }
    QString Path(const QString& name) { return directory.filePath(name); }

private slots:
    void init()
    {
        // New fakes for each test, so box counts, shown names and shell requests start empty.
        dialogs = FakeDialogs();
        shell = FakeShell();
    }

    void windowStartsAsDesigned()
    {
        TMainForm form(dialogs, shell, kSeed);
        QCOMPARE(form.windowTitle(), QStringLiteral("Zoruravuv"));
        // It opens at its designed size and can grow, not shrink.
        QCOMPARE(form.centralWidget()->size(), QSize(606, 697 - 21));
        // A size equal to the minimum means the window cannot shrink; a maximum wider than 606
        // means it can grow.
        QCOMPARE(form.size(), form.minimumSize());
        QVERIFY(form.maximumWidth() > 606);

        QCOMPARE(Edit(form, "PlayNumEdit")->text(), QStringLiteral("1"));
        QCOMPARE(Edit(form, "SimNumEdit")->text(), QStringLiteral("1"));
        QCOMPARE(Setting(form)->currentText(), QStringLiteral("1"));
        // Seven choices, the seventh "?" for a hidden setting (see
        // settingCheckRevealsTheDrawnSetting).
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
        // The exact text depends on the current time, so only non-empty is checked here; the
        // format is checked in clockShowsTheJapaneseFormWhateverTheLocale.
        QVERIFY(!form.ClockText().isEmpty());
        // The summary can be selected and copied.
        QVERIFY(form.findChild<QLabel*>("ResultLabel")->textInteractionFlags()
            & Qt::TextSelectableByMouse);

        // Saving stays disabled until there is a run to save.
        QVERIFY(!Menu(form, "FileSaveMenu")->isEnabled());
        for (const char* name : { "FileOpenMenu", "FileStartMenu", "FileExitMenu", "HelpAboutMenu",
                 "HelpManMenu", "JWord1", "N3", "N4" })
            QVERIFY2(Menu(form, name)->isEnabled(), name);
        QCOMPARE(Menu(form, "FileStartMenu")->text(), QStringLiteral("開始(&G)"));
        QVERIFY(Menu(form, "FileStartMenu")->shortcut().isEmpty());

        // Each marker box's check mark is its own to click, though the boxes overlap.
        auto* markerGroup = form.findChild<QGroupBox*>("GroupBox1");
        for (const char* name : { "BIGCheckBox", "REGCheckBox", "CherryCheckBox", "TawaraCheckBox",
                 "MatuCheckBox", "HazureCheckBox" }) {
            auto* box = form.findChild<QCheckBox*>(name);
            QCOMPARE(box->size(), QSize(89, 17));
            // The point 6 right and 8 down from a box's top-left corner lies on its check mark.
            // childAt returns the topmost child there, so a neighbouring box laid over it would be
            // found instead.
            QCOMPARE(markerGroup->childAt(box->geometry().topLeft() + QPoint(6, 8)), box);
        }

        const QStringList captions { "PLAY情報", "ボーナス情報", "1G連情報", "小役出現率",
            "モード別滞在率", "RT解除情報" };
        auto* pages = form.findChild<QTabWidget*>("PageControl1");
        QCOMPARE(pages->count(), captions.size());
        for (int i = 0; i < pages->count(); ++i)
            QCOMPARE(pages->tabText(i), captions[i]);

        // Tab order: the inputs, the pages, the setting check, the marker boxes from left to
        // right, then the number of runs and the start button.
        QStringList order;
        QWidget* first = Edit(form, "PlayNumEdit");
        QWidget* widget = first;
        // Goes once round the focus ring from PlayNumEdit, keeping only widgets that Tab can
        // reach; the loop ends on returning to the start.
        do {
            if (widget->focusPolicy() & Qt::TabFocus)
                order.push_back(widget->objectName());
            widget = widget->nextInFocusChain();
        } while (widget != first);
        QCOMPARE(order.first(), QStringLiteral("PlayNumEdit"));
        QVERIFY(order.indexOf("FlevelComboBox") < order.indexOf("PageControl1"));
        QVERIFY(order.indexOf("PageControl1") < order.indexOf("FlevelButton"));
        QVERIFY(order.indexOf("FlevelButton") < order.indexOf("BIGCheckBox"));
        QVERIFY(order.indexOf("TawaraCheckBox") < order.indexOf("MatuCheckBox"));
        QVERIFY(order.indexOf("HazureCheckBox") < order.indexOf("SimNumEdit"));
        QVERIFY(order.indexOf("SimNumEdit") < order.indexOf("StartButton"));
    }

    void startChecks_data()
    {
        QTest::addColumn<QString>("games");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("runs");
        QTest::addColumn<QString>("caption"); // the box shown; empty: none
        QTest::addColumn<QString>("message"); // the box's text, or its beginning
        QTest::addColumn<int>("gamesPlayed"); // 0: nothing was played

        // The two captions tell input errors apart from the general error box, which uses the
        // window title. Text turns the core's message constants into QString.
        const QString input = QStringLiteral("エラー");
        const QString general = QStringLiteral("Zoruravuv");
        const QString playBelowOne = Text(kPlayNumBelowOneMessage);
        const QString simBelowOne = Text(kSimNumBelowOneMessage);
        const QString settingInvalid = Text(kSettingInvalidMessage);
        // The general box's wording for text that does not parse as an integer; %1 is the text
        // exactly as entered.
        const QString notInteger = QStringLiteral("'%1' は整数ではありません.");

        QTest::newRow("play 0") << "0"
                                << "1"
                                << "1" << input << playBelowOne << 0;
        QTest::newRow("play -5") << "-5"
                                 << "1"
                                 << "1" << input << playBelowOne << 0;
        // The smallest int32 parses but is below one, so it gets the input error.
        QTest::newRow("play min") << "-2147483648"
                                  << "1"
                                  << "1" << input << playBelowOne << 0;
        // Both inputs are below one, yet only the games message appears, so the games box is
        // checked before the runs box.
        QTest::newRow("play first") << "0"
                                    << "1"
                                    << "0" << input << playBelowOne << 0;
        QTest::newRow("sim 0") << "100"
                               << "1"
                               << "0" << input << simBelowOne << 0;
        QTest::newRow("letters") << "abc"
                                 << "1"
                                 << "1" << general << notInteger.arg("abc") << 0;
        QTest::newRow("empty") << ""
                               << "1"
                               << "1" << general << notInteger.arg("") << 0;
        // A trailing space is refused, though leading spaces are accepted further down.
        QTest::newRow("trailing space") << "12 "
                                        << "1"
                                        << "1" << general << notInteger.arg("12 ") << 0;
        // One above the int32 maximum does not parse, so it gets the general box rather than a
        // range message.
        QTest::newRow("too big") << "2147483648"
                                 << "1"
                                 << "1" << general << notInteger.arg("2147483648") << 0;
        QTest::newRow("sim letters") << "10"
                                     << "1"
                                     << "x" << general << notInteger.arg("x") << 0;
        // Numbers outside the list, and texts that are not one of its choices (including a
        // full-width question mark), get the input error box.
        QTest::newRow("setting 7") << "10"
                                   << "7"
                                   << "1" << input << settingInvalid << 0;
        QTest::newRow("setting 0") << "10"
                                   << "0"
                                   << "1" << input << settingInvalid << 0;
        QTest::newRow("setting letters") << "10"
                                         << "abc"
                                         << "1" << input << settingInvalid << 0;
        QTest::newRow("full-width ?") << "10"
                                      << "？"
                                      << "1" << input << settingInvalid << 0;
        // The int32 maximum parses, but a check on the memory the run would need refuses it; only
        // the start of that message is compared.
        QTest::newRow("beyond memory") << "2147483647"
                                       << "1"
                                       << "1" << input << "Play数が大きすぎて" << 0;
        // Accepted forms: leading spaces, a plus sign, a leading zero, and hex with $, 0x or 0X
        // all give 12 games. The last row also accepts a setting with a leading space.
        QTest::newRow("leading spaces") << "  12"
                                        << "1"
                                        << "1"
                                        << ""
                                        << "" << 12;
        QTest::newRow("plus") << "+12"
                              << "2"
                              << "1"
                              << ""
                              << "" << 12;
        QTest::newRow("leading zero") << "012"
                                      << "6"
                                      << "1"
                                      << ""
                                      << "" << 12;
        QTest::newRow("dollar hex") << "$c"
                                    << "?"
                                    << "1"
                                    << ""
                                    << "" << 12;
        QTest::newRow("0x hex") << "0xC"
                                << "1"
                                << "1"
                                << ""
                                << "" << 12;
        QTest::newRow("0X hex") << "0Xc"
                                << " 3"
                                << "1"
                                << ""
                                << "" << 12;
    }

    void startChecks()
    {
        QFETCH(QString, games);
        QFETCH(QString, setting);
        QFETCH(QString, runs);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        QFETCH(int, gamesPlayed);

        TMainForm form(dialogs, shell, kSeed);
        // A finished run comes first, so a refused start can be shown to keep the old history,
        // display and message.
        Start(form, "30", "1", "1");
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーション完了"));
        const GameHistory before = form.History();
        const DisplayTexts shown = Snapshot(form);

        Start(form, games, setting, runs);

        QVERIFY(Button(form, "StartButton")->isEnabled());
        QVERIFY(!form.IsBusy());
        // An accepted row shows no box and plays exactly the entered number of games.
        if (caption.isEmpty()) {
            QVERIFY(dialogs.boxes.isEmpty());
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
        // A refused start must not touch the history at all.
        QVERIFY(form.History() == before);
        QCOMPARE(Snapshot(form), shown);
    }

    void singleRunShowsWhatTheResultsCoreComputes()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "3000", "4", "1");

        // Same seed and one run on a fresh Slot: the window's first run must give this history
        // entry for entry.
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
        // PlayListTexts formats the cells of the play list from the history; every cell shown must
        // equal its text.
        const PlayListTexts texts(expected);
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

        // Table t is shown in kListNames[2 + t], so the order of those names must follow
        // results.tables.
        for (std::size_t t = 0; t < kTableCount; ++t) {
            const QAbstractItemModel* table = ListModel(form, kListNames[2 + static_cast<int>(t)]);
            const SummaryTable& want = results.tables[t];
            QCOMPARE(static_cast<std::size_t>(table->rowCount()), want.rows.size());
            QCOMPARE(static_cast<std::size_t>(table->columnCount()), want.columns.size());
            auto* view = form.findChild<QTreeView*>(kListNames[2 + static_cast<int>(t)]);
            for (std::size_t c = 0; c < want.columns.size(); ++c) {
                QCOMPARE(table->headerData(static_cast<int>(c), Qt::Horizontal).toString(),
                    Text(want.columns[c].header));
                // Sections may be wider than designed but never narrower.
                QVERIFY(view->header()->sectionSize(static_cast<int>(c)) >= want.columns[c].width);
            }
            for (std::size_t r = 0; r < want.rows.size(); ++r)
                for (std::size_t c = 0; c < want.columns.size(); ++c)
                    QCOMPARE(
                        table->index(static_cast<int>(r), static_cast<int>(c)).data().toString(),
                        Text(want.rows[r][c]));
        }

        // The columns keep at least their designed widths.
        auto* playView = form.findChild<OwnerDataListView*>("ResultListView");
        for (std::size_t c = 0; c < PlayListTexts::kColumnCount; ++c)
            QVERIFY(playView->Header()->sectionSize(static_cast<int>(c))
                >= PlayListTexts::kColumns[c].width);
        auto* bonusView = form.findChild<QTreeView*>("BListView");
        for (std::size_t c = 0; c < kBonusListColumnCount; ++c)
            QVERIFY(bonusView->header()->sectionSize(static_cast<int>(c))
                >= kBonusListColumns[c].width);
    }

    void showingTwiceGivesTheSameDisplay()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "2500", "6", "1");
        const DisplayTexts first = Snapshot(form);
        // Showing the same results again must neither add rows nor change a text.
        form.ShowResults();
        QCOMPARE(Snapshot(form), first);

        // A shorter run leaves nothing of the longer one.
        Start(form, "40", "6", "1");
        QCOMPARE(static_cast<std::size_t>(ListModel(form, "ResultListView")->rowCount()),
            form.History().size());
        // lists[1] is BListView. By ModelTexts it holds columns × (rows + 1) strings, so rows left
        // over from the 2500-game run would make it longer: with 3 bonus rows it must hold 4 ×
        // kBonusListColumnCount.
        QCOMPARE(Snapshot(form).lists[1].size(),
            static_cast<qsizetype>(
                kBonusListColumnCount * (ComputeResults(form.History()).bonusRows.size() + 1)));
    }

    void settingCheckRevealsTheDrawnSetting()
    {
        TMainForm form(dialogs, shell, kSeed);
        // Before any hidden run the button leaves the choice at "1".
        Button(form, "FlevelButton")->click();
        QCOMPARE(Setting(form)->currentText(), QStringLiteral("1"));

        Start(form, "200", "?", "1");
        QCOMPARE(form.findChild<QLabel*>("Label3")->text(),
            QStringLiteral("終了時に設定が確認できます。"));
        // The hint ends at x = 149 unless that would cut off its start; it never reaches the
        // button beside it.
        const QRect hint = form.findChild<QLabel*>("Label3")->geometry();
        QVERIFY(hint.left() >= 0);
        // The right edge is 149 unless the text is too wide to fit left of x = 149, in which case
        // the label starts at 0 instead.
        QVERIFY(hint.right() == 149 || hint.left() == 0);
        QVERIFY(hint.right() < Button(form, "FlevelButton")->x());
        QVERIFY(hint.width() >= form.findChild<QLabel*>("Label3")->fontMetrics().horizontalAdvance(
                    QStringLiteral("終了時に設定が確認できます。")));
        QCOMPARE(Setting(form)->currentText(), QStringLiteral("?"));

        // The first random number of a fresh Slot with kSeed, taken % 6 + 1, is the hidden setting
        // in 1..6: a draw of 14 would give 14 % 6 + 1 = 3.
        Slot alone { RandomSource(kSeed) };
        const std::int32_t drawn = alone.NextRandom() % 6 + 1;
        Button(form, "FlevelButton")->click();
        QCOMPARE(Setting(form)->currentText(), QString::number(drawn));
        QCOMPARE(form.Header().setting, drawn);

        // The next run plays the revealed setting openly.
        Start(form, "200", Setting(form)->currentText(), "1");
        QCOMPARE(form.findChild<QLabel*>("Label3")->text(), QString());
        QCOMPARE(form.Machine().GetSetting(), drawn);
    }

    void saveAndOpenRestoreTheRun()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "1500", "3", "1");
        const GameHistory played = form.History();
        const DisplayTexts shown = Snapshot(form);

        const QString path = Path("run.hbx");
        dialogs.saveAnswers = { path };
        Trigger(form, "FileSaveMenu");
        QCOMPARE(dialogs.saveNamesShown, QStringList { "*.hbx" });
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーションファイルに保存完了"));
        // 8 header bytes plus 40 per history entry: 1000 entries make 40008 bytes.
        QCOMPARE(QFileInfo(path).size(), qint64(8 + 40 * played.size()));

        // A different run, so the open below must bring the first one back.
        Start(form, "100", "5", "1");
        QVERIFY(!(form.History() == played));

        dialogs.openAnswers = { path };
        Trigger(form, "FileOpenMenu");
        QCOMPARE(dialogs.openNamesShown, QStringList { "*.hbx" });
        QVERIFY(form.History() == played);
        // The opened file's header fills the inputs: setting 3 and 1500 games.
        QCOMPARE(Setting(form)->currentText(), QStringLiteral("3"));
        QCOMPARE(Edit(form, "PlayNumEdit")->text(), QStringLiteral("1500"));
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーションファイルの読み込み完了"));
        QVERIFY(Button(form, "StartButton")->isEnabled());
        QCOMPARE(Snapshot(form), shown);
        // The machine keeps the last run played.
        Button(form, "FlevelButton")->click();
        // The reveal reports 5, the setting of the last run played, not the opened file's 3.
        QCOMPARE(Setting(form)->currentText(), QStringLiteral("5"));
    }

    void savingAnOpenedFileWritesItsOwnHeader()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "300", "5", "1");
        const QString opened = Path("opened.hbx");
        dialogs.saveAnswers = { opened };
        // Calling the slots directly does what the menu actions do.
        form.FileSaveMenuClick();
        QVERIFY(WaitIdle(form));
        Start(form, "80", "2", "1");

        dialogs.openAnswers = { opened };
        form.FileOpenMenuClick();
        QVERIFY(WaitIdle(form));
        const QString saved = Path("saved-again.hbx");
        dialogs.saveAnswers = { saved };
        form.FileSaveMenuClick();
        QVERIFY(WaitIdle(form));
        QCOMPARE(dialogs.saveNamesShown.last(), opened); // the dialog remembers its name

        QFile a(opened), b(saved);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // Identical bytes show that the header came from the opened file (setting 5, 300 games)
        // and not from the last run (setting 2, 80 games).
        QCOMPARE(b.readAll(), a.readAll());
    }

    void cancelledOrFailedFileCommandsChangeNothing()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "400", "1", "1");
        const QString path = Path("cancel.hbx");
        dialogs.saveAnswers = { path };
        // Save, then open, so the form has a last opened file that a cancelled open must not read
        // again.
        form.FileSaveMenuClick();
        QVERIFY(WaitIdle(form));
        dialogs.openAnswers = { path };
        form.FileOpenMenuClick();
        QVERIFY(WaitIdle(form));
        const GameHistory before = form.History();
        const DisplayTexts shown = Snapshot(form);

        // Cancelling the open dialog does not read the last file again.
        QFile file(path);
        // Emptying the file makes a re-read show up: it would give an empty history.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.close();
        // The fake returns an empty name, as a cancelled dialog does.
        dialogs.openAnswers = { QString() };
        form.FileOpenMenuClick();
        QVERIFY(WaitIdle(form));
        QVERIFY(form.History() == before);
        QCOMPARE(Snapshot(form), shown);

        // A file that cannot be read says so and changes nothing else.
        dialogs.openAnswers = { Path("missing.hbx") };
        form.FileOpenMenuClick();
        QVERIFY(WaitIdle(form));
        QVERIFY(form.History() == before);
        QCOMPARE(Snapshot(form), shown);
        QVERIFY(form.MessageText().contains("missing.hbx"));
        QVERIFY(Button(form, "StartButton")->isEnabled());

        // A file that is not a simulation file is refused in a message box; nothing changes.
        const QString image = Path("image.png");
        QFile png(image);
        QVERIFY(png.open(QIODevice::WriteOnly));
        // The eight-byte PNG signature followed by 305 filler bytes makes a 313-byte image file.
        png.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(305, 'x'));
        png.close();
        dialogs.boxes.clear();
        dialogs.openAnswers = { image };
        form.FileOpenMenuClick();
        QVERIFY(WaitIdle(form));
        QVERIFY(form.History() == before);
        QCOMPARE(Snapshot(form), shown);
        QCOMPARE(dialogs.boxes.size(), 1);
        QVERIFY(dialogs.boxes[0].text.contains("シミュレーションファイルではありません"));
        // The refused open leaves the inputs as the last run set them.
        QCOMPARE(Edit(form, "PlayNumEdit")->text(), QStringLiteral("400"));
        QVERIFY(form.MessageText() != QStringLiteral("シミュレーションファイルの読み込み完了"));
        QVERIFY(Button(form, "StartButton")->isEnabled());

        // A save that fails says so instead of reporting success, and writes nothing.
        const QString unwritable = Path("no-such-folder/run.hbx");
        dialogs.saveAnswers = { unwritable };
        form.FileSaveMenuClick();
        QVERIFY(WaitIdle(form));
        // The save must not create the file, nor the missing folder.
        QVERIFY(!QFileInfo::exists(unwritable));
        QVERIFY(form.MessageText() != QStringLiteral("シミュレーションファイルに保存完了"));
        QVERIFY(form.MessageText().contains("run.hbx"));

        // Cancelling the save dialog writes nothing.
        const QString message = form.MessageText();
        dialogs.saveAnswers = { QString() };
        form.FileSaveMenuClick();
        QVERIFY(WaitIdle(form));
        QCOMPARE(form.MessageText(), message);
    }

    void openingAShortFileShowsAnEmptyRun()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "100", "1", "1");
        const QString path = Path("header-only.hbx");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two little-endian int32 values and no records: 6, and 0x2C + 0x01 × 256 = 300.
        const char header[8] = { 6, 0, 0, 0, 0x2c, 0x01, 0, 0 }; // setting 6, 300 games
        file.write(header, sizeof header);
        file.close();

        dialogs.openAnswers = { path };
        form.FileOpenMenuClick();
        QVERIFY(WaitIdle(form));
        // No records gives an empty history, yet the header still fills the inputs.
        QVERIFY(form.History().empty());
        QCOMPARE(Setting(form)->currentText(), QStringLiteral("6"));
        QCOMPARE(Edit(form, "PlayNumEdit")->text(), QStringLiteral("300"));
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーションファイルの読み込み完了"));
        QVERIFY(Button(form, "StartButton")->isEnabled());
        QCOMPARE(ListModel(form, "ResultListView")->rowCount(), 0);
        QCOMPARE(ListModel(form, "BListView")->rowCount(), 0);
        // The summary is what the core computes for an empty history.
        QCOMPARE(form.findChild<QLabel*>("ResultLabel")->text(),
            Text(ComputeResults(GameHistory {}).summary));
    }

    void batchWritesOneFilePerRun()
    {
        TMainForm form(dialogs, shell, kSeed);
        // Taken before any run, to compare with the display after the batch.
        const DisplayTexts before = Snapshot(form);
        // With more than one run, the start first asks for a base file name.
        dialogs.saveAnswers = { Path("batch.hbx") };
        Start(form, "50", "2", "3");

        QCOMPARE(form.findChild<QProgressBar*>("ProgressBar1")->value(), 100);
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーション完了"));
        QVERIFY(Button(form, "StartButton")->isEnabled());

        const std::vector<GameHistory> runs = PlayAlone(50, { false, 2 }, 3);
        for (int i = 1; i <= 3; ++i) {
            // The names are base name, setting, games and run number: "batch" with setting 2 and
            // 50 games gives batch2_50_1.hbx to batch2_50_3.hbx.
            const QString name = Path(QStringLiteral("batch2_50_%1.hbx").arg(i));
            QVERIFY2(QFileInfo::exists(name), qPrintable(name));
            QCOMPARE(QFileInfo(name).size(),
                qint64(8 + 40 * runs[static_cast<std::size_t>(i - 1)].size()));
        }
        // The last run's history is kept, though nothing shows it.
        QVERIFY(form.History() == runs.back());
        // A batch shows no results and leaves saving as it was.
        DisplayTexts after = Snapshot(form);
        // The bar reaches 100 during the batch, so it is left out of the comparison.
        after.progress = before.progress;
        QCOMPARE(after, before);
        QVERIFY(!Menu(form, "FileSaveMenu")->isEnabled());
    }

    void batchStopsAtAFileThatCannotBeWritten()
    {
        TMainForm form(dialogs, shell, kSeed);
        // Run 2's name is taken by a folder, so its file cannot replace it.
        QVERIFY(QDir(directory.path()).mkpath("stop2_20_2.hbx"));
        dialogs.saveAnswers = { Path("stop.hbx") };
        Start(form, "20", "2", "3");

        QCOMPARE(form.MessageText(), QStringLiteral("エラーにより強制終了しました。"));
        QVERIFY(Button(form, "StartButton")->isEnabled());
        // One of three runs was completed: 100 / 3 gives 33.
        QCOMPARE(form.findChild<QProgressBar*>("ProgressBar1")->value(), 33);
        const std::vector<GameHistory> runs = PlayAlone(20, { false, 2 }, 2);
        const ReadFileResult first
            = ReadSimulationFile(Path("stop2_20_1.hbx").toStdString(), MemoryBudget(1ull << 40));
        QVERIFY(first.status.ok);
        QVERIFY(first.history == runs[0]);
        // The batch stops after the failing run, so run 3 is never played.
        QVERIFY(!QFileInfo::exists(Path("stop2_20_3.hbx")));
        // The run whose file failed was played and stays.
        QVERIFY(form.History() == runs[1]);
    }

    void cancellingTheBatchDialogPlaysNothing()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "60", "1", "1");
        const GameHistory before = form.History();
        const std::int32_t games = form.Machine().normalGames;
        dialogs.saveAnswers = { QString() };
        // Two runs ask for a base name; the empty answer cancels, and nothing is played.
        // normalGames, the setting and the history stay as the 60-game run left them, and no file
        // for setting 3 and 70 games appears.
        Start(form, "70", "3", "2");

        QCOMPARE(dialogs.saveNamesShown, QStringList { "*.hbx" });
        QVERIFY(form.History() == before);
        QCOMPARE(form.Machine().normalGames, games);
        QCOMPARE(form.Machine().GetSetting(), 1);
        QCOMPARE(QDir(directory.path()).entryList({ "*3_70_*" }, QDir::Files), QStringList());
        QVERIFY(form.MessageText() != QStringLiteral("シミュレーション完了"));
        QVERIFY(Button(form, "StartButton")->isEnabled());
    }

    void aStartDuringARunIsRefused()
    {
        TMainForm form(dialogs, shell, kSeed);
        Enter(form, "500", "3", "1");
        // The call returns once the run is handed to the worker, so IsBusy is already true.
        form.FileStartMenuClick();
        // Until the run's end reaches the window, it is busy and takes no second command.
        QVERIFY(form.IsBusy());
        Enter(form, "900", "5", "1");
        // While busy, these three calls are ignored: no dialog opens, and the final history is the
        // first run's alone.
        form.FileStartMenuClick();
        form.FileOpenMenuClick();
        form.FileSaveMenuClick();
        QVERIFY(dialogs.openNamesShown.isEmpty());
        QVERIFY(dialogs.saveNamesShown.isEmpty());
        QVERIFY(WaitIdle(form));

        QVERIFY(form.History() == PlayAlone(500, { false, 3 }, 1).front());
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーション完了"));
        QVERIFY(Button(form, "StartButton")->isEnabled());
    }

    void aFailedRunReturnsToIdle()
    {
        // Message point 1 belongs to the first Start and passes; point 2 belongs to the second and
        // throws.
        FailingForm form(dialogs, shell, 2);
        Start(form, "100", "1", "1");
        const GameHistory before = form.History();
        const DisplayTexts shown = Snapshot(form);

        Start(form, "200", "2", "1");
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes[0].caption, QStringLiteral("Zoruravuv"));
        // The exception's text reaches the general box through GeneralErrorText, which adds the
        // full stop to "run failed".
        QCOMPARE(dialogs.boxes[0].text, QStringLiteral("run failed."));
        QVERIFY(Button(form, "StartButton")->isEnabled());
        QVERIFY(!form.IsBusy());
        QCOMPARE(
            form.MessageText(), QStringLiteral("エラーによりシミュレーションを中断しました。"));
        // The busy cursor is removed even though the run ended in an exception.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QVERIFY(form.History() == before);
        QCOMPARE(Snapshot(form), shown);

        // The window works on afterwards.
        Start(form, "200", "2", "1");
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーション完了"));
    }

    void aBatchThatFailsKeepsItsEarlierFiles()
    {
        FailingForm form(dialogs, shell, 2);
        dialogs.saveAnswers = { Path("broken.hbx") };
        // Point 1 is batch run 1, whose file is written; point 2 throws inside run 2, so its file
        // never appears.
        Start(form, "30", "4", "3");
        QVERIFY(QFileInfo::exists(Path("broken4_30_1.hbx")));
        QVERIFY(!QFileInfo::exists(Path("broken4_30_2.hbx")));
        QCOMPARE(
            form.MessageText(), QStringLiteral("エラーによりシミュレーションを中断しました。"));
        QVERIFY(Button(form, "StartButton")->isEnabled());
    }

    void generalErrorText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // Empty text stays empty, and text ending in "." or "!" is kept. A letter, a digit or
        // Japanese at the end gets "." appended.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("letter") << "abc"
                                << "abc.";
        QTest::newRow("japanese") << "ありません"
                                  << "ありません.";
        QTest::newRow("full stop") << "done."
                                   << "done.";
        QTest::newRow("before the stop") << "wow!"
                                         << "wow!";
        QTest::newRow("digit") << "12"
                               << "12.";
    }

    void generalErrorText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(GeneralErrorText(text), shown);
    }

    void clockShowsTheJapaneseFormWhateverTheLocale_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        QTest::newRow("afternoon")
            << QDateTime(QDate(2026, 12, 12), QTime(16, 46, 9)) << "2026/12/12 16:46:09";
        QTest::newRow("padded") << QDateTime(QDate(2026, 1, 5), QTime(3, 4, 5))
                                << "2026/01/05 03:04:05";
        // At exactly midnight only the date is shown; one second later the time appears.
        QTest::newRow("midnight") << QDateTime(QDate(2024, 5, 6), QTime(0, 0, 0)) << "2024/05/06";
        QTest::newRow("a second later")
            << QDateTime(QDate(2024, 5, 6), QTime(0, 0, 1)) << "2024/05/06 00:00:01";
    }

    void clockShowsTheJapaneseFormWhateverTheLocale()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        // Switches the default locale to English (UK) to show that the clock ignores it; the old
        // default is put back at the end.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QCOMPARE(ClockText(now), text);
        TMainForm form(dialogs, shell, kSeed);
        // Date, then an optional time, since the form's clock uses the current moment.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}( \\d{2}:\\d{2}:\\d{2})?$"))
                    .match(form.ClockText())
                    .hasMatch());
        QLocale::setDefault(before);
    }

    void helpMenuAndLinksAskTheShell()
    {
        TMainForm form(dialogs, shell, kSeed);
        // Built here and handed to the form, so HelpAboutMenu shows it through the fake dialogs.
        TAboutBox about(shell, &form);
        form.SetAboutBox(&about);
        const QDir executable(QCoreApplication::applicationDirPath());

        // Five shell requests follow, in this order. JWord1 starts a helper program in the
        // executable's folder with two parameters, N3 and N4 open two pages, Label1 opens N3's
        // page again and Label2 a mail link. HelpAboutMenu makes no request and only raises
        // aboutShown.
        Menu(form, "JWord1")->trigger();
        Menu(form, "N3")->trigger();
        Menu(form, "N4")->trigger();
        about.Label1Click();
        about.Label2Click();
        Menu(form, "HelpAboutMenu")->trigger();

        QCOMPARE(shell.requests.size(), 5);
        QCOMPARE(shell.requests[0].target,
            QUrl::fromLocalFile(executable.filePath("jwv_for_QZ418260.exe")));
        QCOMPARE(shell.requests[0].parameters, (QStringList { "QZ418260", "1" }));
        QCOMPARE(shell.requests[1].target, QUrl(kHomePageUrl));
        QCOMPARE(shell.requests[2].target, QUrl(kAdPageUrl));
        QCOMPARE(shell.requests[3].target, shell.requests[1].target);
        QCOMPARE(shell.requests[4].target.scheme(), QStringLiteral("mailto"));
        QCOMPARE(dialogs.aboutShown, 1);
        QCOMPARE(about.windowTitle(), QStringLiteral("バージョン情報"));
        QCOMPARE(about.findChild<QLabel*>("Version")->text(), QStringLiteral("Version1.0.8.0"));
        QVERIFY(about.findChild<QPushButton*>("OKButton")->isDefault());
        // The program's own icon is compiled in.
        QVERIFY(!QApplication::windowIcon().isNull());
        QVERIFY(!about.findChild<QLabel*>("ProgramIcon")->pixmap().isNull());
        // The manual is kept beside the executable.
        QVERIFY(QFileInfo::exists(executable.filePath("hobrin.html")));
    }

    void markerBoxesShowAndHideTheirSeries()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "3000", "1", "1");
        // Indexed by MarkerIndex, so the order follows that enum (Matu before Tawara), not the
        // boxes' left-to-right order.
        const std::array<const char*, kMarkerCount> names { "BIGCheckBox", "REGCheckBox",
            "CherryCheckBox", "MatuCheckBox", "TawaraCheckBox", "HazureCheckBox" };
        for (std::size_t m = 0; m < kMarkerCount; ++m) {
            const auto marker = static_cast<MarkerIndex>(m);
            auto* box = form.findChild<QCheckBox*>(names[m]);
            QVERIFY(!box->isChecked());
            QVERIFY(!form.Charts()->MarkerVisible(marker));
            box->click();
            QVERIFY2(form.Charts()->MarkerVisible(marker), names[m]);
            // The state holds across the next display.
            Start(form, "500", "1", "1");
            QVERIFY(form.Charts()->MarkerVisible(marker));
            // Clicking again hides the series, so the next marker starts from the default hidden
            // state.
            box->click();
            QVERIFY(!form.Charts()->MarkerVisible(marker));
        }
    }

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
        // Each row has its own seed and its own base name, so files from one row never match
        // another row's pattern.
        TMainForm form(dialogs, shell, seed);
        dialogs.saveAnswers = { Path(QStringLiteral("same%1.hbx").arg(seed)) };
        // Two commands, so that the second starts from where the first left the machine.
        Start(form, QString::number(games), setting, QString::number(runs));
        Start(form, QString::number(games), setting, "1");
        // "?" becomes a hidden choice with setting 0; a number becomes that setting played openly.
        const SettingChoice choice
            = setting == "?" ? SettingChoice { true, 0 } : SettingChoice { false, setting.toInt() };
        // runs + 1 histories: the first command played `runs` runs and the second one more, so the
        // form's history must be the last of them.
        const std::vector<GameHistory> alone = PlayAlone(games, choice, runs + 1, seed);
        QVERIFY(form.History() == alone.back());
        // After a hidden run, the machine's setting must equal the one stored in the header.
        QCOMPARE(form.Machine().GetSetting(), form.Header().setting);
        if (runs > 1) {
            QStringList files
                = QDir(directory.path()).entryList({ QStringLiteral("same%1*_*_*.hbx").arg(seed) });
            QCOMPARE(files.size(), runs);
            for (const QString& name : files) {
                // The run number is the last '_' section up to the '.': a name ending "_3.hbx"
                // gives 3 and is compared with alone[2].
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

    void cancelLosesNothing()
    {
        QFETCH(bool, byEscape);
        TMainForm form(dialogs, shell, kSeed);
        // Shown and exposed so that the Escape key can reach an active window.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A hidden run first, so there is a hint in Label3 that the cancel must keep.
        Start(form, "20000", "?", "1");
        const GameHistory before = form.History();
        const DisplayTexts shown = Snapshot(form);
        const QString hint = form.findChild<QLabel*>("Label3")->text();

        // Enough games that the run is still going when the cancel arrives.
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
        QVERIFY(Button(form, "FlevelButton")->isEnabled());
        // Escape only reaches the form once it is the active window.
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
        // This equals the second run of a fresh replay, so the cancelled run left the machine
        // where the first run ended.
        QVERIFY(form.History() == PlayAlone(20000, { true, 0 }, 2).back());
    }

    void cancelledBatchKeepsTheFilesWritten()
    {
        // Message points: 1 the first run's, 2 to 4 the batch's first three runs.
        CancellingForm form(dialogs, shell, 4);
        Start(form, "100", "1", "1");
        const GameHistory before = form.History();
        const DisplayTexts shown = Snapshot(form);
        dialogs.saveAnswers = { Path("part.hbx") };
        // Four runs; the cancel in run 3 leaves files 1 and 2, and the message reports 2 files.
        Start(form, "400", "5", "4");

        QVERIFY(QFileInfo::exists(Path("part5_400_1.hbx")));
        QVERIFY(QFileInfo::exists(Path("part5_400_2.hbx")));
        QVERIFY(!QFileInfo::exists(Path("part5_400_3.hbx")));
        QCOMPARE(form.MessageText(),
            QStringLiteral("シミュレーションを中止しました。保存したファイルは2件です。"));
        // Two of four runs completed: 2 / 4 of 100 gives 50.
        QCOMPARE(form.findChild<QProgressBar*>("ProgressBar1")->value(), 50);
        // The batch gave back its runs' histories as it wrote them: the history and the
        // display are the ones from before the batch.
        QVERIFY(form.History() == before);
        DisplayTexts after = Snapshot(form);
        // The bar moved during the batch, so it is left out of the comparison.
        after.progress = shown.progress;
        QCOMPARE(after, shown);
    }

    void destroyingTheWindowDuringARunStopsIt()
    {
        auto form = std::make_unique<TMainForm>(dialogs, shell, kSeed);
        // So many games that the run is still going when the form is destroyed.
        Enter(*form, "200000000", "1", "1");
        form->FileStartMenuClick();
        QVERIFY(form->IsBusy());
        form.reset(); // waits for the worker, which stops at its next poll
        // A stop caused by destroying the form shows no box.
        QVERIFY(dialogs.boxes.isEmpty());
    }

    void enterStarts_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::newRow("Play数") << "PlayNumEdit";
        QTest::newRow("設定") << "FlevelComboBox";
        QTest::newRow("Sim回数") << "SimNumEdit";
        QTest::newRow("開始") << "StartButton";
    }

    void enterStarts()
    {
        QFETCH(QString, widget);
        TMainForm form(dialogs, shell, kSeed);
        Enter(form, "321", "2", "1");
        QWidget* target = form.findChild<QWidget*>(widget);
        // The setting box is editable, so Return has to go to its line edit.
        if (auto* box = qobject_cast<QComboBox*>(target))
            target = box->lineEdit();
        QTest::keyClick(target, Qt::Key_Return);
        QVERIFY(WaitIdle(form));
        QCOMPARE(NormalGames(form.History()), 321);
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーション完了"));
        QCOMPARE(Setting(form)->count(), 7); // Enter adds no item to the setting box
        QVERIFY(Button(form, "StartButton")->isDefault());
    }

    void copyPutsTheSelectedRowsWithHeadersOnTheClipboard()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "3000", "6", "1");
        const Results results = ComputeResults(form.History());
        const PlayListTexts texts(form.History());

        QAbstractItemView* plays = form.ListView(kListPlay);
        const QAbstractItemModel* model = plays->model();
        // Rows 2 to 4 and row 9, columns 0 to 6, each selected as a whole row.
        plays->selectionModel()->select(QItemSelection(model->index(2, 0), model->index(4, 6)),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        plays->selectionModel()->select(QItemSelection(model->index(9, 0), model->index(9, 6)),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keySequence(plays, QKeySequence::Copy);
        // The header line comes first, then the selected rows in row order. Cells are
        // tab-separated and every line ends in a newline.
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
        QCOMPARE(QApplication::clipboard()->text(), lines.join('\n') + '\n');
    }

    void copyOfMoreRowsThanASheetHoldsIsRefused()
    {
        TMainForm form(dialogs, shell, kSeed);
        // One million games yield more rows than kMaxCopyRows.
        Start(form, "1000000", "1", "1");
        QVERIFY(form.History().size() > kMaxCopyRows);
        // A known text shows that the refused copy left the clipboard alone.
        QApplication::clipboard()->setText("kept");
        form.SelectAllRows(kListPlay);
        form.CopyList(kListPlay);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
        QCOMPARE(dialogs.boxes.size(), 1);
        QVERIFY(dialogs.boxes[0].text.contains(QString::number(kMaxCopyRows)));
    }

    void exportedCsvReadsBackAsTheList()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "5000", "4", "1");
        const Results results = ComputeResults(form.History());

        const int progress = form.findChild<QProgressBar*>("ProgressBar1")->value();
        QVERIFY(progress > 0);
        // Each answer is a path and an index: 0 wrote CSV here, and 1 below wrote tab-separated
        // text.
        dialogs.exportAnswers = { { Path("bonus.csv"), 0 } };
        form.ExportList(kListBonus);
        // A maximum of 0 makes the bar show a busy indicator while the export runs.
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
        // A UTF-8 byte order mark; parsing starts after its three bytes.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const auto rows = ParseCsv(bytes.mid(3).toStdString());
        // One header row, then one row per bonus row.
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
        // The proposed name now lies in the folder of the previous export.
        QCOMPARE(dialogs.exportNamesShown.last(), Path("PLAY情報.csv"));
        QFile tsv(Path("plays.txt"));
        QVERIFY(tsv.open(QIODevice::ReadOnly));
        const TextTable table = form.ListTable(kListPlay);
        // TableText over every row, from 0 to rowCount.
        QCOMPARE(tsv.readAll().toStdString(), TableText(table, { { 0, table.rowCount } }));
    }

    void chartsExportAsPngAndSvg()
    {
        TMainForm form(dialogs, shell, kSeed);
        form.show();
        Start(form, "2000", "1", "1");
        // Index 0 chose PNG for the first export and index 1 chose SVG for the second.
        dialogs.exportAnswers = { { Path("slump.png"), 0 }, { Path("pie.svg"), 1 } };
        form.ExportChart(kChartSlump);
        const QImage picture(Path("slump.png"));
        // The image's pixels are the widget's size times the device pixel ratio.
        QCOMPARE(picture.size(), form.Chart(kChartSlump)->size() * picture.devicePixelRatio());
        form.ExportChart(kChartKoyaku);
        QFile svg(Path("pie.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));
        QCOMPARE(form.MessageText(), QStringLiteral("エクスポート完了"));
        // The first proposed name has no folder; the second lies in the first export's folder.
        QCOMPARE(dialogs.exportNamesShown,
            (QStringList { "スランプグラフ.png", Path("小役出現率グラフ.png") }));

        // A right click on a graph opens its menu; a right drag still scrolls.
        auto* chart = static_cast<ChartView*>(form.Chart(kChartBonus));
        const QPoint at = chart->viewport()->rect().center();
        QTest::mousePress(chart->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(chart->viewport(), Qt::RightButton, {}, at);
        auto* menu = form.findChild<QMenu*>("ChartMenu");
        QVERIFY(menu != nullptr);
        // Closed so that the menu does not outlive the test.
        menu->close();
    }

    void columnsFitTenDigitNumbers()
    {
        TMainForm form(dialogs, shell, kSeed);
        const QString path = Path("wide.hbx");
        // Header: setting 6 and 1234567890 games. The two records carry ten-digit values, one of
        // them negative.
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
            // Strictly wider than the widest text, so no digit is cut off.
            QVERIFY2(plays->Header()->sectionSize(column) > metrics.horizontalAdvance(widest),
                qPrintable(QString::number(column)));
        }
        // Users can drag a column wider.
        QCOMPARE(plays->Header()->sectionResizeMode(6), QHeaderView::Interactive);
    }

    void resizedWindowGivesListsAndGraphsTheRoom()
    {
        TMainForm form(dialogs, shell, kSeed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const auto geometry
            = [&](const char* name) { return form.findChild<QWidget*>(name)->geometry(); };
        const QRect pages = geometry("PageControl1");
        const QRect bars = geometry("SlumpChart2");
        const QRect slump = geometry("SlumpChart");
        const QRect plays = geometry("ResultListView");
        const QRect pie = geometry("KoyakuChart");
        QCOMPARE(pages, QRect(4, 76, 597, 209));
        QCOMPARE(geometry("GroupBox1"), QRect(4, 648, 597, 29));

        // 300 wider and 250 taller: the 606 × 676 client area becomes 906 × 926.
        form.resize(form.width() + 300, form.height() + 250);
        // QTRY retries, because a shown window's resize takes effect through events.
        QTRY_COMPARE(form.centralWidget()->size(), QSize(906, 926));
        // The 250 extra height is shared: the pages grow 100, SlumpChart2 moves 100 and grows 50,
        // and SlumpChart moves 150 and grows 100. Each takes all 300 of the extra width.
        QCOMPARE(geometry("PageControl1"), pages.adjusted(0, 0, 300, 100));
        QCOMPARE(geometry("SlumpChart2"), bars.adjusted(0, 100, 300, 150));
        QCOMPARE(geometry("SlumpChart"), slump.adjusted(0, 150, 300, 250));
        QCOMPARE(geometry("GroupBox1"), QRect(4, 898, 897, 29));
        QCOMPARE(geometry("ResultListView"), plays.adjusted(0, 0, 300, 100));
        // The pie chart moves right by 150 and widens by 150, ending at the same +300 right edge.
        QCOMPARE(geometry("KoyakuChart"), pie.adjusted(150, 0, 300, 100));
        // The marker boxes keep their designed place at the bottom of the client area.
        QCOMPARE(geometry("GroupBox1").bottom(), form.centralWidget()->height());
        // A window cannot be made smaller than designed.
        QCOMPARE(WindowLayout(QSize(100, 100)).SlumpChart(), QRect(4, 428, 597, 217));
    }

    void manualOpensInItsOwnWindow()
    {
        TMainForm form(dialogs, shell, kSeed);
        Menu(form, "HelpManMenu")->trigger();
        // The form keeps the manual window it opened, so the test can reach it.
        THelpWindow* help = form.Windows().Manual();
        QVERIFY(help != nullptr);
        QVERIFY(help->isVisible());
        QCOMPARE(help->source().fileName(), QStringLiteral("hobrin.html"));
        QVERIFY(help->toPlainText().contains(QStringLiteral("取扱説明書")));

        // A link inside the manual stays there; one that leaves it goes to the shell.
        help->LinkClicked(QUrl("#run"));
        QCOMPARE(help->source().fragment(), QStringLiteral("run"));
        QVERIFY(shell.requests.isEmpty());
        help->LinkClicked(QUrl(kHomePageUrl));
        QCOMPARE(shell.requests.size(), 1);
        QCOMPARE(shell.requests[0].target, QUrl(kHomePageUrl));
        QVERIFY(dialogs.boxes.isEmpty());
        // A link the shell cannot open is reported.
        shell.opens = false;
        help->LinkClicked(QUrl(kAdPageUrl));
        QCOMPARE(dialogs.boxes.size(), 1);
        QVERIFY(dialogs.boxes[0].text.contains(kAdPageUrl));
    }

    void manualIsFoundBesideOrUnderShare()
    {
        QTemporaryDir root;
        const QDir prefix(root.path());
        QVERIFY(prefix.mkpath("bin") && prefix.mkpath("share/zoruravuv"));
        const QString bin = prefix.filePath("bin");
        // With neither file present the result is empty.
        QCOMPARE(FindManual(bin), QString());
        const QString installed = prefix.filePath("share/zoruravuv/hobrin.html");
        // Opening a temporary QFile for writing creates an empty file, which is enough for
        // FindManual.
        QFile(installed).open(QIODevice::WriteOnly);
        QCOMPARE(FindManual(bin), installed);
        const QString beside = prefix.filePath("bin/hobrin.html");
        QFile(beside).open(QIODevice::WriteOnly);
        // The file beside the executable wins over the one under share.
        QCOMPARE(FindManual(bin), beside);
    }

    void exitClosesWithoutAQuestion()
    {
        TMainForm form(dialogs, shell, kSeed);
        form.show();
        Start(form, "100", "1", "1");
        // Exit closes at once, even with a finished run that was never saved.
        Menu(form, "FileExitMenu")->trigger();
        QVERIFY(!form.isVisible());
        QVERIFY(dialogs.boxes.isEmpty());
    }
};

// RunAppTest runs every private slot of MainFormTest.
int main(int argc, char** argv) { return RunAppTest<MainFormTest>(argc, argv); }

#include "main_form_test.moc"
