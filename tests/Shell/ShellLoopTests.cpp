#include "ShellLoop.h"

#include "Foundation/RunLoop.h"
#include "ScreenWindow.h"
#include "ShellTestFixture.h"
#include "UI/Animation.h"
#include "UI/Application.h"
#include "UI/Label.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <vector>

namespace {

class ShellLoopTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        std::string error;
        screenWindow = ScreenWindow::open(kit::Screen::main(), "test", error);
        ASSERT_TRUE(screenWindow) << error;
        loop = std::make_unique<ShellLoop>(*screenWindow,
                                           [this](const SDL_Event& event) { handledTypes.push_back(event.type); });
    }

    void TearDown() override
    {
        loop.reset();
        screenWindow.reset();
        WindowTest::TearDown();
    }

    std::unique_ptr<ScreenWindow> screenWindow;
    std::unique_ptr<ShellLoop> loop;
    std::vector<Uint32> handledTypes;
};

TEST_F(ShellLoopTest, WindowIsTheScreensPixelSizeShrunkToFitTheDesktop)
{
    // SDL's dummy display is 1024 x 768: the 640 x 1136 screen is fitted
    // below the title bar's allowance, its shape kept.
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    ASSERT_EQ(usable.h, 768);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(screenWindow->window(), &width, &height);
    EXPECT_EQ(height, 768 - int(ScreenWindow::kTitleBarAllowance));
    EXPECT_EQ(width, 414);
}

TEST_F(ShellLoopTest, DrawsOnlyWhenTheScreenChanged)
{
    auto window = env.makeKeyWindow();
    auto label = kit::Label::create({{10, 10}, {200, 30}});
    window->addSubview(label);

    loop->runOnce(0);
    EXPECT_EQ(screenWindow->frameCount(), 1);

    // Nothing changed: passes of the loop draw nothing.
    for (int pass = 0; pass < 3; ++pass)
        loop->runOnce(0);
    EXPECT_EQ(screenWindow->frameCount(), 1);
    EXPECT_FALSE(screenWindow->presentIfNeeded());

    label->setText("changed");
    loop->runOnce(0);
    EXPECT_EQ(screenWindow->frameCount(), 2);
    loop->runOnce(0);
    EXPECT_EQ(screenWindow->frameCount(), 2);
}

TEST_F(ShellLoopTest, DrawsEveryPassWhileAnAnimationIsInFlight)
{
    auto window = env.makeKeyWindow();
    auto view = kit::View::create({{0, 0}, {100, 100}});
    window->addSubview(view);
    loop->runOnce(0);
    const long before = screenWindow->frameCount();

    kit::View::animate(1.0, [&] { view->setAlpha(0); });
    EXPECT_LE(loop->idleWaitSeconds(ShellLoop::kLongestWaitSeconds), ShellLoop::kFrameIntervalSeconds);
    loop->runOnce(0);
    env.fastForwardBy(0.5);
    loop->runOnce(0);
    EXPECT_EQ(screenWindow->frameCount(), before + 2);

    env.fastForwardBy(1.0);
    loop->runOnce(0);
    const long settled = screenWindow->frameCount();
    loop->runOnce(0);
    EXPECT_EQ(screenWindow->frameCount(), settled);
}

TEST_F(ShellLoopTest, IdleWaitLastsUntilTheNextTimer)
{
    loop->runOnce(0);
    EXPECT_EQ(loop->idleWaitSeconds(5), 5);
    kit::RunLoop::main().perform([] {}, 2.5);
    EXPECT_NEAR(loop->idleWaitSeconds(5), 2.5, 1e-9);
    EXPECT_EQ(loop->idleWaitSeconds(1), 1);
}

// Counts the window events waiting in SDL's queue from SDL_USEREVENT on:
// the run loop's wake events.
int queuedWakeEvents()
{
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_LASTEVENT);
}

TEST_F(ShellLoopTest, BlocksPostedFromOtherThreadsWakeTheWindowWaitOnce)
{
    loop->runOnce(0);
    ASSERT_EQ(queuedWakeEvents(), 0);
    int ran = 0;
    std::thread poster([&] {
        kit::RunLoop::main().perform([&] { ++ran; });
        kit::RunLoop::main().perform([&] { ++ran; });
    });
    poster.join();

    // One event ends the shell's wait in SDL_WaitEventTimeout, however many
    // blocks came; the pass that takes it runs them.
    EXPECT_EQ(queuedWakeEvents(), 1);
    loop->runOnce(0);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(queuedWakeEvents(), 0);
    // The wake event is the loop's own: the handler never sees it.
    for (const Uint32 type : handledTypes)
        EXPECT_LT(type, Uint32(SDL_USEREVENT));

    // Once taken, the next post wakes the wait again.
    std::thread([&] { kit::RunLoop::main().perform([&] { ++ran; }); }).join();
    EXPECT_EQ(queuedWakeEvents(), 1);
    loop->runOnce(0);
    EXPECT_EQ(ran, 3);
}

TEST_F(ShellLoopTest, QuitEventEndsTheLoop)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(loop->runOnce(0));
    EXPECT_TRUE(loop->isQuitting());
    EXPECT_TRUE(kit::Application::isTerminationRequested()) << "the window's close asked nothing of the application";
}

// SIGTERM, as a desktop ends a window's program: the application knows at
// once, before the loop's next pass fires what is due, and that pass ends
// the loop as the window's close does.
TEST_F(ShellLoopTest, ACloseSignalIsNotedAtOnceAndEndsTheLoopAtItsNextPass)
{
    // Without SDL's handler, the signal's default action would end the test.
    if (SDL_GetHintBoolean(SDL_HINT_NO_SIGNAL_HANDLERS, SDL_FALSE))
        GTEST_SKIP() << "SDL was told to leave SIGTERM alone";
    bool ranAfterTheSignal = false;
    kit::RunLoop::main().perform([&] { ranAfterTheSignal = kit::Application::isTerminationRequested(); }, 0);
    ASSERT_FALSE(kit::Application::isTerminationRequested());

    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_TRUE(kit::Application::isTerminationRequested()) << "the close was not noted when it came";
    EXPECT_FALSE(loop->runOnce(0)) << "the close did not end the loop";
    EXPECT_FALSE(ranAfterTheSignal) << "the pass that saw the close ran what was due";
}

}
