/*
 * Tests MarvikScrollView's tabs. There is a row of 40-point title buttons tagged 1 to n, each a
 * share of the width, with an indicator 3 points tall along the row's bottom. A paging scroll view
 * sits below with one page per title. Tapping a different title calls the callback at once and
 * starts the scroll. When the scroll ends, the selected tag, the highlight and the indicator
 * settle on the new page. A swipe calls the callback only once it comes to rest, with that page's
 * button. Pages without a frame are sized to the page.
 */
#include "Presentation/MarvikScrollView.h"

#include "Device/Device.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kit::Point;
using kit::Rect;

// Used both as the highlighted title colour and as the indicator colour.
constexpr kit::Color kOrange = kit::Color::rgb(255, 170, 25);

// Frames go through centres, so thirds of the screen come back within a rounding error.
void expectNear(const Rect& actual, const Rect& expected)
{
    // Tolerance for thirds of 320 points, which do not come out exact.
    constexpr double kTolerance = 1e-9;
    EXPECT_NEAR(actual.origin.x, expected.origin.x, kTolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, kTolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, kTolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, kTolerance);
}

class MarvikScrollViewTest : public ::testing::Test {
protected:
    kit::UITestEnvironment env;
    kit::TouchDriver touch;
    std::shared_ptr<kit::Window> window = env.makeKeyWindow();
    std::vector<int> tapped;
    std::vector<std::shared_ptr<kit::View>> pages{kit::View::create(), kit::View::create(),
                                                  kit::View::create({10, 20, 100, 50})};
    // The callback records each button's tag, so tests can check both when it is called and with
    // which title.
    std::shared_ptr<MarvikScrollView> tabs = MarvikScrollView::create(
        {0, 64, 320, 504}, {"全部", "收入", "支出"},
        [this](const std::shared_ptr<kit::Button>& button) { tapped.push_back(button->tag()); }, kOrange, pages);

    void SetUp() override
    {
        window->addSubview(tabs);
        // Draining the queue lets the layout finish before the first check.
        env.runUntilIdle();
    }

    // Titles are found by tag, so tags 1 to 3 must stay unique within the view.
    std::shared_ptr<kit::Button> title(int tag) { return std::dynamic_pointer_cast<kit::Button>(tabs->viewWithTag(tag)); }

    std::vector<int> highlightedTitles()
    {
        std::vector<int> tags;
        for (int tag = 1; tag <= 3; ++tag) {
            if (title(tag)->isHighlighted()) {
                tags.push_back(tag);
            }
        }
        return tags;
    }

    // Two seconds cover the paging animation and any deceleration; the drain then lets the
    // end-of-scroll handling run.
    void settle()
    {
        touch.wait(2);
        env.runUntilIdle();
    }
};

TEST_F(MarvikScrollViewTest, BuildsTitlesIndicatorAndPages)
{
    // 320 / 3 ≈ 106.67 points per title.
    const double width = 320.0 / 3;
    EXPECT_EQ(tabs->getButtonRowHeight(), 40.0);
    EXPECT_EQ(tabs->btnWidth(), width);
    for (int tag = 1; tag <= 3; ++tag) {
        ASSERT_NE(title(tag), nullptr) << tag;
        expectNear(title(tag)->frame(), {width * (tag - 1), 0, width, 40});
        EXPECT_EQ(title(tag)->backgroundColor(), kit::Color::rgb(248, 248, 248));
        EXPECT_EQ(title(tag)->titleColor(kit::ControlState::Normal), kit::Color::rgb(137, 142, 145));
        EXPECT_EQ(title(tag)->titleColor(kit::ControlState::Highlighted), kOrange);
    }
    EXPECT_EQ(title(1)->currentTitle(), "全部");
    EXPECT_EQ(highlightedTitles(), std::vector<int>{1});
    EXPECT_EQ(tabs->oldBtnTag(), 1);
    EXPECT_EQ(tabs->currentPage(), 0);
    EXPECT_TRUE(tapped.empty()) << "no call at creation";

    const auto& scroll = tabs->scrollView();
    // The scroll view starts below the 40-point row and takes the remaining 504 − 40 = 464 points;
    // three pages of 320 give 960 of content.
    EXPECT_EQ(scroll->frame(), (Rect{0, 40, 320, 464}));
    EXPECT_EQ(scroll->contentSize(), (kit::Size{960, 464}));
    EXPECT_TRUE(scroll->isPagingEnabled());
    EXPECT_FALSE(scroll->bounces());
    EXPECT_FALSE(scroll->scrollsToTop());
    // The indicator's y is 40 − 3 = 37, the bottom of the title row.
    expectNear(tabs->slidView()->frame(), {0, 37, width, 3});
    EXPECT_EQ(tabs->slidView()->backgroundColor(), kOrange);

    // Pages without a frame take the page size, placed at 320 times their index.
    EXPECT_EQ(pages[0]->frame(), (Rect{0, 0, 320, 464}));
    EXPECT_EQ(pages[1]->frame(), (Rect{320, 0, 320, 464}));
    EXPECT_EQ(pages[2]->frame(), (Rect{10, 20, 100, 50})) << "a page with a width keeps its frame";
    EXPECT_EQ(pages[1]->superview(), scroll);
}

TEST_F(MarvikScrollViewTest, TapOnAnotherTitleCallsAtOnceAndSettlesAfterTheScroll)
{
    touch.tap(title(3));
    EXPECT_EQ(tapped, std::vector<int>{3});
    // The selected tag changes only when the scroll ends; the callback does not wait for it.
    EXPECT_EQ(tabs->oldBtnTag(), 1) << "settled when the scroll ends";

    settle();
    EXPECT_EQ(tabs->scrollView()->contentOffset(), (Point{640, 0}));
    EXPECT_EQ(tabs->currentPage(), 2);
    EXPECT_EQ(tabs->oldBtnTag(), 3);
    EXPECT_EQ(highlightedTitles(), std::vector<int>{3});
    // The indicator moves to 2 × 106.67, under the third title.
    EXPECT_DOUBLE_EQ(tabs->slidView()->frame().origin.x, 2 * tabs->btnWidth());
    EXPECT_EQ(tapped, std::vector<int>{3}) << "the end of the scroll calls nothing";
}

TEST_F(MarvikScrollViewTest, TapOnTheSelectedTitleCallsNothingAndStaysHighlighted)
{
    touch.tap(title(1));
    settle();
    EXPECT_TRUE(tapped.empty());
    EXPECT_EQ(tabs->scrollView()->contentOffset(), (Point{0, 0}));
    EXPECT_EQ(highlightedTitles(), std::vector<int>{1});
}

TEST_F(MarvikScrollViewTest, SwipesCallWithThePageTheyComeToRestOn)
{
    // 64 + 40 + 200 puts the point inside the scroll view, 200 points below its top.
    const Point middle{160, 64 + 40 + 200};
    // An 80-point fling is fast enough to turn one page.
    touch.fling(middle, {middle.x - 80, middle.y});
    settle();
    EXPECT_EQ(tabs->scrollView()->contentOffset(), (Point{320, 0}));
    EXPECT_EQ(tapped, std::vector<int>{2});
    EXPECT_EQ(tabs->currentPage(), 1);
    EXPECT_EQ(tabs->oldBtnTag(), 2);
    EXPECT_EQ(highlightedTitles(), std::vector<int>{2});
    EXPECT_DOUBLE_EQ(tabs->slidView()->frame().origin.x, tabs->btnWidth());

    // A slow swipe that falls back onto the same page still calls, with the same button.
    touch.press(middle);
    touch.move({middle.x - 60, middle.y});
    // Holding half a second removes the speed, and 60 points is under half the page, so the
    // release snaps back to the same page.
    touch.wait(0.5);
    touch.release();
    settle();
    EXPECT_EQ(tabs->scrollView()->contentOffset(), (Point{320, 0}));
    EXPECT_EQ(tapped, (std::vector<int>{2, 2}));
    EXPECT_EQ(highlightedTitles(), std::vector<int>{2});
}

TEST_F(MarvikScrollViewTest, SecondTapDuringTheScrollLeavesOneTitleSelected)
{
    // Draining the queue after the first tap lets its scroll start before the second tap lands
    // mid-scroll.
    touch.tap(title(2));
    env.runUntilIdle();
    touch.tap(title(3));
    settle();
    EXPECT_EQ(tapped, (std::vector<int>{2, 3}));
    EXPECT_EQ(highlightedTitles(), std::vector<int>{3});
    EXPECT_EQ(tabs->currentPage(), 2);
}

// Sized pages give up the status bar's 20 points below system 7; the scroll
// view itself and pages with their own frames keep their sizes.
TEST(MarvikScrollViewPages, SizedPagesAreShorterBelowSystemSeven)
{
    const struct {
        const char* name;
        kit::Device device;
        double pageHeight;
    } cases[] = {
        {"4-inch on 7.0", kit::Device::iPhone5(), 464},
        {"3.5-inch on 6.1", kit::Device::iPhone4(), 444},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        kit::UITestEnvironment env;
        kit::Device::setCurrent(row.device);
        kit::Screen::main().configureForDevice(row.device);
        const std::vector<std::shared_ptr<kit::View>> pages{kit::View::create(), kit::View::create(),
                                                            kit::View::create({10, 20, 100, 50})};

        const auto tabs = MarvikScrollView::create({0, 64, 320, 504}, {"我要提问", "常见问题", "邀请攻略"},
                                                   [](const std::shared_ptr<kit::Button>&) {}, kOrange, pages);

        EXPECT_EQ(tabs->scrollView()->frame(), (Rect{0, 40, 320, 464}));
        EXPECT_EQ(tabs->scrollView()->contentSize(), (kit::Size{960, 464}));
        EXPECT_EQ(pages[0]->frame(), (Rect{0, 0, 320, row.pageHeight}));
        EXPECT_EQ(pages[1]->frame(), (Rect{320, 0, 320, row.pageHeight}));
        EXPECT_EQ(pages[2]->frame(), (Rect{10, 20, 100, 50}));
        // EXPECT failures do not abort, so this reset always runs and the next row and later tests
        // start from the default device.
        kit::Device::resetCurrent();
    }
}

TEST(MarvikScrollViewPlain, PlainViewBuildsNothing)
{
    kit::UITestEnvironment env;
    // Built from a frame alone, the view has no titles, pages or scroll view, yet still reports
    // the 40-point row height.
    const auto view = MarvikScrollView::create({0, 0, 320, 300});
    EXPECT_TRUE(view->subviews().empty());
    EXPECT_EQ(view->scrollView(), nullptr);
    EXPECT_EQ(view->getButtonRowHeight(), 40.0);
}

}
