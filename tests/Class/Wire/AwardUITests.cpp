/*
 * Checks AwardUI's prize request builders and the readers for their replies. One table compares
 * every builder's method and posted dictionary. The other tests take replies, either built by
 * AwardReplies and ServiceReplies or written out by hand, and pass them through
 * ServiceReply::parse into each reader. Each typed result is then compared. The rows cover
 * success, missing or wrongly typed fields, refusals and text that is not JSON, pinning down how
 * each reader treats each shape.
 */
#include "Wire/AwardUI.h"

#include "SessionStoreFixture.h"
#include "support/Wire/AwardReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using AwardUITest = SessionStoreFixture;
using OrderType = AwardUI::OrderType;

TEST_F(AwardUITest, EveryRequestDictionaryAsItGoesOnTheWire)
{
    struct Row {
        ServiceRequest request;
        const char* method;
        const char* body;
    };
    // Every field is filled, so all four reach the PayOrder dictionary.
    const AwardUI::PostalAddress address{.phone = "13800138000", .name = "张三", .area = "北京市 北京市 东城区",
                                         .address = "东华门大街1号"};
    // The expectations fix each builder's types: getAwardList sends PageNum as text while
    // getAwardRecord sends a number, payOrderForPostedGoods sends AwardId and Type as text, the QQ
    // coin price query sends Type as "0", and getLimit always adds Num 1. PayOrder's Type runs 1
    // to 7: QQ coins, phone credit, gift code, posted goods, card, then the two transfers.
    const std::vector<Row> rows = {
        {AwardUI::getAwardList(1), "GetAwardList", R"(PARAM={"PageNum":"1","sid":"sid-7f3a"})"},
        {AwardUI::getAwardList(3), "GetAwardList", R"(PARAM={"PageNum":"3","sid":"sid-7f3a"})"},
        {AwardUI::getAwardFullInfoById(12), "GetAwardFullInfoById", R"(PARAM={"AwardId":12,"sid":"sid-7f3a"})"},
        {AwardUI::getLimit(3, 12), "GetLimit", R"(PARAM={"AwardId":12,"Num":1,"Type":3,"sid":"sid-7f3a"})"},
        {AwardUI::payOrderForQQCoins("10001", 10), "PayOrder",
         R"(PARAM={"Num":10,"QQ":"10001","Type":1,"sid":"sid-7f3a"})"},
        {AwardUI::payOrderForPhoneCredit("13800138000", 20), "PayOrder",
         R"(PARAM={"Num":20,"Phone":"13800138000","Type":2,"sid":"sid-7f3a"})"},
        {AwardUI::payOrderForPrize(OrderType::GiftCode, 12), "PayOrder",
         R"(PARAM={"AwardId":12,"Type":3,"sid":"sid-7f3a"})"},
        {AwardUI::payOrderForPostedGoods(12, address), "PayOrder",
         R"(PARAM={"Address":"东华门大街1号","Area":"北京市 北京市 东城区","AwardId":"12","Name":"张三",)"
         R"("Phone":"13800138000","Type":"4","sid":"sid-7f3a"})"},
        {AwardUI::payOrderForPrize(OrderType::Card, 13), "PayOrder",
         R"(PARAM={"AwardId":13,"Type":5,"sid":"sid-7f3a"})"},
        {AwardUI::payOrderForTransfer(OrderType::AlipayTransfer, "a.b@example.com", 50), "PayOrder",
         R"(PARAM={"Num":50,"Type":6,"account":"a.b@example.com","sid":"sid-7f3a"})"},
        {AwardUI::payOrderForTransfer(OrderType::TenpayTransfer, "123456", 100), "PayOrder",
         R"(PARAM={"Num":100,"Type":7,"account":"123456","sid":"sid-7f3a"})"},
        {AwardUI::getAwardFullInfoByType(2), "GetAwardFullInfoByType", R"(PARAM={"Type":2,"sid":"sid-7f3a"})"},
        {AwardUI::getAwardFullInfoByTypeForQQCoins(), "GetAwardFullInfoByType",
         R"(PARAM={"Type":"0","sid":"sid-7f3a"})"},
        {AwardUI::getAwardRecord(2), "GetAwardRecord", R"(PARAM={"PageNum":2,"sid":"sid-7f3a"})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        EXPECT_EQ(row.request.module(), "AwardUI");
        EXPECT_EQ(row.request.method(), row.method);
        // None of these requests is a multipart upload.
        EXPECT_FALSE(row.request.isUpload());
        EXPECT_EQ(postedBody(row.request.dictionary()), row.body);
    }
}

TEST_F(AwardUITest, APageOfPrizesNeedsABodyAndReadsItsFiguresByTheIntegerRules)
{
    struct Row {
        std::string reply;
        bool isPage;
        std::size_t awards;
        int currentPage;
        int maxPage;
        long long bean;
    };
    // Figures come as numbers or digit text; 5000000000 exceeds int, which is why bean is a long
    // long. A present body, even empty, or with Award as an object and Bean null, still gives a
    // page with an empty list and zeros. A missing or array body, a failure or non-JSON text gives
    // no page.
    const std::vector<Row> rows = {
        {AwardReplies::awardPage({.awards = AwardReplies::prizes(3), .currentPage = 2, .maxPage = 4, .bean = 820}),
         true, 3, 2, 4, 820},
        {R"({"body":{"Award":[{"AwardId":1}],"CurPage":"1","MaxPage":"2","Bean":"5000000000"}})", true, 1, 1, 2,
         5000000000LL},
        {R"({"flag":1,"body":{}})", true, 0, 0, 0, 0},
        {R"({"flag":1,"body":{"Award":{"AwardId":1},"Bean":null}})", true, 0, 0, 0, 0},
        {R"({"flag":1})", false, 0, 0, 0, 0},
        {R"({"flag":1,"body":[]})", false, 0, 0, 0, 0},
        {ServiceReplies::failure(-1), false, 0, 0, 0, 0},
        {"<html>busy</html>", false, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const auto page = AwardUI::readGetAwardList(ServiceReply::parse(row.reply));
        ASSERT_EQ(page.has_value(), row.isPage);
        if (!page)
            continue;
        // Even when Award is missing or an object, every page's awards is a list.
        EXPECT_TRUE(page->awards.isList());
        EXPECT_EQ(page->awards.size(), row.awards);
        EXPECT_EQ(page->currentPage, row.currentPage);
        EXPECT_EQ(page->maxPage, row.maxPage);
        EXPECT_EQ(page->bean, row.bean);
    }
}

TEST_F(AwardUITest, APrizeByIdComesOnlyWithFlagOneAndABody)
{
    const kit::Value prize = AwardReplies::prize({.awardId = 12});
    EXPECT_EQ(AwardUI::readGetAwardFullInfoById(ServiceReply::parse(ServiceReplies::success(prize))), prize);
    // Only flag 1 with a dictionary body returns the prize; flag 2, no body, a string body and
    // non-JSON text give nothing.
    for (const char* reply : {R"({"flag":2,"body":{"AwardId":12}})", R"({"flag":1})", R"({"flag":1,"body":"12"})",
                              "not json"}) {
        EXPECT_FALSE(AwardUI::readGetAwardFullInfoById(ServiceReply::parse(reply))) << reply;
    }
}

TEST_F(AwardUITest, TheLimitCheckTellsFlagAndInfoApart)
{
    struct Row {
        std::string reply;
        bool succeeded;
        std::optional<std::string> info;
    };
    // succeeded follows the flag alone, with the text "1" counting as 1 even with no body. info is
    // kept only when body.Info is text, so a numeric or missing Info leaves it empty, and flag 2
    // drops an Info that is present.
    const std::vector<Row> rows = {
        {AwardReplies::limit("ok"), true, "ok"},
        {AwardReplies::limit("no"), true, "no"},
        {AwardReplies::limit("maybe"), true, "maybe"},
        {R"({"flag":1,"body":{}})", true, std::nullopt},
        {R"({"flag":1,"body":{"Info":1}})", true, std::nullopt},
        {R"({"flag":"1"})", true, std::nullopt},
        {R"({"flag":2,"body":{"Info":"ok"}})", false, std::nullopt},
        {"<html>busy</html>", false, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const AwardUI::LimitAnswer answer = AwardUI::readGetLimit(ServiceReply::parse(row.reply));
        EXPECT_EQ(answer.succeeded, row.succeeded);
        EXPECT_EQ(answer.info, row.info);
    }
}

TEST_F(AwardUITest, AnOrderIsPaidRefusedWithItsCodeOrUnknown)
{
    struct Row {
        std::string reply;
        AwardUI::OrderOutcome outcome;
        int code;
    };
    // Flag 1 is Paid with code 0. Flag 2 is Refused, with the code read from message as a number
    // or as digits ("-20006002" gives -20006002), and 0 when there is no message. Flag 3, even
    // with a code, and non-JSON text are Unknown. The second row fixes kOutOfStockCode at
    // -20006003.
    const std::vector<Row> rows = {
        {ServiceReplies::success(), AwardUI::OrderOutcome::Paid, 0},
        {ServiceReplies::failure(AwardUI::kOutOfStockCode), AwardUI::OrderOutcome::Refused, -20006003},
        {ServiceReplies::failure("-20006002"), AwardUI::OrderOutcome::Refused, -20006002},
        {R"({"flag":2})", AwardUI::OrderOutcome::Refused, 0},
        {R"({"flag":3,"message":-20006003})", AwardUI::OrderOutcome::Unknown, 0},
        {"<html>busy</html>", AwardUI::OrderOutcome::Unknown, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const AwardUI::OrderAnswer answer = AwardUI::readPayOrder(ServiceReply::parse(row.reply));
        EXPECT_EQ(answer.outcome, row.outcome);
        EXPECT_EQ(answer.code, row.code);
    }
}

TEST_F(AwardUITest, APaidOrderCarriesTheServicesCostAndBalanceWhenItTellsThem)
{
    // needBean and bean come from body.NeedBean and body.Bean when they are numbers: 150 and 9850
    // here.
    const auto told = AwardUI::readPayOrder(ServiceReply::parse(R"({"flag":1,"body":{"Order":7,"NeedBean":150,"Bean":9850}})"));
    EXPECT_EQ(told.outcome, AwardUI::OrderOutcome::Paid);
    EXPECT_EQ(told.needBean, 150);
    EXPECT_EQ(told.bean, 9850);
    // Unlike the page figures, digit text is not accepted here: "150" and null both leave the
    // fields empty while the order still counts as Paid.
    for (const char* reply : {R"({"flag":1})", R"({"flag":1,"body":{"NeedBean":"150","Bean":null}})"}) {
        SCOPED_TRACE(reply);
        const auto untold = AwardUI::readPayOrder(ServiceReply::parse(reply));
        EXPECT_EQ(untold.outcome, AwardUI::OrderOutcome::Paid);
        EXPECT_FALSE(untold.needBean);
        EXPECT_FALSE(untold.bean);
    }
}

// Four prices are read from the body's argument fields, and the residue only when the body sends
// one.
TEST_F(AwardUITest, PricesAreFourIntegersAndTheResidueWhenSent)
{
    const auto full =
        AwardUI::readGetAwardFullInfoByType(ServiceReply::parse(AwardReplies::prices({1000, 2000, 3000, 5000}, 4200)));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->prices, (std::array<int, 4>{1000, 2000, 3000, 5000}));
    EXPECT_EQ(full->residue, 4200);

    // Only Arg0 is sent, as the text "100": it reads as 100, and the other three prices default to
    // 0.
    const auto partial =
        AwardUI::readGetAwardFullInfoByType(ServiceReply::parse(R"({"flag":1,"body":{"Arg0":"100"}})"));
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->prices, (std::array<int, 4>{100, 0, 0, 0}));
    EXPECT_FALSE(partial->residue) << "a missing balance is not a balance of 0";

    // A failure reply or text that is not JSON yields nothing.
    EXPECT_FALSE(AwardUI::readGetAwardFullInfoByType(ServiceReply::parse(ServiceReplies::failure(-1))));
    EXPECT_FALSE(AwardUI::readGetAwardFullInfoByType(ServiceReply::parse("busy")));
}

TEST_F(AwardUITest, APageOfRecordsWithAndWithoutBody)
{
    const kit::Value order = AwardReplies::record({.type = 5, .order = 9});
    // A record page keeps its orders as given and reads its figures from numbers or digit text.
    const auto page = AwardUI::readGetAwardRecord(
        ServiceReply::parse(AwardReplies::recordPage({.orders = {order, order}, .currentPage = 2, .maxPage = 3,
                                                      .maxNumber = 41})));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->hasBody);
    EXPECT_EQ(page->currentPage, 2);
    EXPECT_EQ(page->maxPage, 3);
    EXPECT_EQ(page->maxNumber, 41);
    ASSERT_EQ(page->orders.size(), 2u);
    EXPECT_EQ(page->orders[0], order);

    // A success with no body still returns a page, marked by hasBody being false, rather than
    // nothing.
    const auto bodiless = AwardUI::readGetAwardRecord(ServiceReply::parse(ServiceReplies::success()));
    ASSERT_TRUE(bodiless);
    EXPECT_FALSE(bodiless->hasBody);

    const auto textFigures = AwardUI::readGetAwardRecord(
        ServiceReply::parse(R"({"flag":1,"body":{"CurPage":"1","MaxPage":"1","MaxNum":"0"}})"));
    ASSERT_TRUE(textFigures);
    EXPECT_EQ(textFigures->currentPage, 1);
    EXPECT_EQ(textFigures->maxNumber, 0);
    // With no orders field, orders is nothing rather than an empty list, unlike the award page's
    // awards.
    EXPECT_TRUE(textFigures->orders.isNothing());

    EXPECT_FALSE(AwardUI::readGetAwardRecord(ServiceReply::parse(ServiceReplies::failure(-1))));
    EXPECT_FALSE(AwardUI::readGetAwardRecord(ServiceReply::parse("busy")));
}

}
