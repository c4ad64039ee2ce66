/*
 * Checks that VelocityTracker reports velocity in points per second from the samples in a recent
 * time window, and that reset starts again from nothing. Each table case feeds its samples, in
 * time order, into a fresh tracker.
 */
#include "UI/VelocityTracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit {
namespace {

struct Sample {
    double time;
    Point location;
};

TEST(VelocityTrackerTest, ReadsTheSpeedOverTheLastWindowOfTheFingersPath)
{
    struct Case {
        const char* what;
        std::vector<Sample> samples;
        Point velocity;
    };
    // Worked numbers: the steady move covers 20 and -10 in 0.1 s, giving 200 and -100. In the
    // window case 60 over the last 0.1 s gives 600, where the whole 0.6 s path would give 100. A
    // second sample at time 0.1 replaces the first, so 20 over 0.1 gives 200.
    const Case cases[] = {
        {"no samples", {}, {0, 0}},
        {"a finger that only landed", {{1, {10, 10}}}, {0, 0}},
        {"a steady move", {{0, {0, 0}}, {0.05, {10, -5}}, {0.1, {20, -10}}}, {200, -100}},
        {"only the last window counts", {{0, {0, 0}}, {0.5, {0, 0}}, {0.55, {30, 0}}, {0.6, {60, 0}}}, {600, 0}},
        {"a lift together with the last move takes its place", {{0, {0, 0}}, {0.1, {10, 0}}, {0.1, {20, 0}}}, {200, 0}},
        {"a finger that rested before lifting", {{0, {0, 0}}, {0.1, {50, 0}}, {0.5, {50, 0}}}, {0, 0}},
        {"a slowing finger averages its window", {{0, {0, 0}}, {0.05, {20, 0}}, {0.1, {20, 0}}}, {200, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VelocityTracker tracker;
        for (const Sample& sample : c.samples) {
            tracker.addSample(sample.time, sample.location);
        }
        const Point velocity = tracker.velocity();
        EXPECT_NEAR(velocity.x, c.velocity.x, 1e-9);
        EXPECT_NEAR(velocity.y, c.velocity.y, 1e-9);
    }
}

TEST(VelocityTrackerTest, ResetStartsANewGesture)
{
    VelocityTracker tracker;
    tracker.addSample(0, {0, 0});
    tracker.addSample(0.1, {100, 0});
    // 100 points over 0.1 s is 1000.
    ASSERT_NEAR(tracker.velocity().x, 1000, 1e-9);

    tracker.reset();
    EXPECT_EQ(tracker.velocity(), (Point{0, 0}));
    tracker.addSample(5, {0, 0});
    tracker.addSample(5.05, {0, 10});
    EXPECT_NEAR(tracker.velocity().y, 200, 1e-9);
    EXPECT_NEAR(tracker.velocity().x, 0, 1e-9);
}

}
}
