/*
 * Tests HeadToolBar, the coloured bar at the top of a screen. The bar holds an optional left
 * button, a right button or right-hand label, and a bold centred title that is added last. Its
 * height and the top of its content depend on the device's system version. Each test installs a
 * device through useDevice, which sets both the current device and the main screen. TearDown
 * resets the device so later tests start clean.
 */
#include "Presentation/HeadToolBar.h"

#include "Device/Device.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

namespace {

const kit::Color kOrange = kit::Color::rgb(255, 170, 25);

// With the fixed-metrics measurer a Chinese character is as wide as its
// font size and a digit half of it.
class HeadToolBarTest : public ::testing::Test {
protected:
    kit::UITestEnvironment env;
    // The images are loaded at scale 2, and SetUp stops the test if either one is missing.
    std::shared_ptr<const kit::Image> back = kit::Image::named("back", 2);
    std::shared_ptr<const kit::Image> backSelected = kit::Image::named("back_sel", 2);

    void SetUp() override
    {
        ASSERT_NE(back, nullptr);
        ASSERT_NE(backSelected, nullptr);
        useDevice(kit::Device::iPhone5());
    }
    void TearDown() override { kit::Device::resetCurrent(); }

    static void useDevice(const kit::Device& device)
    {
        kit::Device::setCurrent(device);
        // The device and the screen are set together, so the sizes and the version that the bar
        // reads agree.
        kit::Screen::main().configureForDevice(device);
    }

    // The title is the last piece added, above the buttons.
    static std::shared_ptr<kit::Label> titleOf(const HeadToolBar& bar)
    {
        // This relies on the title being the last subview.
        return std::dynamic_pointer_cast<kit::Label>(bar.subviews().back());
    }

    static std::shared_ptr<kit::Label> labelWithText(const HeadToolBar& bar, const std::string& text)
    {
        for (const auto& subview : bar.subviews()) {
            // The first label with matching text is returned, or null if there is none.
            if (auto label = std::dynamic_pointer_cast<kit::Label>(subview); label && label->text() == text) {
                return label;
            }
        }
        return nullptr;
    }
};

TEST_F(HeadToolBarTest, TitleBarIsTallerFromSystemVersionSeven)
{
    struct Case {
        const char* name;
        kit::Device device;
        double height;
        double top;
    };
    auto device7Later = kit::Device::iPhone4();
    device7Later.setSystemVersion("7.1.2");
    auto device10 = kit::Device::iPhone5();
    device10.setSystemVersion("10.3");
    auto device6 = kit::Device::iPhone5();
    device6.setSystemVersion("6.1.3");
    // The versions are compared by number, since "10.3" counts as 7 or later; each of these cases
    // gets 64/20, and each 6.x case gets 44/0.
    const Case cases[] = {
        {"7.0", kit::Device::iPhone5(), 64, 20},
        {"6.1", kit::Device::iPhone4(), 44, 0},
        {"7.1.2", device7Later, 64, 20},
        {"10.3", device10, 64, 20},
        {"6.1.3", device6, 44, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useDevice(c.device);
        auto bar = HeadToolBar::create("兑换中心", kOrange);  // 4 × 18 = 72 points
        EXPECT_EQ(bar->frame(), (kit::Rect{0, 0, 320, c.height}));
        EXPECT_EQ(bar->backgroundColor(), kOrange);
        // With no buttons, the title is the bar's only subview.
        ASSERT_EQ(bar->subviews().size(), 1u);
        const auto title = titleOf(*bar);
        // A 72-point title centred in 320 points starts at (320 − 72) / 2 = 124.
        EXPECT_EQ(title->frame(), (kit::Rect{124, c.top, 72, 44}));
        EXPECT_EQ(title->font(), kit::Font::boldSystemFont(18));
        EXPECT_EQ(title->textColor(), kit::Color::white());
        EXPECT_TRUE(title->backgroundColor().isClear());
        EXPECT_EQ(bar->leftBtn(), nullptr);
        EXPECT_EQ(bar->rightBtn(), nullptr);
        EXPECT_EQ(bar->rightLab(), nullptr);
    }
}

TEST_F(HeadToolBarTest, TwoButtonBarPlacesBothButtonsUnderTheTitle)
{
    const auto share = kit::Image::named("tipNumber", 2);
    auto bar = HeadToolBar::create("摇一摇", "返回", back, backSelected, "规则", share, nullptr, kOrange);

    const auto left = bar->leftBtn();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->frame(), (kit::Rect{0, 20, 73, 44}));
    EXPECT_EQ(left->image(kit::ControlState::Normal), back);
    EXPECT_EQ(left->image(kit::ControlState::Highlighted), backSelected);
    EXPECT_EQ(left->imageEdgeInsets(), (kit::EdgeInsets{1, 0, 0, 12}));
    EXPECT_EQ(left->title(kit::ControlState::Normal), "返回");
    EXPECT_EQ(left->titleLabel()->font(), kit::Font::boldSystemFont(14));
    EXPECT_EQ(left->titleEdgeInsets(), (kit::EdgeInsets{1, 0, 0, 5}));
    EXPECT_TRUE(left->backgroundColor().isClear());

    const auto right = bar->rightBtn();
    ASSERT_NE(right, nullptr);
    // The right button is placed at the right edge: 320 − 75 = 245.
    EXPECT_EQ(right->frame(), (kit::Rect{245, 20, 75, 44}));
    EXPECT_EQ(right->image(kit::ControlState::Normal), share);
    EXPECT_EQ(right->imageEdgeInsets(), (kit::EdgeInsets{}));
    EXPECT_EQ(right->title(kit::ControlState::Normal), "规则");
    EXPECT_EQ(right->titleEdgeInsets(), (kit::EdgeInsets{0, 5, 0, 0}));

    EXPECT_EQ(titleOf(*bar)->text(), "摇一摇");
    // The three characters are 18 points each, 54 in all, so the title starts at (320 − 54) / 2 =
    // 133.
    EXPECT_EQ(titleOf(*bar)->frame(), (kit::Rect{133, 20, 54, 44}));
}

TEST_F(HeadToolBarTest, MissingImagesLeaveButtonsOutOrEmpty)
{
    // A left title without a left image makes no left button; the right
    // button is always there, empty and transparent without title or image,
    // and a highlighted image alone is ignored.
    auto bar = HeadToolBar::create("我的", "返回", nullptr, backSelected, "", nullptr, backSelected, kOrange);
    EXPECT_EQ(bar->leftBtn(), nullptr);
    const auto right = bar->rightBtn();
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->frame(), (kit::Rect{245, 20, 75, 44}));
    EXPECT_EQ(right->currentTitle(), "");
    EXPECT_EQ(right->image(kit::ControlState::Highlighted), nullptr);
    EXPECT_TRUE(right->backgroundColor().isClear());
    // The two subviews are the right button and the title.
    EXPECT_EQ(bar->subviews().size(), 2u);
}

TEST_F(HeadToolBarTest, HighlightedTitleColourFollowsTheBarColour)
{
    const struct {
        kit::Color bar;
        kit::Color highlighted;
    } cases[] = {
        {kit::Color::rgb(239, 86, 104), kit::Color::rgb(250, 170, 180)},
        {kit::Color::rgb(150, 122, 220), kit::Color::rgb(200, 190, 240)},
        {kOrange, kit::Color::rgb(255, 215, 140)},
        {kit::Color::rgba(239, 86, 104, 0.5), kit::Color::rgb(255, 215, 140)},
    };
    // Three colours map to their own highlight, while any other colour, here the half-transparent
    // one, falls back to the same highlight as orange.
    for (const auto& c : cases) {
        auto bar = HeadToolBar::create("刮刮卡", "", back, nullptr, "", nullptr, nullptr, c.bar);
        for (const auto& button : {bar->leftBtn(), bar->rightBtn()}) {
            EXPECT_EQ(button->titleColor(kit::ControlState::Highlighted), c.highlighted);
            EXPECT_EQ(button->titleColor(kit::ControlState::Normal), kit::Color::white());
        }
    }
}

TEST_F(HeadToolBarTest, BeanBalanceEndsThreePointsBeforeTheUnit)
{
    for (const auto& device : {kit::Device::iPhone5(), kit::Device::iPhone4()}) {
        useDevice(device);
        // contentTop is 20 on the version-7 device and 0 on the iPhone4, so every y value below
        // follows it.
        const double top = HeadToolBar::contentTop();
        auto bar = HeadToolBar::create("奖品", "", nullptr, nullptr, kit::Value(1280), kOrange);

        const auto unit = labelWithText(*bar, "金豆");
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->font(), kit::Font::systemFont(11));
        // 金豆 is 2 × 11 = 22 wide and placed 7 points from the right edge, so it starts at x = 291.
        EXPECT_EQ(unit->frame(), (kit::Rect{320 - 22 - 7, top + 2, 22, 44}));
        const auto number = bar->rightLab();
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->text(), "1280");
        EXPECT_EQ(number->font(), kit::Font::boldSystemFont(18));
        // "1280" is four digits of 9 points, 36 in all, so it starts at 291 − 36 − 3 = 252.
        EXPECT_EQ(number->frame(), (kit::Rect{291 - 36 - 3, top, 36, 44}));

        // A new balance keeps ending 3 points before the unit.
        bar->setRightLabText("980");
        // Each new text resizes the label and moves it so that its right edge stays at 288: 980 is
        // 27 points wide and 128000 is 54.
        EXPECT_EQ(number->frame(), (kit::Rect{291 - 27 - 3, top, 27, 44}));
        bar->setRightLabText("128000");
        EXPECT_EQ(number->frame(), (kit::Rect{291 - 54 - 3, top, 54, 44}));
    }
}

TEST_F(HeadToolBarTest, RightTextMovesFromTenToSevenPointsWhenReplaced)
{
    // A value that is not a number gets a 14-point label and no unit: 3 × 14 + 7 for the digit =
    // 49.
    auto bar = HeadToolBar::create("刮刮卡", "", back, backSelected, kit::Value("剩余3次"), kOrange);  // 49 points
    const auto label = bar->rightLab();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font(), kit::Font::systemFont(14));
    EXPECT_EQ(label->frame(), (kit::Rect{320 - 49 - 10, 20, 49, 44}));
    EXPECT_EQ(labelWithText(*bar, "金豆"), nullptr);

    bar->setRightLabText("剩余2次");
    EXPECT_EQ(label->frame(), (kit::Rect{320 - 49 - 7, 20, 49, 44}));
    EXPECT_EQ(label->text(), "剩余2次");
}

TEST_F(HeadToolBarTest, OtherRightValuesShowNothing)
{
    // None of these values is a number or a string, so no right label is made.
    for (const auto& value : {kit::Value(), kit::Value::null(), kit::Value::dictionary(), kit::Value::list()}) {
        auto bar = HeadToolBar::create("奖品", "", back, nullptr, value, kOrange);
        EXPECT_EQ(bar->rightLab(), nullptr);
        EXPECT_EQ(bar->subviews().size(), 2u);
        // With no label, setRightLabText adds no view.
        bar->setRightLabText("100");
        EXPECT_EQ(bar->subviews().size(), 2u);
    }
}

TEST_F(HeadToolBarTest, TheScreensActionOnTheBackButtonRunsOnATap)
{
    auto window = env.makeKeyWindow();
    auto bar = HeadToolBar::create("兑换记录", "", back, backSelected, "", nullptr, nullptr, kOrange);
    window->addSubview(bar);
    int backs = 0;
    // The action is added by the caller after create, as a screen would add it, and runs on
    // TouchUpInside.
    bar->leftBtn()->addAction("back", kit::ControlEvents::TouchUpInside, [&backs](kit::Control&) { ++backs; });
    kit::TouchDriver touch;
    touch.tap(bar->leftBtn());
    EXPECT_EQ(backs, 1);
}

}
