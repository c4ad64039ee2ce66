/*
 * Checks the dispatch layer. Inside a TestEnvironment, global, serial and main queue blocks are
 * held until the environment is pumped, then run on the test thread; without one, a serial queue
 * runs on worker threads. It also checks that once runs its block a single time across racing
 * threads, and that only the thread running the main loop counts as main.
 */
#include "Foundation/Dispatch.h"

#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

using kit::TestEnvironment;
namespace dispatch = kit::dispatch;

TEST(Dispatch, BackgroundWorkRunsOnTheTestThreadInSubmissionOrderWhenPumped)
{
    TestEnvironment env;
    const auto testThread = std::this_thread::get_id();
    std::vector<std::string> order;
    auto record = [&](std::string step) {
        EXPECT_EQ(std::this_thread::get_id(), testThread);
        order.push_back(std::move(step));
    };
    auto queue = dispatch::SerialQueue::create("image cache");

    dispatch::global([&] { record("global 1"); });
    queue->async([&] {
        record("serial 1");
        queue->async([&] { record("serial 3"); });
        dispatch::main([&] { record("main after serial 1"); });
    });
    queue->async([&] { record("serial 2"); });
    dispatch::global([&] { record("global 2"); });
    // Nothing runs at submission; every block waits for the pump.
    EXPECT_TRUE(order.empty());

    env.runUntilIdle();

    // Blocks queued while another block runs (serial 3 and the main block) come after all four
    // first-round blocks. The main block comes before serial 3 even though serial 3 was queued
    // first.
    EXPECT_EQ(order, (std::vector<std::string>{"global 1", "serial 1", "serial 2", "global 2",
                                               "main after serial 1", "serial 3"}));
}

TEST(Dispatch, MainQueueRunsInEveryMode)
{
    TestEnvironment env;
    int ran = 0;
    dispatch::main([&] { ++ran; });
    // Main blocks run whether the loop turns in Tracking or in Default mode.
    env.runUntilIdle(kit::Mode::Tracking);
    dispatch::main([&] { ++ran; });
    env.runUntilIdle(kit::Mode::Default);
    EXPECT_EQ(ran, 2);
}

TEST(Dispatch, SerialQueueOnWorkersKeepsOrder)
{
    constexpr int kBlocks = 200;
    std::vector<int> ran;
    std::promise<void> finished;
    auto queue = dispatch::SerialQueue::create("ordered");
    for (int index = 0; index < kBlocks; ++index)
        queue->async([&ran, index] { ran.push_back(index); });
    queue->async([&] { finished.set_value(); });
    // Dropping the queue handle before the work finishes must not lose or reorder queued blocks.
    // The promise is set by the last block, so waiting on it means all 200 have run.
    queue.reset();

    finished.get_future().wait();

    ASSERT_EQ(static_cast<int>(ran.size()), kBlocks);
    for (int index = 0; index < kBlocks; ++index)
        EXPECT_EQ(ran[index], index);
}

TEST(Dispatch, OnceRunsOnceUnderRacingThreads)
{
    constexpr int kThreads = 8;
    std::once_flag flag;
    std::atomic<int> runs{0};
    std::atomic<int> sawDoneAfterOnce{0};
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            dispatch::once(flag, [&] { ++runs; });
            // A thread that loses the race must still see the count at 1 once its own call
            // returns, so losing callers wait for the winning block to finish.
            if (runs.load() == 1)
                ++sawDoneAfterOnce;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(sawDoneAfterOnce.load(), kThreads);
}

TEST(Dispatch, MainThreadIsTheOneRunningTheMainLoop)
{
    TestEnvironment env;
    EXPECT_TRUE(dispatch::isMainThread());
    bool onMainInOtherThread = true;
    std::thread([&] { onMainInOtherThread = dispatch::isMainThread(); }).join();
    EXPECT_FALSE(onMainInOtherThread);
}

}
