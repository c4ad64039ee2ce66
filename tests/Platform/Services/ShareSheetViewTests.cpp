/*
 * Checks the on-screen share sheet that SocialSharing builds when showShareSheet is given a
 * container controller. The sheet is added to the container's window and fills its bounds. It
 * holds a heading label, one button per item and a cancel button, and it is found again through
 * shareSheetView(). Tapping an item runs the item's own action or, if it has none, shares to the
 * item's platform and reports to the result handler. Either choice, or cancel, takes the sheet off
 * the screen. The fixture connects Sina Weibo and QQ so their items can share.
 */
#include "Services/ShareSheetView.h"

#include "Services/SocialSharing.h"
#include "Testing/ApplicationTestScope.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Label.h"
#include "UI/TabBarController.h"
#include "UI/ViewController.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::SharePlatform;
using kit::ShareState;
using kit::SocialSharing;

class ShareSheetViewTest : public ::testing::Test {
protected:
    ShareSheetViewTest()
    {
        container->showAsRootOf(window);
        SocialSharing::shared().connectSinaWeibo("1234567890", "secret", "http://example.com");
        SocialSharing::shared().connectQQ("100000001");
    }

    std::vector<SocialSharing::SheetItem> items()
    {
        // Two items with their own action, and a third with an empty action, so tapping the third
        // shares to QQ instead of recording a choice.
        return {{SharePlatform::SinaWeibo, "+10", "sina", [this] { chosen.push_back("sina"); }},
                {SharePlatform::QQ, "已分享", "qq", [this] { chosen.push_back("qq"); }},
                {SharePlatform::QQ, "+3", "qq", {}}};
    }

    // Collects label texts depth-first in subview order, so the expected list follows the view
    // tree from the top down.
    static std::vector<std::string> titlesIn(const kit::View& view)
    {
        std::vector<std::string> titles;
        for (const auto& subview : view.subviews()) {
            if (const auto label = std::dynamic_pointer_cast<kit::Label>(subview))
                titles.push_back(label->text());
            for (const auto& title : titlesIn(*subview))
                titles.push_back(title);
        }
        return titles;
    }

    kit::UITestEnvironment env;
    kit::ApplicationTestScope scope;
    kit::TouchDriver touch;
    std::shared_ptr<kit::Window> window = env.makeKeyWindow();
    std::shared_ptr<kit::ViewController> container = std::make_shared<kit::ViewController>();
    std::vector<std::string> chosen;
    std::vector<std::pair<SharePlatform, ShareState>> results;
};

TEST_F(ShareSheetViewTest, TheSheetShowsOverItsContainersWindowAndItsButtonsChoose)
{
    SocialSharing::shared().showShareSheet(items(), {}, {}, {}, container);
    const auto sheet = SocialSharing::shared().shareSheetView();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->superview(), window);
    EXPECT_EQ(sheet->frame(), window->bounds());
    ASSERT_EQ(sheet->itemButtons().size(), 3u);
    // The heading, the three item titles in item order, then the cancel title.
    EXPECT_EQ(titlesIn(*sheet), (std::vector<std::string>{"分享到", "+10", "已分享", "+3", "取消"}));
    // Button index 1 starts one column width in, that is the container's width divided by
    // kColumns.
    EXPECT_DOUBLE_EQ(sheet->itemButtons()[1].get()->frame().minX(),
                     container->view()->bounds().width() / kit::ShareSheetView::kColumns);

    touch.tap(sheet->itemButtons()[1]);
    env.runUntilIdle();
    EXPECT_EQ(chosen, std::vector<std::string>{"qq"});
    EXPECT_FALSE(SocialSharing::shared().isShareSheetShowing());
    EXPECT_FALSE(sheet->superview()) << "choosing takes the sheet off the screen";
}

// On a tab's screen the sheet has to lie above the tab bar, otherwise the cancel tap would land on
// the bar.
TEST_F(ShareSheetViewTest, TheSheetOfATabsScreenLiesOverTheTabBarSoItsCancelButtonTakesTheTap)
{
    auto tabs = kit::TabBarController::create();
    auto tab = std::make_shared<kit::ViewController>();
    tabs->setViewControllers({tab, std::make_shared<kit::ViewController>()});
    tabs->showAsRootOf(window);
    env.runUntilIdle();

    SocialSharing::shared().showShareSheet(items(), {}, {}, {}, tab);
    const auto sheet = SocialSharing::shared().shareSheetView();
    ASSERT_TRUE(sheet);
    touch.tap(sheet->cancelButton());
    env.runUntilIdle();
    EXPECT_FALSE(SocialSharing::shared().isShareSheetShowing()) << "the tab bar took the tap";
}

TEST_F(ShareSheetViewTest, AnItemWithoutAnActionSharesAndCancellingSharesNothing)
{
    SocialSharing::shared().showShareSheet(items(), {}, {}, [this](SharePlatform platform, ShareState state) {
        results.push_back({platform, state});
    }, container);
    // The third item has no action, so the tap shares to QQ and the handler hears Success.
    touch.tap(SocialSharing::shared().shareSheetView()->itemButtons()[2]);
    env.runUntilIdle();
    EXPECT_EQ(results.back(), std::make_pair(SharePlatform::QQ, ShareState::Success));

    SocialSharing::shared().showShareSheet(items(), {}, {}, {}, container);
    const auto sheet = SocialSharing::shared().shareSheetView();
    touch.tap(sheet->cancelButton());
    env.runUntilIdle();
    EXPECT_FALSE(SocialSharing::shared().isShareSheetShowing());
    EXPECT_FALSE(sheet->superview());
    // Neither the earlier tap nor cancel ran an item action.
    EXPECT_TRUE(chosen.empty());
}

TEST_F(ShareSheetViewTest, WithoutAContainerTheSheetIsOnlyAModel)
{
    // Without a container only the sheet's state exists: it is showing, there is no view, and the
    // call records container as false.
    SocialSharing::shared().showShareSheet(items(), {}, {}, {});
    EXPECT_TRUE(SocialSharing::shared().isShareSheetShowing());
    EXPECT_FALSE(SocialSharing::shared().shareSheetView());
    EXPECT_EQ(SocialSharing::shared().calls().back().arguments["container"], kit::Value(false));
}

}
