/*
 * Checks how GoodsModel reads a prize dictionary. Each field of a full reply lands in its
 * accessor. Missing, null or textual values follow fixed reading rules. A third case pins
 * orderType at type plus two, with kNoOrderType wherever that sum would pass the int maximum.
 */
#include "PrizeExchange/GoodsModel.h"

#include "support/Wire/AwardReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(GoodsModelTest, APrizeDictionaryFillsEveryField)
{
    const auto goods = GoodsModel::initGoodsModelByDictionary(AwardReplies::prize(
        {.awardId = 12, .name = "京东卡", .introduce = "50元京东卡", .image = "http://x/12.png", .needBean = 5000,
         .stock = 7, .type = 3, .limit = 2, .perman = -1, .detail = "全场通用"}));

    EXPECT_EQ(goods->awardId(), 12);
    EXPECT_EQ(goods->awardName(), "京东卡");
    EXPECT_EQ(goods->introduce(), "50元京东卡");
    EXPECT_EQ(goods->awardImg(), "http://x/12.png");
    // The image is reachable under two accessors, and here both report the one Image value.
    EXPECT_EQ(goods->picString(), "http://x/12.png");
    EXPECT_EQ(goods->needBean(), 5000);
    EXPECT_EQ(goods->stock(), 7);
    EXPECT_EQ(goods->type(), 3);
    // orderType is derived rather than read: type 3 gives 3 + 2 = 5.
    EXPECT_EQ(goods->orderType(), 5);
    EXPECT_EQ(goods->limit(), 2);
    EXPECT_EQ(goods->perman(), -1);
    EXPECT_EQ(goods->detail(), "全场通用");
}

TEST(GoodsModelTest, MissingNullAndTextFiguresByTheReadingRules)
{
    struct Row {
        const char* dictionary;
        int awardId;
        int needBean;
        int limit;
        int perman;
        std::string name;
    };
    // Absent and null keys both read as 0 or an empty name. Numeric strings such as "12" are
    // parsed, a number under Name becomes its text "7", and -1 is kept as a value of its own.
    const std::vector<Row> rows = {
        {R"({})", 0, 0, 0, 0, ""},
        {R"({"AwardId":"12","NeedBean":"300","Limit":"3","Perman":"0","Name":7})", 12, 300, 3, 0, "7"},
        {R"({"Limit":null,"Perman":null,"NeedBean":null})", 0, 0, 0, 0, ""},
        {R"({"Limit":-1,"Perman":-1})", 0, 0, -1, -1, ""},
        {R"({"Limit":0,"Perman":2})", 0, 0, 0, 2, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dictionary);
        const auto goods = GoodsModel::initGoodsModelByDictionary(*kit::Value::parseJson(row.dictionary));
        EXPECT_EQ(goods->awardId(), row.awardId);
        EXPECT_EQ(goods->needBean(), row.needBean);
        EXPECT_EQ(goods->limit(), row.limit);
        EXPECT_EQ(goods->perman(), row.perman);
        EXPECT_EQ(goods->awardName(), row.name);
    }
}

TEST(GoodsModelTest, APrizeTypeTooLargeForAnOrderTypeHasNone)
{
    struct Row {
        int type;
        int orderType;
    };
    // 2147483645 + 2 is exactly the int maximum, so it is the largest type that still has an order
    // type; any larger type would overflow.
    const std::vector<Row> rows = {
        {3, 5},
        {2147483645, 2147483647},
        {2147483646, GoodsModel::kNoOrderType},
        {2147483647, GoodsModel::kNoOrderType},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        GoodsModel goods;
        goods.setType(row.type);
        EXPECT_EQ(goods.orderType(), row.orderType);
    }
}

}
