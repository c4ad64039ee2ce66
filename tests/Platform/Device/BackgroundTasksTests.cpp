/*
 * Checks the expiry of background tasks. Once the program enters the background and the time limit
 * passes, handlers of still-open tasks run in the order they were begun, and ended tasks are
 * skipped. A task begun during expiry is refused, and endAll leaves nothing to expire.
 */
#include "Device/BackgroundTasks.h"
#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::BackgroundTasks;

TEST(BackgroundTasksTest, StayRunsOutDuringADragAndHandlersRunInTheOrderBegun)
{
    kit::TestEnvironment env;
    auto tasks = BackgroundTasks::create();
    std::vector<std::string> ran;
    BackgroundTasks::Identifier lateTask = 1;
    tasks->begin([&] { ran.push_back("first"); });
    const auto ended = tasks->begin([&] { ran.push_back("ended"); });
    tasks->begin([&] {
        ran.push_back("third");
        // A begin made from inside an expiration handler must return kInvalidIdentifier.
        lateTask = tasks->begin({});
    });
    tasks->end(ended);

    tasks->didEnterBackground();
    // Time is advanced in Tracking mode, so expiry has to fire during a drag as well.
    env.fastForwardBy(BackgroundTasks::kTimeLimitSeconds, kit::Mode::Tracking);

    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(lateTask, BackgroundTasks::kInvalidIdentifier);
    EXPECT_EQ(tasks->openTaskCount(), 0u);
}

TEST(BackgroundTasksTest, EndingAllRunsNoHandler)
{
    kit::TestEnvironment env;
    auto tasks = BackgroundTasks::create();
    int ran = 0;
    tasks->begin([&] { ++ran; });
    tasks->didEnterBackground();
    tasks->endAll();
    // Twice the limit leaves no doubt that any pending expiry would have fired.
    env.fastForwardBy(2 * BackgroundTasks::kTimeLimitSeconds);
    EXPECT_EQ(ran, 0);
}

}
