/*
 * Tests the account tab. The tab loads the profile with GetUserInfo and fills a head row with
 * nickname, number and bean balance. Its income, invitations and messages rows get badges by
 * comparing reply counts with baselines kept in MyUserDefault. Each test queues replies, shows the
 * tab, and uses settle to wait until isRequesting is false before reading cells. Rows and the
 * settings button push screens on the tab's own navigation, and notifications for login, stored
 * extras and a reward push make the tab request or navigate again. The last tests send order,
 * nickname and prize-list requests as other screens would, and check which balance the head row
 * ends on.
 */
#include "MyAccount/NewUserCenterController.h"

#include "Application/AppDelegate.h"
#include "Base/AppNotifications.h"
#include "Base/MyUserDefault.h"
#include "Community/MessageViewController.h"
#include "Foundation/NotificationCenter.h"
#include "Graphics/BitmapContext.h"
#include "MyAccount/InforViewController.h"
#include "MyAccount/NewUserTableCell.h"
#include "MyAccount/SettingViewController.h"
#include "MyAccount/User.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/LoadingView.h"
#include "PrizeExchange/OrderPayment.h"
#include "PrizeExchange/RewardListCell.h"
#include "PrizeExchange/RewardListViewController.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/TableView.h"
#include "Wire/AwardUI.h"
#include "Wire/MoneyMoved.h"
#include "Wire/MyCenterUI.h"
#include "Wire/ServiceReply.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/AwardReplies.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each fastForwardBy here advances this many seconds. The resend tests show that this moves past a
// GetUserInfo request's time-out.
constexpr double kTimeOutSeconds = 10;

std::string profile(const std::string& fields)
{
    // Wraps fields into a success reply: profile(R"("Bean":1)") gives
    // {"flag":1,"body":{"Bean":1}}.
    return R"({"flag":1,"body":{)" + fields + "}}";
}

class NewUserCenterControllerTest : public ScreenTest {
protected:
    NewUserCenterControllerTest()
    {
        signIn("sid-acc");
        // With an invitation code stored, the head row shows the number label with M1024.
        settings().setUserInvcode(kit::Value("M1024"));
    }
    ~NewUserCenterControllerTest() override { service.releaseAll(); }

    static MyUserDefault& settings() { return MyUserDefault::standardUserDefaults(); }

    // Opens the tab and waits for its first profile reply to be handled.
    std::shared_ptr<NewUserCenterController> open()
    {
        screen = NewUserCenterController::create();
        navigation = show(screen);
        // EXPECT rather than ASSERT, because a fatal failure inside a helper that returns a value
        // cannot return early.
        EXPECT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo"));
        EXPECT_TRUE(settle());
        return screen;
    }

    // Waits until the reply has been handled, and lays the table out as the
    // next frame would.
    bool settle()
    {
        // Returns false if the tab is still requesting when runUntil gives up.
        const bool handled = env.runUntil([&] { return !screen->isRequesting(); }, 20);
        window->layoutIfNeeded();
        return handled;
    }

    bool showing(const std::string& text)
    {
        // Lays the window out before looking, so labels a reply changed since the last frame are
        // found.
        window->layoutIfNeeded();
        return labelShowing(text) != nullptr;
    }

    // Reads the badge text of a row, e.g. "+3" on the income row.
    std::string coinText(int row) const { return screen->cellAt(row)->coinLabel()->text(); }

    void tapRow(int row)
    {
        touch.tap(screen->cellAt(row));
        touch.wait(1);
    }

    void goBack()
    {
        navigation->popViewControllerAnimated(true);
        touch.wait(1);
    }

    std::shared_ptr<NewUserCenterController> screen;
    std::shared_ptr<kit::NavigationController> navigation;
};

TEST_F(NewUserCenterControllerTest, AFirstRunShowsTheHeadRowAndNoIncomeBadge)
{
    service.reply("MyCenterUI", "GetUserInfo",
                  profile(R"("NickName":"","Bean":250,"Log":12,"Icon":"","Invite":0,"MsgNum":0)"));
    open();

    EXPECT_EQ(lastParams("MyCenterUI", "GetUserInfo")["sid"].stringValue(), "sid-acc");
    // The tab asks for its own profile with Id "0" under the signed-in session.
    EXPECT_EQ(lastParams("MyCenterUI", "GetUserInfo")["Id"].stringValue(), "0");
    EXPECT_TRUE(labelShowing("我的Marvik"));
    EXPECT_TRUE(labelShowing("完善用户信息奖金豆"));
    EXPECT_TRUE(labelShowing("Marvik号:M1024"));
    EXPECT_TRUE(labelShowing("250"));
    EXPECT_EQ(settings().getUserBeanNum().intValue(), 250);
    EXPECT_EQ(coinText(NewUserCenterController::kIncomeRow), "");
    EXPECT_EQ(settings().getUserLog().intValue(), 12);
    // Without the activity flag the invitations row is left out, so four rows show and "邀请奖励" is
    // absent.
    EXPECT_EQ(screen->userTabel()->numberOfRowsInSection(0), 4);
    EXPECT_TRUE(labelShowing("收支明细"));
    EXPECT_TRUE(labelShowing("消息中心"));
    EXPECT_FALSE(labelShowing("邀请奖励"));
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());
}

TEST_F(NewUserCenterControllerTest, TheBadgesFollowTheReplyAndTheStoredBaselines)
{
    // The activity flag adds the invitations row. The baselines are log 10 and invitations 3.
    settings().setIsNeedActivityView(kit::Value(1));
    settings().setUserLog(10);
    settings().setUserInviteCount(3);
    service.reply("MyCenterUI", "GetUserInfo",
                  profile(R"("NickName":"小明","Bean":"80","Log":13,"Invite":5,"MsgNum":4,"MesNum":0,)"
                          R"("GetStarsForAppstore":"http://127.0.0.1/appstore")"));
    open();

    EXPECT_TRUE(labelShowing("小明"));
    EXPECT_EQ(screen->cellAt(NewUserCenterController::kHeadRow)->erinnernLab()->textColor(),
              kit::Color::rgb(66, 68, 70));
    // 13 against the baseline 10 gives "+3" in the gain colour.
    EXPECT_EQ(coinText(NewUserCenterController::kIncomeRow), "+3");
    EXPECT_EQ(screen->cellAt(NewUserCenterController::kIncomeRow)->coinLabel()->textColor(),
              NewUserTableCell::kGainColor);
    // 5 invitations against 3 gives "+2", and the hot mark is hidden while there are invitations.
    EXPECT_EQ(coinText(NewUserCenterController::kInvitationsRow), "+2");
    EXPECT_EQ(screen->cellAt(NewUserCenterController::kInvitationsRow)->hotImage()->alpha(), 0);
    EXPECT_EQ(screen->inviteCount(), 5);
    const auto messages = screen->cellAt(NewUserCenterController::kMessagesRow);
    EXPECT_FALSE(messages->messageLabel()->isHidden());
    EXPECT_EQ(messages->messageLabel()->text(), "4");
    EXPECT_EQ(settings().getUserMsgNum().intValue(), 4);
    EXPECT_EQ(settings().getAppStoreAdress().stringValue(), "http://127.0.0.1/appstore");
    ASSERT_TRUE(screen->user());
    EXPECT_EQ(screen->user()->userLog(), 13);

    service.reply("MyCenterUI", "GetUserInfo", profile(R"("NickName":"小明","Log":8,"Invite":0,"MsgNum":0)"));
    // Sends the profile request again on the open tab, without reopening it.
    screen->initWithObjects();
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo", 2));
    ASSERT_TRUE(settle());
    // Log 8 against the unchanged baseline 10 gives "-2" in the loss colour, so the earlier 13
    // never replaced the baseline.
    EXPECT_EQ(coinText(NewUserCenterController::kIncomeRow), "-2");
    EXPECT_EQ(screen->cellAt(NewUserCenterController::kIncomeRow)->coinLabel()->textColor(),
              NewUserTableCell::kLossColor);
    EXPECT_EQ(coinText(NewUserCenterController::kInvitationsRow), "+2") << "no invitation leaves the text";
    // Invite 0 keeps the previous "+2" text but shows the hot mark. MsgNum 0 hides the message
    // count.
    EXPECT_EQ(screen->cellAt(NewUserCenterController::kInvitationsRow)->hotImage()->alpha(), 1);
    EXPECT_TRUE(messages->messageLabel()->isHidden());
}

TEST_F(NewUserCenterControllerTest, RowsOpenTheirScreensAndComingBackClearsTheBadge)
{
    service.reply("MyCenterUI", "GetUserInfo", profile(R"("NickName":"小明","Log":3,"MsgNum":2,"GiftGold":20)"));
    open();

    tapRow(NewUserCenterController::kHeadRow);
    const auto profileScreen = std::dynamic_pointer_cast<InforViewController>(navigation->topViewController());
    ASSERT_TRUE(profileScreen);
    // The profile screen gets the same User object, not a copy, so changes made there reach the
    // tab.
    EXPECT_EQ(profileScreen->user(), screen->user()) << "the profile screen shares the tab's user";
    goBack();

    tapRow(NewUserCenterController::kRecordsRow);
    EXPECT_TRUE(std::dynamic_pointer_cast<RewardListViewController>(navigation->topViewController()));
    goBack();

    const auto messages = screen->cellAt(NewUserCenterController::kMessagesRow);
    EXPECT_FALSE(messages->messageLabel()->isHidden());
    tapRow(NewUserCenterController::kMessagesRow);
    EXPECT_TRUE(std::dynamic_pointer_cast<MessageViewController>(navigation->topViewController()));
    goBack();
    // Coming back from the messages screen hides the count that was showing before.
    EXPECT_TRUE(messages->messageLabel()->isHidden());
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(NewUserCenterControllerTest, RowsTheSettingsButtonAndThePushOpenTheirScreensOnTheTabsOwnNavigation)
{
    // Answers every GetUserInfo the tab sends during the loop, however often it reloads on coming
    // back.
    service.replyAlways("MyCenterUI", "GetUserInfo", profile(R"("NickName":"小明")"));
    screen = NewUserCenterController::create();
    // The tab sits in its own navigation controller, apart from the window's root navigation.
    navigation = place(screen, Placement::OwnNavigation);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo"));
    ASSERT_TRUE(settle());
    struct Row {
        const char* what;
        std::function<void()> open;
        std::function<bool(const std::shared_ptr<kit::ViewController>&)> opened;
    };
    const std::vector<Row> rows = {
        {"the profile row", [&] { tapRow(NewUserCenterController::kHeadRow); },
         [](const auto& top) { return std::dynamic_pointer_cast<InforViewController>(top) != nullptr; }},
        {"the records row", [&] { tapRow(NewUserCenterController::kRecordsRow); },
         [](const auto& top) { return std::dynamic_pointer_cast<RewardListViewController>(top) != nullptr; }},
        {"the settings button",
         [&] {
             touch.tap(screen->headBar()->rightBtn());
             touch.wait(1);
         },
         [](const auto& top) { return std::dynamic_pointer_cast<SettingViewController>(top) != nullptr; }},
        {"the push",
         [&] {
             kit::NotificationCenter::defaultCenter().post(AppNotifications::kPushRewardListNotification);
             touch.wait(1);
         },
         [](const auto& top) { return std::dynamic_pointer_cast<RewardListViewController>(top) != nullptr; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.open();
        EXPECT_TRUE(row.opened(navigation->topViewController()));
        // Each screen must go on the tab's navigation, so the window root stays at one controller.
        EXPECT_EQ(windowRoot->viewControllers().size(), 1u) << "nothing on the key window's navigation";
        goBack();
        // ASSERT, because the next row would otherwise start from the wrong screen.
        ASSERT_EQ(navigation->topViewController(), screen);
    }
    EXPECT_TRUE(waitForRepliesToArrive());
}

TEST_F(NewUserCenterControllerTest, TheOwnPictureAndNicknameWinWhenTheTabAppears)
{
    kit::BitmapContext context({20, 20}, 1);
    context.fillRect({0, 0, 20, 20}, kit::Color::blue());
    // The stored picture and nickname are the user's own, set elsewhere. They must win over the
    // reply's empty name and remote icon.
    settings().setUserPic(kit::Value(context.makeImage()->pngData()));
    settings().setUserNickname(kit::Value("新名字呀"));
    service.reply("MyCenterUI", "GetUserInfo", profile(R"("NickName":"","Icon":"http://127.0.0.1/a.jpg")"));
    open();
    // The tab reappears after the round trip to the records screen, which applies the stored
    // values.
    tapRow(NewUserCenterController::kRecordsRow);
    goBack();

    EXPECT_TRUE(labelShowing("新名字呀"));
    EXPECT_EQ(screen->user()->userName(), "新名字呀");
    EXPECT_EQ(screen->user()->userIcon(), "test");
    const auto avatar = screen->cellAt(NewUserCenterController::kHeadRow)->userIcon()->image();
    ASSERT_TRUE(avatar);
    // The avatar shown is the stored 20×20 picture.
    EXPECT_EQ(avatar->pixelWidth(), 20);
}

TEST_F(NewUserCenterControllerTest, WithoutASessionTheTabWaitsForTheLogin)
{
    // With no session id the tab must not request at all.
    settings().setSid(kit::Value());
    service.reply("MyCenterUI", "GetUserInfo", profile(R"("NickName":"小明","Bean":9)"));
    screen = NewUserCenterController::create();
    navigation = show(screen);
    touch.wait(1);
    EXPECT_TRUE(service.requestsFor("MyCenterUI", "GetUserInfo").empty());
    EXPECT_FALSE(screen->isRequesting());

    signIn("sid-late");
    // The login notification makes the tab send with the new session id.
    kit::NotificationCenter::defaultCenter().post(AppNotifications::kLoggedInNotification);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastParams("MyCenterUI", "GetUserInfo")["sid"].stringValue(), "sid-late");
    EXPECT_TRUE(labelShowing("9"));
}

// A first launch without the network: the tab opens before any login stored
// the user's number or the task hall said whether invitations are on.
TEST_F(NewUserCenterControllerTest, OpenedBeforeTheFirstLoginTheHeadRowShowsNoEmptyFieldAndFillsOnceAnswered)
{
    settings().setSid(kit::Value());
    settings().setUserInvcode(kit::Value());
    service.reply("MyCenterUI", "GetUserInfo", profile(R"("NickName":"小明","Bean":5000,"Invite":0)"));
    screen = NewUserCenterController::create();
    navigation = show(screen);
    touch.wait(1);
    window->layoutIfNeeded();
    const auto head = screen->cellAt(NewUserCenterController::kHeadRow);
    // Each of the three labels must be hidden or empty before any profile has come.
    for (const auto& label : {head->numberLabel(), head->beanWord(), head->userJdsLab()}) {
        EXPECT_TRUE(label->isHidden() || label->text().empty()) << "shows \"" << label->text() << "\"";
    }
    // The number label must never join the prefix with an absent code.
    EXPECT_FALSE(showing("Marvik号:(null)"));

    signIn("sid-late");
    // The code is stored before the login notification, as a login would store it, so the reply
    // fills the label with M7.
    settings().setUserInvcode(kit::Value("M7"));
    kit::NotificationCenter::defaultCenter().post(AppNotifications::kLoggedInNotification);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo"));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(showing("Marvik号:M7"));
    EXPECT_TRUE(showing("金豆"));
    EXPECT_TRUE(showing("5000"));
    EXPECT_FALSE(showing("邀请奖励"));

    // The task hall's first reply comes after the profile's.
    settings().setIsNeedActivityView(kit::Value(1));
    // The extras notification rebuilds the rows, adding the invitations row without a new profile
    // request.
    kit::NotificationCenter::defaultCenter().post(AppNotifications::kExtrasStoredNotification);
    EXPECT_EQ(screen->userTabel()->numberOfRowsInSection(0), 5);
    EXPECT_TRUE(showing("邀请奖励"));
    // Invite was 0 in the reply, so the new row shows the hot mark.
    EXPECT_EQ(screen->cellAt(NewUserCenterController::kInvitationsRow)->hotImage()->alpha(), 1)
        << "no invitation yet shows the hot mark";
}

TEST_F(NewUserCenterControllerTest, WhileTheServiceIsAwayTheHeadRowKeepsTheLastBalanceItKnew)
{
    // A balance stored from an earlier session is shown while the service can't be reached.
    settings().setUserBeanNum(7682);
    // The first request's connection drops, so the head row keeps the stored 7682.
    service.replyDroppingConnection("MyCenterUI", "GetUserInfo");
    screen = NewUserCenterController::create();
    navigation = show(screen);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo"));
    touch.wait(1);
    EXPECT_TRUE(showing("金豆"));
    EXPECT_TRUE(showing("7682"));

    service.reply("MyCenterUI", "GetUserInfo", profile(R"("NickName":"小明","Bean":7700)"));
    // After the time-out the resend gets this reply, and the balance becomes 7700.
    env.fastForwardBy(kTimeOutSeconds);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(showing("7700"));
}

TEST_F(NewUserCenterControllerTest, TimeOutsAreSentAgainTwiceThenTheNetworkAlertOffersARetry)
{
    // All three attempts are held, so each one times out.
    for (int attempt = 0; attempt < 3; ++attempt)
        service.replyHeld("MyCenterUI", "GetUserInfo", profile(R"("Bean":1)"));
    screen = NewUserCenterController::create();
    navigation = show(screen);
    for (std::size_t sent = 1; sent <= 3; ++sent) {
        ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo", sent));
        // The tab counts as requesting through every resend, until the alert shows.
        EXPECT_TRUE(screen->isRequesting());
        env.fastForwardBy(kTimeOutSeconds);
    }
    touch.wait(1);
    EXPECT_EQ(service.requestsFor("MyCenterUI", "GetUserInfo").size(), 3u);
    ASSERT_TRUE(alertShowing("提示", "网络不给力，请再试试吧"));
    EXPECT_FALSE(screen->isRequesting());

    // The late replies still arrive; they are let in before the retry.
    service.releaseAll();
    ASSERT_TRUE(env.runUntil([&] { return showing("1"); }));
    service.reply("MyCenterUI", "GetUserInfo", profile(R"("Bean":42)"));
    // The alert's retry sends a fourth request, and its reply of 42 shows.
    ASSERT_TRUE(tapAlertButton("点击刷新"));
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo", 4));
    EXPECT_TRUE(env.runUntil([&] { return showing("42"); }));
}

TEST_F(NewUserCenterControllerTest, ALateProfileReplyDoesNotPutBackTheBalanceOfALaterRequest)
{
    // Two replies are held: the first request's reply carries 3730 and the resend's carries 3930.
    const auto first = service.replyHeld("MyCenterUI", "GetUserInfo", profile(R"("Bean":3730)"));
    const auto second = service.replyHeld("MyCenterUI", "GetUserInfo", profile(R"("Bean":3930)"));
    screen = NewUserCenterController::create();
    navigation = show(screen);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo"));
    env.fastForwardBy(kTimeOutSeconds);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo", 2));

    second->release();
    ASSERT_TRUE(env.runUntil([&] { return showing("3930"); }));
    // The first request's reply arrives after the resend's has been handled. It must change
    // neither the label nor the stored balance.
    first->release();
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_TRUE(showing("3930")) << "the first request's late reply put its balance back";
    EXPECT_FALSE(showing("3730"));
    EXPECT_EQ(settings().getUserBeanNum().intValue(), 3930);
}

TEST_F(NewUserCenterControllerTest, PushRewardListOpensTheExchangeRecords)
{
    service.reply("MyCenterUI", "GetUserInfo", profile(R"("Bean":1)"));
    open();

    kit::NotificationCenter::defaultCenter().post(AppNotifications::kPushRewardListNotification);
    touch.wait(1);

    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<RewardListViewController>(navigation->topViewController()));
    // The records screen opens with the navigation bar hidden.
    EXPECT_TRUE(navigation->isNavigationBarHidden());
}

// Sends a request as a screen would, ignoring its reply, and waits until
// its reply has arrived.
void sendAsAScreenWould(const ServiceRequest& request, bool& replied)
{
    replied = false;
    request.sendReadInBackground([](const ServiceReply&) { return true; }, [&replied](bool) { replied = true; },
                                 [](const kit::Error&) {});
}

// A gift code paid for as its confirmation hands it over; `replied` once paid.
void payForAGiftCode(bool& replied)
{
    replied = false;
    OrderPayment::start({.order = AwardUI::payOrderForPrize(AwardUI::OrderType::GiftCode, 12),
                         .cost = 200,
                         .name = "礼品",
                         .screen = {}},
                        [&replied](const OrderPayment::Progress& progress) {
                            replied = replied || progress.state == OrderPayment::State::Paid;
                        });
}

TEST_F(NewUserCenterControllerTest, TheHeadRowShowsTheServicesBalanceAfterAnOrderANicknameAndAGift)
{
    service.reply("MyCenterUI", "GetUserInfo", profile(R"("NickName":"小明","Bean":3730,"Log":1)"));
    open();
    ASSERT_TRUE(showing("3730"));
    const auto head = screen->cellAt(NewUserCenterController::kHeadRow);
    bool replied = false;

    // An order's reply may repeat an earlier send's balance: the tab asks
    // the service, and never shows the order's own.
    service.reply("AwardUI", "PayOrder", R"({"flag":1,"body":{"Order":7,"NeedBean":200,"Bean":1234}})");
    service.reply("MyCenterUI", "GetUserInfo", profile(R"("NickName":"小明","Bean":3530,"Log":1)"));
    payForAGiftCode(replied);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo", 2));
    ASSERT_TRUE(env.runUntil([&] { return head->userJdsLab()->text() == "3530"; }));
    EXPECT_TRUE(replied);

    // A nickname earns beans without telling the balance: the tab asks.
    service.reply("MyCenterUI", "SetNick", R"({"flag":1,"message":100})");
    service.reply("MyCenterUI", "GetUserInfo", profile(R"("NickName":"小明","Bean":3630,"Log":2)"));
    // A SetNick reply with message 100 grants beans without a balance. The tab asks a third time
    // and shows 3630.
    sendAsAScreenWould(MyCenterUI::setNick("小明"), replied);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo", 3));
    ASSERT_TRUE(env.runUntil([&] { return head->userJdsLab()->text() == "3630"; }));
    EXPECT_FALSE(LoadingView::showLoadingView().animationView()) << "no loading animation over the tab";

    // A gift of the operator shows up in the next reply that tells the
    // balance, here the prize list's.
    service.reply("AwardUI", "GetAwardList", R"({"flag":1,"body":{"Award":[],"CurPage":1,"MaxPage":1,"Bean":4630}})");
    sendAsAScreenWould(AwardUI::getAwardList(1), replied);
    ASSERT_TRUE(env.runUntil([&] { return replied; }));
    EXPECT_EQ(head->userJdsLab()->text(), "4630");
    EXPECT_EQ(screen->user()->userBean(), 4630);
    EXPECT_EQ(service.requestsFor("MyCenterUI", "GetUserInfo").size(), 3u) << "a told balance asks nothing";
}

// The records of a gift code, waiting for delivery or delivered with `code`.
kit::Value giftCodeOrder(int order, std::optional<std::string> code = std::nullopt)
{
    return AwardReplies::record({.type = 3, .order = order, .status = code ? 1 : 0, .code = code});
}

TEST_F(NewUserCenterControllerTest, TheHeadRowAndTheRecordsFollowAnOrderADeliveryAndAGift)
{
    service.reply("MyCenterUI", "GetUserInfo", profile(R"("NickName":"小明","Bean":3730,"Log":1)"));
    open();
    const auto head = screen->cellAt(NewUserCenterController::kHeadRow);
    // The records screen first loads a single pending order, 6.
    service.reply("AwardUI", "GetAwardRecord", AwardReplies::recordPage({.orders = {giftCodeOrder(6)}}));
    tapRow(NewUserCenterController::kRecordsRow);
    const auto records = std::dynamic_pointer_cast<RewardListViewController>(navigation->topViewController());
    ASSERT_TRUE(records);
    ASSERT_TRUE(waitForRequests("AwardUI", "GetAwardRecord"));
    ASSERT_TRUE(waitForRepliesToArrive());
    // Gives "no row" when the row has no RewardListCell. The delivered text is appended only while
    // its label shows.
    const auto shownOrder = [&](int row) {
        window->layoutIfNeeded();
        const auto cell = std::dynamic_pointer_cast<RewardListCell>(
            records->tableView0()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(row, 0)));
        if (!cell)
            return std::string("no row");
        const std::string delivered = cell->haveVersandLab()->isHidden() ? "" : " " + cell->haveVersandLab()->text();
        return cell->fouLB()->text() + " " + cell->state()->text() + delivered;
    };
    ASSERT_EQ(records->tableView0()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(shownOrder(0), "兑换单号 : 6 状态:等待发货");
    bool replied = false;

    // An order paid while the records show (a pending order's answer coming
    // at last): the balance the service tells after it, and the order on top.
    service.reply("AwardUI", "PayOrder", R"({"flag":1,"body":{"Order":7,"NeedBean":200,"Bean":3530}})");
    service.reply("MyCenterUI", "GetUserInfo", profile(R"("NickName":"小明","Bean":3530,"Log":1)"));
    // Paying while the records show reloads page 1 of the records, with order 7 on top, and the
    // tab asks for the profile once, its second request.
    service.reply("AwardUI", "GetAwardRecord",
                  AwardReplies::recordPage({.orders = {giftCodeOrder(7), giftCodeOrder(6)}}));
    payForAGiftCode(replied);
    ASSERT_TRUE(waitForRequests("AwardUI", "GetAwardRecord", 2));
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(lastParams("AwardUI", "GetAwardRecord")["PageNum"], kit::Value(1));
    ASSERT_EQ(records->tableView0()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(shownOrder(0), "兑换单号 : 7 状态:等待发货");
    EXPECT_EQ(shownOrder(1), "兑换单号 : 6 状态:等待发货");
    // The reload keeps the rows up, so no loading animation covers them.
    EXPECT_FALSE(LoadingView::showLoadingView().animationView()) << "the rows stay while they are read again";
    EXPECT_EQ(head->userJdsLab()->text(), "3530");

    // The operator delivers order 7; its push arrives while the records show.
    service.reply("AwardUI", "GetAwardRecord",
                  AwardReplies::recordPage({.orders = {giftCodeOrder(7, "GIFT-7"), giftCodeOrder(6)}}));
    kit::Value push = kit::Value::dictionary();
    // A push whose "fh" field names order 7 makes the records reload, and order 7 shows its gift
    // code and delivered state.
    push.set("fh", kit::Value(7));
    MoneyMoved::noticePush(push);
    ASSERT_TRUE(waitForRequests("AwardUI", "GetAwardRecord", 3));
    ASSERT_TRUE(waitForRepliesToArrive());
    ASSERT_EQ(records->tableView0()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(shownOrder(0), "兑换单号 : 7 礼包:GIFT-7 已发货");
    EXPECT_EQ(shownOrder(1), "兑换单号 : 6 状态:等待发货");

    // A gift of the operator shows in the next reply that tells the balance;
    // the records have nothing to read again.
    service.reply("AwardUI", "GetAwardList", R"({"flag":1,"body":{"Award":[],"CurPage":1,"MaxPage":1,"Bean":4630}})");
    sendAsAScreenWould(AwardUI::getAwardList(1), replied);
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(service.requestsFor("AwardUI", "GetAwardRecord").size(), 3u);

    goBack();
    // Back on the tab, the head row shows 4630. The tab made only two profile requests in all: the
    // opening one and the one after the order.
    EXPECT_TRUE(showing("4630"));
    EXPECT_EQ(service.requestsFor("MyCenterUI", "GetUserInfo").size(), 2u)
        << "the tab was loaded again beyond the balance the order asked for";
}

}
