/*
 * Runs VisitViewController, the invite screen, pushed onto a navigation stack against a scripted
 * server. Each test queues the invite information reply, waits for its request and for the loading
 * animation to go, then works the screen. The tests cover method tabs, copying, the guide web page
 * and its reloads, the QR panel and saved card, share reports, rebuilding after being covered, the
 * extra scroll on a short screen, and leaving while requests are under way. inviteReply and
 * fourMethods build the reply from which the screen reads its methods, introduction text and
 * counts.
 */
#include "ActivityCentre/VisitViewController.h"

#include "Base/MyUserDefault.h"
#include "Device/Pasteboard.h"
#include "Device/PhotoLibrary.h"
#include "Graphics/BitmapContext.h"
#include "Graphics/QRCode.h"
#include "Presentation/LoadingView.h"
#include "Presentation/TMAlertView.h"
#include "Services/SocialSharing.h"
#include "UI/AlertView.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "support/Application/ScreenTest.h"
#include "support/QRReader.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Link carried by the first method, which the QR code must encode.
constexpr const char* kLink = "http://zomarvik.example/download?code=M100001";
// Side of the square picture served for the guide page's image.
constexpr double kPictureSide = 80;

std::string inviteReply(const std::string& methods)
{
    // The Info text uses <red> markers, and FriendNum 3 with FriendGold 150 give the statistics
    // line the methods test reads. methods is spliced into the Method array, so an empty string
    // gives no methods.
    return R"json({"flag":1,"body":{"Info":"每邀请<red>1<red>位好友得<red>200<red>金豆<red>(自动到账)","Method":[)json" +
           methods + R"json(],"FriendNum":3,"FriendGold":150,"YGold":200,"TGold":100}})json";
}

std::string fourMethods()
{
    // Four methods: the first has a remote picture and kLink, the third a local picture name, and
    // the second and fourth none.
    return std::string(R"({"Output":"第一段邀请","Pic":"http://pictures.example/share.png","Url":")") + kLink +
           R"("},{"Output":"第二段邀请","Url":"http://site/2"},)"
           R"({"Output":"第三段邀请","Pic":"share-local.png","Url":"http://site/3"},{"Output":"第四段邀请","Url":"http://site/4"})";
}

std::string pictureBytes()
{
    // A plain-coloured PNG, enough for the guide page's image to load.
    kit::BitmapContext context(kit::Size{kPictureSide, kPictureSide});
    context.fillRect(kit::Rect(0, 0, kPictureSide, kPictureSide), kit::Color::rgb(93, 156, 236));
    const auto png = context.makeImage()->pngData();
    return std::string(png.begin(), png.end());
}

// The img points at the Picture/Get route, so loading the page also asks the server for
// pictureBytes.
const std::string kGuidePage = "<html><body><h2>邀请攻略</h2><p>邀请好友，赚取金豆。</p>"
                               "<img src=\"index.php?d=api2&c=Picture&m=Get\"></body></html>";

class VisitViewControllerTest : public ScreenTest {
protected:
    // A root screen in a navigation controller, onto which each test pushes the invite screen.
    std::shared_ptr<kit::NavigationController> navigation = show(kit::ViewController::create());

    void SetUp() override { signIn(); }

    // Queues the reply, hands over the invitee count only when given, and pushes the screen. It
    // then waits until the invite request was sent and the loading animation is gone. The default
    // reply is built fresh per call.
    std::shared_ptr<VisitViewController> open(std::optional<int> inviteCount = std::nullopt,
                                              const std::string& reply = inviteReply(fourMethods()))
    {
        service.reply("MyCenterUI", "GetInviteInfo", reply);
        auto screen = VisitViewController::create();
        if (inviteCount)
            screen->setInviteCount(*inviteCount);
        navigation->pushViewController(screen, true);
        touch.wait(1.0);
        EXPECT_TRUE(waitForRequests("MyCenterUI", "GetInviteInfo"));
        env.runUntil([&] { return !loadingShows(); });
        return screen;
    }

    void openGuide()
    {
        auto tab = buttonShowing(VisitViewController::kGuideTab);
        ASSERT_TRUE(tab);
        touch.tap(tab);
        touch.wait(1.0);
    }

    // The loading view counts as showing while it holds an animation view.
    static bool loadingShows() { return LoadingView::showLoadingView().animationView() != nullptr; }
};

TEST_F(VisitViewControllerTest, StoresTheHandedInviteeCountBeforeItsOwnRequest)
{
    MyUserDefault::standardUserDefaults().setUserInviteCount(5);
    auto held = service.replyHeld("MyCenterUI", "GetInviteInfo", inviteReply(fourMethods()));
    auto screen = VisitViewController::create();
    screen->setInviteCount(7);
    navigation->pushViewController(screen, true);

    // The reply is still held here, so the handed count replaces the stored 5 before the screen's
    // own request ends.
    EXPECT_EQ(MyUserDefault::standardUserDefaults().getUserInviteCount().intValue(), 7);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetInviteInfo"));
    held->release();
    env.runUntil([&] { return !loadingShows(); });
}

TEST_F(VisitViewControllerTest, OpenedWithoutACountLeavesTheStoredCount)
{
    MyUserDefault::standardUserDefaults().setUserInviteCount(5);
    open();

    EXPECT_EQ(MyUserDefault::standardUserDefaults().getUserInviteCount().intValue(), 5);
}

TEST_F(VisitViewControllerTest, ShowsTheMethodsAndSwitchesBetweenThem)
{
    auto screen = open();
    const auto& methods = screen->vm();

    // The request carries the signed-in session id.
    EXPECT_EQ(lastParams("MyCenterUI", "GetInviteInfo")["sid"].stringValue(), kSessionId);
    ASSERT_TRUE(labelShowing("第一段邀请"));
    EXPECT_TRUE(buttonShowing("内容四"));
    EXPECT_TRUE(labelShowing("您已邀请3位好友，共获得150金豆"));
    EXPECT_EQ(methods->commentLabel()->attString().plainText(), "每邀请1位好友得200金豆(自动到账)");
    // Gap between the copy button and the tip label, which differs between the first method and
    // the others.
    const double firstGap = methods->tipLab()->frame().minY() - methods->copyBtn()->frame().maxY();
    EXPECT_EQ(firstGap, VisitMethodView::kFirstStatisticsGap);

    touch.tap(buttonShowing("内容三"));
    touch.wait(0.5);

    EXPECT_EQ(methods->methodIndex(), 2);
    EXPECT_TRUE(labelShowing("第三段邀请"));
    // After the switch, the share label takes the chosen tab's colour, the first tab falls back to
    // the plain background, and the chosen tab grows to its chosen height.
    EXPECT_EQ(methods->shareLab()->textColor(), *VisitMethodView::tabColor(2));
    EXPECT_EQ(methods->btns()[0]->backgroundColor(), VisitMethodView::kTabBackground);
    EXPECT_EQ(methods->btns()[2]->frame().height(), VisitMethodView::kChosenTabHeight);
    const double laterGap = methods->tipLab()->frame().minY() - methods->copyBtn()->frame().maxY();
    EXPECT_EQ(laterGap, VisitMethodView::kLaterStatisticsGap);
}

TEST_F(VisitViewControllerTest, FiveMethodsGiveAFifthTabWithoutTitleAndNoMethodGivesNoContent)
{
    // A fifth method is appended after the four; its tab exists but has no title.
    auto five = open(std::nullopt, inviteReply(fourMethods() + R"(,{"Output":"第五段","Url":"http://site/5"})"));
    ASSERT_EQ(five->vm()->btns().size(), 5u);
    EXPECT_EQ(five->vm()->btns()[4]->currentTitle(), "");
    navigation->popViewControllerAnimated(true);
    touch.wait(1.0);

    // With an empty Method array, the screen drops the loading animation and builds no method
    // content, not even the copy button.
    auto empty = open(std::nullopt, inviteReply(""));
    EXPECT_FALSE(loadingShows());
    EXPECT_TRUE(empty->vm()->subviews().empty());
    EXPECT_FALSE(buttonShowing(VisitMethodView::kCopyTitle));
}

TEST_F(VisitViewControllerTest, CopyPutsTheChosenTextOnThePasteboard)
{
    open();
    // The copy takes the text of the tab chosen last, here the second method.
    touch.tap(buttonShowing("内容二"));
    touch.tap(buttonShowing(VisitMethodView::kCopyTitle));

    EXPECT_EQ(kit::Pasteboard::generalPasteboard().string(), "第二段邀请");
    EXPECT_TRUE(toastShows(VisitViewController::kCopiedToast));
}

TEST_F(VisitViewControllerTest, TheGuidePageLoadsOnceWithItsPictureAndHeight)
{
    // The guide page and its picture are served as raw bodies rather than JSON.
    service.replyNotJSON("page", "detail", kGuidePage);
    service.replyNotJSON("Picture", "Get", pictureBytes());
    auto screen = open();

    openGuide();
    // The guide is done when its web view exists, has stopped loading, and the loading animation
    // is gone.
    ASSERT_TRUE(env.runUntil([&] { return screen->webView() && !screen->webView()->isLoading() && !loadingShows(); }));

    const auto& page = service.requestsFor("page", "detail");
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].method, "GET");
    EXPECT_GT(screen->webView()->frame().height(), 1);
    EXPECT_EQ(screen->scrollView()->contentSize().height, screen->webView()->frame().height());
    // Opening the guide sets cache settings in user defaults: the cache model key to 0, and the
    // disk image cache key to a Bool.
    EXPECT_EQ(kit::UserDefaults::standardUserDefaults().integerForKey(VisitViewController::kCacheModelKey), 0);
    EXPECT_TRUE(kit::UserDefaults::standardUserDefaults().objectForKey(VisitViewController::kDiskImageCacheKey).kind() ==
                kit::Value::Kind::Bool);

    // Going back to the methods tab and opening the guide again reuses the loaded page, so there
    // is still one page request.
    touch.tap(buttonShowing(VisitViewController::kMethodsTab));
    touch.wait(1.0);
    openGuide();
    env.runUntilIdle();
    EXPECT_EQ(service.requestsFor("page", "detail").size(), 1u);
}

TEST_F(VisitViewControllerTest, AGuidePageThatFailsOrShowsNothingIsReloadedThreeTimesThenTheAnimationStops)
{
    struct Case {
        const char* name;
        bool failing;
    };
    // In the failing case no reply is queued for the guide route. In the other, every guide
    // request gets an empty body, a page with no height.
    for (const Case& c : {Case{"failing", true}, Case{"without height", false}}) {
        SCOPED_TRACE(c.name);
        if (!c.failing)
            service.replyAlways("page", "detail", "");
        auto screen = open();
        // Counted before the guide opens, since the loop's earlier round already sent guide
        // requests.
        const std::size_t before = service.requestsFor("page", "detail").size();

        openGuide();
        // One first load plus kMostGuideReloads reloads. With the 4 expected below, that makes 3
        // reloads, each counted in webErrorCount.
        ASSERT_TRUE(waitForRequests("page", "detail", before + 1 + VisitViewController::kMostGuideReloads));
        ASSERT_TRUE(env.runUntil([&] { return !screen->webView()->isLoading() && !loadingShows(); }));
        env.runUntilIdle();

        EXPECT_EQ(service.requestsFor("page", "detail").size(), before + 4);
        EXPECT_EQ(screen->webErrorCount(), VisitViewController::kMostGuideReloads);
        // Popping the screen lets the next round open a new one.
        navigation->popViewControllerAnimated(true);
        touch.wait(1.0);
    }
}

TEST_F(VisitViewControllerTest, TheQRPanelShowsTheUsersLinkAndSavesTheCard)
{
    auto screen = open();
    touch.tap(buttonShowing(VisitViewController::kCodeTitle));
    touch.wait(1.0);

    ASSERT_TRUE(labelShowing(VisitViewController::kCodePanelTitle));
    const auto& picture = screen->oriCodeImg();
    ASSERT_TRUE(picture);
    const double scale = kit::Screen::main().scale();
    // The picture is kCodeImageSide points square, drawn at the screen's scale.
    EXPECT_EQ(picture->size(), (kit::Size{VisitViewController::kCodeImageSide, VisitViewController::kCodeImageSide}));
    EXPECT_EQ(picture->scale(), scale);
    EXPECT_EQ(readQRCodes(*picture), std::vector<std::string>{kLink});
    // The same link, encoded with quartile correction, gives the module grid to compare pixel by
    // pixel.
    const auto code = kit::QRCode::encode(kLink, kit::QRErrorCorrection::Quartile);
    ASSERT_TRUE(code);
    // One module's size in pixels, with the code drawn across width + 6 modules, a margin of 3 on
    // each side. A 25-module code spans 31 module widths, and module (0, 0) is sampled 3.5 widths
    // in, at its centre.
    const double side = VisitViewController::kCodeImageSide * scale / (code->width() + 6);
    for (int row = 0; row < code->width(); ++row)
        for (int column = 0; column < code->width(); ++column)
            ASSERT_EQ(picture->pixelAt(int((column + 3.5) * side), int((row + 3.5) * side)).alpha() > 0,
                      code->isDark(row, column))
                << row << "," << column;

    touch.tap(buttonShowing(VisitViewController::kSaveTitle));
    env.runUntilIdle();

    const auto album = kit::PhotoLibrary::shared().savedPhotosAlbum();
    ASSERT_EQ(album->numberOfAssets(), 1);
    EXPECT_TRUE(toastShows(VisitViewController::kSavedToast));
    // The card, rendered at scale 1, must still decode to the same link.
    const auto card = VisitViewController::getResultImageFrom(*screen->makeCardView());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->scale(), 1);
    EXPECT_EQ(readQRCodes(*card), std::vector<std::string>{kLink});
}

TEST_F(VisitViewControllerTest, EachShareIsReportedAtItsStartAndSuccess)
{
    auto& sharing = kit::SocialSharing::shared();
    // Registers platforms for the share sheet with placeholder keys.
    sharing.connectWeChatSession("wx-invite");
    sharing.connectSinaWeibo("sina-key", "sina-secret", "http://sina.example/redirect");
    open();
    touch.tap(buttonShowing("内容三"));
    touch.tap(buttonShowing(VisitMethodView::kShareTitle));

    ASSERT_TRUE(sharing.isShareSheetShowing());
    // Choosing the first sheet item shares the third method's text. It should give two
    // SetInviteShare reports, state 0 and state 1, with the same type.
    sharing.chooseShareSheetItem(0);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "SetInviteShare", 2));

    // The two reports travel on connections of their own and may arrive in either order.
    std::multiset<std::pair<int, std::string>> reports;
    for (const auto& report : service.paramsFor("MyCenterUI", "SetInviteShare")) {
        reports.emplace(report["ShareState"].intValue(), report["Type"].stringValue());
        EXPECT_LE(report["arcNum"].intValue(), 4294);
    }
    EXPECT_EQ(reports, (std::multiset<std::pair<int, std::string>>{{0, "weixinfriend"}, {1, "weixinfriend"}}));
    // The last recorded sharing call holds the shared content.
    const auto shared = sharing.calls().back().arguments;
    EXPECT_EQ(shared["content"]["text"].stringValue(), "第三段邀请");
}

TEST_F(VisitViewControllerTest, ASharePlatformOutsideTheSixIsReportedWithoutType)
{
    EXPECT_EQ(VisitViewController::platformName(kit::SharePlatform::QQ), "qqfriend");
    // A platform value outside those the screen names maps to no type.
    EXPECT_EQ(VisitViewController::platformName(static_cast<kit::SharePlatform>(37)), std::nullopt);

    auto screen = open();
    // The report still goes out, only without Type.
    screen->sendShareState(1, static_cast<kit::SharePlatform>(37));
    ASSERT_TRUE(waitForRequests("MyCenterUI", "SetInviteShare"));
    EXPECT_TRUE(lastParams("MyCenterUI", "SetInviteShare")["Type"].isNothing());
}

TEST_F(VisitViewControllerTest, TheViewsAreBuiltAgainWhenTheScreenShowsAgainAfterACoveringScreen)
{
    auto screen = open();
    navigation->pushViewController(kit::ViewController::create(), true);
    touch.wait(1.0);
    // Being covered by another screen drops the method view.
    EXPECT_FALSE(screen->vm());

    navigation->popViewControllerAnimated(true);
    touch.wait(1.0);
    // Showing again sends a second invite request and rebuilds the views from its reply.
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetInviteInfo", 2));
    env.runUntil([&] { return !loadingShows(); });

    ASSERT_TRUE(screen->vm());
    EXPECT_TRUE(labelShowing(VisitViewController::kTitle));
    EXPECT_TRUE(buttonShowing(VisitViewController::kGuideTab));
}

class VisitOnSmallScreenTest : public ScreenTest {
protected:
    // The iPhone 4 profile gives the short screen this test needs.
    VisitOnSmallScreenTest() : ScreenTest(Profile::iPhone4) {}
};

TEST_F(VisitOnSmallScreenTest, TheMethodsPageScrollsFurtherThanItsFrame)
{
    signIn();
    service.reply("MyCenterUI", "GetInviteInfo", inviteReply(fourMethods()));
    auto navigation = show(kit::ViewController::create());
    auto screen = VisitViewController::create();
    navigation->pushViewController(screen, true);
    touch.wait(1.0);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetInviteInfo"));

    const auto& page = screen->visitSV();
    // On the short screen, the methods page scrolls kShortScreenExtraScroll beyond its frame
    // height.
    EXPECT_EQ(page->contentSize().height, page->frame().height() + VisitViewController::kShortScreenExtraScroll);
}


TEST_F(VisitViewControllerTest, LeftWhileTheMethodsAndTheGuideLoadItLeavesNoAnimationAndNoAlert)
{
    // Both replies are held, so the screen is left while the methods and the guide are still
    // loading.
    const auto methods = service.replyHeld("MyCenterUI", "GetInviteInfo", inviteReply(fourMethods()));
    const auto guide = service.replyHeld("page", "detail", "{}");
    // Only a weak reference leaves the block, so the test can tell when nothing holds the screen
    // any more.
    std::weak_ptr<VisitViewController> gone;
    {
        const auto screen = VisitViewController::create();
        navigation->pushViewController(screen, true);
        touch.wait(1.0);
        ASSERT_TRUE(waitForRequests("MyCenterUI", "GetInviteInfo"));
        openGuide();
        ASSERT_TRUE(waitForRequests("page", "detail"));
        EXPECT_TRUE(loadingShows());
        // The back button pops the screen while both requests are still held.
        touch.tap(screen->headBar()->leftBtn());
        touch.wait(1.0);
        gone = screen;
    }
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_FALSE(loadingShows());

    // Its time-outs send nothing again and show no alert.
    env.fastForwardBy(30);
    EXPECT_FALSE(kit::AlertView::visibleAlert());
    methods->release();
    guide->release();
    ASSERT_TRUE(env.runUntil([&] { return gone.expired(); })) << "the reply ends the request";
    EXPECT_FALSE(loadingShows());
    EXPECT_FALSE(kit::AlertView::visibleAlert());
    // Still only one invite request was ever sent, so the left screen's time-out resent nothing.
    EXPECT_EQ(service.requestsFor("MyCenterUI", "GetInviteInfo").size(), 1u);
}
}
