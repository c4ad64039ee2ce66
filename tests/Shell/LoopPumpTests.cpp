#include "LoopPump.h"

#include "Foundation/Clock.h"
#include "Foundation/Dispatch.h"
#include "Foundation/Progress.h"
#include "Foundation/RunLoop.h"
#include "ShellTestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Far longer than any of these waits takes when it ends as it should.
constexpr double kBoundSeconds = 5;
constexpr kit::ProgressWait::Limits kLimits{.idleSeconds = kBoundSeconds};

enum class ClockKind { Virtual, Real };

class LoopPumpTest : public ShellTest, public testing::WithParamInterface<ClockKind> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (GetParam() == ClockKind::Real)
            kit::Clock::useReal();
    }
};

// The tour under test holds the worker threads' work back and runs it on the
// main thread, in real time as the program waits: a read that the
// condition's own layout queues (as a list row asks for its picture) runs,
// and its answer ends the wait, under either clock.
TEST_P(LoopPumpTest, WorkQueuedWhileTheConditionIsCheckedRunsAndEndsTheWait)
{
    auto answered = std::make_shared<bool>(false);
    bool asked = false;
    const auto held = LoopPump::waitFor(
        "the answer",
        [&] {
            if (!asked) {
                asked = true;
                kit::dispatch::global([answered] { kit::dispatch::main([answered] { *answered = true; }); });
            }
            return *answered;
        },
        kLimits);

    EXPECT_TRUE(held) << held.failure;
}

INSTANTIATE_TEST_SUITE_P(Clocks, LoopPumpTest, testing::Values(ClockKind::Virtual, ClockKind::Real),
                         [](const testing::TestParamInfo<ClockKind>& info) {
                             return info.param == ClockKind::Virtual ? "Virtual" : "Real";
                         });

using LoopPumpRealClockTest = ShellTest;

// Under the real clock the loop wakes for its next fire date by itself.
TEST_F(LoopPumpRealClockTest, ADelayedBlockRunsWhenDueAndEndsTheWait)
{
    constexpr double kDelaySeconds = 0.05;
    kit::Clock::useReal();
    auto ran = std::make_shared<bool>(false);
    kit::RunLoop::main().perform([ran] { *ran = true; }, kDelaySeconds);

    const auto held = LoopPump::waitFor("the delayed block", [ran] { return *ran; }, kLimits);
    EXPECT_TRUE(held) << held.failure;
}

using LoopPumpWaitTest = ShellTest;

// A wait for what never comes, with nothing moving, gives up and says what
// it waited for and what was under way.
TEST_F(LoopPumpWaitTest, AWaitWithNothingMovingGivesUpNamingWhatWasUnderWay)
{
    constexpr double kIdleSeconds = 0.05;
    const kit::Progress::Work read("GET http://127.0.0.1/pictures/never.png");

    const auto result = LoopPump::waitFor("the picture", [] { return false; }, {.idleSeconds = kIdleSeconds});

    EXPECT_FALSE(result);
    EXPECT_NE(result.failure.find("gave up waiting for the picture: nothing moved for 0.05 s"), std::string::npos)
        << result.failure;
    EXPECT_NE(result.failure.find("GET http://127.0.0.1/pictures/never.png for 0 s"), std::string::npos)
        << result.failure;
}

}
