/*
 * Checks the help and link commands, the manual window, the about box and the free functions
 * behind them. A shell double records each Open request and can be set to fail, and a dialogs
 * double records boxes and showings of the about box. Data-driven tests cover which commands
 * report what they cannot open, which paths CanRunProgram accepts, where FindManual looks, how
 * GeneralErrorText ends a message and how ClockText formats a time under a foreign locale.
 */
#include "app/about_box.h"
#include "app/app_test_util.h"
#include "app/dialogs.h"
#include "app/help_window.h"
#include "app/links.h"
#include "app/main_form.h"
#include "app/main_form_test_support.h"
#include "app/window_opener.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

// The help menu, the manual, the about box, exit, the error box's text and the clock.
class MainFormMenusTest : public QObject, protected MainFormFixture
{
    Q_OBJECT

private slots:
    void init() { ResetDoubles(); }

    void helpMenuAndLinksAskTheShell()
    {
        TMainForm form(dialogs, shell, kSeed);
        TAboutBox about(dialogs, shell, &form);
        form.SetAboutBox(&about);
        const QDir executable(QCoreApplication::applicationDirPath());

        // The installer is a program of another system: its item cannot be chosen here.
        QVERIFY(!CanRunProgram(executable.filePath("jwv_for_QZ418260.exe")));
        QVERIFY(!Menu(form, "JWord1")->isEnabled());
        Menu(form, "N3")->trigger();
        Menu(form, "N4")->trigger();
        about.Label1Click();
        about.Label2Click();
        Menu(form, "HelpAboutMenu")->trigger();

        // Four requests: the home page, the advertisement, the about box's page, which is the home
        // page again, and a mailto link; the about item shows its box through the dialogs instead.
        QCOMPARE(shell.requests.size(), 4);
        QCOMPARE(shell.requests[0].target, QUrl(kHomePageUrl));
        QCOMPARE(shell.requests[1].target, QUrl(kAdPageUrl));
        QCOMPARE(shell.requests[2].target, shell.requests[0].target);
        QCOMPARE(shell.requests[3].target.scheme(), QStringLiteral("mailto"));
        QVERIFY(dialogs.boxes.isEmpty());
        QCOMPARE(dialogs.aboutShown, 1);
        QCOMPARE(about.windowTitle(), QStringLiteral("バージョン情報"));
        QCOMPARE(about.findChild<QLabel*>("Version")->text(), QStringLiteral("Version 1.0.8.0"));
        QVERIFY(about.findChild<QPushButton*>("OKButton")->isDefault());
        // The program's own icon is compiled in.
        QVERIFY(!QApplication::windowIcon().isNull());
        QVERIFY(!about.findChild<QLabel*>("ProgramIcon")->pixmap().isNull());
        // The manual is kept beside the executable.
        QVERIFY(QFileInfo::exists(executable.filePath("hobrin.html")));
    }

    void whatCannotBeOpenedIsReported_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("named"); // what the message names
        QTest::newRow("home page") << 0 << kHomePageUrl;
        QTest::newRow("advertisement") << 1 << kAdPageUrl;
        QTest::newRow("about box page") << 2 << kHomePageUrl;
        QTest::newRow("about box mail") << 3 << kAuthorMailUrl;
        QTest::newRow("installer") << 4 << QStringLiteral("jwv_for_QZ418260.exe");
    }

    void whatCannotBeOpenedIsReported()
    {
        QFETCH(int, command);
        QFETCH(QString, named);
        TMainForm form(dialogs, shell, kSeed);
        TAboutBox about(dialogs, shell, &form);
        shell.opens = false; // no browser, no mail program
        // Commands 0 to 3 fail in the shell, while the installer, command 4, is refused earlier by
        // CanRunProgram; each case raises a single box naming its target.
        switch (command) {
        case 0:
            form.N3Click();
            break;
        case 1:
            form.N4Click();
            break;
        case 2:
            about.Label1Click();
            break;
        case 3:
            about.Label2Click();
            break;
        default:
            form.JWord1Click();
            break;
        }
        QCOMPARE(dialogs.boxes.size(), 1);
        QVERIFY2(dialogs.boxes[0].text.contains(named), qPrintable(dialogs.boxes[0].text));
        QVERIFY(dialogs.boxes[0].text.contains(QStringLiteral("ませんでした")));
    }

    void programsRunOnlyWhereTheyCan_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("runs");
        // Only an executable file without a Windows ending runs; the ending is matched in any
        // case, as setup.MSI shows.
        QTest::newRow("a program") << "tool" << true << true;
        QTest::newRow("not executable") << "tool" << false << false;
        QTest::newRow("a Windows program") << "setup.exe" << true << false;
        QTest::newRow("a Windows installer") << "setup.MSI" << true << false;
        QTest::newRow("missing") << "" << false << false;
    }

    void programsRunOnlyWhereTheyCan()
    {
        QFETCH(QString, name);
        QFETCH(bool, executable);
        QFETCH(bool, runs);
        QTemporaryDir folder;
        const QString path = name.isEmpty() ? folder.filePath("missing") : folder.filePath(name);
        if (!name.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A shell script; the owner's execute bit is added only on rows that ask for an
            // executable.
            file.write("#!/bin/sh\n");
            file.close();
            if (executable)
                QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
        }
        QCOMPARE(CanRunProgram(path), runs);
        // The temporary folder itself is refused on every row.
        QVERIFY(!CanRunProgram(folder.path())); // a folder
    }

    void manualOpensInItsOwnWindow()
    {
        TMainForm form(dialogs, shell, kSeed);
        Menu(form, "HelpManMenu")->trigger();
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
        // A prefix holding bin and share/zoruravuv, laid out as an install.
        QVERIFY(prefix.mkpath("bin") && prefix.mkpath("share/zoruravuv"));
        const QString bin = prefix.filePath("bin");
        // The manual is in neither place yet, so the result is an empty string.
        QCOMPARE(FindManual(bin), QString());
        const QString installed = prefix.filePath("share/zoruravuv/hobrin.html");
        // Opening for writing creates an empty file, and the temporary QFile closes it.
        QFile(installed).open(QIODevice::WriteOnly);
        QCOMPARE(FindManual(bin), installed);
        const QString beside = prefix.filePath("bin/hobrin.html");
        QFile(beside).open(QIODevice::WriteOnly);
        // With both present, the copy beside the executable is chosen.
        QCOMPARE(FindManual(bin), beside);
    }

    void exitClosesWithoutAQuestion()
    {
        TMainForm form(dialogs, shell, kSeed);
        form.show();
        Start(form, "100", "1", "1");
        Menu(form, "FileExitMenu")->trigger();
        // After a run, exit hides the window and no box asks first.
        QVERIFY(!form.isVisible());
        QVERIFY(dialogs.boxes.isEmpty());
    }

    void generalErrorText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const auto row = [](const char* name, const char* text, const char* shown) {
            QTest::newRow(name) << QString(text) << QString(shown);
        };
        // The rows expect a full stop after a letter, a digit or Japanese text, nothing for empty
        // text, and nothing when the text already ends in . or !.
        row("empty", "", "");
        row("letter", "abc", "abc.");
        row("japanese", "ありません", "ありません.");
        row("full stop", "done.", "done.");
        row("before the stop", "wow!", "wow!");
        row("digit", "12", "12.");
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
        const auto row = [](const char* name, QDate date, QTime time, const char* text) {
            QTest::newRow(name) << QDateTime(date, time) << QString(text);
        };
        // Months, days and times are zero-padded; a time of exactly 00:00:00 shows the date alone,
        // while 00:00:01 shows the time too.
        row("afternoon", QDate(2026, 12, 12), QTime(16, 46, 9), "2026/12/12 16:46:09");
        row("padded", QDate(2026, 1, 5), QTime(3, 4, 5), "2026/01/05 03:04:05");
        row("midnight", QDate(2024, 5, 6), QTime(0, 0, 0), "2024/05/06");
        row("a second later", QDate(2024, 5, 6), QTime(0, 0, 1), "2024/05/06 00:00:01");
    }

    void clockShowsTheJapaneseFormWhateverTheLocale()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        const QLocale before;
        // A British English default locale shows the clock does not follow the locale; the earlier
        // default is put back at the end.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QCOMPARE(ClockText(now), text);
        TMainForm form(dialogs, shell, kSeed);
        // The form's clock shows the real time, so only its shape is checked, with the time part
        // optional as at midnight.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}( \\d{2}:\\d{2}:\\d{2})?$"))
                    .match(form.ClockText())
                    .hasMatch());
        QLocale::setDefault(before);
    }
};

int main(int argc, char** argv) { return RunAppTest<MainFormMenusTest>(argc, argv); }

#include "main_form_menus_test.moc"
