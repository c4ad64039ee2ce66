/*
 * Checks MoneyMoved, which reads a service reply as a change in money: a balance told, beans moved
 * without a figure, and the request it came from. A table maps module, method and reply to the
 * expected change or to none. The notice test resends a comment kept over a restart, pumping the
 * main loop and the background queue separately. It checks that the reply is read once on the
 * background queue, and that the money-moved word follows ServiceAnswered but comes before the
 * sender handles its reply. It then checks that BeanBalance asks once and stores the told balance.
 */
#include "Wire/MoneyMoved.h"

#include "Base/MyUserDefault.h"
#include "Foundation/Clock.h"
#include "Foundation/Dispatch.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Wire/ActionRequest.h"
#include "Wire/ActivityUI.h"
#include "Wire/BeanBalance.h"
#include "Wire/ServiceAnswered.h"
#include "Wire/ServiceReply.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/AwardReplies.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Change = MoneyMoved::Change;

// One reply to classify, named by what for SCOPED_TRACE; expected is nothing when the reply moves
// no money.
struct Case {
    const char* what;
    const char* module;
    const char* method;
    const char* reply;
    std::optional<Change> expected;
};

TEST(MoneyMovedTest, WhatEachReplySaysMoved)
{
    // Balances come from the prize list's Bean, the profile's Bean as a number or digits, or the
    // exchange form's Residue; a non-digit Bean gives nothing. SetNick, JoinScratch and SetSign
    // report only that beans moved, and only on flag 1. A paid order, and a method outside this
    // set even with a Bean, give nothing.
    const Case cases[] = {
        {"the prize list tells the balance", "AwardUI", "GetAwardList",
         R"({"body":{"Award":[],"CurPage":1,"MaxPage":1,"Bean":820}})", Change{.balance = 820}},
        {"the prize list without a balance", "AwardUI", "GetAwardList", R"({"body":{"Award":[]}})", std::nullopt},
        {"the profile's balance as digits", "MyCenterUI", "GetUserInfo", R"({"flag":1,"body":{"Bean":"3930"}})",
         Change{.balance = 3930}},
        {"a refused profile", "MyCenterUI", "GetUserInfo", R"({"flag":2,"message":-1003})", std::nullopt},
        {"a balance that is no number", "MyCenterUI", "GetUserInfo", R"({"flag":1,"body":{"Bean":"很多"}})",
         std::nullopt},
        {"the exchange form's residue", "AwardUI", "GetAwardFullInfoByType",
         R"({"flag":1,"body":{"Arg0":10,"Residue":55}})", Change{.balance = 55}},
        // The order's payment reads its reply and says once that money moved.
        {"a paid order is its payment's to tell", "AwardUI", "PayOrder",
         R"({"flag":1,"body":{"Order":3,"NeedBean":200,"Bean":600}})", std::nullopt},
        {"a nickname that earned beans", "MyCenterUI", "SetNick", R"({"flag":1,"message":100})",
         Change{.balance = std::nullopt, .beansMoved = true, .ordersChanged = false}},
        {"a refused nickname", "MyCenterUI", "SetNick", R"({"flag":2,"message":-1})", std::nullopt},
        {"a scratch card", "ActivityUI", "JoinScratch", R"({"flag":1,"body":{"Gold":5}})", Change{.balance = std::nullopt, .beansMoved = true, .ordersChanged = false}},
        {"a sign-in", "QuenmoorUI", "SetSign", R"({"flag":1})", Change{.balance = std::nullopt, .beansMoved = true, .ordersChanged = false}},
        {"a reply that is not JSON", "MyCenterUI", "GetUserInfo", "<html>502</html>", std::nullopt},
        {"a method that moves nothing", "MyCenterUI", "GetMyMsg", R"({"flag":1,"body":{"Bean":5}})", std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(MoneyMoved::readReply(row.module, row.method, ServiceReply::parse(std::string(row.reply))),
                  row.expected);
    }
}

// A word of money moved as the wire gives it for a reply that the sender
// reads itself: a comment kept over a restart and sent again after the
// next login (ActionRequest::resumePending), which earned beans.
class MoneyMovedNoticeTest : public ScreenTest {
protected:
    // Pumps the main loop alone, leaving the background queue's work
    // waiting, until `condition` holds; false after a real-time bound.
    static bool runMainLoopUntil(const std::function<bool()>& condition)
    {
        auto& loop = kit::RunLoop::main();
        // A wall-clock bound, separate from the test clock that env moves.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            // When a Default-mode pass finds nothing to run, block until something is posted or
            // the deadline passes instead of spinning.
            if (!loop.runMode(kit::Mode::Default, kit::Clock::now()))
                loop.waitForPost(kit::Mode::Default, deadline);
        }
        return true;
    }

    // An ASSERT inside a void helper ends only the helper, so the caller wraps it in
    // ASSERT_NO_FATAL_FAILURE.
    static void keepACommentPending()
    {
        ActionRequest upload{ActionRequest::Keeping::OverRestart};
        upload.request(kit::Value("好活动"), [] { return ActivityUI::postCommit("12", "好活动", 0, {}); });
        ASSERT_EQ(ActionRequest::pendingUploads().size(), 1u);
    }
};

TEST_F(MoneyMovedNoticeTest, AResentCommentThatEarnedBeansIsReadOnceOffTheMainThreadBeforeItsSenderHearsIt)
{
    signIn();
    ASSERT_NO_FATAL_FAILURE(keepACommentPending());
    // The comment's reply earns five beans, and the balance reply is held so that question stays
    // out until released.
    service.reply("ActivityUI", "PostCommit", R"({"flag":1,"body":{"Msg":{"message":5}}})");
    const auto balance = service.replyHeld("MyCenterUI", "GetUserInfo", AwardReplies::userInfo(905));

    auto& centre = kit::NotificationCenter::defaultCenter();
    // The observer token for both observers, which are removed through it at the end.
    const auto owner = std::make_shared<int>(0);
    std::vector<std::string> heard;
    centre.addObserver(owner, ServiceAnswered::kNotification,
                       [&heard](const kit::Notification&) { heard.emplace_back("answered"); });
    std::vector<Change> moved;
    std::vector<std::size_t> pendingWhenMoved;
    // Records how many uploads are still pending when the word arrives, to show the word comes
    // first.
    centre.addObserver(owner, MoneyMoved::kNotification, [&](const kit::Notification& notification) {
        heard.emplace_back("money moved");
        moved.push_back(MoneyMoved::changeOf(notification));
        pendingWhenMoved.push_back(ActionRequest::pendingUploads().size());
    });

    ASSERT_TRUE(ActionRequest::resumePending());
    ASSERT_TRUE(runMainLoopUntil([&heard] { return !heard.empty(); }));
    // One more turn of the main loop alone: a reply read on the main thread
    // would have told its word by now.
    kit::RunLoop::main().runMode(kit::Mode::Default, kit::Clock::now());
    EXPECT_EQ(heard, std::vector<std::string>{"answered"}) << "the reply was read on the main thread";
    // Exactly one piece of held background work runs: the reading of the reply.
    EXPECT_EQ(kit::dispatch::runHeldBackgroundWork(), 1u) << "the reply is read once, on the background queue";

    env.runUntilIdle();
    EXPECT_EQ(heard, (std::vector<std::string>{"answered", "money moved"}));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(moved[0].beansMoved);
    EXPECT_FALSE(moved[0].balance);
    // The word carries the resent comment's request number, which is above zero.
    EXPECT_GT(moved[0].requestNumber, 0u);
    EXPECT_EQ(pendingWhenMoved[0], 1u) << "the word goes out before the sender hears its reply";
    EXPECT_TRUE(ActionRequest::pendingUploads().isNothing()) << "the answered comment is still pending";

    // The balance's owner asks once, and its answer tells the balance.
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo"));
    balance->release();
    ASSERT_TRUE(env.runUntil([] { return !BeanBalance::shared().isAsking(); }));
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(service.requestsFor("MyCenterUI", "GetUserInfo").size(), 1u);
    EXPECT_EQ(moved.back().balance, 905);
    EXPECT_EQ(MyUserDefault::standardUserDefaults().getUserBeanNum().longLongValue(), 905);
    centre.removeObserver(owner.get());
}

}
