// The commands of the main window that play, read or write: start, batch, open and save, and
// the busy state they share.
#include "app/background_job.h"
#include "app/main_form.h"
#include "app/message_texts.h"
#include "app/qt_text.h"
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
    if (busy) {
        CancelCommand();
        return;
    }
    FileStartMenuClick();
}

void TMainForm::FileStartMenuClick()
{
    // One command at a time: a start during a run would change the run.
    if (busy) {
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
    const StartRequest& request = std::get<StartRequest>(checked);
    if (request.runs == 1)
        StartRun(request);
    else
        StartBatch(request);
}

void TMainForm::StartRun(const StartRequest& request)
{
    RememberDisplay();
    // The worker plays on a copy of the machine and builds a new history beside the shown
    // one; the window takes both only when the run is complete, so a cancel or an error
    // leaves the machine, the history and every display as they were.
    struct State
    {
        Slot slot;
        std::shared_ptr<GameHistory> history;
        ShownRun shown;
    };
    auto state = std::make_shared<State>(State { slot, nullptr, {} });
    const bool hidden = request.setting.hidden;
    SetLabel3Text(hidden ? kHiddenSettingHint : QString());
    ProgressBar1->setValue(0);
    progressView = [this, request] {
        const RunControl::Progress progress = job->Progress();
        ProgressBar1->setValue(ProgressPosition(progress, request));
        SetMessage(progress.normalGames >= request.games
                ? kComputingText
                : FromStd(ProgressText(progress, request)));
    };

    RunBusyCommand(
        FromStd(ProgressText({}, request)), kRunFailedText, true,
        [this, state, request, hidden](RunControl& control) {
            auto next = std::make_shared<GameHistory>();
            if (!::RunSimulation(
                    state->slot, request.games, request.setting, *next,
                    [this, hidden] { MessagePoint(hidden); }, &control))
                return;
            state->history = next;
            state->shown = PrepareShownRun(std::move(next));
        },
        [this, state, request] {
            if (!state->shown.display || job->CancelRequested()) {
                SetLabel3Text(hintBeforeCommand);
                ProgressBar1->setValue(progressBeforeCommand);
                SetMessage(FromStd(CancelledText(request, 0)));
                return;
            }
            slot = state->slot;
            history = state->history;
            header = { slot.GetSetting(), slot.normalGames };
            ShowDisplay(state->shown);
            SetMessage(kFinishedText);
        });
}

void TMainForm::StartBatch(const StartRequest& request)
{
    // Without a chosen name nothing is played or written.
    if (!dialogs.RunSaveDialog(this, saveDialog)) {
        SetMessage(kBatchCancelledText);
        return;
    }
    struct State
    {
        Slot slot;
        std::shared_ptr<GameHistory> history = std::make_shared<GameHistory>();
        RunHeader header;
        BatchResult result = BatchResult::Cancelled;
        std::int32_t filesWritten = 0;
    };
    auto state = std::make_shared<State>();
    state->slot = slot;
    RememberDisplay();
    const std::string base = PathToStd(saveDialog.fileName);
    const bool hidden = request.setting.hidden;
    SetLabel3Text(hidden ? kHiddenSettingHint : QString());
    ProgressBar1->setValue(0);
    progressView = [this, request] {
        const RunControl::Progress progress = job->Progress();
        ProgressBar1->setValue(ProgressPosition(progress, request));
        SetMessage(FromStd(ProgressText(progress, request)));
    };

    RunBusyCommand(
        FromStd(ProgressText({}, request)), kRunFailedText, true,
        [this, state, request, base, hidden](RunControl& control) {
            BatchCallbacks callbacks;
            callbacks.writeFile
                = [](const std::string& path, const RunHeader& runHeader, const GameHistory& runs) {
                      return WriteSimulationFile(path, runHeader, runs).ok;
                  };
            callbacks.messagePoint = [this, hidden] { MessagePoint(hidden); };
            callbacks.control = &control;
            // The batch plays into a history of its own: the displays keep reading the one
            // they show.
            state->result = ::RunBatchSimulation(
                state->slot, request, base, *state->history, state->header, callbacks);
            state->filesWritten = control.Read().runsFinished;
        },
        [this, state, request] {
            // The machine and history are those of the last run played. After a cancel the
            // machine goes on from the last run whose file was written (the files hold those
            // runs); the batch gave back its histories, so the history stays as it was.
            if (state->result != BatchResult::Cancelled) {
                slot = state->slot;
                history = state->history;
                header = state->header;
            } else if (state->filesWritten > 0) {
                slot = state->slot;
            }
            ProgressBar1->setValue(BatchProgress(state->filesWritten, request.runs));
            switch (state->result) {
            case BatchResult::Completed:
                SetMessage(kFinishedText);
                break;
            case BatchResult::WriteFailed:
                SetMessage(kBatchFailedText);
                break;
            case BatchResult::Cancelled:
                SetMessage(FromStd(CancelledText(request, state->filesWritten)));
                break;
            }
        });
}

void TMainForm::FileOpenMenuClick()
{
    if (busy) {
        QApplication::beep();
        return;
    }
    // Cancelling changes nothing.
    if (!dialogs.RunOpenDialog(this, openDialog))
        return;

    struct State
    {
        ReadFileResult file;
        ShownRun shown;
    };
    auto state = std::make_shared<State>();
    const std::string path = PathToStd(openDialog.fileName);
    const MemoryBudget budget(SystemAvailableMemory());
    progressView = nullptr;
    RememberDisplay();
    RunBusyCommand(
        kLoadingText, kLoadFailedText, true,
        [state, path, budget](RunControl& control) {
            state->file = ReadSimulationFile(path, budget);
            if (!state->file.status.ok || control.CancelRequested())
                return;
            state->shown = PrepareShownRun(
                std::make_shared<const GameHistory>(std::move(state->file.history)));
        },
        [this, state] {
            if (job->CancelRequested()) {
                SetMessage(kLoadCancelledText);
                return;
            }
            if (!state->file.status.ok) {
                // Nothing changes: the previous history and display stay.
                SetMessage(FromStd(state->file.status.message));
                if (state->file.failure == ReadFailure::kNotSimulationFile)
                    dialogs.ShowInputError(this, FromStd(state->file.status.message));
                return;
            }
            history = std::const_pointer_cast<GameHistory>(state->shown.display->history);
            header = state->file.header;
            FlevelComboBox->setCurrentText(QString::number(header.setting));
            PlayNumEdit->setText(QString::number(header.normalGames));
            ShowDisplay(state->shown);
            SetMessage(kLoadedText);
        });
}

bool TMainForm::ShowReplayedRun(std::shared_ptr<GameHistory> replayed, const RunHeader& runHeader)
{
    if (busy || !replayed)
        return false;
    auto display = std::make_shared<ShownRun>();
    progressView = nullptr;
    RememberDisplay();
    RunBusyCommand(
        kComputingText, kRunFailedText, false,
        [display, replayed](RunControl&) { *display = PrepareShownRun(replayed); },
        [this, display, replayed, runHeader] {
            history = replayed;
            header = runHeader;
            FlevelComboBox->setCurrentText(QString::number(header.setting));
            PlayNumEdit->setText(QString::number(header.normalGames));
            ShowDisplay(*display);
            SetMessage(kFinishedText);
        });
    return true;
}

void TMainForm::FileSaveMenuClick()
{
    if (busy) {
        QApplication::beep();
        return;
    }
    if (!dialogs.RunSaveDialog(this, saveDialog))
        return;
    SaveTo(saveDialog.fileName);
}

void TMainForm::SaveTo(const QString& path)
{
    // The header of the history itself: a run's setting and games, or an opened file's own.
    auto result = std::make_shared<FileResult>();
    progressView = nullptr;
    RememberDisplay();
    RunBusyCommand(
        kSavingText, kSaveFailedText, false,
        [result, saved = std::shared_ptr<const GameHistory>(history), values = header,
            file = PathToStd(path)](
            RunControl&) { *result = WriteSimulationFile(file, values, *saved); },
        [this, result] { SetMessage(result->ok ? kSavedText : FromStd(result->message)); });
}

void TMainForm::RunBusyCommand(const QString& busyText, const QString& failedText, bool cancellable,
    std::function<void(RunControl&)> work, std::function<void()> finish)
{
    if (busy || !job->Start(std::move(work)))
        return;
    pendingFinish = std::move(finish);
    pendingFailedText = failedText;
    SetBusy(true, cancellable);
    SetMessage(busyText);
    if (!progressView) {
        // Without counts to show, the bar tells that the window is at work.
        ProgressBar1->setRange(0, 0);
    }
}

void TMainForm::RememberDisplay()
{
    hintBeforeCommand = Label3->text();
    progressBeforeCommand = ProgressBar1->value();
}

void TMainForm::CommandEnded()
{
    std::function<void()> finish = std::move(pendingFinish);
    pendingFinish = nullptr;
    progressView = nullptr;
    if (ProgressBar1->maximum() == 0) {
        ProgressBar1->setRange(0, 100);
        ProgressBar1->setValue(progressBeforeCommand);
    }
    SetBusy(false, false);
    // An error that escaped the command, there or here, returns the window to idle and is
    // reported; nothing unwinds through the event loop.
    QString error;
    bool failed = job->Failed();
    if (failed) {
        error = job->ErrorText();
    } else {
        try {
            finish();
        } catch (const std::bad_alloc&) {
            failed = true;
            error = kOutOfMemoryText;
        } catch (const std::exception& e) {
            failed = true;
            error = QString::fromUtf8(e.what());
        }
    }
    if (failed) {
        // What the command had changed on the way goes back; the shown results stay.
        SetLabel3Text(hintBeforeCommand);
        ProgressBar1->setValue(progressBeforeCommand);
        SetMessage(pendingFailedText);
        ShowCommandError(error);
    }
    emit CommandFinished();
}

void TMainForm::SetBusy(bool busyNow, bool cancellable)
{
    busy = busyNow;
    for (QWidget* input :
        std::initializer_list<QWidget*> { PlayNumEdit, FlevelComboBox, SimNumEdit })
        input->setEnabled(!busy);
    for (QAction* command : { FileOpenMenu, FileStartMenu, FileExportMenu->menuAction() })
        command->setEnabled(!busy);
    FileSaveMenu->setEnabled(!busy && resultsShown);
    StartButton->setText(busy ? kCancelText : kStartText);
    StartButton->setEnabled(!busy || cancellable);
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TMainForm::CancelCommand()
{
    if (!busy || !StartButton->isEnabled())
        return;
    job->Cancel();
    StartButton->setEnabled(false);
    SetMessage(kCancellingText);
}
