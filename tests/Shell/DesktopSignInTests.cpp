// A task's daily sign-in played in the desktop shell, window and all (SDL's
// dummy video driver), against the real web service: the user installs the
// task's application from the store sheet; the operator confirms the
// install and lets a day pass; the user comes back the next day (a new run
// over the same data directory), opens the application from the install
// row, stays the counting seconds (on the clock), comes back with the home
// key, and the row reads "已签到".

#include "Application/AppMilestones.h"
#include "Journeys/JourneyTest.h"
#include "Journeys/TaskAppVisit.h"
#include "UI/Application.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const TaskAppVisit::Task kTask{.id = 1, .scheme = "xingkongreader", .storeName = "星空阅读"};
constexpr const char* kSignInTitle = "签到 +50金豆";
// The demo's "signFreshTime", and a second of margin.
constexpr double kCountingSeconds = 31;

using DesktopSignInTest = JourneyTest;

TEST_F(DesktopSignInTest, InstallFromTheStoreSheetThenNextDayOpenStayAndComeBackSignsIn)
{
    std::string user;
    {
        WindowRun& run = launch();
        ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
        ASSERT_TRUE(TaskAppVisit::installFromStoreSheet(run, kTask));
        user = userId();
    }

    // What the ad network reports and a day going by, played by the operator.
    ASSERT_TRUE(service.admin({"complete-step", user, std::to_string(kTask.id), "1"}));
    ASSERT_TRUE(service.admin({"next-day", user}));

    // The next day the application starts again over the same data.
    WindowRun& run = launch();
    ASSERT_TRUE(kit::Application::shared().canOpenURL(kTask.scheme + "://")) << "the install was not kept";
    ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
    ASSERT_TRUE(TaskAppVisit::signInFromInstallRow(run, kTask, kSignInTitle, kCountingSeconds));
}

}
