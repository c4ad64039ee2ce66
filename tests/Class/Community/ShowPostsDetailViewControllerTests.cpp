/*
 * Drives ShowPostsDetailViewController on a simulated screen against a scripted service. It covers
 * the first page of a post asked for by GetShowOrderDetail, further pages asked for by flicking
 * the list to its end, the reply box riding on the keyboard, and replies sent by PostOrderReplay
 * with their toasts. It also covers resends after time-outs and dropped connections, the shared
 * network alert, drafts kept per post, and a screen left while a request waits. Answers are queued
 * per method and handed to requests in the order queued. A held answer waits for its release, so a
 * test can let a request time out and deliver its answer late. Request counts add up over a test's
 * rows, so each row compares against the count taken before it.
 */
#include "Community/ShowPostsDetailViewController.h"

#include "Base/MyUserDefault.h"
#include "Community/CommentRateNotice.h"
#include "Community/ShowPostsReplyDrafts.h"
#include "Presentation/ActionNotice.h"
#include "Presentation/LoadingView.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/NetPrompt.h"
#include "Presentation/StatusBar.h"
#include "UI/AlertView.h"
#include "UI/Keyboard.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "Wire/ServiceRequest.h"
#include "support/Application/ScreenPixels.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kPost = 88;

// A service page for post 88 with the given reply ids. MaxPage defaults to 1, so no paging happens
// unless a test passes 2.
std::string detailReply(const std::vector<int>& replyIds, int status = 3, int maxPage = 1)
{
    std::string comments;
    for (const int id : replyIds)
        comments += (comments.empty() ? "" : ",") + std::string(R"({"Id":)") + std::to_string(id) +
                    R"(,"Content":"回复 )" + std::to_string(id) + R"(","UserNickName":"路人","Time":1700000000})";
    return R"({"flag":1,"body":{"MaxPage":)" + std::to_string(maxPage) + R"(,"Shines":{"ShineId":88,"Status":)" +
           std::to_string(status) + R"(,"Content":"我的奖品到了","UserNickName":"小鱼","Pic":[]},"Comment":[)" +
           comments + "]}}";
}

// The list entry a screen opens with: its ShId is the post asked for, and its Status decides
// whether the reply box shows.
std::shared_ptr<UserShowPosts> postWithStatus(int status)
{
    kit::Value post = kit::Value::dictionary();
    post.set("ShId", kPost);
    post.set("Status", status);
    return UserShowPosts::initWithUserShowPosts(post);
}

class ShowPostsDetailViewControllerTest : public ScreenTest {
protected:
    ShowPostsDetailViewControllerTest()
    {
        // Every test starts signed in as user 1042 with a nickname.
        signIn();
        MyUserDefault::standardUserDefaults().setUserId(kit::Value("1042"));
        MyUserDefault::standardUserDefaults().setUserNickname("我");
    }

    // Frees answers still held, so none is left waiting once the test ends.
    ~ShowPostsDetailViewControllerTest() override { service.releaseAll(); }

    // The navigation is kept in the fixture so the shown screen stays on it for the whole test.
    std::shared_ptr<ShowPostsDetailViewController> open(int status)
    {
        auto screen = ShowPostsDetailViewController::initWithDetail(postWithStatus(status));
        navigation = show(screen);
        return screen;
    }

    // Taps the reply box and types once the box has risen with the
    // keyboard: a tap on the send button while it rises lands on the list.
    void typeReply(const std::shared_ptr<ShowPostsDetailViewController>& screen, const std::string& text)
    {
        touch.tap(screen->replyBox()->textView());
        touch.wait(1);
        touch.typeText(text);
    }

    // The keyboard's frame is in the screen's coordinates, the box's in
    // its screen's view, which starts below the navigation bar.
    static double boxBottomOnScreen(const std::shared_ptr<ShowPostsReplyBox>& box)
    {
        return box->convertRectTo(box->bounds(), nullptr).maxY();
    }

    // Flicks the list up until it rests at its end and asks for the next
    // page, the detail's request number `request`. A page asked for shows the
    // footer until it ends; the service has seen it before it can end.
    void flickToTheEnd(const std::shared_ptr<ShowPostsDetailViewController>& screen, std::size_t request)
    {
        // The list's rect on screen, so each fling runs from its middle to 10 points under its
        // top.
        const kit::Rect list = screen->tableView()->convertRectTo(screen->tableView()->bounds(), nullptr);
        // At most four flings. The loop stops once the footer shows or the service has seen
        // `request` detail requests, whichever comes first.
        for (int fling = 0; fling < 4 && screen->footer()->isHidden() &&
                            service.requestsFor("ActivityUI", "GetShowOrderDetail").size() < request;
             ++fling) {
            touch.fling({list.midX(), list.midY()}, {list.midX(), list.minY() + 10});
            // Two seconds let each fling's scroll come to rest before the loop checks again.
            touch.wait(2);
        }
    }

    // The status bar's text and its coin text joined, so a reward reads as one string. Empty while
    // the bar is not showing.
    static std::string toast()
    {
        const auto bar = StatusBar::sharedView();
        return bar->isShowing() ? bar->stringLabel()->text() + bar->coinLabel()->text() : "";
    }


    std::shared_ptr<kit::NavigationController> navigation;
};

// Status 3 gives a reply box and two rows, the post and the tip; statuses 1 and 2 give no box and
// the post alone. The list ends at the screen's bottom, or at the box's resting top when there is
// a box.
TEST_F(ShowPostsDetailViewControllerTest, TheReplyBoxShowsForAnApprovedPostOnly)
{
    struct Row {
        int status;
        bool box;
        int rows;
    };
    // Counts the screens opened so far, since each row's open adds one detail request to the
    // service's log.
    std::size_t opened = 0;
    for (const Row& row : std::vector<Row>{{3, true, 2}, {1, false, 1}, {2, false, 1}}) {
        SCOPED_TRACE(row.status);
        ++opened;
        service.reply("ActivityUI", "GetShowOrderDetail", detailReply({}, row.status));
        const auto screen = open(row.status);
        ASSERT_TRUE(waitForRequests("ActivityUI", "GetShowOrderDetail", opened));
        // The list stays hidden until the first page has been applied.
        ASSERT_TRUE(env.runUntil([&] { return !screen->tableView()->isHidden(); }));
        EXPECT_EQ(bool(screen->replyBox()), row.box);
        EXPECT_EQ(screen->pages().rowCount(), row.rows);
        EXPECT_EQ(screen->tableView()->frame().maxY(),
                  kit::Screen::main().bounds().height() - (row.box ? ShowPostsReplyBox::kRestHeight : 0));
    }
}

// Opened by post id alone, the screen asks for page 1 of post 88, with both numbers sent as
// strings. It shows the reply box although the page's status is 1. The rows are the post and its
// two replies.
TEST_F(ShowPostsDetailViewControllerTest, APushOpensThePostWithTheReplyBox)
{
    service.reply("ActivityUI", "GetShowOrderDetail", detailReply({1, 2}, 1));
    navigation = show(kit::ViewController::create());
    navigation->pushViewController(ShowPostsDetailViewController::pushedPost(kPost), true);
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetShowOrderDetail"));
    EXPECT_EQ(lastParams("ActivityUI", "GetShowOrderDetail")["PageNum"], kit::Value("1"));
    EXPECT_EQ(lastParams("ActivityUI", "GetShowOrderDetail")["Shid"], kit::Value("88"));
    touch.wait(1);
    const auto screen = std::dynamic_pointer_cast<ShowPostsDetailViewController>(navigation->topViewController());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->replyBox());
    ASSERT_TRUE(env.runUntil([&] { return screen->pages().rowCount() == 3; }));
}

TEST_F(ShowPostsDetailViewControllerTest, PagingShowsEachReplyOnceThoughAPageTimedOutAndItsFirstReplyCameLate)
{
    constexpr const char* kDetail = "GetShowOrderDetail";
    // The first page holds replies 1 to 8 with MaxPage 2.
    service.reply("ActivityUI", kDetail, detailReply({1, 2, 3, 4, 5, 6, 7, 8}, 3, 2));
    const auto screen = open(3);
    ASSERT_TRUE(waitForRequests("ActivityUI", kDetail));
    ASSERT_TRUE(env.runUntil([&] { return screen->pages().replyCount() == 8; }));
    touch.wait(1);

    // Reply 8 moved to page 2 on the service as a newer one came.
    const auto late = service.replyHeld("ActivityUI", kDetail, detailReply({8, 9, 10}, 3, 2));
    const auto resent = service.replyHeld("ActivityUI", kDetail, detailReply({8, 9, 10}, 3, 2));
    // The first page was detail request 1, so page 2 is request 2.
    flickToTheEnd(screen, 2);
    ASSERT_TRUE(waitForRequests("ActivityUI", kDetail, 2));
    EXPECT_EQ(lastParams("ActivityUI", kDetail)["PageNum"], kit::Value("2"));
    // Ten seconds pass with page 2 unanswered, and the same page is sent again.
    env.fastForwardBy(10);
    ASSERT_TRUE(waitForRequests("ActivityUI", kDetail, 3));
    EXPECT_EQ(lastParams("ActivityUI", kDetail)["PageNum"], kit::Value("2")) << "the page goes again";

    late->release();
    // The late answer adds only replies 9 and 10, since reply 8 already shows.
    ASSERT_TRUE(env.runUntil([&] { return screen->pages().replyCount() == 10; }));
    // The resend's reply comes too: it adds nothing and leaves alone an
    // animation this screen did not start.
    auto othersWait = LoadingView::showLoadingView().claim();
    resent->release();
    ASSERT_TRUE(waitForRepliesToArrive());
    touch.wait(1);
    EXPECT_TRUE(LoadingView::showLoadingView().animationView());
    othersWait.letGo();
    EXPECT_EQ(screen->pages().replyCount(), 10);
    // Eleven rows: the post and ten replies.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 11);
    EXPECT_EQ(ServiceReply::text(screen->pages().replyAt(10)->comment_id()), "10");
}

// On a flaky network the first page's connection drops at once, each time
// it is sent: the detail keeps its loading animation, sends the page again
// at each time-out and, after the third, shows the shared network alert,
// whose "点击刷新" asks once more, with the animation, and brings the post.
TEST_F(ShowPostsDetailViewControllerTest, AFirstPageWhoseConnectionDropsIsSentAgainThenShowsTheNetworkAlert)
{
    constexpr const char* kDetail = "GetShowOrderDetail";
    constexpr std::size_t kSends = 3;
    // One dropped connection is queued for each of the three sends.
    for (std::size_t send = 0; send < kSends; ++send)
        service.replyDroppingConnection("ActivityUI", kDetail);
    const auto screen = open(3);
    // Each send is answered by a drop, and the next send goes only after a full time-out. Until
    // the third send ends, the animation stays and no alert shows.
    for (std::size_t send = 1; send <= kSends; ++send) {
        ASSERT_TRUE(waitForRequests("ActivityUI", kDetail, send));
        ASSERT_TRUE(waitForRepliesToArrive());
        EXPECT_TRUE(LoadingView::showLoadingView().animationView()) << "send " << send;
        EXPECT_FALSE(kit::AlertView::visibleAlert()) << "send " << send;
        EXPECT_EQ(service.requestsFor("ActivityUI", kDetail).size(), send) << "a drop is not sent again at once";
        env.fastForwardBy(ServiceRequest::kTimeOutSeconds);
    }
    ASSERT_TRUE(waitForRepliesToArrive());
    // After the third time-out the network alert shows, the animation stops, and no fourth request
    // has gone.
    EXPECT_TRUE(alertShowing(NetPrompt::kTitle, std::string(NetPrompt::kMessage)));
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());
    EXPECT_EQ(service.requestsFor("ActivityUI", kDetail).size(), kSends);
    // The list stays hidden, as no page has come.
    EXPECT_TRUE(screen->tableView()->isHidden());

    // The answer to the alert's request is held, so the check can see the animation drawn while it
    // waits.
    const auto page = service.replyHeld("ActivityUI", kDetail, detailReply({1, 2}));
    ASSERT_TRUE(tapAlertButton(NetPrompt::kButtonTitle));
    ASSERT_TRUE(waitForRequests("ActivityUI", kDetail, kSends + 1));
    EXPECT_EQ(lastParams("ActivityUI", kDetail)["PageNum"], kit::Value("1"));
    EXPECT_TRUE(LoadingView::showLoadingView().animationView());
    page->release();
    ASSERT_TRUE(env.runUntil([&] { return !screen->tableView()->isHidden(); }));
    EXPECT_EQ(screen->pages().replyCount(), 2);
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());
    // Once the page has come, the network prompt is gone.
    EXPECT_FALSE(NetPrompt::isInit());
}

// However page 2 ends without a page, its footer goes. A refusal tells
// nothing and the next flick to the end asks again; a page that timed out
// thrice, or whose connection dropped at each of its three sends, shows the
// network alert, whose "点击刷新" asks for it again.
TEST_F(ShowPostsDetailViewControllerTest, APageThatEndsWithoutRepliesIsAskedForAgain)
{
    constexpr const char* kDetail = "GetShowOrderDetail";
    enum class Ending { Refused, TimedOutThrice, ConnectionDropped };
    enum class Again { ByFlick, ByAlertButton };
    struct Row {
        const char* name;
        Ending ending;
        Again again;
    };
    const std::vector<Row> rows = {
        {"refused", Ending::Refused, Again::ByFlick},
        {"timed out thrice", Ending::TimedOutThrice, Again::ByAlertButton},
        {"connection dropped", Ending::ConnectionDropped, Again::ByAlertButton},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Detail requests already in the log from the rows before this one.
        const std::size_t asked = service.requestsFor("ActivityUI", kDetail).size();
        service.reply("ActivityUI", kDetail, detailReply({1, 2, 3, 4, 5, 6, 7, 8}, 3, 2));
        const auto screen = open(3);
        ASSERT_TRUE(waitForRequests("ActivityUI", kDetail, asked + 1));
        ASSERT_TRUE(env.runUntil([&] { return screen->pages().replyCount() == 8; }));
        touch.wait(1);

        std::vector<std::shared_ptr<ScriptedServer::Hold>> holds;
        // A refusal ends after one send of page 2; the other two endings take three sends.
        std::size_t sends = 1;
        switch (row.ending) {
        case Ending::Refused:
            service.reply("ActivityUI", kDetail, R"({"flag":0,"message":"稍后再试"})");
            break;
        case Ending::TimedOutThrice:
            sends = 3;
            for (std::size_t send = 0; send < sends; ++send)
                holds.push_back(service.replyHeld("ActivityUI", kDetail, R"({"flag":0})"));
            break;
        case Ending::ConnectionDropped:
            sends = 3;
            for (std::size_t send = 0; send < sends; ++send)
                service.replyDroppingConnection("ActivityUI", kDetail);
            break;
        }
        // The first page was request asked plus 1, so page 2 is asked plus 2.
        flickToTheEnd(screen, asked + 2);
        ASSERT_TRUE(waitForRequests("ActivityUI", kDetail, asked + 2));
        // Each further send needs a time-out first: sends 2 and 3 arrive as requests asked plus 3
        // and asked plus 4.
        for (std::size_t send = 2; send <= sends; ++send) {
            env.fastForwardBy(ServiceRequest::kTimeOutSeconds);
            ASSERT_TRUE(waitForRequests("ActivityUI", kDetail, asked + 1 + send));
        }
        // The third send ends only at its own time-out, and only then does the alert show.
        if (row.again == Again::ByAlertButton)
            env.fastForwardBy(ServiceRequest::kTimeOutSeconds);
        ASSERT_TRUE(env.runUntil([&] { return screen->footer()->isHidden(); }));
        // The held answers arrive late and must add nothing; the request count stays at asked plus
        // 1 plus sends.
        for (const auto& hold : holds)
            hold->release();
        ASSERT_TRUE(waitForRepliesToArrive());
        EXPECT_EQ(service.requestsFor("ActivityUI", kDetail).size(), asked + 1 + sends);

        // The next ask is answered with replies 9 and 10, so ten replies show and the footer hides
        // again.
        service.reply("ActivityUI", kDetail, detailReply({9, 10}, 3, 2));
        if (row.again == Again::ByFlick) {
            EXPECT_FALSE(kit::AlertView::visibleAlert());
            flickToTheEnd(screen, asked + 2 + sends);
        } else {
            ASSERT_TRUE(alertShowing(NetPrompt::kTitle, std::string(NetPrompt::kMessage)));
            ASSERT_TRUE(tapAlertButton(NetPrompt::kButtonTitle));
        }
        // Whichever way it was asked, the new request is for page 2 again.
        ASSERT_TRUE(waitForRequests("ActivityUI", kDetail, asked + 2 + sends));
        EXPECT_EQ(lastParams("ActivityUI", kDetail)["PageNum"], kit::Value("2"));
        ASSERT_TRUE(env.runUntil([&] { return screen->pages().replyCount() == 10; }));
        EXPECT_TRUE(screen->footer()->isHidden());
    }
}

TEST_F(ShowPostsDetailViewControllerTest, ATwoLineReplyGrowsTheBoxAboveTheKeyboard)
{
    service.reply("ActivityUI", "GetShowOrderDetail", detailReply({1}));
    const auto screen = open(3);
    ASSERT_TRUE(env.runUntil([&] { return !screen->tableView()->isHidden(); }));
    const auto& box = screen->replyBox();
    const kit::Rect rest = box->frame();
    // An empty box cannot be sent.
    EXPECT_FALSE(box->sendBtn()->isEnabled());

    touch.tap(box->textView());
    touch.wait(1);
    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    EXPECT_EQ(boxBottomOnScreen(box), kit::Keyboard::shared().frame().minY()) << "the box rides on the keyboard";
    // The send button's top on screen before any text, kept to check that it does not move when
    // the box grows.
    const double sendTop = box->convertRectTo(box->sendBtn()->frame(), nullptr).minY();

    touch.typeText("第一行");
    EXPECT_TRUE(box->sendBtn()->isEnabled());
    EXPECT_TRUE(box->messageLab()->isHidden());
    // Return starts a second line in the text.
    touch.pressReturnKey();
    touch.typeText("第二行");
    touch.wait(1);
    EXPECT_GT(box->frame().height(), rest.height()) << "a second line grows the box";
    EXPECT_EQ(boxBottomOnScreen(box), kit::Keyboard::shared().frame().minY()) << "upward";
    // The box grows upward from the keyboard, so the send button keeps its place on screen.
    EXPECT_EQ(box->convertRectTo(box->sendBtn()->frame(), nullptr).minY(), sendTop);
}

TEST_F(ShowPostsDetailViewControllerTest, TheReplyBoxKeepsWhatIsTypedButEmoji)
{
    service.reply("ActivityUI", "GetShowOrderDetail", detailReply({1}));
    const auto screen = open(3);
    ASSERT_TRUE(env.runUntil([&] { return !screen->tableView()->isHidden(); }));
    const auto& text = screen->replyBox()->textView();
    struct Row {
        const char* typed;
        const char* kept;
    };
    // Each row clears the box and types anew. All shown text survives, tabs, accents and
    // full-width forms included; only the emoji is dropped.
    for (const Row& row : std::vector<Row>{{"好的……谢谢", "好的……谢谢"},
                                           {"café", "café"},
                                           {"€5", "€5"},
                                           {"a\tb", "a\tb"},
                                           {"「全角」ＡＢ", "「全角」ＡＢ"},
                                           {"好😀", "好"}}) {
        SCOPED_TRACE(row.typed);
        text->setText("");
        typeReply(screen, row.typed);
        EXPECT_EQ(text->text(), row.kept);
    }
}

TEST_F(ShowPostsDetailViewControllerTest, AReplySentShowsOnTopWithItsRewardAndGoesOnce)
{
    service.reply("ActivityUI", "GetShowOrderDetail", detailReply({1}));
    const auto screen = open(3);
    ASSERT_TRUE(env.runUntil([&] { return !screen->tableView()->isHidden(); }));
    // The answer is held, so the screen is still sending when the button is tapped again. The
    // reward of 5 sits in body.message.message.
    const auto held = service.replyHeld("ActivityUI", "PostOrderReplay",
                                        R"({"flag":1,"message":"ok","body":{"time":1700000100,"message":{"message":5}}})");
    typeReply(screen, "真好看");
    touch.tap(screen->replyBox()->sendBtn());
    ASSERT_TRUE(waitForRequests("ActivityUI", "PostOrderReplay"));
    EXPECT_TRUE(screen->isSending());
    // This second tap must not send: only one PostOrderReplay is seen at the end.
    touch.tap(screen->replyBox()->sendBtn());
    EXPECT_EQ(lastParams("ActivityUI", "PostOrderReplay")["Content"], kit::Value("真好看"));
    // At carries the post id as a string.
    EXPECT_EQ(lastParams("ActivityUI", "PostOrderReplay")["At"], kit::Value("88"));

    held->release();
    ASSERT_TRUE(env.runUntil([&] { return !screen->isSending(); }));
    EXPECT_EQ(toast(), "发送成功，+5");
    touch.wait(2);
    EXPECT_EQ(service.requestsFor("ActivityUI", "PostOrderReplay").size(), 1u);
    // The page had one reply, and the sent one goes on top at row 1.
    ASSERT_EQ(screen->pages().replyCount(), 2);
    EXPECT_EQ(ServiceReply::text(screen->pages().replyAt(1)->comment_content()), "真好看");
    EXPECT_EQ(screen->replyBox()->textView()->text(), "");
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
}

// A page request that ends while a reply is on its way leaves the reply's
// loading animation drawn until the reply's own answer: the first page,
// asked for as the screen opens, or a further page, asked for by a flick to
// the end.
TEST_F(ShowPostsDetailViewControllerTest, APageEndingWhileAReplyIsSentLeavesTheRepliesAnimationDrawnUntilItsAnswer)
{
    constexpr const char* kDetail = "GetShowOrderDetail";
    // Far fewer of the animation's pixels than a render shows of it.
    constexpr std::size_t kDrawnPixels = 20;
    enum class Page { First, Further };
    for (const Page page : {Page::First, Page::Further}) {
        SCOPED_TRACE(page == Page::First ? "the first page" : "a further page");
        // Counts from earlier rows, so this row waits for one more request of each kind.
        const std::size_t pagesBefore = service.requestsFor("ActivityUI", kDetail).size();
        const std::size_t repliesBefore = service.requestsFor("ActivityUI", "PostOrderReplay").size();
        std::shared_ptr<ScriptedServer::Hold> pageHeld;
        // For the first page, its answer is held from the start. For a further page, the first
        // page comes at once and page 2's answer is held after the flick.
        if (page == Page::First)
            pageHeld = service.replyHeld("ActivityUI", kDetail, detailReply({1, 2}));
        else
            service.reply("ActivityUI", kDetail, detailReply({1, 2, 3, 4, 5, 6, 7, 8}, 3, 2));
        const auto screen = open(3);
        ASSERT_TRUE(waitForRequests("ActivityUI", kDetail, pagesBefore + 1));
        if (page == Page::Further) {
            ASSERT_TRUE(env.runUntil([&] { return screen->pages().replyCount() == 8; }));
            touch.wait(1);
            pageHeld = service.replyHeld("ActivityUI", kDetail, detailReply({9, 10}, 3, 2));
            flickToTheEnd(screen, pagesBefore + 2);
            ASSERT_TRUE(waitForRequests("ActivityUI", kDetail, pagesBefore + 2));
        }
        const auto answer = service.replyHeld(
            "ActivityUI", "PostOrderReplay",
            R"({"flag":1,"message":"ok","body":{"time":1700000100,"message":{"message":5}}})");
        typeReply(screen, "真好看");
        touch.tap(screen->replyBox()->sendBtn());
        ASSERT_TRUE(waitForRequests("ActivityUI", "PostOrderReplay", repliesBefore + 1));
        touch.wait(1);
        // loadingAnimationInk counts the animation's drawn pixels; more than 20 means it is on
        // screen.
        EXPECT_GT(ScreenPixels::loadingAnimationInk(), kDrawnPixels) << "the reply is on its way";

        // The page is let through while the reply's answer is still held.
        const int repliesShownBefore = screen->pages().replyCount();
        pageHeld->release();
        ASSERT_TRUE(env.runUntil([&] { return screen->pages().replyCount() > repliesShownBefore; }));
        touch.wait(1);
        EXPECT_FALSE(screen->tableView()->isHidden());
        EXPECT_TRUE(screen->isSending());
        EXPECT_GT(ScreenPixels::loadingAnimationInk(), kDrawnPixels) << "the page ended, the reply is still on its way";

        answer->release();
        ASSERT_TRUE(env.runUntil([&] { return !screen->isSending(); }));
        touch.wait(1);
        // Only the reply's answer takes the animation away, and no pixel of it stays drawn.
        EXPECT_FALSE(LoadingView::showLoadingView().animationView()) << "the reply's answer ends its animation";
        EXPECT_EQ(ScreenPixels::loadingAnimationInk(), 0u);
        // Lets the reply's toast time run out before the next row.
        env.fastForwardBy(StatusBar::kShowSeconds);
    }
}

TEST_F(ShowPostsDetailViewControllerTest, ATimedOutReplyIsSentAgainAsTheSameRequestAndShownOnce)
{
    service.reply("ActivityUI", "GetShowOrderDetail", detailReply({1}));
    const auto screen = open(3);
    ASSERT_TRUE(env.runUntil([&] { return !screen->tableView()->isHidden(); }));
    // The service answers a repeat as the reply it stored first.
    const std::string stored = R"({"flag":1,"message":"ok","body":{"time":1700000100,"message":{"message":5}}})";
    // The first send's answer is held; the second answer goes to the resend, so the screen shows
    // the resend's outcome.
    const auto first = service.replyHeld("ActivityUI", "PostOrderReplay", stored);
    service.reply("ActivityUI", "PostOrderReplay", stored);
    typeReply(screen, "沙发");
    touch.tap(screen->replyBox()->sendBtn());
    ASSERT_TRUE(waitForRequests("ActivityUI", "PostOrderReplay"));

    // One time-out sends the reply again, so the log then holds two parameter sets.
    env.fastForwardBy(ServiceRequest::kTimeOutSeconds);
    ASSERT_TRUE(waitForRequests("ActivityUI", "PostOrderReplay", 2));
    const auto sent = service.paramsFor("ActivityUI", "PostOrderReplay");
    EXPECT_EQ(sent.at(1), sent.at(0)) << "the resend is the same request";
    ASSERT_TRUE(env.runUntil([&] { return !screen->isSending(); }));
    EXPECT_EQ(toast(), "发送成功，+5");
    touch.wait(2);
    ASSERT_EQ(screen->pages().replyCount(), 2);
    EXPECT_EQ(ServiceReply::text(screen->pages().replyAt(1)->comment_content()), "沙发");

    // The first attempt's late answer is the same reply.
    first->release();
    // Two seconds after the late answer, no further reply shows and nothing more is sent.
    touch.wait(2);
    EXPECT_EQ(screen->pages().replyCount(), 2);
    EXPECT_EQ(service.requestsFor("ActivityUI", "PostOrderReplay").size(), 2u);
}

TEST_F(ShowPostsDetailViewControllerTest, AReplyTimedOutThreeTimesKeepsItsText)
{
    service.reply("ActivityUI", "GetShowOrderDetail", detailReply({}));
    const auto screen = open(3);
    ASSERT_TRUE(env.runUntil([&] { return !screen->tableView()->isHidden(); }));
    std::vector<std::shared_ptr<ScriptedServer::Hold>> holds;
    // Three held refusals, one per send, none delivered before that send's time-out.
    for (int attempt = 0; attempt < 3; ++attempt)
        holds.push_back(service.replyHeld("ActivityUI", "PostOrderReplay", R"({"flag":2,"message":-1})"));
    typeReply(screen, "在吗");
    touch.tap(screen->replyBox()->sendBtn());
    // Each send is followed by a full time-out. After the third, the screen stops sending without
    // a fourth request.
    for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(waitForRequests("ActivityUI", "PostOrderReplay", attempt));
        env.fastForwardBy(ServiceRequest::kTimeOutSeconds);
    }
    EXPECT_FALSE(screen->isSending());
    EXPECT_EQ(screen->replyBox()->textView()->text(), "在吗");
    EXPECT_TRUE(screen->replyBox()->sendBtn()->isEnabled());
    EXPECT_EQ(screen->pages().replyCount(), 0);
    EXPECT_EQ(service.requestsFor("ActivityUI", "PostOrderReplay").size(), 3u);
    // The held answers are released only after the checks, so they end within the test.
    for (const auto& hold : holds)
        hold->release();
}

TEST_F(ShowPostsDetailViewControllerTest, ARefusedReplyKeepsTheTextAndFreesTheButton)
{
    service.reply("ActivityUI", "GetShowOrderDetail", detailReply({}));
    const auto screen = open(3);
    ASSERT_TRUE(env.runUntil([&] { return !screen->tableView()->isHidden(); }));
    // A flag of 2 ends the send as a refusal, and no reply is added to the empty page.
    service.reply("ActivityUI", "PostOrderReplay", R"({"flag":2,"message":-5})");
    typeReply(screen, "再试");
    touch.tap(screen->replyBox()->sendBtn());
    ASSERT_TRUE(waitForRequests("ActivityUI", "PostOrderReplay"));
    ASSERT_TRUE(env.runUntil([&] { return !screen->isSending(); }));
    EXPECT_EQ(screen->replyBox()->textView()->text(), "再试");
    EXPECT_TRUE(screen->replyBox()->sendBtn()->isEnabled());
    EXPECT_EQ(screen->pages().replyCount(), 0);
}

// The service takes a few texts a minute from a user: a reply beyond them is
// refused and not stored. The user is told so, also when it comes while the
// toast of the reply before still shows; the reply stays in the box, is not
// shown among the replies, and goes when sent again later.
TEST_F(ShowPostsDetailViewControllerTest, AReplyBeyondTheUsersRateOfTextsIsToldAndStaysInTheBox)
{
    // A stored reply whose reward is 0.
    const std::string stored = R"({"flag":1,"message":"ok","body":{"time":1700000100,"message":{"message":0}}})";
    service.reply("ActivityUI", "GetShowOrderDetail", detailReply({}));
    const auto screen = open(3);
    ASSERT_TRUE(env.runUntil([&] { return !screen->tableView()->isHidden(); }));
    // Answers go out in order: the first send is stored, and the second gets -1054, which the
    // screen tells with CommentRateNotice's too-many text.
    service.reply("ActivityUI", "PostOrderReplay", stored);
    service.reply("ActivityUI", "PostOrderReplay", R"({"flag":2,"message":-1054})");
    typeReply(screen, "沙发");
    touch.tap(screen->replyBox()->sendBtn());
    ASSERT_TRUE(waitForRequests("ActivityUI", "PostOrderReplay"));
    ASSERT_TRUE(env.runUntil([&] { return !screen->isSending(); }));
    ASSERT_TRUE(toastShows("发送成功"));

    // The next reply, typed once the keyboard has gone down, is sent while
    // that toast still shows.
    touch.wait(0.5);
    typeReply(screen, "板凳");
    touch.tap(screen->replyBox()->sendBtn());
    ASSERT_TRUE(waitForRequests("ActivityUI", "PostOrderReplay", 2));
    ASSERT_TRUE(env.runUntil([&] { return !screen->isSending(); }));
    EXPECT_TRUE(toastShows("发送成功")) << "the toast of the reply before still shows";
    // The rate notice waits until the first toast's show time has passed, then shows.
    env.fastForwardBy(StatusBar::kShowSeconds);
    EXPECT_TRUE(toastShows(CommentRateNotice::kTooManyText));
    EXPECT_TRUE(ScreenPixels::toastTextDrawn())
        << "the toast's text is drawn";
    EXPECT_EQ(screen->replyBox()->textView()->text(), "板凳");
    EXPECT_TRUE(screen->replyBox()->sendBtn()->isEnabled());
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());
    ASSERT_EQ(screen->pages().replyCount(), 1);
    // Only the first reply was stored, so it is the one at row 1.
    EXPECT_EQ(ServiceReply::text(screen->pages().replyAt(1)->comment_content()), "沙发");

    // After that notice's time, the same text is sent again as a third request, and this time it
    // is stored.
    env.fastForwardBy(StatusBar::kShowSeconds);
    service.reply("ActivityUI", "PostOrderReplay", stored);
    touch.tap(screen->replyBox()->sendBtn());
    ASSERT_TRUE(waitForRequests("ActivityUI", "PostOrderReplay", 3));
    ASSERT_TRUE(env.runUntil([&] { return !screen->isSending(); }));
    EXPECT_TRUE(toastShows("发送成功"));
    touch.wait(2);
    ASSERT_EQ(screen->pages().replyCount(), 2);
    EXPECT_EQ(ServiceReply::text(screen->pages().replyAt(1)->comment_content()), "板凳");
    EXPECT_EQ(screen->replyBox()->textView()->text(), "");
    EXPECT_EQ(lastParams("ActivityUI", "PostOrderReplay")["Content"], kit::Value("板凳"));
}

TEST_F(ShowPostsDetailViewControllerTest, AReplyIsTheSameReplyUntilTheServiceSaysHowItEnded)
{
    service.reply("ActivityUI", "GetShowOrderDetail", detailReply({}));
    const auto screen = open(3);
    ASSERT_TRUE(env.runUntil([&] { return !screen->tableView()->isHidden(); }));
    // An answer that is not JSON tells neither a success nor a refusal.
    service.replyNotJSON("ActivityUI", "PostOrderReplay", "<html>busy</html>");
    typeReply(screen, "再试");
    touch.tap(screen->replyBox()->sendBtn());
    ASSERT_TRUE(waitForRequests("ActivityUI", "PostOrderReplay"));
    ASSERT_TRUE(env.runUntil([&] { return !screen->isSending(); }));
    EXPECT_TRUE(toastShows(ActionNotice::kUnknownText));
    EXPECT_EQ(screen->replyBox()->textView()->text(), "再试") << "the text stays for another try";
    EXPECT_EQ(screen->pages().replyCount(), 0);
    // Waits out the toast for the unknown outcome.
    touch.wait(StatusBar::kShowSeconds);

    // The retry of the same text is refused, and that refusal shows no toast.
    service.reply("ActivityUI", "PostOrderReplay", R"({"flag":2,"message":-5})");
    touch.tap(screen->replyBox()->sendBtn());
    ASSERT_TRUE(waitForRequests("ActivityUI", "PostOrderReplay", 2));
    ASSERT_TRUE(env.runUntil([&] { return !screen->isSending(); }));
    EXPECT_FALSE(StatusBar::sharedView()->isShowing());

    // A third send of the text is stored and shows as the one reply.
    service.reply("ActivityUI", "PostOrderReplay",
                  R"({"flag":1,"message":"ok","body":{"time":1700000100,"message":{"message":0}}})");
    touch.tap(screen->replyBox()->sendBtn());
    ASSERT_TRUE(waitForRequests("ActivityUI", "PostOrderReplay", 3));
    ASSERT_TRUE(env.runUntil([&] { return !screen->isSending(); }));
    touch.wait(2);
    EXPECT_EQ(screen->pages().replyCount(), 1);

    const auto sent = service.paramsFor("ActivityUI", "PostOrderReplay");
    // The first send carries a RequestToken. The retry after the unreadable answer has the same
    // parameters, and the send after the refusal has a new token.
    EXPECT_FALSE(sent[0]["RequestToken"].stringValue().empty());
    EXPECT_EQ(sent[1], sent[0]) << "an unreadable reply told nothing: the same request";
    EXPECT_NE(sent[2]["RequestToken"], sent[1]["RequestToken"]) << "after a refusal, a new reply";
}

TEST_F(ShowPostsDetailViewControllerTest, AnUnreadableAnswerToOneAttemptLeavesTheOtherAttemptsAnswerToShow)
{
    service.reply("ActivityUI", "GetShowOrderDetail", detailReply({}));
    const auto screen = open(3);
    ASSERT_TRUE(env.runUntil([&] { return !screen->tableView()->isHidden(); }));
    // The first send's answer, a success, is held. The resend after its time-out gets a page that
    // is not JSON.
    const auto first = service.replyHeld(
        "ActivityUI", "PostOrderReplay", R"({"flag":1,"message":"ok","body":{"time":1700000100,"message":{"message":0}}})");
    service.replyNotJSON("ActivityUI", "PostOrderReplay", "<html>busy</html>");
    typeReply(screen, "沙发");
    touch.tap(screen->replyBox()->sendBtn());
    ASSERT_TRUE(waitForRequests("ActivityUI", "PostOrderReplay"));
    env.fastForwardBy(ServiceRequest::kTimeOutSeconds);
    ASSERT_TRUE(waitForRequests("ActivityUI", "PostOrderReplay", 2));
    // The unreadable answer ends the sending and adds nothing.
    ASSERT_TRUE(env.runUntil([&] { return !screen->isSending(); }));
    EXPECT_EQ(screen->pages().replyCount(), 0);

    // The first send's late success still counts: the box empties and its reply shows, with no
    // third request.
    first->release();
    ASSERT_TRUE(env.runUntil([&] { return screen->replyBox()->textView()->text().empty(); }));
    touch.wait(2);
    EXPECT_EQ(screen->pages().replyCount(), 1) << "the stored reply shows";
    EXPECT_EQ(service.requestsFor("ActivityUI", "PostOrderReplay").size(), 2u);
}

TEST_F(ShowPostsDetailViewControllerTest, TheUnsentTextIsKeptPerPost)
{
    // A draft for post 7 is stored before post 88 opens.
    ShowPostsReplyDrafts::store(7, "给七号的");
    service.reply("ActivityUI", "GetShowOrderDetail", detailReply({}));
    const auto screen = open(3);
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetShowOrderDetail"));
    EXPECT_EQ(screen->replyBox()->textView()->text(), "") << "another post's draft is not this one's";
    touch.tap(screen->replyBox()->textView());
    touch.typeText("草稿");
    // Leaving by the back button stores the typed text under post 88, beside post 7's draft.
    touch.tap(screen->headBar()->leftBtn());
    touch.wait(1);
    EXPECT_EQ(ShowPostsReplyDrafts::draftFor(kPost), "草稿");
    EXPECT_EQ(ShowPostsReplyDrafts::draftFor(7), "给七号的");

    service.reply("ActivityUI", "GetShowOrderDetail", detailReply({}));
    // Opening post 88 again brings back its draft and hides messageLab, as typed text does.
    const auto again = open(3);
    EXPECT_EQ(again->replyBox()->textView()->text(), "草稿");
    EXPECT_TRUE(again->replyBox()->messageLab()->isHidden());
}

// Left by its back button while the first page or a sent reply waits: the
// time-outs send nothing again and show no alert, and the late answer shows
// no toast, stops no other screen's loading animation and changes nothing of
// the screen left.
TEST_F(ShowPostsDetailViewControllerTest, LeftWhileARequestIsHeldItShowsNothingForIt)
{
    enum class Held { FirstPage, SentReply };
    for (const Held held : {Held::FirstPage, Held::SentReply}) {
        SCOPED_TRACE(held == Held::FirstPage ? "the first page" : "a sent reply");
        const auto root = kit::ViewController::create();
        navigation = show(root);
        const char* method = held == Held::FirstPage ? "GetShowOrderDetail" : "PostOrderReplay";
        // The count this row expects once the screen has sent its one request.
        const std::size_t asked = service.requestsFor("ActivityUI", method).size() + 1;
        std::shared_ptr<ScriptedServer::Hold> hold;
        // For the first page, the page answer is held. For a sent reply, the page comes at once
        // and the reply's answer is held later.
        if (held == Held::FirstPage)
            hold = service.replyHeld("ActivityUI", method, detailReply({1}));
        else
            service.reply("ActivityUI", "GetShowOrderDetail", detailReply({1}));
        // Watches the screen without owning it, to see when every owner has let go.
        std::weak_ptr<ShowPostsDetailViewController> gone;
        {
            // Created in this block, so the test's own reference ends with it.
            const auto screen = ShowPostsDetailViewController::initWithDetail(postWithStatus(3));
            navigation->pushViewController(screen, false);
            touch.wait(1);
            if (held == Held::SentReply) {
                ASSERT_TRUE(env.runUntil([&] { return !screen->tableView()->isHidden(); }));
                hold = service.replyHeld("ActivityUI", method,
                                         R"({"flag":1,"message":"ok","body":{"time":1700000100,"message":{"message":5}}})");
                typeReply(screen, "真好看");
                touch.tap(screen->replyBox()->sendBtn());
            }
            ASSERT_TRUE(waitForRequests("ActivityUI", method, asked));
            EXPECT_TRUE(LoadingView::showLoadingView().animationView());
            touch.tap(screen->headBar()->leftBtn());
            touch.wait(1);
            ASSERT_EQ(navigation->topViewController(), root);
            gone = screen;
        }
        // Leaving stops this screen's animation at once.
        EXPECT_FALSE(LoadingView::showLoadingView().animationView());

        // The screen now on top waits for something of its own.
        auto othersWait = LoadingView::showLoadingView().claim();
        // Three time-outs pass with no resend and no alert for the screen that was left.
        env.fastForwardBy(3 * ServiceRequest::kTimeOutSeconds);
        EXPECT_EQ(service.requestsFor("ActivityUI", method).size(), asked) << "a time-out sends nothing again";
        EXPECT_FALSE(kit::AlertView::visibleAlert());
        hold->release();
        ASSERT_TRUE(waitForRepliesToArrive());
        EXPECT_TRUE(gone.expired()) << "the answer ends the request";
        EXPECT_EQ(toast(), "");
        EXPECT_FALSE(kit::AlertView::visibleAlert());
        EXPECT_TRUE(LoadingView::showLoadingView().animationView()) << "the other screen's animation goes on";
        EXPECT_EQ(navigation->topViewController(), root);
        // Ends the other wait, so the next row starts without it.
        othersWait.letGo();
    }
}

}
