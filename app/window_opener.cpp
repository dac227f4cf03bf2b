/*
 * Creates the program's secondary windows as children of the owner widget. The analysis and
 * expected-value windows are new on every call. The estimate, exact and help windows are made once
 * and held in QPointer fields, which become null when a window is destroyed, so a later call
 * builds a fresh one; each is then shown and brought to the front.
 */
#include "app/window_opener.h"

#include "app/analysis_window.h"
#include "app/estimate_window.h"
#include "app/exact_window.h"
#include "app/expected_window.h"
#include "app/help_window.h"
#include "estimate/shipped_model.h"

#include <QCoreApplication>

namespace {

void BringToFront(QWidget* window)
{
    // show alone does not lift a window that is already open behind others; raise and
    // activateWindow bring it forward and give it focus.
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

WindowOpener::WindowOpener(Dialogs& dialogsToUse, Shell& shellToUse, QWidget* ownerToUse)
    : dialogs(dialogsToUse)
    , shell(shellToUse)
    , owner(ownerToUse)
{
}

void WindowOpener::OpenAnalysis(RunViewer& viewer)
{
    (new TAnalysisWindow(dialogs, &viewer, owner))->show();
}

void WindowOpener::OpenEstimate(const std::function<std::optional<RunEvidence>()>& shownRun)
{
    if (estimate == nullptr)
        estimate = new TEstimateWindow(ShippedSettingModel(), shownRun, owner);
    // This runs on every opening, not only the first, so a reused window picks up the run that is
    // shown now.
    estimate->TakeShownRun();
    BringToFront(estimate);
}

void WindowOpener::OpenExpectedValue() { (new TExpectedValueWindow(dialogs, owner))->show(); }

void WindowOpener::OpenExact()
{
    if (exact == nullptr)
        exact = new TExactWindow(dialogs, owner);
    BringToFront(exact);
}

TEstimateWindow* WindowOpener::Estimate() const { return estimate; }

TExactWindow* WindowOpener::Exact() const { return exact; }

THelpWindow* WindowOpener::Manual() const { return manual; }

bool WindowOpener::OpenManual()
{
    const QString path = FindManual(QCoreApplication::applicationDirPath());
    // No window is made when the manual cannot be found.
    if (path.isEmpty())
        return false;
    if (manual == nullptr)
        manual = new THelpWindow(dialogs, shell, owner);
    manual->ShowManual(path);
    BringToFront(manual);
    return true;
}
