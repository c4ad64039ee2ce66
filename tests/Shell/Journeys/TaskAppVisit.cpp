/*
 * Plays, at the window, the two visits a person makes to a task's application from the task hall:
 * the install from the store sheet, and a later sign-in. Both use TaskHallRows to find the task's
 * install button, then click and pump the run until the expected screen or state shows. Each
 * returns an AssertionFailure naming the first thing that did not show, so callers can wrap them
 * in ASSERT_TRUE. The sign-in looks in the joined list and expects the installed scheme, so it
 * follows an install.
 */
#include "Journeys/TaskAppVisit.h"

#include "Journeys/TaskHallRows.h"
#include "Journeys/WindowRun.h"
#include "TaskHall/InstallButtonStyle.h"
#include "TaskHall/TaskAppCell.h"
#include "TaskHall/TaskViewController.h"
#include "UI/Application.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/StoreProductViewController.h"

#include <SDL.h>

#include <memory>

::testing::AssertionResult TaskAppVisit::installFromStoreSheet(WindowRun& run, const Task& task)
{
    const auto install =
        TaskHallRows::openTaskAndFindInstallButton(run, TaskViewController::kNotJoinedList, task.id);
    if (!install)
        return ::testing::AssertionFailure() << "task " << task.id << " shows no install row";
    // A row with any other title means the task is not in the state this step plays, so the step
    // stops before clicking.
    if (install->title(kit::ControlState::Normal) != InstallButtonStyle::kInstallTitle)
        return ::testing::AssertionFailure() << "the install row reads " << install->title(kit::ControlState::Normal);
    run.click(install);

    std::shared_ptr<kit::StoreProductViewController> sheet;
    // The sheet is read from run.presented() on each pump because it only appears after the click.
    // It counts as shown once it has a product and a visible install button.
    if (!run.pumpUntil([&] {
            sheet = std::dynamic_pointer_cast<kit::StoreProductViewController>(run.presented());
            return sheet && sheet->product() && !sheet->installButton()->isHidden();
        }))
        return ::testing::AssertionFailure() << "the store sheet did not show the product";
    if (sheet->nameLabel()->text() != task.storeName)
        return ::testing::AssertionFailure() << "the store sheet shows " << sheet->nameLabel()->text();
    run.click(sheet->installButton());
    // The install is judged by whether the scheme can be opened. The button's title then checks
    // that the sheet shows it as installed too.
    if (!kit::Application::shared().canOpenURL(task.scheme + "://"))
        return ::testing::AssertionFailure() << task.scheme << " is not installed";
    if (sheet->installButton()->title(kit::ControlState::Normal) != kit::StoreProductViewController::kInstalledTitle)
        return ::testing::AssertionFailure() << "the sheet's button does not read installed";
    // Cancelling and waiting until nothing is presented leaves the hall on top for whatever step
    // follows.
    run.click(sheet->cancelButton());
    if (!run.pumpUntil([&] { return !run.presented(); }))
        return ::testing::AssertionFailure() << "the store sheet did not close";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TaskAppVisit::signInFromInstallRow(WindowRun& run, const Task& task,
                                                             const std::string& signInTitle, double countingSeconds)
{
    const auto signIn = TaskHallRows::openTaskAndFindInstallButton(run, TaskViewController::kJoinedList, task.id);
    if (!signIn)
        return ::testing::AssertionFailure() << "task " << task.id << " shows no install row in the joined list";
    if (signIn->title(kit::ControlState::Normal) != signInTitle)
        return ::testing::AssertionFailure() << "the install row reads " << signIn->title(kit::ControlState::Normal);

    run.click(signIn);
    if (!run.pumpUntil([] { return kit::Application::shared().state() == kit::ApplicationState::Background; }))
        return ::testing::AssertionFailure() << "opening the application did not leave this one";
    // The counting seconds pass on the run's clock while this application is in the background.
    run.letTimePass(countingSeconds);
    // F1 is pressed as the home key; the failure below names it so.
    run.pressKey(SDLK_F1);
    if (!run.pumpUntil([] { return kit::Application::shared().state() == kit::ApplicationState::Active; }))
        return ::testing::AssertionFailure() << "the home key did not bring the application back";

    std::shared_ptr<TaskAppCell> head;
    if (!run.pumpUntil([&] {
            // The row index is looked up afresh on every pump instead of being kept. A list that
            // has changed since the return is searched again rather than read at a stale row.
            const int row = TaskHallRows::rowOfTask(run, TaskViewController::kJoinedList, task.id);
            if (row < 0)
                return false;
            head = std::dynamic_pointer_cast<TaskAppCell>(
                TaskHallRows::revealRow(run, TaskViewController::kJoinedList, row));
            return head && !head->canSign()->isHidden() && head->canSign()->text() == TaskAppCell::kSignedText;
        }))
        return ::testing::AssertionFailure() << "the row does not read " << TaskAppCell::kSignedText;
    return ::testing::AssertionSuccess();
}
