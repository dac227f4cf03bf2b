/*
 * Drives a TMainForm through its file commands, with doubled dialogs and shell. It checks saved
 * files on disk by size and byte for byte, the history and display after an open, and the messages
 * shown. Queued answers in dialogs play the user's choices, and an empty QString plays a cancelled
 * dialog. A saved run is an 8-byte header followed by one 40-byte record per history entry, so
 * sizes are checked as 8 + 40 × entries. A batch is started with a run count above one and writes
 * one file per run, named from the chosen file, the setting, the games and the run number.
 */
#include "app/app_test_util.h"
#include "app/main_form.h"
#include "app/main_form_test_support.h"
#include "results/results.h"
#include "simfile/simulation_file.h"
#include "simulation/batch.h"
#include "simulation/start_check.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <sys/stat.h>

// The simulation files: saving and opening a run, and batches that write one file per run.
class MainFormFilesTest : public QObject, protected MainFormFixture
{
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function, so each test starts with fresh doubles.
    void init() { ResetDoubles(); }

    void saveAndOpenRestoreTheRun()
    {
        TMainForm form(dialogs, shell, kSeed);
        // One run of 1500 games at setting 3; the checks after the open read these same values
        // back from the file.
        Start(form, "1500", "3", "1");
        const GameHistory played = form.History();
        const DisplayTexts shown = Snapshot(form);

        const QString path = Path("run.hbx");
        dialogs.saveAnswers = { path };
        Trigger(form, "FileSaveMenu");
        // A real name to start with, and the dialog asks before it replaces a file.
        QCOMPARE(dialogs.saveNamesShown, QStringList { "zoruravuv.hbx" });
        QVERIFY(dialogs.saveAskedBeforeReplacing);
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーションファイルに保存完了"));
        // Header plus one 40-byte record per history entry: a history of 10 entries would give 8 +
        // 400 = 408 bytes.
        QCOMPARE(QFileInfo(path).size(), qint64(8 + 40 * played.size()));

        // A different run replaces the history first, so the open below is seen to bring the saved
        // run back rather than leave it in place.
        Start(form, "100", "5", "1");
        QVERIFY(!(form.History() == played));

        dialogs.openAnswers = { path };
        Trigger(form, "FileOpenMenu");
        // The open dialog is offered only the *.hbx pattern.
        QCOMPARE(dialogs.openNamesShown, QStringList { "*.hbx" });
        QVERIFY(form.History() == played);
        // Setting and game count come back from the file, not from the later run of 100 games at
        // setting 5.
        QCOMPARE(Setting(form)->currentText(), QStringLiteral("3"));
        QCOMPARE(Edit(form, "PlayNumEdit")->text(), QStringLiteral("1500"));
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーションファイルの読み込み完了"));
        QVERIFY(Button(form, "StartButton")->isEnabled());
        // Every displayed text matches the snapshot taken before saving, so lists and labels are
        // rebuilt from the file alone.
        QCOMPARE(Snapshot(form), shown);
        // The machine keeps the last run played.
        Button(form, "FlevelButton")->click();
        // The file's setting 3 is on display, yet the button brings back 5, the setting of the run
        // played after the save.
        QCOMPARE(Setting(form)->currentText(), QStringLiteral("5"));
    }

    void aCutFileOpensAndSaysWhatItLeftOut()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "300", "4", "1");
        const GameHistory played = form.History();
        const QString path = Path("cut.hbx");
        dialogs.saveAnswers = { path };
        Trigger(form, "FileSaveMenu");
        // Cutting 7 bytes leaves the last 40-byte record with 33 bytes, which is why the message
        // names 33 and one entry fewer comes back.
        QVERIFY(QFile::resize(path, QFileInfo(path).size() - 7));
        // Another run first, so the shortened history seen afterwards can only have come from the
        // file.
        Start(form, "50", "1", "1");

        dialogs.openAnswers = { path };
        Trigger(form, "FileOpenMenu");
        QCOMPARE(form.History().size(), played.size() - 1);
        QCOMPARE(form.MessageText(),
            QStringLiteral("読み込み完了。末尾の33バイトは途中で切れた記録のため無視しました。"));
        // A whole file says nothing more.
        dialogs.saveAnswers = { Path("whole.hbx") };
        // The form saves its now shortened history whole and reopens it; with no ignored bytes the
        // plain completion message is shown.
        Trigger(form, "FileSaveMenu");
        dialogs.openAnswers = { Path("whole.hbx") };
        Trigger(form, "FileOpenMenu");
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーションファイルの読み込み完了"));
    }

    void savingAnOpenedFileWritesItsOwnHeader()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "300", "5", "1");
        const QString opened = Path("opened.hbx");
        dialogs.saveAnswers = { opened };
        form.FileSaveMenuClick();
        QVERIFY(WaitIdle(form));
        // A run of 80 games at setting 2 comes in between, so a header taken from it would differ
        // from the opened file's.
        Start(form, "80", "2", "1");

        dialogs.openAnswers = { opened };
        form.FileOpenMenuClick();
        QVERIFY(WaitIdle(form));
        const QString saved = Path("saved-again.hbx");
        dialogs.saveAnswers = { saved };
        form.FileSaveMenuClick();
        QVERIFY(WaitIdle(form));
        QCOMPARE(dialogs.saveNamesShown.last(), opened); // the dialog remembers its name

        QFile a(opened);
        QFile b(saved);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // Equal bytes mean the second file's header carries the opened file's setting 5 and 300
        // games, not the 80-game run at setting 2 played in between.
        QCOMPARE(b.readAll(), a.readAll());
    }

    void cancelledOrFailedFileCommandsChangeNothing()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "400", "1", "1");
        const QString path = Path("cancel.hbx");
        dialogs.saveAnswers = { path };
        form.FileSaveMenuClick();
        QVERIFY(WaitIdle(form));
        dialogs.openAnswers = { path };
        form.FileOpenMenuClick();
        QVERIFY(WaitIdle(form));
        // The baseline is the reopened file, so every later step is compared with a state that
        // came from disk.
        const GameHistory before = form.History();
        const DisplayTexts shown = Snapshot(form);

        // Cancelling the open dialog does not read the last file again.
        QFile file(path);
        // Emptying the file means any reread would show up as a changed history or display.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.close();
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

        // A pipe without a writer is refused at once, not waited for; nothing changes.
        const QString pipe = Path("pipe.hbx");
        // mkfifo returns 0 on success; with no writer on the FIFO, a plain open for reading would
        // block.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        dialogs.openAnswers = { pipe };
        form.FileOpenMenuClick();
        QVERIFY(WaitIdle(form));
        QVERIFY(form.History() == before);
        QCOMPARE(Snapshot(form), shown);
        QVERIFY(form.MessageText().contains(QStringLiteral("を開けませんでした: パイプです")));
        QVERIFY(Button(form, "StartButton")->isEnabled());

        // A file that is not a simulation file is refused in a message box; nothing changes.
        const QString image = Path("image.png");
        QFile png(image);
        QVERIFY(png.open(QIODevice::WriteOnly));
        // The content starts with the PNG signature followed by 305 filler bytes, so the file
        // exists and reads, and only its content can be refused.
        png.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(305, 'x'));
        png.close();
        // Cleared so the count below sees only boxes raised by this open.
        dialogs.boxes.clear();
        dialogs.openAnswers = { image };
        form.FileOpenMenuClick();
        QVERIFY(WaitIdle(form));
        QVERIFY(form.History() == before);
        QCOMPARE(Snapshot(form), shown);
        QCOMPARE(dialogs.boxes.size(), 1);
        QVERIFY(dialogs.boxes[0].text.contains("シミュレーションファイルではありません"));
        QCOMPARE(Edit(form, "PlayNumEdit")->text(), QStringLiteral("400"));
        QVERIFY(form.MessageText() != QStringLiteral("シミュレーションファイルの読み込み完了"));
        QVERIFY(Button(form, "StartButton")->isEnabled());

        // A save that fails says so instead of reporting success, and writes nothing.
        const QString unwritable = Path("no-such-folder/run.hbx");
        dialogs.saveAnswers = { unwritable };
        form.FileSaveMenuClick();
        QVERIFY(WaitIdle(form));
        QVERIFY(!QFileInfo::exists(unwritable));
        QVERIFY(form.MessageText() != QStringLiteral("シミュレーションファイルに保存完了"));
        // The failure message names the file.
        QVERIFY(form.MessageText().contains("run.hbx"));

        // Cancelling the save dialog writes nothing.
        const QString message = form.MessageText();
        dialogs.saveAnswers = { QString() };
        form.FileSaveMenuClick();
        QVERIFY(WaitIdle(form));
        // The message from the failed save is kept: a cancelled save reports neither success nor
        // failure.
        QCOMPARE(form.MessageText(), message);
    }

    void openingAShortFileShowsAnEmptyRun()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "100", "1", "1");
        const QString path = Path("header-only.hbx");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two little-endian 32-bit values: 6, then 0x012C = 44 + 256 = 300.
        const char header[8] = { 6, 0, 0, 0, 0x2c, 0x01, 0, 0 }; // setting 6, 300 games
        file.write(header, sizeof header);
        file.close();

        dialogs.openAnswers = { path };
        form.FileOpenMenuClick();
        QVERIFY(WaitIdle(form));
        // With no records after the header the history is empty, yet the header's setting and
        // count still reach the controls.
        QVERIFY(form.History().empty());
        QCOMPARE(Setting(form)->currentText(), QStringLiteral("6"));
        QCOMPARE(Edit(form, "PlayNumEdit")->text(), QStringLiteral("300"));
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーションファイルの読み込み完了"));
        QVERIFY(Button(form, "StartButton")->isEnabled());
        QCOMPARE(ListModel(form, "ResultListView")->rowCount(), 0);
        QCOMPARE(ListModel(form, "BListView")->rowCount(), 0);
        // The result label shows the summary ComputeResults gives an empty history.
        QCOMPARE(form.findChild<QLabel*>("ResultLabel")->text(),
            Text(ComputeResults(GameHistory {}).summary));
    }

    void batchWritesOneFilePerRun()
    {
        TMainForm form(dialogs, shell, kSeed);
        const DisplayTexts before = Snapshot(form);
        // The answer is queued before Start because a batch asks for one file name and builds each
        // run's name from it.
        dialogs.saveAnswers = { Path("batch.hbx") };
        Start(form, "50", "2", "3");

        // The bar ends at 100 after the last of the three runs.
        QCOMPARE(form.findChild<QProgressBar*>("ProgressBar1")->value(), 100);
        QCOMPARE(form.MessageText(), QStringLiteral("シミュレーション完了"));
        QVERIFY(Button(form, "StartButton")->isEnabled());

        // PlayAlone gives the histories of the same three runs of 50 games, against which each
        // file's size is checked.
        const std::vector<GameHistory> runs = PlayAlone(50, { false, 2 }, 3);
        for (int i = 1; i <= 3; ++i) {
            // Run i from batch.hbx at setting 2 with 50 games is named batch2_50_i.hbx, so the
            // last is batch2_50_3.hbx.
            const QString name = Path(QStringLiteral("batch2_50_%1.hbx").arg(i));
            QVERIFY2(QFileInfo::exists(name), qPrintable(name));
            QCOMPARE(QFileInfo(name).size(),
                qint64(8 + 40 * runs[static_cast<std::size_t>(i - 1)].size()));
        }
        // A batch shows no results and leaves saving as it was: nothing is shown, so there is
        // nothing to save.
        QVERIFY(form.History().empty());
        QVERIFY(!dialogs.saveAskedBeforeReplacing); // the runs' files have names of their own
        DisplayTexts after = Snapshot(form);
        // The bar is the one text a batch may change, so it is copied over before comparing.
        after.progress = before.progress;
        QCOMPARE(after, before);
        QVERIFY(!Menu(form, "FileSaveMenu")->isEnabled());
    }

    void saveAfterABatchWritesTheRunShown()
    {
        TMainForm form(dialogs, shell, kSeed);
        // The run on display before the batch is saved first, as the reference for the save made
        // after it.
        Start(form, "200", "3", "1");
        const DisplayTexts shown = Snapshot(form);
        dialogs.saveAnswers = { Path("shown.hbx") };
        Trigger(form, "FileSaveMenu");
        dialogs.saveAnswers = { Path("batch.hbx") };
        Start(form, "150", "5", "2");
        // Setting 5, 150 games, run 2 of 2.
        QVERIFY(QFileInfo::exists(Path("batch5_150_2.hbx")));

        // The window still shows the run from before the batch, and 保存 writes that run.
        DisplayTexts after = Snapshot(form);
        after.progress = shown.progress;
        QCOMPARE(after, shown);
        dialogs.saveAnswers = { Path("after.hbx") };
        Trigger(form, "FileSaveMenu");
        QFile before(Path("shown.hbx"));
        QFile saved(Path("after.hbx"));
        QVERIFY(before.open(QIODevice::ReadOnly) && saved.open(QIODevice::ReadOnly));
        // Equal bytes show the save after the batch wrote the displayed run, not one of the
        // batch's runs.
        QCOMPARE(saved.readAll(), before.readAll());
        // The machine goes on from the batch's last run.
        Button(form, "FlevelButton")->click();
        // The window still shows setting 3 from the earlier run, but the button brings back 5,
        // where the batch left the machine.
        QCOMPARE(Setting(form)->currentText(), QStringLiteral("5"));
    }

    void pipesAreRefusedNotWaitedFor()
    {
        // Nothing reads the pipe: opening it to write would wait for ever. Every command that
        // writes refuses it at once and says why; the window stays idle.
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "100", "2", "1");
        const QString pipe = Path("pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString refused
            = QStringLiteral("ファイル「%1」に保存できませんでした: パイプです。").arg(pipe);

        dialogs.saveAnswers = { pipe };
        form.FileSaveMenuClick();
        // IsBusy is false straight after the click, with no wait, so the refusal leaves no work
        // running.
        QVERIFY(!form.IsBusy());
        QCOMPARE(form.MessageText(), refused);

        dialogs.exportAnswers = { { pipe, 0 } };
        // A list export and a chart export give the same refusal text as the save.
        form.ExportList(kListBonus);
        QVERIFY(!form.IsBusy());
        QCOMPARE(form.MessageText(), refused);

        dialogs.exportAnswers = { { pipe, 0 } };
        form.ExportChart(kChartSlump);
        QCOMPARE(form.MessageText(), refused);

        // A batch whose run's file would be a pipe stops there.
        const QString base = Path("p.hbx");
        // Only run 1's name is a FIFO; the batch stops on it, so run 2's file is never created.
        QCOMPARE(::mkfifo(QFile::encodeName(Path("p2_30_1.hbx")).constData(), 0600), 0);
        dialogs.saveAnswers = { base };
        Start(form, "30", "2", "2");
        QCOMPARE(form.MessageText(), QStringLiteral("エラーにより強制終了しました。"));
        QVERIFY(!QFileInfo::exists(Path("p2_30_2.hbx")));
    }

    void onlyTheSaveDialogAsksBeforeReplacing_data()
    {
        // save picks the dialog's accept mode, ask sets the state's askBeforeReplacing, and
        // confirms is whether overwrite confirmation ends up on.
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<bool>("confirms");
        QTest::newRow("save") << true << true << true;
        QTest::newRow("batch") << true << false << false;
        QTest::newRow("open") << false << true << false;
    }

    void onlyTheSaveDialogAsksBeforeReplacing()
    {
        QFETCH(bool, save);
        QFETCH(bool, ask);
        QFETCH(bool, confirms);
        QFileDialog dialog;
        FileDialogState state;
        state.askBeforeReplacing = ask;
        SetUpFileDialog(dialog, state, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // The open row sets ask and still expects no confirmation; the batch row saves but does
        // not ask, and gets none either.
        QCOMPARE(!dialog.testOption(QFileDialog::DontConfirmOverwrite), confirms);
        QCOMPARE(dialog.nameFilters(), QStringList { "Zoruravuvファイル (*.hbx)" });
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
        // 33 matches one of three runs done, a third of 100 in whole numbers.
        QCOMPARE(form.findChild<QProgressBar*>("ProgressBar1")->value(), 33);
        const std::vector<GameHistory> runs = PlayAlone(20, { false, 2 }, 2);
        const ReadFileResult first
            = ReadSimulationFile(Path("stop2_20_1.hbx").toStdString(), MemoryBudget(1ull << 40));
        QVERIFY(first.status.ok);
        // The first file reads back with the history PlayAlone gives for run 1.
        QVERIFY(first.history == runs[0]);
        QVERIFY(!QFileInfo::exists(Path("stop2_20_3.hbx")));
        // The run whose file failed was played: the machine goes on from it.
        Slot alone { RandomSource(kSeed) };
        // Two runs of 20 games on a fresh Slot with the same seed give the machine state the form
        // must have, counting the run whose file failed.
        for (int run = 0; run < 2; ++run) {
            GameHistory history;
            RunSimulation(alone, 20, { false, 2 }, history);
        }
        QCOMPARE(form.Machine().normalGames, alone.normalGames);
        QVERIFY(form.History().empty());
    }

    void cancellingTheBatchDialogPlaysNothing()
    {
        TMainForm form(dialogs, shell, kSeed);
        Start(form, "60", "1", "1");
        const GameHistory before = form.History();
        const std::int32_t games = form.Machine().normalGames;
        // An empty answer cancels the batch's file dialog.
        dialogs.saveAnswers = { QString() };
        Start(form, "70", "3", "2");

        // The batch's dialog was shown once, offering the default name.
        QCOMPARE(dialogs.saveNamesShown, QStringList { "zoruravuv.hbx" });
        QVERIFY(form.History() == before);
        // Normal games and setting are still those of the 60-game run at setting 1, so no game of
        // the batch was played.
        QCOMPARE(form.Machine().normalGames, games);
        QCOMPARE(form.Machine().GetSetting(), 1);
        // No file carries the batch's setting 3 and 70 games in its name.
        QCOMPARE(QDir(directory.path()).entryList({ "*3_70_*" }, QDir::Files), QStringList());
        QVERIFY(form.MessageText() != QStringLiteral("シミュレーション完了"));
        QVERIFY(Button(form, "StartButton")->isEnabled());
    }

    void aBatchThatFailsKeepsItsEarlierFiles()
    {
        // Given 2, FailingForm lets run 1's file be written and not run 2's, and the interruption
        // message is shown.
        FailingForm form(dialogs, shell, 2);
        dialogs.saveAnswers = { Path("broken.hbx") };
        Start(form, "30", "4", "3");
        QVERIFY(QFileInfo::exists(Path("broken4_30_1.hbx")));
        QVERIFY(!QFileInfo::exists(Path("broken4_30_2.hbx")));
        QCOMPARE(
            form.MessageText(), QStringLiteral("エラーによりシミュレーションを中断しました。"));
        QVERIFY(Button(form, "StartButton")->isEnabled());
    }

    void cancelledBatchKeepsTheFilesWritten()
    {
        // Message points: 1 the first run's, 2 to 4 the batch's first three runs.
        CancellingForm form(dialogs, shell, 4);
        Start(form, "100", "1", "1");
        const GameHistory before = form.History();
        const DisplayTexts shown = Snapshot(form);
        dialogs.saveAnswers = { Path("part.hbx") };
        // Four runs of 400 games at setting 5; the cancel comes during the batch's third run,
        // after two files are written.
        Start(form, "400", "5", "4");

        QVERIFY(QFileInfo::exists(Path("part5_400_1.hbx")));
        QVERIFY(QFileInfo::exists(Path("part5_400_2.hbx")));
        QVERIFY(!QFileInfo::exists(Path("part5_400_3.hbx")));
        QCOMPARE(form.MessageText(),
            QStringLiteral("シミュレーションを中止しました。保存したファイルは2件です。"));
        // Two of four runs done: 100 × 2 / 4 = 50.
        QCOMPARE(form.findChild<QProgressBar*>("ProgressBar1")->value(), 50);
        // The batch gave back its runs' histories as it wrote them: the history and the
        // display are the ones from before the batch.
        QVERIFY(form.History() == before);
        DisplayTexts after = Snapshot(form);
        after.progress = shown.progress;
        QCOMPARE(after, shown);
    }
};

int main(int argc, char** argv) { return RunAppTest<MainFormFilesTest>(argc, argv); }

#include "main_form_files_test.moc"
