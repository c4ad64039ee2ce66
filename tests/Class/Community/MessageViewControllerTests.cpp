/*
 * Drives the message centre screen end to end on a simulated device against a scripted service. It
 * covers opening, paging, deleting by long press, asking a question through the composer,
 * refreshing when the screen shows again or the application returns, the common-questions tab,
 * time-outs, and leaving while loading. Each case queues replies on service before the action that
 * sends the request. It then waits for the cumulative request count and for the loading animation
 * to stop before looking at the table. shownIds reads the model while cellAt reads what the table
 * draws, so data and drawing are both checked.
 */
#include "Community/MessageViewController.h"

#include "Base/MyUserDefault.h"
#include "Community/CommentViewController.h"
#include "Foundation/Clock.h"
#include "Presentation/LoadingView.h"
#include "Presentation/NetPrompt.h"
#include "Presentation/StatusBar.h"
#include "UI/ActionSheet.h"
#include "UI/AlertView.h"
#include "UI/Application.h"
#include "UI/ApplicationDelegate.h"
#include "UI/IndexPath.h"
#include "UI/NavigationController.h"
#include "Wire/ServiceRequest.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// The list method serves both paging and deleting; requests tell them apart by their Type
// parameter, "all" or "del".
constexpr const char* kModule = "MyCenterUI";
constexpr const char* kList = "GetMyMsg";

std::string messagesReply(int current, int maxPage, const std::string& messages)
{
    // The messages text goes in raw, so it can be the word null as well as a JSON array.
    return R"({"flag":1,"body":{"CurPage":)" + std::to_string(current) + R"(,"MaxPage":)" +
           std::to_string(maxPage) + R"(,"Msg":)" + messages + "}}";
}

std::string entry(int id, long long time, int type, const std::string& text)
{
    // The text is pasted into the JSON unescaped, so a caller that wants a backslash must escape
    // it, as the doubled backslash in one case does.
    return R"({"Id":)" + std::to_string(id) + R"(,"Msg":")" + text + R"(","Status":"1","Time":)" +
           std::to_string(time) + R"(,"Type":)" + std::to_string(type) + "}";
}

// Operator messages `newest` down to `oldest`, newest first, as the service lists them.
std::string messagesFrom(int newest, int oldest, long long time)
{
    // For example, messagesFrom(20, 13, t) gives eight entries, ids 20 down to 13, each at time t
    // with type 1 and text 消息 followed by its id.
    std::string list = "[";
    for (int id = newest; id >= oldest; --id)
        list += (id == newest ? "" : ",") + entry(id, time, 1, "消息" + std::to_string(id));
    return list + "]";
}

std::vector<int> idsFrom(int newest, int oldest)
{
    // Lists ids in the same newest-first order as messagesFrom, for comparing with shownIds.
    std::vector<int> ids;
    for (int id = newest; id >= oldest; --id)
        ids.push_back(id);
    return ids;
}

// The account tab's root, under which the message centre is pushed.
class AccountRoot : public kit::ViewController {};

class MessageViewControllerTest : public ScreenTest {
protected:
    // Signs in with sid-5, which every expected request below carries as sid.
    MessageViewControllerTest() { signIn("sid-5"); }
    // Releases replies still held, so no case ends with a request waiting on the service.
    ~MessageViewControllerTest() override { service.releaseAll(); }

    std::shared_ptr<MessageViewController> open()
    {
        auto centre = MessageViewController::create();
        // Pushed with animation; the one-second wait lets the transition finish, and the centre
        // sends its first list request as it shows.
        navigation->pushViewController(centre, true);
        touch.wait(1);
        return centre;
    }

    bool waitForListReply(const std::shared_ptr<MessageViewController>&, std::size_t requests = 1)
    {
        // The count is the total of list requests so far, not new ones, so a case that already has
        // one passes 2 for the next.
        return waitForRequests(kModule, kList, requests) &&
               env.runUntil([&] { return !LoadingView::showLoadingView().animationView(); });
    }

    std::shared_ptr<MessageCell> cellAt(const std::shared_ptr<MessageViewController>& centre, int row)
    {
        // Row 0 is the ask row's cell; the cast gives null when the table returns no message cell
        // for the row.
        return std::dynamic_pointer_cast<MessageCell>(
            centre->messageTable()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(row, 0)));
    }

    // The ids of the messages the table shows, top to bottom.
    std::vector<int> shownIds(const std::shared_ptr<MessageViewController>& centre)
    {
        std::vector<int> ids;
        // Starts at 1 to skip the ask row and goes by the table's row count, so it reports only
        // what the table shows.
        for (int row = 1; row < centre->messageTable()->numberOfRowsInSection(0); ++row)
            ids.push_back(centre->list().messageAtRow(row).msgId());
        return ids;
    }

    // Flicks the message table up until it rests at its end and asks for
    // the next page.
    void flickToTheEnd(const std::shared_ptr<MessageViewController>& centre)
    {
        // Stops as soon as the list is requesting, after at most three flings. Each fling drags
        // from y 500 to 140 and then waits three seconds for the scroll to settle.
        for (int flick = 0; flick < 3 && !centre->list().isRequesting(); ++flick) {
            touch.fling({160, 500}, {160, 140});
            touch.wait(3);
        }
    }

    void longPress(const std::shared_ptr<kit::View>& view)
    {
        // Holds for a simulated second before letting go, which is what the delete case waits for
        // to bring up its alert.
        touch.press(view);
        touch.wait(1);
        touch.release();
    }

    std::shared_ptr<AccountRoot> root = std::make_shared<AccountRoot>();
    std::shared_ptr<kit::NavigationController> navigation = show(root);
    // Whole seconds, so message times can be written relative to the clock as now - 60 and so on.
    const long long now = static_cast<long long>(kit::Clock::now());
};

TEST_F(MessageViewControllerTest, AnEmptyListShowsTheAskRowAndThePlaceholder)
{
    // A stored unread count of 4 is cleared to 0 once the centre has loaded its list.
    MyUserDefault::standardUserDefaults().setUserMsgNum(4);
    service.reply(kModule, kList, messagesReply(1, 1, "null"));
    const auto centre = open();
    ASSERT_TRUE(waitForListReply(centre));
    // The first request carries PageNum 1 and no LastMid.
    EXPECT_EQ(lastParams(kModule, kList), *kit::Value::parseJson(R"({"sid":"sid-5","PageNum":1,"Type":"all"})"));
    EXPECT_EQ(MyUserDefault::standardUserDefaults().getUserMsgNum().intValue(), 0);
    EXPECT_EQ(centre->messageTable()->numberOfRowsInSection(0), 1);
    ASSERT_TRUE(centre->placeholder());
    EXPECT_TRUE(labelShowing("提点宝贵的意见"));
    EXPECT_TRUE(labelShowing("让我们送更多的钱"));
    EXPECT_TRUE(buttonShowing("我要提问"));
}

TEST_F(MessageViewControllerTest, MessagesShowAsBubblesWithDateLinesOnlyForANewDay)
{
    const std::string longText = "您好，话费一般在一个工作日内到账，如果超过三个工作日仍未到账，请在这里留言并附上兑换记录的截图";
    // In C++ the doubled backslashes become one backslash in the JSON, which parses to a backslash
    // followed by n, shown as a line break. Message 3 is 400 days old, so it starts a new day.
    service.reply(kModule, kList,
                  messagesReply(1, 1,
                                "[" + entry(1, now - 60, 2, "第一行\\\\n第二行") + "," + entry(2, now - 30, 1, "好的") +
                                    "," + entry(3, now - 400 * 86400, 1, longText) + "]"));
    const auto centre = open();
    ASSERT_TRUE(waitForListReply(centre));
    ASSERT_EQ(centre->messageTable()->numberOfRowsInSection(0), 4);

    const auto question = cellAt(centre, 1);
    ASSERT_TRUE(question && question->dateLabel());
    EXPECT_EQ(question->textLabel()->text(), "第一行\n第二行");
    // A question, type 2, has its avatar on the right at x 276, while an answer's avatar sits at x
    // 7 on the left.
    EXPECT_DOUBLE_EQ(question->avatarView()->frame().minX(), 276);
    EXPECT_DOUBLE_EQ(question->bubbleView()->frame().width(), 267);
    EXPECT_TRUE(question->bubbleView()->image()->isStretchable());

    const auto answer = cellAt(centre, 2);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(!answer->dateLabel() || answer->dateLabel()->isHidden()) << "the same day as the row above";
    EXPECT_DOUBLE_EQ(answer->avatarView()->frame().minY(), 27);
    EXPECT_DOUBLE_EQ(answer->avatarView()->frame().minX(), 7);
    EXPECT_DOUBLE_EQ(answer->bubbleView()->frame().height(), 37);
    EXPECT_DOUBLE_EQ(answer->textLabel()->frame().minX(), 63);

    const auto older = cellAt(centre, 3);
    ASSERT_TRUE(older && older->dateLabel());
    EXPECT_DOUBLE_EQ(older->bubbleView()->frame().width(), 267);
    // The cell's height ends at its bubble's bottom edge, as the height function promises.
    EXPECT_DOUBLE_EQ(older->getMessageCellHeight(), older->bubbleView()->frame().maxY());
}

TEST_F(MessageViewControllerTest, ALongListReusesAFewCellsEachShowingItsOwnMessageAtItsMeasuredHeight)
{
    constexpr int kMessages = 80;
    std::string messages = "[";
    // Texts start with their id, every fourth text is long, types alternate and messages are 20000
    // seconds apart, so date lines come and go. Row r shows message r.
    for (int id = 1; id <= kMessages; ++id) {
        const std::string text = id % 4 == 0 ? "第" + std::to_string(id) + "条：请问实物奖品一般几天能送到？我已经等了一个星期了"
                                             : "第" + std::to_string(id) + "条";
        messages += (id > 1 ? "," : "") + entry(id, now - id * 20000LL, id % 2 == 0 ? 2 : 1, text);
    }
    service.reply(kModule, kList, messagesReply(1, 1, messages + "]"));
    const auto centre = open();
    ASSERT_TRUE(waitForListReply(centre));
    const auto& table = centre->messageTable();
    ASSERT_EQ(table->numberOfRowsInSection(0), kMessages + 1) << "the ask row and the messages";

    std::set<std::shared_ptr<kit::TableViewCell>> made;
    std::size_t mostVisible = 0;
    // Scrolls in half-screen steps. Every visible row must show its own message at its measured
    // height, and the cells made must stay within the most rows ever visible plus 4, which holds
    // only if cells are reused.
    for (double y = 0; y <= table->maximumContentOffset().y; y += table->bounds().size.height / 2) {
        table->setContentOffset({0, y});
        window->layoutIfNeeded();
        for (const kit::IndexPath& shown : table->indexPathsForVisibleRows()) {
            const auto cell = cellAt(centre, shown.row());
            ASSERT_TRUE(cell);
            made.insert(cell);
            if (shown.row() == 0) {
                EXPECT_TRUE(cell->askButton());
                continue;
            }
            EXPECT_TRUE(cell->textLabel()->text().starts_with("第" + std::to_string(shown.row()) + "条"))
                << cell->textLabel()->text() << " in row " << shown.row();
            EXPECT_DOUBLE_EQ(cell->frame().height(), cell->getMessageCellHeight()) << "row " << shown.row();
        }
        mostVisible = std::max(mostVisible, table->indexPathsForVisibleRows().size());
    }
    EXPECT_LE(made.size(), mostVisible + 4);
}

TEST_F(MessageViewControllerTest, AFurtherPageIsAddedAtTheEndKeepingTheRowsAbove)
{
    std::string first = "[";
    for (int id = 1; id <= 30; ++id)
        first += (id > 1 ? "," : "") + entry(id, now - id * 2LL, 1, "第" + std::to_string(id) + "条");
    // MaxPage 2 leaves a second page to fetch.
    service.reply(kModule, kList, messagesReply(1, 2, first + "]"));
    const auto centre = open();
    ASSERT_TRUE(waitForListReply(centre));
    const auto& table = centre->messageTable();
    ASSERT_EQ(table->numberOfRowsInSection(0), 31);

    table->setContentOffset({0, table->maximumContentOffset().y});
    window->layoutIfNeeded();
    const auto lastRow = kit::IndexPath::indexPathForRowInSection(30, 0);
    const auto lastCell = table->cellForRowAtIndexPath(lastRow);
    // The last cell and its rect are kept to check that adding a page does not reload or move the
    // rows above.
    const kit::Rect lastRect = table->rectForRowAtIndexPath(lastRow);
    ASSERT_TRUE(lastCell);
    service.reply(kModule, kList,
                  messagesReply(2, 2, "[" + entry(31, now - 62LL, 2, "第31条") + "," +
                                          entry(32, now - 400 * 86400LL, 1, "第32条") + "]"));
    // Calling the scroll delegate directly asks for the next page, as the end of a scroll would.
    centre->scrollViewDidEndDecelerating(*table);
    ASSERT_TRUE(waitForRequests(kModule, kList, 2));
    EXPECT_EQ(lastParams(kModule, kList)["PageNum"], kit::Value(2));
    ASSERT_TRUE(env.runUntil([&] { return table->numberOfRowsInSection(0) == 33; }));
    // Exactly one update, an insertion of rows 31 and 32, with no reload of the table.
    ASSERT_EQ(table->lastUpdates().size(), 1u);
    EXPECT_EQ(table->lastUpdates()[0].kind, kit::TableView::RowUpdate::Kind::Insert);
    EXPECT_EQ(table->lastUpdates()[0].indexPaths,
              (std::vector<kit::IndexPath>{kit::IndexPath::indexPathForRowInSection(31, 0),
                                           kit::IndexPath::indexPathForRowInSection(32, 0)}));
    EXPECT_EQ(table->cellForRowAtIndexPath(lastRow), lastCell) << "the rows above keep their cells";
    EXPECT_EQ(table->rectForRowAtIndexPath(lastRow), lastRect);
    table->setContentOffset({0, table->maximumContentOffset().y});
    window->layoutIfNeeded();
    const auto sameDay = cellAt(centre, 31);
    const auto newDay = cellAt(centre, 32);
    ASSERT_TRUE(sameDay && newDay);
    EXPECT_EQ(sameDay->textLabel()->text(), "第31条");
    EXPECT_TRUE(!sameDay->dateLabel() || sameDay->dateLabel()->isHidden()) << "the same day as the row above";
    // Message 32 is 400 days older than 31, so its date line shows.
    EXPECT_FALSE(newDay->dateLabel()->isHidden());
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(32, 0)).height(),
                     newDay->getMessageCellHeight());
}

TEST_F(MessageViewControllerTest, TwoDeletesBeforeEitherReplyRemoveTheirOwnMessages)
{
    service.reply(kModule, kList,
                  messagesReply(1, 1,
                                "[" + entry(11, now, 2, "一") + "," + entry(12, now, 1, "二") + "," +
                                    entry(13, now, 2, "三") + "]"));
    const auto centre = open();
    ASSERT_TRUE(waitForListReply(centre));
    // Two held replies, released in order later, so both deletes are in flight before either
    // answer arrives.
    const auto first = service.replyHeld(kModule, kList, R"({"flag":1,"body":{"Type":"del"}})");
    const auto second = service.replyHeld(kModule, kList, R"({"flag":1,"body":{"Type":"del"}})");

    longPress(cellAt(centre, 1)->bubbleView());
    ASSERT_TRUE(tapAlertButton("删除"));
    ASSERT_TRUE(waitForRequests(kModule, kList, 2));
    EXPECT_EQ(lastParams(kModule, kList), *kit::Value::parseJson(R"({"sid":"sid-5","Mid":11,"Type":"del"})"));
    touch.wait(1);
    // Message 13 is long-pressed at row 3 while 11 is still listed; the second delete carries Mid
    // 13.
    longPress(cellAt(centre, 3)->bubbleView());
    ASSERT_TRUE(tapAlertButton("删除"));
    ASSERT_TRUE(waitForRequests(kModule, kList, 3));
    EXPECT_EQ(lastParams(kModule, kList)["Mid"].intValue(), 13);

    first->release();
    ASSERT_TRUE(env.runUntil([&] { return centre->list().entries().size() == 2; }));
    EXPECT_TRUE(toastShows("消息删除成功"));
    second->release();
    ASSERT_TRUE(env.runUntil([&] { return centre->list().entries().size() == 1; }));
    // Each answer removed its own message by id, 11 and then 13, leaving 12 at row 1.
    EXPECT_EQ(centre->list().messageAtRow(1).msgId(), 12);
}

TEST_F(MessageViewControllerTest, DeletingTheOnlyMessageShowsThePlaceholder)
{
    service.reply(kModule, kList, messagesReply(1, 1, "[" + entry(21, now, 2, "唯一") + "]"));
    const auto centre = open();
    ASSERT_TRUE(waitForListReply(centre));
    service.reply(kModule, kList, R"({"flag":1,"body":{"Type":"del"}})");
    longPress(cellAt(centre, 1)->bubbleView());
    ASSERT_TRUE(tapAlertButton("删除"));
    // The delete is the second list-method request.
    ASSERT_TRUE(waitForListReply(centre, 2));
    ASSERT_TRUE(env.runUntil([&] { return centre->list().isEmpty(); }));
    EXPECT_TRUE(toastShows("消息删除成功"));
    EXPECT_TRUE(centre->placeholder());
}

TEST_F(MessageViewControllerTest, ThreeTimeOutsInARowSendTwiceThenShowTheNetworkAlert)
{
    std::vector<std::shared_ptr<ScriptedServer::Hold>> holds;
    // Four held replies, none released until the end, so every request times out; a 10-second fast
    // forward counts as one time-out.
    for (int attempt = 0; attempt < 4; ++attempt)
        holds.push_back(service.replyHeld(kModule, kList, messagesReply(1, 1, "null")));
    const auto centre = open();
    for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(waitForRequests(kModule, kList, attempt));
        env.fastForwardBy(10);
        env.runUntilIdle();
    }
    // Three requests after three time-outs: the first send and two more, and then the alert
    // instead of a fourth send.
    EXPECT_EQ(service.requestsFor(kModule, kList).size(), 3u);
    ASSERT_TRUE(alertShowing("提示", "网络不给力，请再试试吧"));
    ASSERT_TRUE(tapAlertButton("点击刷新"));
    // Tapping refresh sends the fourth request.
    ASSERT_TRUE(waitForRequests(kModule, kList, 4));
    EXPECT_FALSE(NetPrompt::isInit());
    // Releasing the holds lets the outstanding requests end before the fixture tears down.
    for (const auto& hold : holds)
        hold->release();
}

TEST_F(MessageViewControllerTest, ADeleteThatTimesOutThreeTimesIsSentTwiceMoreThenLeavesTheMessage)
{
    service.reply(kModule, kList, messagesReply(1, 1, "[" + entry(41, now, 2, "留下") + "]"));
    const auto centre = open();
    ASSERT_TRUE(waitForListReply(centre));
    // Three held replies that are never released, so each send of the delete times out.
    for (int attempt = 0; attempt < 3; ++attempt)
        service.replyHeld(kModule, kList, R"({"flag":1,"body":{"Type":"del"}})");

    longPress(cellAt(centre, 1)->bubbleView());
    ASSERT_TRUE(tapAlertButton("删除"));
    // Requests 2 to 4 are the same delete sent again, with the loading animation up for each.
    for (std::size_t sent = 2; sent <= 4; ++sent) {
        ASSERT_TRUE(waitForRequests(kModule, kList, sent));
        EXPECT_EQ(lastParams(kModule, kList), *kit::Value::parseJson(R"({"sid":"sid-5","Mid":41,"Type":"del"})"));
        EXPECT_TRUE(LoadingView::showLoadingView().animationView());
        env.fastForwardBy(10);
    }
    // No fifth request: after the third time-out the delete stops, the animation goes, no alert
    // shows and message 41 stays.
    EXPECT_EQ(service.requestsFor(kModule, kList).size(), 4u);
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());
    EXPECT_FALSE(kit::AlertView::visibleAlert()) << "a delete shows no network alert";
    EXPECT_EQ(shownIds(centre), std::vector<int>{41});
}

TEST_F(MessageViewControllerTest, AQuestionJustAskedComesOnTopWithTodaysDate)
{
    service.reply(kModule, kList, messagesReply(1, 1, "[" + entry(31, now - 100, 1, "欢迎") + "]"));
    const auto centre = open();
    ASSERT_TRUE(waitForListReply(centre));
    // The reply gives the new question's id, 32, which the new cell must carry.
    service.reply("MyCenterUI", "SubmitQuestion", R"({"flag":1,"message":"ok","body":{"Msg":{"Id":32}}})");
    touch.tap(cellAt(centre, 0)->askButton());
    touch.wait(1);
    const auto composer = std::dynamic_pointer_cast<CommentViewController>(navigation->presentedViewController());
    ASSERT_TRUE(composer);
    touch.typeText("多久到账");
    touch.tap(composer->sendButton());
    ASSERT_TRUE(waitForRequests("MyCenterUI", "SubmitQuestion"));
    ASSERT_TRUE(env.runUntil([&] { return !composer->isSending(); }));
    touch.wait(1);

    // The question is inserted on top of the existing welcome without a reload of the list.
    ASSERT_EQ(centre->list().entries().size(), 2u);
    const auto asked = cellAt(centre, 1);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->textLabel()->text(), "多久到账");
    EXPECT_EQ(asked->msg().msgId(), 32);
    EXPECT_DOUBLE_EQ(asked->avatarView()->frame().minX(), 276);
    const auto welcome = cellAt(centre, 2);
    EXPECT_TRUE(!welcome->dateLabel() || welcome->dateLabel()->isHidden()) << "the welcome is of today too";
}

TEST_F(MessageViewControllerTest, PagingAfterAQuestionWasAskedShowsEveryMessageOnce)
{
    // MaxPage 2, so a second page remains.
    service.reply(kModule, kList, messagesReply(1, 2, messagesFrom(20, 13, now - 600)));
    const auto centre = open();
    ASSERT_TRUE(waitForListReply(centre));
    service.reply("MyCenterUI", "SubmitQuestion", R"({"flag":1,"message":"ok","body":{"Msg":{"Id":21}}})");
    touch.tap(cellAt(centre, 0)->askButton());
    touch.wait(1);
    const auto composer = std::dynamic_pointer_cast<CommentViewController>(navigation->presentedViewController());
    ASSERT_TRUE(composer);
    touch.typeText("还有吗");
    // Shown again, the centre asks for the newest page: the question is on it.
    service.reply(kModule, kList,
                  messagesReply(1, 2, "[" + entry(21, now, 2, "还有吗") + "," + messagesFrom(20, 14, now - 600).substr(1)));
    touch.tap(composer->sendButton());
    ASSERT_TRUE(waitForRequests("MyCenterUI", "SubmitQuestion"));
    ASSERT_TRUE(env.runUntil([&] { return !composer->isSending(); }));
    touch.wait(1);
    ASSERT_TRUE(waitForRequests(kModule, kList, 2));
    ASSERT_TRUE(waitForRepliesToArrive());
    ASSERT_EQ(shownIds(centre).front(), 21);

    // A service paging by offset alone would begin page 2 with message 13 now.
    service.reply(kModule, kList, messagesReply(2, 2, messagesFrom(13, 6, now - 900)));
    flickToTheEnd(centre);
    ASSERT_TRUE(waitForRequests(kModule, kList, 3));
    // LastMid is 13, the oldest message shown, so the service pages from it whatever was inserted
    // above.
    EXPECT_EQ(lastParams(kModule, kList),
              *kit::Value::parseJson(R"({"sid":"sid-5","PageNum":2,"Type":"all","LastMid":13})"));
    // The expected list has 21 on top and each of 20 down to 6 once.
    ASSERT_TRUE(env.runUntil([&] { return centre->list().entries().size() > 9; }));
    std::vector<int> expected = {21};
    for (int id : idsFrom(20, 6))
        expected.push_back(id);
    EXPECT_EQ(shownIds(centre), expected);
}

TEST_F(MessageViewControllerTest, PagingAfterADeleteShowsEveryMessageOnce)
{
    service.reply(kModule, kList, messagesReply(1, 2, messagesFrom(20, 13, now - 600)));
    const auto centre = open();
    ASSERT_TRUE(waitForListReply(centre));
    service.reply(kModule, kList, R"({"flag":1,"body":{"Type":"del"}})");
    // Row 2 holds message 19, the one deleted.
    longPress(cellAt(centre, 2)->bubbleView());
    ASSERT_TRUE(tapAlertButton("删除"));
    ASSERT_TRUE(waitForListReply(centre, 2));
    ASSERT_TRUE(env.runUntil([&] { return centre->list().entries().size() == 7; }));
    touch.wait(2);

    // The messages older than 13: a service paging by offset alone would have
    // begun page 2 with 11, and 12 would never show.
    service.reply(kModule, kList, messagesReply(2, 2, messagesFrom(12, 5, now - 900)));
    flickToTheEnd(centre);
    ASSERT_TRUE(waitForRequests(kModule, kList, 3));
    EXPECT_EQ(lastParams(kModule, kList)["LastMid"].intValue(), 13);
    EXPECT_EQ(lastParams(kModule, kList)["PageNum"].intValue(), 2);
    ASSERT_TRUE(env.runUntil([&] { return centre->list().entries().size() > 7; }));
    // Message 19 is gone, and 12 appears once, after 13.
    std::vector<int> expected = {20};
    for (int id : idsFrom(18, 5))
        expected.push_back(id);
    EXPECT_EQ(shownIds(centre), expected);
}

TEST_F(MessageViewControllerTest, ARefreshBringsAnAnswerOnTopWithoutShowingAMessageTwice)
{
    service.reply(kModule, kList, messagesReply(1, 2, messagesFrom(20, 13, now - 600)));
    const auto centre = open();
    ASSERT_TRUE(waitForListReply(centre));
    service.reply(kModule, kList, messagesReply(2, 2, messagesFrom(12, 5, now - 900)));
    flickToTheEnd(centre);
    ASSERT_TRUE(env.runUntil([&] { return centre->list().entries().size() == 16; }));

    // The newest page now has two new messages, 22 and 21, and overlaps 20 to 15 already shown.
    // Only the new ones are added, for 18 in all.
    const auto answer = service.replyHeld(kModule, kList, messagesReply(1, 3, messagesFrom(22, 15, now - 60)));
    centre->refreshMessages();
    ASSERT_TRUE(waitForRequests(kModule, kList, 3));
    // A refresh asks for page 1 without LastMid.
    EXPECT_EQ(lastParams(kModule, kList), *kit::Value::parseJson(R"({"sid":"sid-5","PageNum":1,"Type":"all"})"));
    answer->release();
    ASSERT_TRUE(env.runUntil([&] { return centre->list().entries().size() == 18; }));
    EXPECT_EQ(shownIds(centre), idsFrom(22, 5));
    touch.wait(1);
    // The offset is saved and restored so the next flick starts from where the refresh left the
    // table.
    const auto scrolledTo = centre->messageTable()->contentOffset();
    centre->messageTable()->scrollToRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(1, 0),
                                                   kit::TableViewScrollPosition::Top, kit::Animated::No);
    window->layoutIfNeeded();
    EXPECT_TRUE(labelShowing("消息22"));
    centre->messageTable()->setContentOffset(scrolledTo, kit::Animated::No);

    service.reply(kModule, kList, messagesReply(3, 3, messagesFrom(4, 1, now - 1200)));
    flickToTheEnd(centre);
    ASSERT_TRUE(waitForRequests(kModule, kList, 4));
    // The refresh did not reset paging: the next request is page 3 with LastMid 5, the oldest
    // shown.
    EXPECT_EQ(lastParams(kModule, kList)["PageNum"].intValue(), 3) << "paging goes on where it was";
    EXPECT_EQ(lastParams(kModule, kList)["LastMid"].intValue(), 5);
}

TEST_F(MessageViewControllerTest, AnAnswerShowsWhenTheCentreShowsAgainAndWhenTheApplicationComesBack)
{
    // Launching with a delegate is what delivers the background and foreground events used below.
    kit::Application::shared().launch(std::make_shared<kit::ApplicationDelegate>());
    service.reply(kModule, kList, messagesReply(1, 1, messagesFrom(20, 13, now - 600)));
    const auto centre = open();
    ASSERT_TRUE(waitForListReply(centre));
    const kit::Value newestPage = *kit::Value::parseJson(R"({"sid":"sid-5","PageNum":1,"Type":"all"})");

    // Another screen covered it; the answer came meanwhile.
    navigation->pushViewController(kit::ViewController::create(), false);
    touch.wait(1);
    service.reply(kModule, kList, messagesReply(1, 1, messagesFrom(21, 14, now - 60)));
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(waitForRequests(kModule, kList, 2));
    EXPECT_EQ(lastParams(kModule, kList), newestPage);
    ASSERT_TRUE(waitForRepliesToArrive());
    // 21 is added on top and 14 to 20 are not repeated, giving 21 down to 13.
    EXPECT_EQ(shownIds(centre), idsFrom(21, 13));

    // The user was away from the application when the next one came.
    kit::Application::shared().enterBackground();
    service.reply(kModule, kList, messagesReply(1, 1, messagesFrom(22, 15, now - 30)));
    kit::Application::shared().enterForeground();
    ASSERT_TRUE(waitForRequests(kModule, kList, 3));
    EXPECT_EQ(lastParams(kModule, kList), newestPage);
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(shownIds(centre), idsFrom(22, 13));
    window->layoutIfNeeded();
    EXPECT_TRUE(labelShowing("消息22"));

    // Left, it asks nothing more.
    navigation->popViewControllerAnimated(false);
    touch.wait(1);
    kit::Application::shared().enterBackground();
    kit::Application::shared().enterForeground();
    ASSERT_TRUE(waitForRepliesToArrive());
    // After the centre is popped, going to the background and back sends nothing, and the count
    // stays at 3.
    EXPECT_EQ(service.requestsFor(kModule, kList).size(), 3u);
}

TEST_F(MessageViewControllerTest, TheCommonQuestionsAreAskedForOnceWhenTheirTabFirstShows)
{
    service.reply(kModule, kList, messagesReply(1, 1, "null"));
    service.reply(kModule, "CommonQuestion",
                  R"({"flag":1,"body":{"Question":[{"Title":"如何赚金豆？","Content":"完成任务即可获得金豆。"},)"
                  R"({"Title":"多久到账？","Content":"一个工作日内。"}]}})");
    const auto centre = open();
    ASSERT_TRUE(waitForListReply(centre));
    ASSERT_TRUE(buttonShowing("常见问题"));
    touch.tap(buttonShowing("常见问题"));
    ASSERT_TRUE(waitForRequests(kModule, "CommonQuestion"));
    // The tab sends its request on the first tap and fills the table when the reply lands.
    ASSERT_TRUE(env.runUntil([&] { return centre->questTable()->entries().size() == 2; }));
    EXPECT_EQ(lastParams(kModule, "CommonQuestion"), *kit::Value::parseJson(R"({"sid":"sid-5"})"));
    touch.wait(1);
    window->layoutIfNeeded();
    EXPECT_TRUE(labelShowing("如何赚金豆？"));
    const auto cell = std::dynamic_pointer_cast<QuestionCell>(
        centre->questTable()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(1, 0)));
    ASSERT_TRUE(cell);
    // Each answer sits 8 points under its title.
    EXPECT_DOUBLE_EQ(cell->contentLabel()->frame().minY(), cell->titleLabel()->frame().maxY() + 8);

    touch.tap(buttonShowing("我要提问"));
    touch.wait(1);
    touch.tap(buttonShowing("常见问题"));
    touch.wait(1);
    // Switching to the other tab and back does not ask for the questions again.
    EXPECT_EQ(service.requestsFor(kModule, "CommonQuestion").size(), 1u);
}

// Left by its back button while its first page or the common questions
// load: the animation goes with the screen, the time-outs of the screen left
// send nothing again and show no alert, and the late reply fills nothing.
TEST_F(MessageViewControllerTest, LeftWhileLoadingItLeavesNoAnimationAndNoAlert)
{
    enum class Loading { FirstPage, CommonQuestions };
    struct Row {
        const char* name;
        Loading loading;
        const char* method;
        std::string reply;
    };
    // One row per load that can be left unfinished: the first page, or the common questions after
    // an empty list.
    const std::vector<Row> rows = {
        {"its first page", Loading::FirstPage, kList, messagesReply(1, 1, messagesFrom(3, 1, 1700000000))},
        {"the common questions", Loading::CommonQuestions, "CommonQuestion",
         R"({"flag":1,"body":{"Question":[{"Title":"如何赚金豆？","Content":"完成任务即可获得金豆。"}]}})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The service keeps its counts across rows, so the expected totals add one to what was
        // already asked.
        const std::size_t asked = service.requestsFor(kModule, row.method).size() + 1;
        const std::size_t pagesAsked = service.requestsFor(kModule, kList).size() + 1;
        std::shared_ptr<ScriptedServer::Hold> hold;
        if (row.loading == Loading::FirstPage)
            hold = service.replyHeld(kModule, kList, row.reply);
        else
            service.reply(kModule, kList, messagesReply(1, 1, "null"));
        std::weak_ptr<MessageViewController> gone;
        std::shared_ptr<QuestTable> questions;
        {
            const auto centre = open();
            if (row.loading == Loading::CommonQuestions) {
                ASSERT_TRUE(waitForListReply(centre, pagesAsked));
                hold = service.replyHeld(kModule, row.method, row.reply);
                touch.tap(buttonShowing("常见问题"));
                questions = centre->questTable();
            }
            ASSERT_TRUE(waitForRequests(kModule, row.method, asked));
            EXPECT_TRUE(LoadingView::showLoadingView().animationView());
            touch.tap(centre->headBar()->leftBtn());
            touch.wait(1);
            gone = centre;
        }
        // The back button popped the centre, leaving only the root.
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        EXPECT_FALSE(LoadingView::showLoadingView().animationView()) << "the animation goes with the screen";

        // The screen now on top waits for something of its own.
        auto othersWait = LoadingView::showLoadingView().claim();
        for (int timeOut = 0; timeOut < 3; ++timeOut)
            env.fastForwardBy(ServiceRequest::kTimeOutSeconds);
        EXPECT_FALSE(kit::AlertView::visibleAlert());
        hold->release();
        ASSERT_TRUE(waitForRepliesToArrive());
        touch.wait(1);
        EXPECT_TRUE(gone.expired()) << "the reply ends the request";
        EXPECT_TRUE(LoadingView::showLoadingView().animationView()) << "the other screen's animation goes on";
        EXPECT_FALSE(kit::AlertView::visibleAlert());
        // The request count is unchanged, and a common-questions table that outlived the screen
        // stays empty.
        EXPECT_EQ(service.requestsFor(kModule, row.method).size(), asked);
        if (questions) {
            EXPECT_TRUE(questions->entries().empty());
        }
        // Gives up the claim so the next row starts with no animation showing.
        othersWait.letGo();
    }
}

}
