/*
 * Tests a queue that runs view animations one after another: each call returns at once and waits
 * until the previous animation's completion has run. The forms covered are a plain duration, a
 * duration with delay and options, a delay given by a block that is asked only when its turn
 * comes, the same with a caller-owned stop flag passed into the block, and a spring form. The test
 * environment's clock drives everything, so fastForwardBy steps exactly through delays and
 * durations.
 */
#include "Presentation/SerialAnimationQueue.h"

#include "Testing/UITestEnvironment.h"
#include "UI/View.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SerialAnimationQueueTest : public ::testing::Test {
protected:
    kit::UITestEnvironment env;
    std::shared_ptr<SerialAnimationQueue> queue = SerialAnimationQueue::create();
    std::shared_ptr<kit::View> view = kit::View::create({0, 0, 10, 10});
    std::vector<std::string> log;
};

TEST_F(SerialAnimationQueueTest, EachAnimationStartsWhenThePreviousOneHasFinished)
{
    queue->animateWithDuration(1.0, [this] { log.push_back("first starts"); view->setAlpha(0.5); },
                               [this](bool finished) { log.push_back(finished ? "first done" : "first cut"); });
    queue->animateWithDuration(0.5, 0.25, kit::AnimationOptions::None,
                               [this] { log.push_back("second starts"); view->setAlpha(0); },
                               [this](bool) { log.push_back("second done"); });
    double askedAt = 0;
    queue->animateWithDurationBlock(
        0.5, [this, &askedAt] { askedAt = env.now(); return 0.0; }, kit::AnimationOptions::None,
        [this] { log.push_back("third starts"); }, {});
    // The caller does not wait: nothing has run yet.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(queue->waitingCount(), 3u);

    // Draining starts only the first; the second waits on its completion, which needs a second of
    // clock time.
    env.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"first starts"}));
    env.fastForwardBy(1.0);
    // The first's completion and the second's start happen in the same step.
    EXPECT_EQ(log, (std::vector<std::string>{"first starts", "first done", "second starts"}));
    // The second waits for its delay and duration, and only then the third
    // asks for its delay.
    env.fastForwardBy(0.7);
    EXPECT_EQ(log.size(), 3u);
    // 0.8 s past the second's start covers its 0.25 s delay and 0.5 s duration, so the third
    // starts now, having asked its delay after start + 1.75.
    env.fastForwardBy(0.1);
    EXPECT_EQ(log.back(), "third starts");
    EXPECT_GT(askedAt, kit::TestEnvironment::kStartTime + 1.7);
    env.fastForwardBy(1.0);
    // The third's 0.5 s ends within this second, and with nothing waiting the queue stops running.
    EXPECT_FALSE(queue->isRunning());
}

TEST_F(SerialAnimationQueueTest, DelayBlockSeesTheCallersFlag)
{
    // Held in a shared_ptr so the queue can pass the block a reference to the caller's own bool
    // when its turn comes.
    auto stop = std::make_shared<bool>(true);
    bool seen = false;
    queue->animateWithDurationBlock(
        0.2, [&seen](bool& isStopRun) { seen = isStopRun; return 0.0; }, stop, kit::AnimationOptions::None,
        [this] { view->setAlpha(0.3); }, [this](bool) { log.push_back("done"); });
    // Zero delay and 0.2 s of duration end within 0.3 s.
    env.fastForwardBy(0.3);
    EXPECT_TRUE(seen);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}

TEST_F(SerialAnimationQueueTest, SpringFormRunsAfterThePreviousAnimationAndCompletes)
{
    queue->animateWithDuration(1.0, [this] { view->setAlpha(0.5); }, [this](bool) { log.push_back("first done"); });
    queue->animateWithDuration(0.5, 0.2, 0.6, 0.8, kit::AnimationOptions::None,
                               [this] { log.push_back("spring starts"); view->setFrame({20, 30, 10, 10}); },
                               [this](bool finished) { log.push_back(finished ? "spring done" : "spring cut"); });
    // The first ends at 1.0, so nothing has run at 0.9; the spring then needs its 0.2 s delay plus
    // 0.5 s duration, finishing at 1.7.
    env.fastForwardBy(0.9);
    EXPECT_TRUE(log.empty());
    env.fastForwardBy(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"first done", "spring starts"}));
    // The end state is set at once; completion waits for delay and duration.
    EXPECT_EQ(view->frame(), (kit::Rect{20, 30, 10, 10}));
    env.fastForwardBy(0.5);
    EXPECT_EQ(log.size(), 2u);
    env.fastForwardBy(0.2);
    EXPECT_EQ(log.back(), "spring done");
    EXPECT_FALSE(queue->isRunning());
}

}
