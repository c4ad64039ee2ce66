#include "Wire/MoneyMoved.h"

#include "Foundation/NotificationCenter.h"
#include "Wire/BeanBalance.h"
#include "Wire/ServiceReply.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Change = MoneyMoved::Change;

struct Case {
    const char* what;
    const char* module;
    const char* method;
    const char* reply;
    std::optional<Change> expected;
};

TEST(MoneyMovedTest, WhatEachReplySaysMoved)
{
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
        // Its balance may be that of an earlier send of the same token.
        {"a paid order", "AwardUI", "PayOrder", R"({"flag":1,"body":{"Order":3,"NeedBean":200,"Bean":600}})",
         Change{.balance = std::nullopt, .beansMoved = true, .ordersChanged = true}},
        {"a paid order without its balance", "AwardUI", "PayOrder", R"({"flag":1,"body":{}})",
         Change{.balance = std::nullopt, .beansMoved = true, .ordersChanged = true}},
        {"a refused order", "AwardUI", "PayOrder", R"({"flag":2,"message":-20006002})", std::nullopt},
        {"a nickname that earned beans", "MyCenterUI", "SetNick", R"({"flag":1,"message":100})",
         Change{.balance = std::nullopt, .beansMoved = true, .ordersChanged = false}},
        {"a refused nickname", "MyCenterUI", "SetNick", R"({"flag":2,"message":-1})", std::nullopt},
        {"a scratch card", "ActivityUI", "JoinScratch", R"({"flag":1,"body":{"Gold":5}})", Change{.balance = std::nullopt, .beansMoved = true, .ordersChanged = false}},
        {"a sign-in", "QuenmoorUI", "SetSign", R"({"flag":1})", Change{.balance = std::nullopt, .beansMoved = true, .ordersChanged = false}},
        {"a reply that is not JSON", "AwardUI", "PayOrder", "<html>502</html>", std::nullopt},
        {"a method that moves nothing", "MyCenterUI", "GetMyMsg", R"({"flag":1,"body":{"Bean":5}})", std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(MoneyMoved::readReply(row.module, row.method, ServiceReply::parse(std::string(row.reply))),
                  row.expected);
        EXPECT_EQ(MoneyMoved::concerns(row.module, row.method), std::string(row.method) != "GetMyMsg");
    }
}

// The words of replies the wire noticed, heard by a screen after the
// balance's owner, which asks the service when beans moved.
class MoneyMovedNoticeTest : public ScreenTest {
};

TEST_F(MoneyMovedNoticeTest, ANoticedReplyIsPostedAndReadBack)
{
    auto& centre = kit::NotificationCenter::defaultCenter();
    const auto owner = std::make_shared<int>(0);
    std::vector<Change> heard;
    centre.addObserver(owner, MoneyMoved::kNotification, [&heard](const kit::Notification& notification) {
        heard.push_back(MoneyMoved::changeOf(notification));
    });

    const std::string paid = R"({"flag":1,"body":{"Order":3,"NeedBean":200,"Bean":600}})";
    MoneyMoved::noticeReply("AwardUI", "PayOrder", kit::Bytes(paid.begin(), paid.end()), 7);
    const std::string messages = R"({"flag":1,"body":{"Bean":5}})";
    MoneyMoved::noticeReply("MyCenterUI", "GetMyMsg", kit::Bytes(messages.begin(), messages.end()), 8);
    const std::string nick = R"({"flag":1,"message":100})";
    MoneyMoved::noticeReply("MyCenterUI", "SetNick", kit::Bytes(nick.begin(), nick.end()), 9);

    const std::vector<Change> expected{
        Change{.balance = std::nullopt, .beansMoved = true, .ordersChanged = true, .requestNumber = 7},
        Change{.balance = std::nullopt, .beansMoved = true, .ordersChanged = false, .requestNumber = 9}};
    EXPECT_EQ(heard, expected);
    centre.removeObserver(owner.get());
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo"));
    ASSERT_TRUE(env.runUntil([] { return !BeanBalance::shared().isAsking(); }));
    ASSERT_TRUE(waitForRepliesToArrive());
}

}
