/*
 * Tests TaskAppCell, the head row of an app task. setHeadViewByAppGroup fills its icon, name,
 * information line, bean figure and sign-in badge from a GameGroup. One cell is reused across
 * cases, so each fill must undo what the previous one showed. The fixture replaces the image
 * fetcher so icon loads always fail and the placeholder stays. Persisted state lives in temporary
 * stores. group() builds a GameGroup from JSON fields and a step list.
 */
#include "TaskHall/TaskAppCell.h"

#include "Presentation/SDWebCacheCategory.h"
#include "TaskHall/GameGroup.h"
#include "Testing/TemporaryDirectory.h"
#include "Testing/TemporaryStores.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kit::Value;

// Orange is expected for the bean figure and the open sign-in badge, green for the signed-in
// badge.
constexpr kit::Color kOrange = kit::Color::rgb(255, 170, 25);
constexpr kit::Color kGreen = kit::Color::rgb(112, 166, 35);

class TaskAppCellTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The fetcher returns no bytes for any address, so no image load ever succeeds.
        SDWebCacheCategory::setFetcher([](const std::string&) { return std::optional<kit::Bytes>(); });
    }

    void TearDown() override
    {
        // An empty function restores the default fetcher for later tests.
        SDWebCacheCategory::setFetcher({});
    }

    static std::shared_ptr<GameGroup> group(const std::string& fields, const std::string& steps = "[]")
    {
        // The fields are wrapped in braces to form one JSON object.
        auto app = GameGroup::initGameAllInfor(*Value::parseJson("{" + fields + "}"), false, 1);
        app->appendSteps(*Value::parseJson(steps));
        return app;
    }

    // The cell lays itself out against the main screen's width, not its own frame.
    static double width() { return kit::Screen::main().bounds().size.width; }

    kit::UITestEnvironment env;
    kit::TemporaryDirectory temporary{"task-cell-test"};
    // Stores rooted in the temporary path keep anything the cell persists out of other tests.
    kit::TemporaryStores stores{temporary.path()};
};

TEST_F(TaskAppCellTest, ShowsTheBeansOfTheStepsNotDoneYet)
{
    // The figure sums the steps whose state is not 2, and string numbers count like numbers: 30
    // (state 1) + "20" (state "3") = "+50", while the done 50 is left out.
    const std::string steps = R"([{"GiftBean":30,"State":1},{"GiftBean":"20","State":"3"},{"GiftBean":50,"State":2}])";
    struct Case {
        std::string fields;
        std::string steps;
        std::string shown; // "" for no figure
    };
    // A string state "2" counts as done, so the second case hides the figure. A GiftBeanNum of 0
    // hides it even with steps to do. With "7" the two 2000000000 steps sum to 4000000000, beyond
    // a 32-bit int, and a state of 0 counts as not done.
    const Case cases[] = {
        {R"("GiftBeanNum":100)", steps, "+50"},
        {R"("GiftBeanNum":100)", R"([{"GiftBean":30,"State":2},{"GiftBean":50,"State":"2"}])", ""},
        {R"("GiftBeanNum":100)", "[]", ""},
        {R"("GiftBeanNum":0)", steps, ""},
        {R"("GiftBeanNum":"7")", R"([{"GiftBean":2000000000,"State":1},{"GiftBean":2000000000,"State":0}])",
         "+4000000000"},
    };
    // One cell, reused for every case, as the table reuses it.
    auto cell = TaskAppCell::create("AppCellId2", TaskAppCell::SeparatedLine::Yes, 75);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields + " " + c.steps);
        cell->setHeadViewByAppGroup(*group(c.fields, c.steps));

        const auto& beans = cell->appBeanNumLab();
        EXPECT_EQ(beans->isHidden(), c.shown.empty());
        if (!c.shown.empty()) {
            EXPECT_EQ(beans->text(), c.shown);
            // The figure's right edge sits 7 points from the screen's right edge.
            EXPECT_DOUBLE_EQ(beans->frame().maxX(), width() - 7);
            EXPECT_EQ(beans->textColor(), kOrange);
        }
    }
}

TEST_F(TaskAppCellTest, SignInBadgeFollowsTheSignInAndItsState)
{
    struct Case {
        const char* fields;
        const char* badge; // nullptr for none
        kit::Color color;
    };
    // The badge shows only for a nonzero SignIn with a SignInState of 0 or 1, and a state of 2
    // hides it. The last row repeats the first to prove a hidden badge comes back when the cell is
    // reused.
    const Case cases[] = {
        {R"("SignIn":10,"SignInState":1)", "已签到", kGreen},
        {R"("SignIn":10,"SignInState":0)", "可签到", kOrange},
        {R"("SignIn":0,"SignInState":0)", nullptr, {}},
        {R"("SignIn":0,"SignInState":1)", nullptr, {}},
        {R"("SignIn":10,"SignInState":2)", nullptr, {}},
        {R"("SignIn":10,"SignInState":1)", "已签到", kGreen},
    };
    auto cell = TaskAppCell::create("AppCellId1", TaskAppCell::SeparatedLine::No, 75);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        cell->setHeadViewByAppGroup(*group(std::string(R"("AppName":"星际","AppInfo":"好玩",)") + c.fields));

        const auto& badge = cell->canSign();
        const auto& info = cell->appInfoLab();
        // The information line can run from its own x to 15 points short of the screen's right
        // edge.
        const double fullInfoWidth = width() - info->frame().origin.x - 15;
        if (c.badge) {
            EXPECT_FALSE(badge->isHidden());
            EXPECT_EQ(badge->text(), c.badge);
            EXPECT_EQ(badge->backgroundColor(), c.color);
            // The badge is 56 by 15, ends 7 points from the right edge and is top-aligned with the
            // information line, which gives up those 56 points.
            EXPECT_EQ(badge->frame(), (kit::Rect{width() - 63, info->frame().origin.y, 56, 15}));
            EXPECT_DOUBLE_EQ(info->frame().size.width, fullInfoWidth - 56);
        } else {
            EXPECT_TRUE(badge->isHidden());
            EXPECT_DOUBLE_EQ(info->frame().size.width, fullInfoWidth);
        }
    }
}

TEST_F(TaskAppCellTest, NameAndInformationLineAreSizedAndStacked)
{
    auto cell = TaskAppCell::create("AppCellId2", TaskAppCell::SeparatedLine::Yes, 75);

    cell->setHeadViewByAppGroup(*group(R"("AppName":"星际Go","AppInfo":"好玩的游戏","AppIcon":"http://x/i.png")"));

    // With the grey band on top everything sits 5 points lower.
    EXPECT_EQ(cell->appIconImg()->frame(), (kit::Rect{7, 17, 50, 50}));
    EXPECT_NE(cell->appIconImg()->image(), nullptr); // the placeholder while the icon loads
    const kit::Rect name = cell->appNameLab()->frame();
    EXPECT_EQ(cell->appNameLab()->text(), "星际Go");
    // The name starts at x 64, past the 7-point inset and the 50-point icon.
    EXPECT_EQ(name.origin, (kit::Point{64, 26}));
    // The name is fitted to its text: two Chinese characters at 16 points and two Latin letters at
    // 8 points.
    EXPECT_DOUBLE_EQ(name.size.width, 16 * 2 + 8 * 2);
    const kit::Rect info = cell->appInfoLab()->frame();
    // The information line sits 6 points below the name.
    EXPECT_DOUBLE_EQ(info.origin.y, name.maxY() + 6);
    EXPECT_DOUBLE_EQ(info.size.width, width() - 64 - 15);
}

TEST_F(TaskAppCellTest, AGroupWithoutTextsShowsEmptyLabels)
{
    auto cell = TaskAppCell::create("AppCellId1", TaskAppCell::SeparatedLine::No, 75);
    cell->setHeadViewByAppGroup(*group(R"("AppName":"星际","AppInfo":"好玩")"));

    // An empty GameGroup clears both texts and hides the figure and the badge left by the previous
    // fill.
    cell->setHeadViewByAppGroup(GameGroup());

    EXPECT_EQ(cell->appNameLab()->text(), "");
    EXPECT_EQ(cell->appInfoLab()->text(), "");
    EXPECT_TRUE(cell->appBeanNumLab()->isHidden());
    EXPECT_TRUE(cell->canSign()->isHidden());
}

}
