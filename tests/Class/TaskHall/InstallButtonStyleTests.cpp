/*
 * Checks which of two styles the task button takes and how each one is drawn: the sign-in style or
 * the install-or-open style. forTask decides from the mission state, the sign-in reward, the
 * sign-in state and whether the scheme opens. forGroup reads these from a GameGroup and asks the
 * shared application whether its scheme is installed.
 */
#include "TaskHall/InstallButtonStyle.h"

#include "TaskHall/GameGroup.h"
#include "Testing/ApplicationTestScope.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = InstallButtonStyle::Kind;

// The first two rows give SignIn. Each later row changes one input of the first row: a scheme that
// does not open, mission state 0 or 3, a reward of 0 or -1, or a sign-in state of 1 or 2.
TEST(InstallButtonStyleTest, TheSignInButtonOnlyForAnOpenSignInOfAnInstalledJoinedOrFinishedTask)
{
    struct Case {
        int missionState;
        int signIn;
        int signInState;
        bool schemeOpens;
        Kind kind;
    };
    const std::vector<Case> cases{
        {1, 5, 0, true, Kind::SignIn},   {2, 5, 0, true, Kind::SignIn},   {1, 5, 0, false, Kind::Install},
        {0, 5, 0, true, Kind::Install},  {3, 5, 0, true, Kind::Install},  {1, 0, 0, true, Kind::Install},
        {1, -1, 0, true, Kind::Install}, {1, 5, 1, true, Kind::Install},  {1, 5, 2, true, Kind::Install},
    };
    for (const Case& row : cases) {
        const auto style = InstallButtonStyle::forTask(row.missionState, row.signIn, row.signInState, row.schemeOpens);
        EXPECT_EQ(style.kind(), row.kind) << row.missionState << " " << row.signIn << " " << row.signInState << " "
                                          << row.schemeOpens;
    }
}

TEST(InstallButtonStyleTest, TitlesAndBackgroundsOfBothButtons)
{
    kit::UITestEnvironment env;
    const auto button = kit::Button::create({7, 7, 306, 41});

    // The sign-in title carries the reward, 5 here. The same button is restyled, so applyTo has to
    // replace both the title and the backgrounds.
    InstallButtonStyle::forTask(1, 5, 0, true).applyTo(*button);
    EXPECT_EQ(button->title(kit::ControlState::Normal), "签到 +5金豆");
    EXPECT_EQ(button->backgroundImage(kit::ControlState::Normal)->pixelAt(0, 0), kit::Color::rgb(255, 170, 25));
    EXPECT_EQ(button->backgroundImage(kit::ControlState::Highlighted)->pixelAt(0, 0), kit::Color::rgb(249, 205, 121));

    InstallButtonStyle::forTask(1, 5, 0, false).applyTo(*button);
    EXPECT_EQ(button->title(kit::ControlState::Normal), "安装/打开");
    EXPECT_EQ(button->backgroundImage(kit::ControlState::Normal)->pixelAt(0, 0), kit::Color::rgb(112, 166, 35));
    EXPECT_EQ(button->backgroundImage(kit::ControlState::Highlighted)->pixelAt(0, 0), kit::Color::rgb(160, 210, 90));
}

TEST(InstallButtonStyleTest, AJoinedTaskShowsTheSignInButtonOnlyWhenItsApplicationIsInstalled)
{
    kit::UITestEnvironment env;
    kit::ApplicationTestScope app;
    GameGroup task;
    task.setMissionState(1);
    task.setSignIn(5);
    task.setSignInState(0);
    task.setSchemes("signinapp");

    // Until the scheme is registered as installed, the task gets the install title. Clearing the
    // scheme returns it to that title.
    EXPECT_EQ(InstallButtonStyle::forGroup(task).title(), "安装/打开");
    kit::Application::shared().addInstalledScheme("signinapp");
    EXPECT_EQ(InstallButtonStyle::forGroup(task).title(), "签到 +5金豆");
    task.setSchemes(std::nullopt);
    EXPECT_EQ(InstallButtonStyle::forGroup(task).title(), "安装/打开");
}

}
