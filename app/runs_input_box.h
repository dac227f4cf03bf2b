#pragma once

#include "runs/runs_inputs.h"

#include <QGroupBox>
#include <array>
#include <cstdint>

class Dialogs;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

// The boxes a window that plays many runs asks them with, in one group box "条件": Play数,
// 試行回数, 設定 (1 to 6, ?, 全設定, 設定配分 with its six weights and their presets), シード with
// the seed used and a button that copies it, スレッド数 (every core, up to the runs' limit, at
// first), and the start button (開始; 中止 while the runs play). The window adds its own rows below
// (Grid, RowCount) and reads the texts as typed; the core checks them.
class RunsInputBox : public QGroupBox
{
    Q_OBJECT
public:
    RunsInputBox(const QString& games, const QString& runs, QWidget* parent = nullptr);

    RunsInputTexts Texts() const;
    // Puts texts in the boxes, as if typed (weights as well, whatever the setting).
    void SetTexts(const RunsInputTexts& texts);
    // The seed of the runs shown; an empty box when none.
    void ShowUsedSeed(std::uint32_t seed);
    void ClearUsedSeed();
    // While runs play every box is disabled and the start button says 中止, enabled while the
    // runs can still be stopped.
    void SetBusy(bool busy, bool canCancel);

    // The grid the window's own rows go into, below RowCount() rows, over Columns() columns.
    QGridLayout* Grid() const { return grid; }
    int RowCount() const;
    int Columns() const { return columns; }
    QPushButton* StartButton() const { return startButton; }

signals:
    // The start button was clicked (開始 or 中止).
    void StartClicked();
    // Enter was pressed in a box: start the runs.
    void StartRequested();

private:
    void SettingChanged();
    void ApplyPreset(int preset);
    void CopyUsedSeed();

    QGridLayout* grid;
    int columns = 0;
    bool busy = false;
    QLineEdit* gamesEdit;
    QLineEdit* runsEdit;
    QComboBox* settingComboBox;
    std::array<QLineEdit*, 6> weightEdits {};
    QComboBox* presetComboBox;
    QLineEdit* seedEdit;
    QLineEdit* usedSeedEdit;
    QPushButton* seedCopyButton;
    QLineEdit* threadsEdit;
    QPushButton* startButton;
};

// Says why the runs' boxes were refused: a text that is not an integer in the general error box,
// as the main window does, any other refusal in the "エラー" box.
void ShowRunsInputRejection(Dialogs& dialogs, QWidget* window, const RunsInputRejection& rejection);
