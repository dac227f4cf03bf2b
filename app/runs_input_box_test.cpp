/*
 * Checks the runs' input box from outside, finding its boxes by object name as a window's tests
 * would, and reading them back through Texts, Grid and the signals. Each test builds its own box;
 * the data-driven ones run once per preset and once per setting and busy case. The clipboard is
 * the system's, so the seed test puts a known text there first.
 */
#include "app/app_test_util.h"
#include "app/qt_text.h"
#include "app/runs_input_box.h"
#include "runs/runs_request.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Every name the tests use must match one the box sets; Q_ASSERT stops a debug build on a missing
// one rather than failing on a null pointer later.
QLineEdit* Edit(const RunsInputBox& box, const QString& name)
{
    auto* edit = box.findChild<QLineEdit*>(name);
    Q_ASSERT(edit != nullptr);
    return edit;
}

QComboBox* Setting(const RunsInputBox& box) { return box.findChild<QComboBox*>("SettingComboBox"); }
QComboBox* Presets(const RunsInputBox& box) { return box.findChild<QComboBox*>("PresetComboBox"); }

// `i` counts from 0, the names from 1: weight 0 is WeightEdit1.
QString Weight(const RunsInputBox& box, std::size_t i)
{
    return Edit(box, QStringLiteral("WeightEdit%1").arg(i + 1))->text();
}

} // namespace

class RunsInputBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void startsWithTheWindowsTextsAndEveryCore();
    void eachTextComesFromItsOwnBox();
    void aPresetFillsTheSixWeights_data();
    void aPresetFillsTheSixWeights();
    void theWeightsAnswerOnlyToAMixWhileIdle_data();
    void theWeightsAnswerOnlyToAMixWhileIdle();
    void busyDisablesTheBoxesAndTurnsTheButton();
    void theSeedUsedIsShownAndCopied();
    void enterInABoxAsksToStart();
    void theWindowsRowsGoBelowTheBoxesOwn();
};

// A box as the window first builds it: the two texts passed in, 全設定, an empty seed, every weight
// 1, no seed used, and 開始 as the default button.
void RunsInputBoxTest::startsWithTheWindowsTextsAndEveryCore()
{
    RunsInputBox box(QStringLiteral("1234"), QStringLiteral("56"));
    const RunsInputTexts texts = box.Texts();
    QCOMPARE(texts.games, std::string("1234"));
    QCOMPARE(texts.runs, std::string("56"));
    QCOMPARE(texts.setting, std::string(kAllSettingsText));
    QCOMPARE(texts.seed, std::string());
    // The tools' default: the cores, within the limit the runs accept.
    QCOMPARE(texts.threads, std::to_string(DefaultRunThreads()));
    for (const std::string& weight : texts.weights)
        QCOMPARE(weight, std::string("1"));
    QVERIFY(Edit(box, "UsedSeedEdit")->text().isEmpty());
    QVERIFY(!box.findChild<QPushButton*>("SeedCopyButton")->isEnabled());
    QCOMPARE(box.StartButton()->text(), QStringLiteral("開始"));
    QVERIFY(box.StartButton()->isDefault());
}

// Types a distinct text in every box, reads them all back, then puts them into a second box, so a
// text that lands in the wrong field or box shows.
void RunsInputBoxTest::eachTextComesFromItsOwnBox()
{
    // Ties each box's object name to the RunsInputTexts member it fills, through a pointer to
    // member, and to the text typed in it.
    struct Field
    {
        const char* box;
        std::string RunsInputTexts::*text;
        const char* typed;
    };
    const Field fields[] = {
        { "PlayNumEdit", &RunsInputTexts::games, "11" },
        { "RunsEdit", &RunsInputTexts::runs, "22" },
        { "SeedEdit", &RunsInputTexts::seed, "44" },
        { "ThreadsEdit", &RunsInputTexts::threads, "55" },
    };
    // Six different weights, so a swap of two boxes is caught.
    const std::array<std::string, 6> weights { "30", "31", "32", "33", "34", "35" };
    RunsInputBox box { QString(), QString() };
    for (const Field& field : fields)
        Edit(box, field.box)->setText(field.typed);
    // Chosen as a user would before typing weights; Texts reads the weights whatever the setting.
    Setting(box)->setCurrentText(QStringLiteral("設定配分"));
    for (std::size_t i = 0; i < weights.size(); ++i)
        Edit(box, QStringLiteral("WeightEdit%1").arg(i + 1))->setText(FromStd(weights[i]));
    const RunsInputTexts texts = box.Texts();
    for (const Field& field : fields)
        QCOMPARE(texts.*field.text, std::string(field.typed));
    QCOMPARE(texts.setting, std::string(kSettingMixText));
    QCOMPARE(texts.weights, weights);

    // Put into another box, the same texts in the same boxes.
    RunsInputBox other { QString(), QString() };
    other.SetTexts(texts);
    for (const Field& field : fields)
        QCOMPARE(Edit(other, field.box)->text(), QString::fromUtf8(field.typed));
    QCOMPARE(Setting(other)->currentText(), QStringLiteral("設定配分"));
    for (std::size_t i = 0; i < weights.size(); ++i)
        QCOMPARE(Weight(other, i), FromStd(weights[i]));
}

// One row per preset, named by the preset, so a failure says which.
void RunsInputBoxTest::aPresetFillsTheSixWeights_data()
{
    QTest::addColumn<int>("preset");
    for (std::size_t p = 0; p < kSettingMixPresets.size(); ++p)
        QTest::newRow(std::string(kSettingMixPresets[p].name).c_str()) << static_cast<int>(p);
}

void RunsInputBoxTest::aPresetFillsTheSixWeights()
{
    QFETCH(int, preset);
    RunsInputBox box { QString(), QString() };
    Setting(box)->setCurrentText(QStringLiteral("設定配分"));
    // Every weight starts at 9, so the comparison shows that the preset wrote each box rather than
    // the box keeping an earlier text.
    for (std::size_t i = 0; i < 6; ++i)
        Edit(box, QStringLiteral("WeightEdit%1").arg(i + 1))->setText("9");
    QComboBox* presets = Presets(box);
    QCOMPARE(presets->count(), static_cast<int>(kSettingMixPresets.size()));
    QCOMPARE(presets->itemText(preset),
        FromStd(kSettingMixPresets[static_cast<std::size_t>(preset)].name));
    presets->setCurrentIndex(preset);
    // Emitted by hand: setCurrentIndex does not emit activated, which QComboBox sends only for a
    // user's choice, and ApplyPreset listens to activated.
    emit presets->activated(preset);
    const auto& weights = kSettingMixPresets[static_cast<std::size_t>(preset)].weights;
    for (std::size_t i = 0; i < weights.size(); ++i)
        QCOMPARE(Weight(box, i), QString::number(weights[i]));
}

// Weights and presets are enabled only with 設定配分 and not busy; busy is tried with a mix, the other
// settings idle.
void RunsInputBoxTest::theWeightsAnswerOnlyToAMixWhileIdle_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("設定配分, idle") << QStringLiteral("設定配分") << false << true;
    QTest::newRow("設定配分, busy") << QStringLiteral("設定配分") << true << false;
    QTest::newRow("全設定") << QStringLiteral("全設定") << false << false;
    QTest::newRow("設定6") << QStringLiteral("6") << false << false;
    QTest::newRow("?") << QStringLiteral("?") << false << false;
}

void RunsInputBoxTest::theWeightsAnswerOnlyToAMixWhileIdle()
{
    QFETCH(QString, setting);
    QFETCH(bool, busy);
    QFETCH(bool, enabled);
    RunsInputBox box { QString(), QString() };
    // Chosen from another choice, so that the change is seen whatever the first one was.
    Setting(box)->setCurrentText(
        setting == QStringLiteral("設定配分") ? QStringLiteral("1") : QStringLiteral("設定配分"));
    Setting(box)->setCurrentText(setting);
    // canCancel is true here and plays no part in the weights.
    box.SetBusy(busy, true);
    for (std::size_t i = 0; i < 6; ++i)
        QCOMPARE(Edit(box, QStringLiteral("WeightEdit%1").arg(i + 1))->isEnabled(), enabled);
    QCOMPARE(Presets(box)->isEnabled(), enabled);
}

// Walks the button through three states: playing and able to stop, stop asked, idle again.
void RunsInputBoxTest::busyDisablesTheBoxesAndTurnsTheButton()
{
    RunsInputBox box { QString(), QString() };
    const QStringList edits { "PlayNumEdit", "RunsEdit", "SeedEdit", "ThreadsEdit" };
    box.SetBusy(true, true);
    QCOMPARE(box.StartButton()->text(), QStringLiteral("中止"));
    QVERIFY(box.StartButton()->isEnabled());
    for (const QString& name : edits)
        QVERIFY2(!Edit(box, name)->isEnabled(), qPrintable(name));
    QVERIFY(!Setting(box)->isEnabled());

    // Once 中止 is asked, the button waits, disabled.
    box.SetBusy(true, false);
    QCOMPARE(box.StartButton()->text(), QStringLiteral("中止"));
    QVERIFY(!box.StartButton()->isEnabled());

    box.SetBusy(false, false);
    QCOMPARE(box.StartButton()->text(), QStringLiteral("開始"));
    QVERIFY(box.StartButton()->isEnabled());
    for (const QString& name : edits)
        QVERIFY2(Edit(box, name)->isEnabled(), qPrintable(name));
    QVERIFY(Setting(box)->isEnabled());
}

void RunsInputBoxTest::theSeedUsedIsShownAndCopied()
{
    RunsInputBox box { QString(), QString() };
    // A text that is not the seed, so the compare after the click proves the copy happened.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    auto* copy = box.findChild<QPushButton*>("SeedCopyButton");
    // The largest 32-bit seed, expected back as it is and not as a negative number.
    box.ShowUsedSeed(4294967295u);
    QCOMPARE(Edit(box, "UsedSeedEdit")->text(), QStringLiteral("4294967295"));
    QVERIFY(Edit(box, "UsedSeedEdit")->isReadOnly());
    QVERIFY(copy->isEnabled());
    // The seed box as typed is not the seed used.
    QVERIFY(Edit(box, "SeedEdit")->text().isEmpty());
    copy->click();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("4294967295"));

    box.ClearUsedSeed();
    QVERIFY(Edit(box, "UsedSeedEdit")->text().isEmpty());
    QVERIFY(!copy->isEnabled());
}

void RunsInputBoxTest::enterInABoxAsksToStart()
{
    RunsInputBox box(QStringLiteral("100"), QStringLiteral("2"));
    QSignalSpy requested(&box, &RunsInputBox::StartRequested);
    QSignalSpy clicked(&box, &RunsInputBox::StartClicked);
    for (const char* name : { "PlayNumEdit", "RunsEdit", "SeedEdit", "ThreadsEdit" })
        QTest::keyClick(Edit(box, name), Qt::Key_Return);
    // The setting box has the focus, not its line: the key is sent where the user's goes.
    QTest::keyClick(Setting(box), Qt::Key_Return);
    // Five: the four line edits and the setting box, with no click of the button.
    QCOMPARE(requested.size(), 5);
    QCOMPARE(clicked.size(), 0);

    // A weight box does not start the runs; the button says it was clicked, whatever it says.
    Setting(box)->setCurrentText(QStringLiteral("設定配分"));
    QTest::keyClick(Edit(box, "WeightEdit1"), Qt::Key_Return);
    box.StartButton()->click();
    QCOMPARE(requested.size(), 5);
    QCOMPARE(clicked.size(), 1);
}

void RunsInputBoxTest::theWindowsRowsGoBelowTheBoxesOwn()
{
    RunsInputBox box { QString(), QString() };
    QGridLayout* grid = box.Grid();
    // Two rows, the boxes' own and the 設定配分 row, and as many columns as the box reports; a
    // window's rows added later go below these.
    QCOMPARE(grid->rowCount(), box.RowCount());
    QCOMPARE(grid->columnCount(), box.Columns());
    // The start button ends the first row, and the 設定配分 row spans it.
    int row = -1;
    int column = -1;
    int rows = 0;
    int columns = 0;
    // The row and column come back through the out parameters; the span counts are read only to
    // fill the call.
    grid->getItemPosition(grid->indexOf(box.StartButton()), &row, &column, &rows, &columns);
    QCOMPARE(row, 0);
    QCOMPARE(column, box.Columns() - 1);
}

int main(int argc, char** argv) { return RunAppTest<RunsInputBoxTest>(argc, argv); }

#include "runs_input_box_test.moc"
