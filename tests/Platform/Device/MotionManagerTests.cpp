/*
 * Tests how MotionManager delivers samples from the shared Accelerometer. Injected samples come
 * first, in order, one per update interval; after that the device reads as at rest, or as the
 * hardware source when one is set. An injected shake lasts kShakeSeconds whether or not anything
 * reads it. The fixture resets the shared accelerometer before and after each test, so injected
 * samples cannot leak between tests.
 */
#include "Device/MotionManager.h"

#include "Device/Accelerometer.h"
#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

using kit::Acceleration;
using kit::Accelerometer;
using kit::MotionManager;

class MotionManagerTest : public ::testing::Test {
protected:
    kit::TestEnvironment env;

    void SetUp() override { Accelerometer::shared().reset(); }
    void TearDown() override { Accelerometer::shared().reset(); }
};

TEST_F(MotionManagerTest, DeliversInjectedSamplesInOrderThenTheDeviceAtRestOncePerInterval)
{
    Accelerometer::shared().inject({{0.5, 0, -1}, {0, 2.01, -1}});
    std::vector<Acceleration> samples;
    auto manager = MotionManager::create();
    manager->setAccelerometerUpdateInterval(0.01);
    manager->startAccelerometerUpdates([&](const Acceleration& sample) { samples.push_back(sample); });
    EXPECT_TRUE(manager->isAccelerometerActive());

    // At a 0.01 s interval, 0.035 s gives deliveries at 0.01, 0.02 and 0.03: the two injected
    // samples, then one at-rest sample.
    env.fastForwardBy(0.035);

    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(samples[0], (Acceleration{0.5, 0, -1}));
    EXPECT_EQ(samples[1], (Acceleration{0, 2.01, -1}));
    EXPECT_EQ(samples[2], Acceleration::atRest());
    EXPECT_EQ(manager->accelerometerData(), Acceleration::atRest());

    // After stopping, a further second of time must add no sample.
    manager->stopAccelerometerUpdates();
    env.fastForwardBy(1.0);
    EXPECT_EQ(samples.size(), 3u);
    EXPECT_FALSE(manager->isAccelerometerActive());
}

TEST_F(MotionManagerTest, AHandlerThatDropsItsManagerGetsNoFurtherSampleAndALaterManagerMissesTheShake)
{
    Accelerometer::shared().injectShake();
    int delivered = 0;
    auto manager = MotionManager::create();
    manager->startAccelerometerUpdates([&](const Acceleration&) {
        ++delivered;
        // The handler drops the last owner of its own manager. Exactly one delivery must follow,
        // with no crash.
        manager.reset();
    });
    env.fastForwardBy(Accelerometer::kShakeSeconds / 2);
    EXPECT_EQ(delivered, 1);
    // Only one burst sample was taken, so kShakeBurstSamples - 1 remain pending.
    EXPECT_EQ(Accelerometer::shared().pendingInjectedSamples(),
              static_cast<std::size_t>(Accelerometer::kShakeBurstSamples - 1))
        << "the shake still lasts";

    // With no manager reading, the remaining shake samples are still gone once the shake's time
    // has passed.
    env.fastForwardBy(Accelerometer::kShakeSeconds);
    EXPECT_EQ(Accelerometer::shared().pendingInjectedSamples(), 0u);
    std::vector<Acceleration> later;
    auto next = MotionManager::create();
    next->startAccelerometerUpdates([&](const Acceleration& sample) { later.push_back(sample); });
    env.fastForwardBy(Accelerometer::kShakeSeconds / 2);
    ASSERT_FALSE(later.empty());
    for (const Acceleration& sample : later)
        EXPECT_EQ(sample, Acceleration::atRest()) << "the shake was over before this manager started";
}

TEST_F(MotionManagerTest, TheShakeBurstPassesTwoGOnEverySampleAndTheHardwareComesAfterIt)
{
    class FixedSource : public kit::AccelerometerSource {
    public:
        std::optional<Acceleration> nextSample() override { return Acceleration{0.1, 0.2, -0.9}; }
    };
    // A hardware source that always reports the same sample, so the test can tell when reads have
    // moved past the burst.
    Accelerometer::shared().setHardwareSource(std::make_shared<FixedSource>());
    Accelerometer::shared().injectShake();
    for (int index = 0; index < Accelerometer::kShakeBurstSamples; ++index) {
        const Acceleration sample = Accelerometer::shared().read();
        // Every burst sample must exceed 2 g in magnitude on the x axis.
        EXPECT_GT(std::abs(sample.x), 2.0) << index;
    }
    EXPECT_EQ(Accelerometer::shared().read(), (Acceleration{0.1, 0.2, -0.9}));
}

}
