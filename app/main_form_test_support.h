#pragma once

#include "app/fake_dialogs_test_util.h"
#include "app/main_form.h"
#include "simulation/simulation_run.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>
#include <vector>

// What the main window's tests share: windows that fail or cancel at a known point, a snapshot
// of everything a display shows, runs played without a window, and a fixture with the dialogs,
// the shell, a scratch folder and the moves a user makes.

inline constexpr std::uint32_t kSeed = 1234567;

// A window whose run fails at its message point (on the worker thread), on the run numbered
// `failingRun` (from 1).
class FailingForm final : public TMainForm
{
public:
    FailingForm(Dialogs& fakeDialogs, Shell& fakeShell, int failing)
        : TMainForm(fakeDialogs, fakeShell, kSeed)
        , failingRun(failing)
    {
    }

protected:
    void MessagePoint(bool hiddenSetting) override
    {
        if (++runs == failingRun)
            throw std::runtime_error("run failed");
        TMainForm::MessagePoint(hiddenSetting);
    }

private:
    int failingRun;
    int runs = 0;
};

// A window whose command is cancelled from the worker at the message point of run
// `cancelledRun` (from 1): the cancel arrives at a known point of a batch.
class CancellingForm final : public TMainForm
{
public:
    CancellingForm(Dialogs& fakeDialogs, Shell& fakeShell, int cancelled)
        : TMainForm(fakeDialogs, fakeShell, kSeed)
        , cancelledRun(cancelled)
    {
    }

protected:
    void MessagePoint(bool /*hiddenSetting*/) override
    {
        if (++runs == cancelledRun)
            Runner().Control().Cancel();
    }

private:
    int cancelledRun;
    int runs = 0;
};

// Waits until the window's command has ended.
inline bool WaitIdle(TMainForm& form)
{
    if (!form.IsBusy())
        return true;
    QSignalSpy finished(&form, &TMainForm::CommandFinished);
    return finished.wait(120000) && !form.IsBusy();
}

// Writes a simulation file of the given header and records.
inline void WriteFile(const QString& path, std::int32_t setting, std::int32_t games,
    const std::vector<std::array<std::int32_t, 10>>& records)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const auto put = [&](std::int32_t value) {
        const auto little = qToLittleEndian<qint32>(value);
        file.write(reinterpret_cast<const char*>(&little), sizeof little);
    };
    put(setting);
    put(games);
    for (const auto& record : records)
        for (const std::int32_t value : record)
            put(value);
}

inline QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Every text a results display shows, to compare two displays.
struct DisplayTexts
{
    QString summary;
    int progress = 0;
    QList<QStringList> lists;

    bool operator==(const DisplayTexts&) const = default;
};

inline QStringList ModelTexts(const QAbstractItemModel* model)
{
    QStringList texts;
    for (int c = 0; c < model->columnCount(); ++c)
        texts.push_back(model->headerData(c, Qt::Horizontal).toString());
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            texts.push_back(model->index(r, c).data().toString());
    return texts;
}

inline const QStringList kListNames { "ResultListView", "BListView", "RenListView",
    "KoyakuListView", "ModeStayListView", "RTCancelListView" };

inline const QAbstractItemModel* ListModel(const TMainForm& form, const QString& name)
{
    const auto* view = form.findChild<QAbstractItemView*>(name);
    return view ? view->model() : nullptr;
}

inline DisplayTexts Snapshot(const TMainForm& form)
{
    DisplayTexts display;
    display.summary = form.findChild<QLabel*>("ResultLabel")->text();
    display.progress = form.findChild<QProgressBar*>("ProgressBar1")->value();
    for (const QString& name : kListNames)
        display.lists.push_back(ModelTexts(ListModel(form, name)));
    return display;
}

// The history a run makes on a fresh machine with the same seed, made without a window.
inline std::vector<GameHistory> PlayAlone(
    std::int32_t games, SettingChoice setting, int runs, std::uint32_t seed = kSeed)
{
    Slot slot { RandomSource(seed) };
    std::vector<GameHistory> histories(static_cast<std::size_t>(runs));
    for (GameHistory& history : histories)
        RunSimulation(slot, games, setting, history);
    return histories;
}

inline std::int64_t NormalGames(const GameHistory& history)
{
    return std::count(history.BonusPlayHist.begin(), history.BonusPlayHist.end(), 0);
}

// Dialogs and a shell that answer at once, a scratch folder, and the inputs, buttons and menus a
// user works with.
class MainFormFixture
{
protected:
    // Fresh dialogs and shell for each test function.
    void ResetDoubles()
    {
        dialogs = FakeDialogs();
        shell = FakeShell();
    }

    QLineEdit* Edit(TMainForm& form, const char* name) { return form.findChild<QLineEdit*>(name); }
    QComboBox* Setting(TMainForm& form) { return form.findChild<QComboBox*>("FlevelComboBox"); }
    QPushButton* Button(TMainForm& form, const char* name)
    {
        return form.findChild<QPushButton*>(name);
    }
    QAction* Menu(TMainForm& form, const char* name) { return form.findChild<QAction*>(name); }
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
    void Trigger(TMainForm& form, const char* menu)
    {
        Menu(form, menu)->trigger();
        QVERIFY(WaitIdle(form));
    }
    QString Path(const QString& name) { return directory.filePath(name); }

    FakeDialogs dialogs;
    FakeShell shell;
    QTemporaryDir directory;
};
