#include "WheelScrollInput.h"

#include "ShellTestFixture.h"
#include "UI/Screen.h"
#include "UI/ScrollView.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

namespace {

SDL_Event wheel(int windowX, int windowY, float stepsRight, float stepsUp)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.preciseX = stepsRight;
    event.wheel.preciseY = stepsUp;
    event.wheel.x = static_cast<Sint32>(stepsRight);
    event.wheel.y = static_cast<Sint32>(stepsUp);
    event.wheel.mouseX = windowX;
    event.wheel.mouseY = windowY;
    return event;
}

class WheelScrollInputTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window = env.makeKeyWindow();
        // A tall list filling the upper half, and a row of pages inside it
        // that only scrolls sideways.
        list = kit::ScrollView::create({{0, 0}, {320, 284}});
        list->setContentSize({320, 1000});
        window->addSubview(list);
        pages = kit::ScrollView::create({{0, 0}, {320, 100}});
        pages->setContentSize({960, 100});
        list->addSubview(pages);
    }

    WindowTransform transform{kit::Screen::main().bounds().size, kit::Screen::main().scale()};
    WheelScrollInput input{kit::Screen::main(), transform};
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::ScrollView> list;
    std::shared_ptr<kit::ScrollView> pages;
};

TEST_F(WheelScrollInputTest, WheelMovesTheListUnderThePointerWithinItsContent)
{
    // The pointer at (160, 400) in the window is (80, 200) in points: on the list.
    EXPECT_TRUE(input.handle(wheel(160, 400, 0, -1)));
    EXPECT_EQ(list->contentOffset().y, WheelScrollInput::kPointsPerStep);
    input.handle(wheel(160, 400, 0, 0.5f));
    EXPECT_EQ(list->contentOffset().y, WheelScrollInput::kPointsPerStep / 2);
    input.handle(wheel(160, 400, 0, 3));
    EXPECT_EQ(list->contentOffset().y, 0);
    input.handle(wheel(160, 400, 0, -100));
    EXPECT_EQ(list->contentOffset().y, list->maximumContentOffset().y);
}

TEST_F(WheelScrollInputTest, EachWayReachesTheInnermostScrollViewThatScrollsThatWay)
{
    // Over the pages (at (100, 50) points): up and down scroll the list,
    // sideways the pages.
    input.handle(wheel(200, 100, 0, -1));
    EXPECT_EQ(list->contentOffset().y, WheelScrollInput::kPointsPerStep);
    EXPECT_EQ(pages->contentOffset().x, 0);
    // The pages moved up with the list's content, still under the pointer.
    input.handle(wheel(200, 100, 2, 0));
    EXPECT_EQ(pages->contentOffset().x, 2 * WheelScrollInput::kPointsPerStep);
    EXPECT_EQ(list->contentOffset().y, WheelScrollInput::kPointsPerStep);
}

TEST_F(WheelScrollInputTest, WheelOutsideAnyScrollableViewMovesNothing)
{
    list->setScrollEnabled(false);
    EXPECT_TRUE(input.handle(wheel(160, 400, 0, -1)));
    input.handle(wheel(160, 900, 0, -1));
    EXPECT_EQ(list->contentOffset().y, 0);
    EXPECT_FALSE(input.handle(SDL_Event{.type = SDL_MOUSEMOTION}));
}

}
