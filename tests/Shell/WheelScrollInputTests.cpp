#include "WheelScrollInput.h"

#include "Base/MyUserDefault.h"
#include "PrizeExchange/RewardListViewController.h"
#include "PrizeExchange/RewardViewController.h"
#include "ShellTestFixture.h"
#include "UI/Screen.h"
#include "UI/ScrollView.h"
#include "UI/ScrollViewDelegate.h"
#include "UI/TableView.h"
#include "UI/Window.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/AwardReplies.h"

#include <gtest/gtest.h>

#include <vector>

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

// Counts the scrolls that came to rest.
class RestCounter : public kit::ScrollViewDelegate {
public:
    int rests = 0;
    void scrollViewDidEndDecelerating(kit::ScrollView&) override { ++rests; }
};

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

TEST_F(WheelScrollInputTest, AWheelScrollComesToRestOnceTheWheelIsStill)
{
    const auto counter = std::make_shared<RestCounter>();
    list->setDelegate(counter);
    for (int step = 0; step < 3; ++step) {
        input.handle(wheel(160, 400, 0, -1));
        env.fastForwardBy(WheelScrollInput::kRestSeconds / 2);
    }
    EXPECT_EQ(counter->rests, 0) << "the wheel is still turning";
    env.fastForwardBy(WheelScrollInput::kRestSeconds);
    EXPECT_EQ(counter->rests, 1);

    input.handle(wheel(160, 400, 0, -100));
    input.handle(wheel(160, 400, 0, -1));
    env.fastForwardBy(WheelScrollInput::kRestSeconds);
    EXPECT_EQ(counter->rests, 2) << "a step at the end comes to rest too";
}

// The prize tab, loaded with its first page, under a wheel in a window of
// the phone's own size.
class WheelPagingTest : public ScreenTest {
protected:
    static constexpr const char* kModule = "AwardUI";
    static constexpr const char* kPage = "GetAwardList";

    WheelPagingTest()
    {
        signIn();
        MyUserDefault::standardUserDefaults().setIsShowDutyView(1);
        const kit::Size pointSize = kit::Screen::main().bounds().size;
        transform.setWindowSize(pointSize, pointSize);
    }

    // Turns the wheel down, `steps` steps, at the middle of `list`, and lets
    // it come to rest.
    void wheelDown(const kit::ScrollView& list, int steps)
    {
        const kit::Rect frame = list.convertRectTo(list.bounds(), nullptr);
        for (int step = 0; step < steps; ++step)
            input.handle(wheel(static_cast<int>(frame.midX()), static_cast<int>(frame.midY()), 0, -1));
        env.fastForwardBy(WheelScrollInput::kRestSeconds);
    }

    // A window of the screen's point size: the wheel's position is in points.
    WindowTransform transform{kit::Screen::main().bounds().size, kit::Screen::main().scale()};
    WheelScrollInput input{kit::Screen::main(), transform};
};

TEST_F(WheelPagingTest, WheelingAPagedListToItsEndAsksForItsNextPage)
{
    const auto prizes = RewardViewController::create();
    show(prizes);
    service.reply(kModule, kPage,
                  AwardReplies::awardPage({.awards = AwardReplies::prizes(10), .currentPage = 1, .maxPage = 2}));
    prizes->initWithObjects();
    ASSERT_TRUE(waitForRequests(kModule, kPage));
    ASSERT_TRUE(env.runUntil([&] { return prizes->goodsContent()->numberOfRowsInSection(0) == 5; }));
    service.reply(kModule, kPage,
                  AwardReplies::awardPage({.awards = AwardReplies::prizes(3, 11), .currentPage = 2, .maxPage = 2}));

    wheelDown(*prizes->goodsContent(), 30);

    ASSERT_TRUE(waitForRequests(kModule, kPage, 2));
    EXPECT_EQ(service.paramsFor(kModule, kPage).back()["PageNum"], kit::Value("2"));
    ASSERT_TRUE(env.runUntil([&] { return prizes->goodsContent()->numberOfRowsInSection(0) == 7; }));
    EXPECT_EQ(prizes->goodsList().temporaryAllGoodsAry().size(), 13u);
}

// The exchange records, whose finger must pull past the end of the list,
// page under the wheel as well, which scrolls within the list: a wheel that
// comes to rest at the end asks for the next page, and nothing before it.
TEST_F(WheelPagingTest, WheelingTheExchangeRecordsToTheirEndAsksForTheirNextPage)
{
    constexpr const char* kRecords = "GetAwardRecord";
    const auto orders = [](int count, int first) {
        std::vector<kit::Value> page;
        for (int order = first; order < first + count; ++order)
            page.push_back(AwardReplies::record({.type = 2, .order = order, .phone = "13800138000"}));
        return page;
    };
    service.reply(kModule, kRecords, AwardReplies::recordPage({.orders = orders(10, 1), .currentPage = 1, .maxPage = 2}));
    const auto records = RewardListViewController::create();
    show(records);
    ASSERT_TRUE(waitForRequests(kModule, kRecords));
    ASSERT_TRUE(env.runUntil([&] { return records->allLogs() && !records->isRequesting(); }));
    env.runUntilIdle();
    auto& table = *records->tableView0();
    ASSERT_EQ(table.numberOfRowsInSection(0), 10);

    wheelDown(table, 2);
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(service.requestsFor(kModule, kRecords).size(), 1u) << "a rest short of the end asks for nothing";

    service.reply(kModule, kRecords, AwardReplies::recordPage({.orders = orders(2, 11), .currentPage = 2, .maxPage = 2}));
    wheelDown(table, 60);
    ASSERT_TRUE(waitForRequests(kModule, kRecords, 2)) << "the wheel at the end asked for no page";
    EXPECT_EQ(service.paramsFor(kModule, kRecords).back()["PageNum"], kit::Value(2));
    ASSERT_TRUE(env.runUntil([&] { return table.numberOfRowsInSection(0) == 12; }));

    wheelDown(table, 60);
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(service.requestsFor(kModule, kRecords).size(), 2u) << "the last page has come";
}

}
