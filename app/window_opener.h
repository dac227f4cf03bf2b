#pragma once

#include "estimate/estimate_input.h"

#include <QPointer>
#include <functional>
#include <optional>

class Dialogs;
class QWidget;
class RunViewer;
class Shell;
class TEstimateWindow;
class TExactWindow;
class THelpWindow;

// Opens the program's other windows for the main window, which knows none of their classes:
// each is a window of its own beside `owner` (and goes with it), given what it needs as a
// callback or a small interface.
class WindowOpener
{
public:
    WindowOpener(Dialogs& dialogs, Shell& shell, QWidget* owner);

    // "分析(&A)...": a new analysis window each time, beside the others; the runs double-clicked
    // there go to `viewer`, which must outlive it.
    void OpenAnalysis(RunViewer& viewer);
    // "設定判別(&E)...": the one estimate window, made at first use, filled with the counts and
    // the bonus history of the run shown (`shownRun`, nullopt while none is).
    void OpenEstimate(const std::function<std::optional<RunEvidence>()>& shownRun);
    // "期待値(&V)...": a new 期待値 window each time, beside the others.
    void OpenExpectedValue();
    // "解析値(&X)...": the one 解析値 window, made at first use.
    void OpenExact();
    // "取扱説明書(&C)": the manual in its own window. False when the manual is not found.
    bool OpenManual();

    // The windows opened so far (null before), for tests.
    TEstimateWindow* Estimate() const;
    TExactWindow* Exact() const;
    THelpWindow* Manual() const;

private:
    Dialogs& dialogs;
    Shell& shell;
    QWidget* owner;
    QPointer<TEstimateWindow> estimate;
    QPointer<TExactWindow> exact;
    QPointer<THelpWindow> manual;
};
