// A task's daily sign-in played in the desktop shell, window and all (SDL's
// dummy video driver), against the real web service: the user installs the
// task's application from the store sheet; the operator confirms the
// install and lets a day pass; the user comes back the next day (a new run
// over the same data directory), opens the application from the install
// row, stays the counting seconds (on the clock), comes back with the home
// key, and the row reads "已签到".

#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/RVViewController.h"
#include "Journeys/JourneyTest.h"
#include "TaskHall/GameGroup.h"
#include "TaskHall/InstallButtonStyle.h"
#include "TaskHall/TaskAppCell.h"
#include "TaskHall/TaskAppSubCell.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TaskViewController.h"
#include "UI/Application.h"
#include "UI/StoreProductViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int kTaskId = 1;
constexpr const char* kScheme = "xingkongreader";
constexpr const char* kSignInTitle = "签到 +50金豆";
// The demo's "signFreshTime", and a second of margin.
constexpr double kCountingSeconds = 31;

std::shared_ptr<TaskViewController> taskHall(const WindowRun& run)
{
    return run.delegate()->wel()->task();
}

// The row of the task in one of the hall's lists, or -1.
int rowOfTask(const WindowRun& run, int list)
{
    const auto& rows = taskHall(run)->shownRows(list);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].kind() == TaskHallRow::Kind::Group && rows[row].gameGroup()->appId() == kTaskId)
            return int(row);
    }
    return -1;
}

int rowOfInstall(const WindowRun& run, int list)
{
    const auto& rows = taskHall(run)->shownRows(list);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].kind() == TaskHallRow::Kind::Install)
            return int(row);
    }
    return -1;
}

std::shared_ptr<kit::TableViewCell> revealRow(WindowRun& run, int list, int row)
{
    const auto hall = taskHall(run);
    const auto indexPath = kit::IndexPath::indexPathForRowInSection(row, hall->getCurrentSectionWithIndex(list));
    hall->tableView()->scrollToRowAtIndexPath(indexPath, kit::TableViewScrollPosition::Middle, kit::Animated::No);
    run.settle();
    return hall->tableView()->cellForRowAtIndexPath(indexPath);
}

// Opens the task in `list` and gives its install row's button.
std::shared_ptr<kit::Button> openTaskAndFindInstallButton(WindowRun& run, int list)
{
    EXPECT_TRUE(run.pumpUntil([&] { return rowOfTask(run, list) >= 0; })) << "the task is not in list " << list;
    run.click(revealRow(run, list, rowOfTask(run, list)));
    EXPECT_TRUE(run.pumpUntil([&] { return rowOfInstall(run, list) >= 0; })) << "the task did not open";
    run.settle();
    const auto cell = std::dynamic_pointer_cast<TaskAppSubCell>(revealRow(run, list, rowOfInstall(run, list)));
    return cell ? cell->installBtn() : nullptr;
}

using DesktopSignInTest = JourneyTest;

TEST_F(DesktopSignInTest, InstallFromTheStoreSheetThenNextDayOpenStayAndComeBackSignsIn)
{
    std::string user;
    {
        WindowRun& run = launch();
        ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
        const auto install = openTaskAndFindInstallButton(run, TaskViewController::kNotJoinedList);
        ASSERT_NE(install, nullptr);
        EXPECT_EQ(install->title(kit::ControlState::Normal), InstallButtonStyle::kInstallTitle);
        run.click(install);

        std::shared_ptr<kit::StoreProductViewController> sheet;
        ASSERT_TRUE(run.pumpUntil([&] {
            sheet = std::dynamic_pointer_cast<kit::StoreProductViewController>(run.presented());
            return sheet && sheet->product() && !sheet->installButton()->isHidden();
        })) << "the store sheet did not show the product";
        EXPECT_EQ(sheet->nameLabel()->text(), "星空阅读");
        run.click(sheet->installButton());
        EXPECT_TRUE(kit::Application::shared().canOpenURL(std::string(kScheme) + "://"));
        EXPECT_EQ(sheet->installButton()->title(kit::ControlState::Normal),
                  kit::StoreProductViewController::kInstalledTitle);
        run.click(sheet->cancelButton());
        ASSERT_TRUE(run.pumpUntil([&] { return !run.presented(); }));
        user = userId();
    }

    // What the ad network reports and a day going by, played by the operator.
    ASSERT_TRUE(service.admin({"complete-step", user, std::to_string(kTaskId), "1"}));
    ASSERT_TRUE(service.admin({"next-day", user}));

    // The next day the application starts again over the same data.
    WindowRun& run = launch();
    ASSERT_TRUE(kit::Application::shared().canOpenURL(std::string(kScheme) + "://")) << "the install was not kept";
    ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
    const auto signIn = openTaskAndFindInstallButton(run, TaskViewController::kJoinedList);
    ASSERT_NE(signIn, nullptr);
    ASSERT_EQ(signIn->title(kit::ControlState::Normal), kSignInTitle);

    run.click(signIn);
    ASSERT_TRUE(run.pumpUntil([] { return kit::Application::shared().state() == kit::ApplicationState::Background; }))
        << "opening the application did not leave this one";
    env.fastForwardBy(kCountingSeconds);
    run.pressKey(SDLK_F1);
    ASSERT_TRUE(run.pumpUntil([] { return kit::Application::shared().state() == kit::ApplicationState::Active; }));

    std::shared_ptr<TaskAppCell> head;
    ASSERT_TRUE(run.pumpUntil([&] {
        const int row = rowOfTask(run, TaskViewController::kJoinedList);
        if (row < 0)
            return false;
        head = std::dynamic_pointer_cast<TaskAppCell>(revealRow(run, TaskViewController::kJoinedList, row));
        return head && !head->canSign()->isHidden() && head->canSign()->text() == TaskAppCell::kSignedText;
    })) << "the row does not read " << TaskAppCell::kSignedText;
}

}
