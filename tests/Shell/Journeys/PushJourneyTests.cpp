// Each push the service sends opens the screen it names, whether it starts
// the application or reaches it while it runs. The user has used the
// application before (signed in, so registered for pushes); then, for each
// payload, the push starts the application: its screen shows on top once
// the launch pause is over. Back on the tabs, the same push arriving while
// the application is in front only clears the badge; sent to the
// background with the home key, the push opened from outside brings the
// application back with its screen on top.

#include "ActivityCentre/GuessViewController.h"
#include "ActivityCentre/TakePartDetailViewController.h"
#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Community/ShowPostsDetailViewController.h"
#include "Journeys/JourneyTest.h"
#include "PrizeExchange/GoodsDetailsController.h"
#include "PrizeExchange/RewardListViewController.h"
#include "UI/Application.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"
#include "support/Application/ShownViews.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// What a push names, by its one key, and what its screen shows once open:
// the screen's title and, where the push names something of the demo's,
// that thing's own text as the service gives it.
struct PushCase {
    const char* key;
    int value;
    const char* title;
    std::optional<const char*> namedText;
};

// The demo's first prize (its name), first daily activity (its text) and
// first show-off post (its author).
const PushCase kPushCases[] = {
    {"fh", 1, RewardListViewController::kTitle, std::nullopt},
    {"lt", 1, GuessViewController::kTitle, std::nullopt},
    {"jp", 1, GoodsDetailsController::kTitle, "视频会员周卡"},
    {"hd", 1, TakePartDetailViewController::kTitle,
     "每天打开 Marvik 签到一次，连续签到满七天有额外金豆奖励。\n在下面晒出你的签到天数，和大家一起坚持吧！"},
    {"sd", 1, ShowPostsDetailViewController::kTitle, "金豆小达人"},
};

kit::Value payloadOf(const PushCase& push)
{
    kit::Value payload = kit::Value::dictionary();
    payload.set("aps", kit::Value::dictionary());
    payload.set(push.key, kit::Value(push.value));
    return payload;
}

std::shared_ptr<kit::NavigationController> rootNavigation(const WindowRun& run)
{
    return std::dynamic_pointer_cast<kit::NavigationController>(run.delegate()->window()->rootController());
}

// How many screens stand above the tab bar.
std::size_t screensAboveTheTabs(const WindowRun& run)
{
    const auto navigation = rootNavigation(run);
    return navigation ? navigation->viewControllers().size() - 1 : 0;
}

bool showsScreenOf(const WindowRun& run, const PushCase& push)
{
    if (screensAboveTheTabs(run) == 0 || !ShownViews::label(push.title))
        return false;
    return !push.namedText || ShownViews::label(*push.namedText);
}

bool isInFront()
{
    return kit::Application::shared().state() == kit::ApplicationState::Active;
}

void backToTheTabs(WindowRun& run)
{
    rootNavigation(run)->popToRootViewControllerAnimated(false);
    run.settle();
}

using PushJourneyTest = JourneyTest;

TEST_F(PushJourneyTest, EachPushOpensItsScreenAtLaunchAndFromTheBackground)
{
    {
        WindowRun& first = launch();
        ASSERT_TRUE(first.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*first.delegate()); }));
    }
    for (const PushCase& push : kPushCases) {
        SCOPED_TRACE(std::string("push \"") + push.key + "\"");
        WindowRun& run = launch(payloadOf(push));
        ASSERT_TRUE(run.pumpUntil([&] { return showsScreenOf(run, push); })) << "the push did not open its screen";

        // The hall under the push's screen loads once it shows again.
        backToTheTabs(run);
        ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }))
            << "no login after the launch push";
        run.pressKey(SDLK_F3);
        run.settle();
        EXPECT_EQ(screensAboveTheTabs(run), 0u) << "a push arriving in front opened a screen";

        run.pressKey(SDLK_F1);
        ASSERT_FALSE(isInFront());
        run.pressKey(SDLK_F3);
        ASSERT_TRUE(run.pumpUntil([&] { return isInFront() && showsScreenOf(run, push); }))
            << "the push opened from the background did not open its screen";
        EXPECT_EQ(screensAboveTheTabs(run), 1u);
    }
}

}
