/*
 * Tests FontPreparation, which runs a preparation that builds a pango font map on a thread of its
 * own once start is called. The fixture's heldPreparation records the thread it runs on, then
 * blocks on released until letPreparationGo fulfils the promise, so a test can see whether a
 * measure waits for it. The observer set with setWaitObserverForTesting fires where a measure
 * waits for the preparation, and the tests release the preparation from it so the wait can end.
 * TearDown clears the observer and releases the preparation, so a failing test never leaves it
 * blocked.
 */
#include "Graphics/FontPreparation.h"

#include "Graphics/PangoTextMeasurer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace kit {
namespace {

constexpr const char* kText = "金豆任务";

// A preparation that waits until the test lets it go, then prepares the real
// font map. Each case launches on a thread of its own, whose first measure
// is its first use of pango.
class FontPreparationTest : public ::testing::Test {
protected:
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // A promise may be fulfilled only once, so exchange lets just the first letPreparationGo call
    // set_value.
    std::atomic<bool> letGo{false};
    std::promise<std::thread::id> preparingThread;
    std::atomic<bool> prepared{false};
    // These are atomic because the preparation writes them on its own thread while test threads
    // read them.
    std::atomic<PangoFontMap*> preparedFontMap{nullptr};

    FontPreparation::Preparation heldPreparation()
    {
        return [this] {
            // Set once per test; the test compares this thread with the launching and main
            // threads.
            preparingThread.set_value(std::this_thread::get_id());
            released.wait();
            auto fontMap = FontPreparation::prepareFontMap();
            preparedFontMap = fontMap.get();
            prepared = true;
            return fontMap;
        };
    }

    void letPreparationGo()
    {
        if (!letGo.exchange(true))
            release.set_value();
    }

    void TearDown() override
    {
        FontPreparation::setWaitObserverForTesting({});
        letPreparationGo();
    }
};

TEST_F(FontPreparationTest, PreparesOffTheLaunchingThreadAndTheFirstMeasureWaitsForIt)
{
    std::atomic<bool> waitedWhilePreparing{false};
    FontPreparation::setWaitObserverForTesting([&] {
        // Records whether preparation was still unfinished when the wait began, then releases it
        // so the waiting measure can go on.
        waitedWhilePreparing = !prepared;
        letPreparationGo();
    });
    struct Launch {
        std::thread::id thread;
        Size measured;
        bool preparedBeforeMeasureReturned = false;
        PangoFontMap* fontMap = nullptr;
    } launch;

    std::thread launching([&] {
        launch.thread = std::this_thread::get_id();
        FontPreparation::start(heldPreparation());
        const PangoTextMeasurer measurer;
        launch.measured = measurer.sizeOfLine(kText, Font::systemFont(14));
        launch.preparedBeforeMeasureReturned = prepared;
        // The launching thread's font map must be the one the preparation returned.
        launch.fontMap = FontPreparation::threadFontMap();
    });
    launching.join();
    letPreparationGo();

    const std::thread::id preparedOn = preparingThread.get_future().get();
    EXPECT_NE(preparedOn, launch.thread);
    EXPECT_NE(preparedOn, std::this_thread::get_id());
    EXPECT_TRUE(waitedWhilePreparing);
    EXPECT_TRUE(launch.preparedBeforeMeasureReturned);
    EXPECT_EQ(launch.fontMap, preparedFontMap.load());
    // The measure that waited gives the same size as a later measure on the main thread.
    EXPECT_EQ(launch.measured, PangoTextMeasurer().sizeOfLine(kText, Font::systemFont(14)));
}

TEST_F(FontPreparationTest, OtherThreadsMeasureWithoutWaiting)
{
    std::atomic<bool> waited{false};
    FontPreparation::setWaitObserverForTesting([&] {
        waited = true;
        letPreparationGo();
    });
    Size measuredElsewhere;
    bool heldWhileMeasuredElsewhere = false;

    std::thread launching([&] {
        FontPreparation::start(heldPreparation());
        // A second thread measures while the preparation is still held; it must not wait, so the
        // observer never fires.
        std::thread([&] {
            measuredElsewhere = PangoTextMeasurer().sizeOfLine(kText, Font::boldSystemFont(14));
            heldWhileMeasuredElsewhere = !letGo;
        }).join();
        // The observer is cleared before release, so the launching thread's own threadFontMap call
        // cannot set waited.
        FontPreparation::setWaitObserverForTesting({});
        letPreparationGo();
        FontPreparation::threadFontMap();
    });
    launching.join();

    EXPECT_FALSE(waited);
    EXPECT_TRUE(heldWhileMeasuredElsewhere);
    EXPECT_GT(measuredElsewhere.width, 0);
}

}
}
