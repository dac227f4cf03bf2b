// The commands of the main window that play, read or write: start, batch, open and save, and
// the busy state they share.
#include "app/command_runner.h"
#include "app/export_files.h"
#include "app/main_form.h"
#include "app/message_texts.h"
#include "app/qt_text.h"
#include "output/output_file.h"
#include "results/results.h"
#include "simfile/simulation_file.h"
#include "simulation/background_run.h"
#include "simulation/batch.h"
#include "simulation/memory_budget.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <new>
#include <variant>

namespace {

const QString kFinishedText = QStringLiteral("シミュレーション完了");
const QString kBatchFailedText = QStringLiteral("エラーにより強制終了しました。");
const QString kBatchCancelledText = QStringLiteral("シミュレーションを中止しました。");
const QString kRunFailedText = QStringLiteral("エラーによりシミュレーションを中断しました。");
const QString kSavingText = QStringLiteral("シミュレーションファイルを保存中・・・");
const QString kSavedText = QStringLiteral("シミュレーションファイルに保存完了");
const QString kSaveFailedText = QStringLiteral("エラーにより保存を中断しました。");
const QString kLoadingText = QStringLiteral("シミュレーションファイルを読み込み中・・・");
const QString kLoadedText = QStringLiteral("シミュレーションファイルの読み込み完了");
const QString kLoadedShortText = QStringLiteral("読み込み完了。");
const QString kLoadCancelledText = QStringLiteral("読み込みを中止しました。");
const QString kLoadFailedText = QStringLiteral("エラーにより読み込みを中断しました。");
const QString kHiddenSettingHint = QStringLiteral("終了時に設定が確認できます。");

} // namespace

void TMainForm::ShowCommandError(const QString& text)
{
    dialogs.ShowGeneralError(this, GeneralErrorText(text));
}

void TMainForm::StartButtonClic()
{
    // During a command the button is "中止".
    if (runner->IsBusy()) {
        CancelCommand();
        return;
    }
    FileStartMenuClick();
}

void TMainForm::FileStartMenuClick()
{
    // One command at a time: a start during a run would change the run.
    if (runner->IsBusy()) {
        QApplication::beep();
        return;
    }
    const auto checked
        = CheckStartInputs(ToStd(PlayNumEdit->text()), ToStd(FlevelComboBox->currentText()),
            ToStd(SimNumEdit->text()), MemoryBudget(SystemAvailableMemory()));
    if (const auto* rejection = std::get_if<StartRejection>(&checked)) {
        using Kind = StartRejection::Kind;
        if (rejection->kind == Kind::PlayNumNotInteger
            || rejection->kind == Kind::SimNumNotInteger) {
            ShowCommandError(FromStd(rejection->message));
            return;
        }
        dialogs.ShowInputError(this, FromStd(rejection->message));
        SetMessage(QString());
        return;
    }
    const auto& request = std::get<StartRequest>(checked);
    if (request.runs == 1)
        StartRun(request);
    else
        StartBatch(request);
}

CommandRunner::Command TMainForm::BusyCommand(const QString& busyText, const QString& failedText,
    bool cancellable, std::function<void()> progress)
{
    RememberDisplay();
    return { busyText, failedText, cancellable, std::move(progress), [this] { RestoreDisplay(); } };
}

void TMainForm::StartRun(const StartRequest& request)
{
    // The worker plays on a copy of the machine and builds a new history beside the shown
    // one; the window takes both only when the run is complete, so a cancel or an error
    // leaves the machine, the history and every display as they were.
    struct Played
    {
        Slot slot;
        std::shared_ptr<GameHistory> history;
        ShownRun shown;
    };
    const bool hidden = request.setting.hidden;
    auto command
        = BusyCommand(FromStd(ProgressText({}, request)), kRunFailedText, true, [this, request] {
              const RunControl::Progress progress = runner->Control().Run().Read();
              ProgressBar1->setValue(ProgressPosition(progress, request));
              SetMessage(progress.normalGames >= request.games
                      ? kComputingText
                      : FromStd(ProgressText(progress, request)));
          });
    SetLabel3Text(hidden ? kHiddenSettingHint : QString());
    ProgressBar1->setValue(0);
    runner->Start(
        command,
        [this, machine = slot, request, hidden](JobControl& control) {
            Played played { machine, std::make_shared<GameHistory>(), {} };
            if (::RunSimulation(
                    played.slot, request.games, request.setting, *played.history,
                    [this, hidden] { MessagePoint(hidden); }, &control.Run()))
                played.shown = PrepareShownRun(played.history);
            return played;
        },
        [this, request](const Played& played) {
            if (!played.shown.display || runner->Control().CancelRequested()) {
                RestoreDisplay();
                SetMessage(FromStd(CancelledText(request, 0)));
                return;
            }
            slot = played.slot;
            history = played.history;
            header = { slot.GetSetting(), slot.normalGames };
            ShowDisplay(played.shown);
            SetMessage(kFinishedText);
        });
}

void TMainForm::StartBatch(const StartRequest& request)
{
    // Without a chosen name nothing is played or written. The runs' files have names of their
    // own, so the dialog does not ask about replacing the name chosen.
    saveDialog.askBeforeReplacing = false;
    if (!dialogs.RunSaveDialog(this, saveDialog)) {
        SetMessage(kBatchCancelledText);
        return;
    }
    struct Played
    {
        Slot slot;
        BatchResult result = BatchResult::Cancelled;
        std::int32_t filesWritten = 0;
    };
    const std::string base = PathToStd(saveDialog.fileName);
    const bool hidden = request.setting.hidden;
    auto command
        = BusyCommand(FromStd(ProgressText({}, request)), kRunFailedText, true, [this, request] {
              const RunControl::Progress progress = runner->Control().Run().Read();
              ProgressBar1->setValue(ProgressPosition(progress, request));
              SetMessage(FromStd(ProgressText(progress, request)));
          });
    SetLabel3Text(hidden ? kHiddenSettingHint : QString());
    ProgressBar1->setValue(0);
    runner->Start(
        command,
        [this, machine = slot, request, base, hidden](JobControl& control) {
            Played played;
            played.slot = machine;
            BatchCallbacks callbacks;
            // A run's name that leads to a pipe is a file that cannot be written.
            callbacks.writeFile
                = [](const std::string& path, const RunHeader& runHeader, const GameHistory& runs) {
                      return !IsPipe(path) && WriteSimulationFile(path, runHeader, runs).ok;
                  };
            callbacks.messagePoint = [this, hidden] { MessagePoint(hidden); };
            callbacks.control = &control.Run();
            // The batch plays into a history of its own, gone with the batch: the window goes
            // on showing (and saving) the run it showed.
            GameHistory runs;
            RunHeader last;
            played.result = ::RunBatchSimulation(played.slot, request, base, runs, last, callbacks);
            played.filesWritten = control.Run().Read().runsFinished;
            return played;
        },
        [this, request](const Played& played) {
            // The machine is that of the last run played; after a cancel, of the last run whose
            // file was written (the files hold those runs). The run shown stays, and 保存 writes
            // it: the batch's runs are in their files.
            if (played.result != BatchResult::Cancelled || played.filesWritten > 0)
                slot = played.slot;
            ProgressBar1->setValue(BatchProgress(played.filesWritten, request.runs));
            switch (played.result) {
            case BatchResult::Completed:
                SetMessage(kFinishedText);
                break;
            case BatchResult::WriteFailed:
                SetMessage(kBatchFailedText);
                break;
            case BatchResult::Cancelled:
                SetMessage(FromStd(CancelledText(request, played.filesWritten)));
                break;
            }
        });
}

void TMainForm::FileOpenMenuClick()
{
    if (runner->IsBusy()) {
        QApplication::beep();
        return;
    }
    // Cancelling changes nothing.
    if (!dialogs.RunOpenDialog(this, openDialog))
        return;

    struct Opened
    {
        ReadFileResult file;
        ShownRun shown;
    };
    runner->Start(
        BusyCommand(kLoadingText, kLoadFailedText, true),
        [path = PathToStd(openDialog.fileName), budget = MemoryBudget(SystemAvailableMemory())](
            JobControl& control) {
            Opened opened;
            opened.file = ReadSimulationFile(path, budget);
            if (opened.file.status.ok && !control.CancelRequested())
                opened.shown = PrepareShownRun(
                    std::make_shared<const GameHistory>(std::move(opened.file.history)));
            return opened;
        },
        [this](const Opened& opened) {
            if (runner->Control().CancelRequested()) {
                SetMessage(kLoadCancelledText);
                return;
            }
            if (!opened.file.status.ok) {
                // Nothing changes: the previous history and display stay.
                SetMessage(FromStd(opened.file.status.message));
                if (opened.file.failure == ReadFailure::kNotSimulationFile)
                    dialogs.ShowInputError(this, FromStd(opened.file.status.message));
                return;
            }
            history = opened.shown.display->history;
            header = opened.file.header;
            // The setting is known: the hint of a hidden one no longer applies.
            SetLabel3Text(QString());
            FlevelComboBox->setCurrentText(QString::number(header.setting));
            PlayNumEdit->setText(QString::number(header.normalGames));
            ShowDisplay(opened.shown);
            // A file cut short shows the records it holds whole, and says what it left out.
            SetMessage(opened.file.ignoredBytes == 0
                    ? kLoadedText
                    : kLoadedShortText + FromStd(IgnoredBytesText(opened.file.ignoredBytes)));
        });
}

void TMainForm::ShowResults()
{
    // The displays are emptied first, so that the previous results are released before the new
    // ones are built: a long run is never held twice.
    if (runner->IsBusy())
        return;
    ClearDisplays();
    runner->Start(
        BusyCommand(kComputingText, kRunFailedText, false),
        [shownHistory = history](JobControl&) { return PrepareShownRun(shownHistory); },
        [this](const ShownRun& run) {
            ShowDisplay(run);
            SetMessage(kFinishedText);
        });
}

bool TMainForm::CanShowRun() const { return !runner->IsBusy(); }

bool TMainForm::ShowRun(const ShownRun& run, const RunHeader& runHeader)
{
    if (!CanShowRun() || !run.display)
        return false;
    history = run.display->history;
    header = runHeader;
    SetLabel3Text(QString());
    FlevelComboBox->setCurrentText(QString::number(header.setting));
    PlayNumEdit->setText(QString::number(header.normalGames));
    ShowDisplay(run);
    SetMessage(kFinishedText);
    raise();
    activateWindow();
    return true;
}

void TMainForm::FileSaveMenuClick()
{
    if (runner->IsBusy()) {
        QApplication::beep();
        return;
    }
    saveDialog.askBeforeReplacing = true;
    if (!dialogs.RunSaveDialog(this, saveDialog))
        return;
    SaveTo(saveDialog.fileName);
}

void TMainForm::SaveTo(const QString& path)
{
    if (const std::optional<QString> refusal = PipeRefusal(path)) {
        SetMessage(*refusal);
        return;
    }
    // The header of the history itself: a run's setting and games, or an opened file's own.
    runner->Start(
        BusyCommand(kSavingText, kSaveFailedText, false),
        [saved = std::shared_ptr<const GameHistory>(history), values = header,
            file = PathToStd(path)](
            JobControl&) { return WriteSimulationFile(file, values, *saved); },
        [this](const FileResult& result) {
            SetMessage(result.ok ? kSavedText : FromStd(result.message));
        });
}

void TMainForm::RememberDisplay()
{
    hintBeforeCommand = Label3->text();
    progressBeforeCommand = ProgressBar1->value();
}

void TMainForm::RestoreDisplay()
{
    SetLabel3Text(hintBeforeCommand);
    ProgressBar1->setValue(progressBeforeCommand);
}

void TMainForm::SetBusy(bool busy)
{
    // Without counts to show, the bar tells that the window is at work, and shows its position
    // again afterwards.
    if (busy && !runner->ShowsProgress()) {
        progressBeforeBusy = ProgressBar1->value();
        ProgressBar1->setRange(0, 0);
    }
    if (!busy && ProgressBar1->maximum() == 0) {
        ProgressBar1->setRange(0, 100);
        ProgressBar1->setValue(progressBeforeBusy);
    }
    for (QWidget* input :
        std::initializer_list<QWidget*> { PlayNumEdit, FlevelComboBox, SimNumEdit })
        input->setEnabled(!busy);
    for (QAction* command : { FileOpenMenu, FileStartMenu, FileExportMenu->menuAction() })
        command->setEnabled(!busy);
    FileSaveMenu->setEnabled(!busy && resultsShown);
    StartButton->setText(busy ? kCancelText : kStartText);
    StartButton->setEnabled(!busy || runner->CanCancel());
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TMainForm::CancelCommand()
{
    if (runner->Cancel())
        StartButton->setEnabled(false);
}
