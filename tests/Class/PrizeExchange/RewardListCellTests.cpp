/*
 * Tests how RewardGoods reads an exchange record and how RewardListCell shows it: text, copy
 * buttons and layout for each prize type and status. The layout test fills each cell with
 * setGoods, then initCellContent. It checks that the height the cell reports, the height the table
 * asks for and the bottom of the lowest visible view all agree, within kMostRoomBelow.
 */
#include "PrizeExchange/RewardListCell.h"

#include "PrizeExchange/RewardGoods.h"
#include "Testing/ScopedTimeZone.h"
#include "Testing/UITestEnvironment.h"
#include "support/Wire/AwardReplies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(RewardGoodsTest, ATimeIsWrittenOnceInTheDevicesZone)
{
    // Time holds epoch seconds, as a number or as numeric text. Zero reads 08:00 in Beijing
    // because that zone is eight hours ahead of UTC.
    struct Row {
        const char* zone;
        kit::Value seconds;
        const char* shown;
    };
    const std::vector<Row> rows = {
        {kit::ScopedTimeZone::kBeijing, kit::Value(0), "1970-01-01 08:00:00"},
        {kit::ScopedTimeZone::kBeijing, kit::Value(1700000000), "2023-11-15 06:13:20"},
        {kit::ScopedTimeZone::kBeijing, kit::Value("1700000000"), "2023-11-15 06:13:20"},
        {"UTC", kit::Value(0), "1970-01-01 00:00:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        // The zone object lives for a single pass of the loop, so each row formats in its own
        // zone.
        const kit::ScopedTimeZone zone(row.zone);
        kit::Value order = AwardReplies::record({});
        order.set("Time", row.seconds);
        EXPECT_EQ(RewardGoods::initRewardGoodsByDic(order)->goodsTime(), row.shown);
    }
}

TEST(RewardGoodsTest, KeysAreReadForTheTypesThatCarryThem)
{
    // One record with every field filled; the test checks which fields each type keeps.
    const AwardReplies::Record all{.type = 5, .order = 77, .status = 1, .ps = "顺丰:SF1", .phone = "138",
                                   .address = "北京", .card = "C-1", .code = "P-1", .qq = "10001",
                                   .account = "a@b.cn"};
    // A type 5 record keeps card and code and leaves qq, phone and account empty. A type 1 record
    // keeps qq and drops the card, while ps is kept either way.
    const auto card = RewardGoods::initRewardGoodsByDic(AwardReplies::record(all));
    EXPECT_EQ(card->goodsOrder(), 77);
    EXPECT_EQ(card->goodsCard(), "C-1");
    EXPECT_EQ(card->goodsCode(), "P-1");
    EXPECT_EQ(card->goodsQQ(), "");
    EXPECT_EQ(card->goodsPhone(), "");
    EXPECT_EQ(card->goodsUserAccount(), "");

    AwardReplies::Record qq = all;
    qq.type = 1;
    const auto coins = RewardGoods::initRewardGoodsByDic(AwardReplies::record(qq));
    EXPECT_EQ(coins->goodsQQ(), "10001");
    EXPECT_EQ(coins->goodsCard(), "");
    EXPECT_EQ(coins->goodsPs(), "顺丰:SF1");

    // Numeric fields that arrive as strings still read as numbers.
    const auto text = RewardGoods::initRewardGoodsByDic(
        *kit::Value::parseJson(R"({"Type":"7","Order":"12","Status":"1","Account":"12345"})"));
    EXPECT_EQ(text->goodsType(), 7);
    EXPECT_EQ(text->goodsOrder(), 12);
    EXPECT_EQ(text->goodsUserAccount(), "12345");
}

TEST(RewardListCellTest, ACopyTakesWhatFollowsTheFirstColonOrTheWholeLine)
{
    struct Row {
        const char* line;
        const char* copied;
    };
    // The copy starts after the first colon, whether it is ASCII ":" or full-width "：". It stops
    // at the next colon of either kind, so "快递:SF7：明日达" gives "SF7". A line with no colon is
    // copied whole, and nothing after the colon gives an empty copy.
    const std::vector<Row> rows = {
        {"礼包:ABC-123", "ABC-123"}, {"卡号:6222", "6222"},        {"密码:pw", "pw"},
        {"顺丰:SF1:加急", "SF1"},     {"SF123456", "SF123456"},    {"顺丰：SF9", "SF9"},
        {"顺丰：SF9:加急", "SF9"},    {"快递:SF7：明日达", "SF7"}, {"礼包:", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(RewardListCell::textToCopy(row.line), row.copied) << row.line;
}

// Cells laid out on the default phone's screen.
class RewardListCellLayoutTest : public ::testing::Test {
protected:
    // The fixed zone makes record time 0 read as 1970-01-01 08:00:00 on the time line.
    kit::ScopedTimeZone timeZone{kit::ScopedTimeZone::kBeijing};
    kit::UITestEnvironment env;
};

// The lowest thing a row shows ends at most this far above the row's end:
// about the room above its first line, so that no row keeps an empty band.
constexpr double kMostRoomBelow = 16;

// The bottom of the lowest view the cell shows.
double lowestShown(const RewardListCell& cell)
{
    // Hidden views, labels with no text and views one point tall or less are skipped.
    double lowest = 0;
    for (const auto& view : cell.subviews()) {
        const auto label = std::dynamic_pointer_cast<kit::Label>(view);
        const bool empty = label && label->text().empty();
        if (!view->isHidden() && !empty && view->frame().height() > 1)
            lowest = std::max(lowest, view->frame().maxY());
    }
    return lowest;
}

TEST_F(RewardListCellLayoutTest, EachTypeAndStatusHasItsLinesButtonsAndHeight)
{
    struct Row {
        const char* what;
        AwardReplies::Record record;
        double height;
        std::string second;
        std::string state;
        bool firstCopy;
        bool secondCopy;
    };
    // The state line sits at 70 for gift codes (type 3) and cards (type 5), and at 85 otherwise.
    // With no state text and no copy button the row ends there (70 or 85). When either shows, the
    // row grows to 101 or 115, and a delivered card with its second copy line reaches 132.
    const std::vector<Row> rows = {
        {"QQ coins delivered", {.type = 1, .status = 1, .ps = "已到账", .qq = "10001"}, 115, "充值QQ号 : 10001",
         "已到账", false, false},
        {"phone credit waiting", {.type = 2, .status = 0, .phone = "13800138000"}, 115, "充值手机号 : 13800138000",
         "状态:等待发货", false, false},
        {"gift code delivered", {.type = 3, .status = 1, .code = "GIFT-9"}, 101, "", "礼包:GIFT-9", true, false},
        {"gift code waiting", {.type = 3, .status = 0}, 101, "", "状态:等待发货", false, false},
        {"goods delivered", {.type = 4, .status = 1, .ps = "顺丰:SF100", .address = "北京东城"}, 115,
         "邮寄地址 : 北京东城", "顺丰:SF100", true, false},
        {"goods delivered without a note", {.type = 4, .status = 1, .address = "北京东城"}, 115,
         "邮寄地址 : 北京东城", "", true, false},
        {"card delivered", {.type = 5, .status = 1, .card = "6222", .code = "pw"}, 132, "", "卡号:6222", true, true},
        {"card waiting", {.type = 5, .status = 0}, 101, "", "状态:等待发货", false, false},
        {"Alipay", {.type = 6, .status = 1, .ps = "已转账", .account = "a@b.cn"}, 115, "支付宝号 : a@b.cn", "已转账",
         false, false},
        {"Tenpay delivered without a note", {.type = 7, .status = 1, .account = "12345"}, 85, "财付通号 : 12345", "",
         false, false},
        {"Tenpay in an unknown state", {.type = 7, .status = 2, .account = "12345"}, 85, "财付通号 : 12345", "",
         false, false},
        {"card in an unknown state", {.type = 5, .status = 2}, 70, "", "", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto goods = RewardGoods::initRewardGoodsByDic(AwardReplies::record(row.record));
        const auto cell = RewardListCell::create("RewardListCell");
        cell->setGoods(goods);
        cell->initCellContent();

        EXPECT_EQ(cell->getCellHeight(), row.height);
        EXPECT_EQ(RewardListCell::heightFor(*goods), row.height) << "the table asks another height than the cell's";
        EXPECT_LE(lowestShown(*cell), row.height) << "the row cuts off what it shows";
        EXPECT_GE(lowestShown(*cell), row.height - kMostRoomBelow) << "the row keeps an empty band";
        EXPECT_EQ(cell->firstLB()->text(), "奖品名称 : 礼品");
        // The second line is hidden exactly when no text is expected for it. The third line then
        // sits 2 points below whichever line is above it.
        EXPECT_EQ(cell->secLB()->isHidden(), row.second.empty());
        if (!row.second.empty()) {
            EXPECT_EQ(cell->secLB()->text(), row.second);
            EXPECT_EQ(cell->thrLB()->frame().origin.y, cell->secLB()->frame().maxY() + 2);
        } else {
            EXPECT_EQ(cell->thrLB()->frame().origin.y, cell->firstLB()->frame().maxY() + 2);
        }
        EXPECT_EQ(cell->thrLB()->text(), "兑换时间 : 1970-01-01 08:00:00");
        EXPECT_EQ(cell->fouLB()->text(), "兑换单号 : 1");
        EXPECT_EQ(cell->fouLB()->font().pointSize(), 11);
        // The order number, in an 11-point font, must end at or above the top of the state line.
        EXPECT_LE(cell->fouLB()->frame().maxY(), cell->state()->frame().origin.y) << "the order number overlaps the status";
        EXPECT_EQ(cell->state()->text(), row.state);
        // The delivered mark shows only for status 1.
        EXPECT_EQ(cell->haveVersandLab()->isHidden(), row.record.status != 1);
        EXPECT_EQ(cell->toCopyBtn()->isHidden(), !row.firstCopy);
        EXPECT_EQ(cell->toCopyBtn2()->isHidden(), !row.secondCopy);
        const double stateY = (row.record.type == 3 || row.record.type == 5) ? 70 : 85;
        EXPECT_EQ(cell->state()->frame().origin.y, stateY);
        // The first copy button sits 3 points above the state line.
        EXPECT_EQ(cell->toCopyBtn()->frame().origin.y, stateY - 3);
    }
}

}
