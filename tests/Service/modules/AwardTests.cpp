// The prize exchange's requests (module "AwardUI"): the pages of prizes with
// the balance, a prize's detail, the limit check, orders of all seven types
// paid at the service's own prices, the prices of the exchange forms and the
// pages of exchange records, with the operator's deliveries reaching them.

#include "LoggedInTest.h"

#include "domain/BeanLedger.h"
#include "domain/ExchangePrices.h"
#include "domain/ExchangeRecords.h"
#include "domain/PrizeCatalog.h"
#include "store/Database.h"
#include "store/Schema.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace {

using nlohmann::json;
using service::ErrorCode;
using service_test::Device;
using service_test::LoggedInTest;
using service_test::ServiceHarness;

int code(ErrorCode error)
{
    return static_cast<int>(error);
}

// The three JSON value kinds that expectShape can require of a reply key.
enum class Kind { Integer, Text, List };

// Integer accepts only a JSON integer, so a float such as 10.5 or a digit string such as "12"
// fails; Text accepts only a string. The return after the switch is reached only for a value
// outside the three enumerators.
bool hasKind(const json& value, Kind kind)
{
    switch (kind) {
    case Kind::Integer:
        return value.is_number_integer();
    case Kind::Text:
        return value.is_string();
    case Kind::List:
        return value.is_array();
    }
    return false;
}

using Shape = std::map<std::string, Kind>;

// Keys and types of one prize object, shared by each entry of the prize list page and by the
// detail reply, so both must carry exactly these ten keys.
const Shape kPrizeShape { { "AwardId", Kind::Integer }, { "Name", Kind::Text }, { "Img", Kind::Text },
    { "NeedBean", Kind::Integer }, { "Stock", Kind::Integer }, { "Type", Kind::Integer }, { "Limit", Kind::Integer },
    { "Perman", Kind::Integer }, { "Detail", Kind::Text }, { "Introduce", Kind::Text } };

// Checks a reply object against a shape in two ways: each listed key must be present with the
// listed kind, and the set of keys must match exactly. An unexpected extra key such as "Extra"
// therefore fails the final comparison even when every listed key passes.
void expectShape(const json& object, const Shape& shape, const std::string& where)
{
    // ASSERT_TRUE inside a void helper returns from the helper only, so a non-object reply stops
    // this check while the calling test goes on to its next row.
    ASSERT_TRUE(object.is_object()) << where << ": " << object.dump();
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.insert(key);
    std::set<std::string> expected;
    for (const auto& [key, kind] : shape) {
        expected.insert(key);
        // contains is tested first so that a missing key short-circuits before object[key] is read
        // on a const json, which would not be well defined for an absent key.
        EXPECT_TRUE(object.contains(key) && hasKind(object[key], kind)) << where << " key " << key << ": " << object.dump();
    }
    // The per-key loop cannot see keys the shape does not list; comparing the two sorted key sets
    // catches them.
    EXPECT_EQ(keys, expected) << where;
}

// Fixture for the prize exchange tests: each test starts logged in, then seeds prizes and orders
// straight into the database and drives the AwardUI module through call, reading the results back
// through the service or the database.
class AwardTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        startLoggedIn();
    }

    // Sends a request to the AwardUI module under the given session. The overload below defaults
    // to the fixture's own session and to empty parameters, which is how the missing-parameter
    // cases are sent.
    json call(const std::string& method, json params, const std::string& asSid)
    {
        return callModule("AwardUI", method, std::move(params), asSid);
    }
    json call(const std::string& method, json params = json::object()) { return call(method, std::move(params), sid); }

    // Describes a prize row for addPrize; tests name only the fields they change. The tests below
    // treat a stock of -1 as never decremented and a limit of -1 as no cap, and onSale false as a
    // prize that is neither listed nor orderable.
    struct PrizeSpec {
        std::int64_t id;
        int kind = 1;
        std::int64_t price = 100;
        std::int64_t stock = -1;
        std::int64_t limit = -1;
        bool onSale = true;
        std::int64_t sortOrder = 0;
    };

    // Inserts a prize directly into the prizes table, deriving its name, introduce, detail and
    // image text from the id. For id 12 that gives name 奖品12, introduce 简介12, detail 详情12 and
    // image prize-12.png, which are the values the tests expect back in replies. The SQL text is
    // built by concatenation, with onSale written as 1 or 0 in the active column.
    void addPrize(const PrizeSpec& prize)
    {
        auto id = std::to_string(prize.id);
        harness.exec("INSERT INTO prizes (id, kind, name, introduce, detail, image_url, price, stock, per_user_limit, sort_order, active) "
             "VALUES ("
            + id + ", " + std::to_string(prize.kind) + ", '奖品" + id + "', '简介" + id + "', '详情" + id
            + "', 'http://127.0.0.1/demo/prizes/prize-" + id + ".png', " + std::to_string(prize.price) + ", "
            + std::to_string(prize.stock) + ", " + std::to_string(prize.limit) + ", " + std::to_string(prize.sortOrder) + ", "
            + (prize.onSale ? "1" : "0") + ")");
    }

    // An order kept before, as the records of another day would hold it.
    void addEarlierOrder(std::int64_t prizeId, int orderType, const std::string& status = "pending")
    {
        // Inserts the row directly rather than through PayOrder, so it spends 0 beans, writes no
        // ledger line, leaves stock unchanged and dates the order at 0. It still counts toward a
        // prize's per-user limit unless its status is cancelled.
        harness.exec("INSERT INTO orders (user_id, order_type, prize_id, product_name, beans_spent, status, created_at) VALUES ("
            + std::to_string(userId) + ", " + std::to_string(orderType) + ", " + std::to_string(prizeId) + ", '奖品', 0, '"
            + status + "', 0)");
    }

    // Credits go through the operator's admin interface, so the balance and its ledger line are
    // kept by the service rather than by this test.
    void credit(std::int64_t beans) { harness.admin().creditBeans(userId, beans); }

    // The result of find is dereferenced directly, so call this only with the id of a prize that
    // exists.
    std::int64_t stockOf(std::int64_t prizeId)
    {
        return harness.database()->read([&](SQLite::Database& connection) {
            return service::PrizeCatalog::find(connection, prizeId)->stock;
        });
    }

    // Reads one stored order into JSON with the same keys as the stored lambda in the order test,
    // so the two can be compared as whole objects. A null prize_id becomes JSON null, matching
    // orders that have no prize.
    json storedOrder(std::int64_t orderId)
    {
        return harness.database()->read([&](SQLite::Database& connection) {
            SQLite::Statement query(connection,
                "SELECT order_type, prize_id, product_name, amount, beans_spent, account, recipient_name, phone, area, address, "
                "status, delivery_note, delivery_code, card_number, created_at FROM orders WHERE id = ?");
            query.bind(1, orderId);
            // An order id with no row yields null JSON, which fails the caller's equality instead
            // of throwing.
            if (!query.executeStep())
                return json();
            return json {
                { "order_type", query.getColumn(0).getInt() },
                { "prize_id", query.getColumn(1).isNull() ? json() : json(query.getColumn(1).getInt64()) },
                { "product_name", query.getColumn(2).getString() },
                { "amount", query.getColumn(3).getInt64() },
                { "beans_spent", query.getColumn(4).getInt64() },
                { "account", query.getColumn(5).getString() },
                { "recipient_name", query.getColumn(6).getString() },
                { "phone", query.getColumn(7).getString() },
                { "area", query.getColumn(8).getString() },
                { "address", query.getColumn(9).getString() },
                { "status", query.getColumn(10).getString() },
                { "delivery_note", query.getColumn(11).getString() },
                { "delivery_code", query.getColumn(12).getString() },
                { "card_number", query.getColumn(13).getString() },
                { "created_at", query.getColumn(14).getInt64() },
            };
        });
    }

    // Returns the user's newest ledger line as the array [delta, balance_after, reason,
    // reference], the form the order test compares against.
    json lastLedgerLine()
    {
        return harness.database()->read([&](SQLite::Database& connection) {
            SQLite::Statement query(connection,
                "SELECT delta, balance_after, reason, reference FROM bean_log WHERE user_id = ? ORDER BY id DESC LIMIT 1");
            query.bind(1, userId);
            query.executeStep();
            return json { query.getColumn(0).getInt64(), query.getColumn(1).getInt64(), query.getColumn(2).getString(),
                query.getColumn(3).getString() };
        });
    }

    // Logs in a second device so tests can check that limits and records are kept per user.
    std::string otherUserSid() { return logInAnother("shared-other")["sid"].get<std::string>(); }
};

// One order is placed first so the record page has a row at /body/Orders/0. Credit of 5000 and a
// limit of 2 let the row list's own PayOrder succeed as a second order, and GetLimit with Num 1
// asks for 1 + 1 = 2, which still fits.
TEST_F(AwardTest, EveryReplyCarriesTheKeysTheClientReadsWithTheirTypes)
{
    addPrize({ .id = 1, .kind = 1, .price = 100, .stock = 5, .limit = 2 });
    credit(5000);
    ASSERT_EQ(call("PayOrder", { { "Type", 3 }, { "AwardId", 1 } })["flag"], 1);

    const Shape recordShape { { "Type", Kind::Integer }, { "Order", Kind::Integer }, { "Status", Kind::Integer },
        { "Time", Kind::Integer }, { "Ps", Kind::Text }, { "Produce", Kind::Text }, { "product", Kind::Text },
        { "Code", Kind::Text } };
    const Shape pricesShape { { "Arg0", Kind::Integer }, { "Arg1", Kind::Integer }, { "Arg2", Kind::Integer },
        { "Arg3", Kind::Integer }, { "Residue", Kind::Integer } };
    // where is a JSON pointer into the reply, also printed with the method name when a row fails.
    struct Row {
        const char* module;
        const char* method;
        json params;
        const char* where;
        Shape shape;
    };
    const std::vector<Row> rows {
        { "AwardUI", "GetAwardList", { { "PageNum", "1" } }, "/body",
            { { "Award", Kind::List }, { "CurPage", Kind::Integer }, { "MaxPage", Kind::Integer }, { "MaxNum", Kind::Integer },
                { "Bean", Kind::Integer } } },
        { "AwardUI", "GetAwardList", { { "PageNum", "1" } }, "/body/Award/0", kPrizeShape },
        { "AwardUI", "GetAwardFullInfoById", { { "AwardId", 1 } }, "/body", kPrizeShape },
        { "AwardUI", "GetLimit", { { "Type", 3 }, { "Num", 1 }, { "AwardId", 1 } }, "/body", { { "Info", Kind::Text } } },
        { "AwardUI", "PayOrder", { { "Type", 3 }, { "AwardId", 1 } }, "/body",
            { { "Order", Kind::Integer }, { "NeedBean", Kind::Integer }, { "Bean", Kind::Integer } } },
        { "AwardUI", "GetAwardFullInfoByType", { { "Type", "0" } }, "/body", pricesShape },
        { "AwardUI", "GetAwardFullInfoByType", { { "Type", 2 } }, "/body", pricesShape },
        { "AwardUI", "GetAwardRecord", { { "PageNum", 1 } }, "/body",
            { { "Orders", Kind::List }, { "CurPage", Kind::Integer }, { "MaxPage", Kind::Integer }, { "MaxNum", Kind::Integer } } },
        { "AwardUI", "GetAwardRecord", { { "PageNum", 1 } }, "/body/Orders/0", recordShape },
        { "MyCenterUI", "GetUserInfo", { { "Id", "0" } }, "/body",
            { { "Id", Kind::Integer }, { "NickName", Kind::Text }, { "Icon", Kind::Text }, { "Bean", Kind::Integer },
                { "Log", Kind::Integer }, { "Invite", Kind::Integer }, { "isInvite", Kind::Integer },
                { "InviteGold", Kind::Integer }, { "GiftGold", Kind::Integer }, { "MsgNum", Kind::Integer },
                { "MesNum", Kind::Integer }, { "Help", Kind::Text }, { "GetStarsForAppstore", Kind::Text } } },
    };
    // Posts through the harness with each row's module rather than through call, because one row
    // targets MyCenterUI, which call cannot reach.
    for (const auto& row : rows) {
        auto params = row.params;
        params["sid"] = sid;
        auto reply = harness.postParams(row.module, row.method, params).json();
        std::string where = std::string(row.method) + row.where;
        ASSERT_EQ(reply["flag"], 1) << where << ": " << reply.dump();
        // A pointer such as "/body/Award/0" selects the first prize of the page, so the row checks
        // a list entry rather than the whole body.
        expectShape(reply[json::json_pointer(row.where)], row.shape, where);
    }
}

// Thirteen prizes on sale with sortOrder = 13 - id, so id 13 has sort order 0 and comes first,
// while id 1 has 12 and comes last. Kind = 1 + id % 3 gives id 1 the Type 2 expected below, and
// price 100 * id gives it NeedBean 100.
TEST_F(AwardTest, PrizeListPagesThePrizesOnSaleInTheOperatorsOrderWithTheBalance)
{
    constexpr int kOnSale = 13;
    for (int id = 1; id <= kOnSale; ++id)
        addPrize({ .id = id, .kind = 1 + id % 3, .price = 100 * id, .sortOrder = kOnSale - id });
    // Prize 99 is off sale, so MaxNum is 13 rather than 14.
    addPrize({ .id = 99, .onSale = false });
    credit(777);

    auto first = call("GetAwardList", { { "PageNum", "1" } });
    ASSERT_EQ(first["flag"], 1);
    EXPECT_EQ(first["body"]["CurPage"], 1);
    // Pages hold ten prizes each: 13 prizes make two pages, with 10 on the first and 3 on the
    // second.
    EXPECT_EQ(first["body"]["MaxPage"], 2);
    EXPECT_EQ(first["body"]["MaxNum"], kOnSale);
    EXPECT_EQ(first["body"]["Bean"], 777);
    ASSERT_EQ(first["body"]["Award"].size(), 10u);
    EXPECT_EQ(first["body"]["Award"][0]["AwardId"], kOnSale) << "the operator's sort order comes first";

    // PageNum may come as a number here and as text on the first page.
    auto second = call("GetAwardList", { { "PageNum", 2 } });
    ASSERT_EQ(second["body"]["Award"].size(), 3u);
    EXPECT_EQ(second["body"]["Award"][2], json({ { "AwardId", 1 }, { "Name", "奖品1" },
                                               { "Img", "http://127.0.0.1/demo/prizes/prize-1.png" }, { "NeedBean", 100 },
                                               { "Stock", -1 }, { "Type", 2 }, { "Limit", -1 }, { "Perman", -1 },
                                               { "Detail", "详情1" }, { "Introduce", "简介1" } }));
    for (const auto& page : { first, second }) {
        for (const auto& prize : page["body"]["Award"])
            EXPECT_NE(prize["AwardId"], 99) << "a prize taken off sale is not listed";
    }

    // Page 3 is past MaxPage 2, and page 0 is below the first page; both get the same code.
    EXPECT_EQ(call("GetAwardList", { { "PageNum", 3 } })["message"], code(ErrorCode::PageOutOfRange));
    EXPECT_EQ(call("GetAwardList", { { "PageNum", 0 } })["message"], code(ErrorCode::PageOutOfRange));
    EXPECT_EQ(call("GetAwardList")["message"], code(ErrorCode::MissingParameter));
}

TEST_F(AwardTest, AnEmptyCatalogueStillHasItsFirstPage)
{
    // With no prizes, MaxPage is still 1, so page 1 stays valid, and Bean is 0 because nothing was
    // credited.
    auto reply = call("GetAwardList", { { "PageNum", "1" } });
    EXPECT_EQ(reply["body"], json({ { "Award", json::array() }, { "CurPage", 1 }, { "MaxPage", 1 }, { "MaxNum", 0 }, { "Bean", 0 } }));
}

TEST_F(AwardTest, DetailOfAPrizeOnSale)
{
    addPrize({ .id = 12, .kind = 3, .price = 2200, .stock = 7, .limit = 3 });
    addPrize({ .id = 13, .onSale = false });

    auto reply = call("GetAwardFullInfoById", { { "AwardId", 12 } });
    EXPECT_EQ(reply["body"], json({ { "AwardId", 12 }, { "Name", "奖品12" }, { "Img", "http://127.0.0.1/demo/prizes/prize-12.png" },
                                 { "NeedBean", 2200 }, { "Stock", 7 }, { "Type", 3 }, { "Limit", 3 }, { "Perman", 3 },
                                 { "Detail", "详情12" }, { "Introduce", "简介12" } }));
    EXPECT_EQ(call("GetAwardFullInfoById", { { "AwardId", "12" } })["body"]["AwardId"], 12) << "an id may come as text";

    // A prize taken off sale and an id with no prize give the same code, so a client cannot tell
    // them apart.
    for (const json& params : { json { { "AwardId", 13 } }, json { { "AwardId", 404 } } })
        EXPECT_EQ(call("GetAwardFullInfoById", params)["message"], code(ErrorCode::PrizeOffSale)) << params.dump();
    EXPECT_EQ(call("GetAwardFullInfoById")["message"], code(ErrorCode::MissingParameter));
}

// Each row seeds a prize with a limit plus earlier orders and asks whether Num more fit. Trace:
// limit 2, taken 1, asked 2 gives 1 + 2 = 3 > 2, so no. Limit 1 with one cancelled order counts 0
// taken, so 0 + 1 fits. Limit -1 allows any count, even after five orders.
TEST_F(AwardTest, LimitCheckCountsTheUsersOrdersThatWereNotCancelled)
{
    struct Row {
        std::int64_t limit;
        int taken;
        int cancelled;
        std::int64_t asked;
        const char* info;
    };
    const std::vector<Row> rows {
        { -1, 5, 0, 1, "ok" },
        { 1, 0, 0, 1, "ok" },
        { 1, 1, 0, 1, "no" },
        { 1, 0, 1, 1, "ok" },
        { 2, 1, 0, 1, "ok" },
        { 2, 1, 0, 2, "no" },
        { 2, 2, 0, 1, "no" },
    };
    // Each row gets a fresh prize id from 101 upward, so orders seeded for one row never count
    // against another.
    std::int64_t prizeId = 100;
    for (const auto& row : rows) {
        ++prizeId;
        // Prizes of kind 2 are ordered with Type 4; the refusals below show that Type 3 on this
        // kind gives UnknownOrderType.
        addPrize({ .id = prizeId, .kind = 2, .limit = row.limit });
        for (int order = 0; order < row.taken; ++order)
            addEarlierOrder(prizeId, 4);
        for (int order = 0; order < row.cancelled; ++order)
            addEarlierOrder(prizeId, 4, "cancelled");

        auto reply = call("GetLimit", { { "Type", 4 }, { "Num", row.asked }, { "AwardId", prizeId } });
        EXPECT_EQ(reply["body"]["Info"], row.info) << "limit " << row.limit << ", taken " << row.taken << ", cancelled "
                                                   << row.cancelled << ", asked " << row.asked;
    }
    // The question is asked under the second user's session, whose own order count for prize 101
    // is zero.
    EXPECT_EQ(call("GetLimit", { { "Type", 4 }, { "Num", 1 }, { "AwardId", 101 } }, otherUserSid())["body"]["Info"], "ok")
        << "another user's orders do not count";

    addPrize({ .id = 200, .onSale = false });
    struct Refusal {
        json params;
        ErrorCode error;
    };
    // Refusal cases: an off-sale or absent prize, an order type that does not fit the prize's kind
    // (Type 1 has no prize at all), a zero count, a count that is not a number, and a missing
    // count. Each gets its own code.
    for (const auto& refusal : std::vector<Refusal> {
             { { { "Type", 3 }, { "Num", 1 }, { "AwardId", 200 } }, ErrorCode::PrizeOffSale },
             { { { "Type", 3 }, { "Num", 1 }, { "AwardId", 404 } }, ErrorCode::PrizeOffSale },
             { { { "Type", 3 }, { "Num", 1 }, { "AwardId", 101 } }, ErrorCode::UnknownOrderType },
             { { { "Type", 1 }, { "Num", 1 }, { "AwardId", 101 } }, ErrorCode::UnknownOrderType },
             { { { "Type", 4 }, { "Num", 0 }, { "AwardId", 101 } }, ErrorCode::BadOrderDetails },
             { { { "Type", 4 }, { "Num", "x" }, { "AwardId", 101 } }, ErrorCode::MalformedRequest },
             { { { "Type", 4 }, { "AwardId", 101 } }, ErrorCode::MissingParameter },
         })
        EXPECT_EQ(call("GetLimit", refusal.params)["message"], code(refusal.error)) << refusal.params.dump();
}

// Prize kinds 1, 2 and 3 are ordered as Types 3, 4 and 5. Types 1, 2, 6 and 7 name an amount
// instead of a prize. All seven costs add to 1000 + 2000 + 700 + 2500 + 1800 + 5000 + 10000 =
// 23000, within the 30000 credited.
TEST_F(AwardTest, OrdersOfEveryTypeArePaidAtTheServicesPriceAndKeepWhatTheTypeNeeds)
{
    addPrize({ .id = 31, .kind = 1, .price = 700, .stock = 4 });
    addPrize({ .id = 32, .kind = 2, .price = 2500, .stock = 4 });
    addPrize({ .id = 33, .kind = 3, .price = 1800, .stock = -1 });
    credit(30000);

    // Null JSON, stored as prize_id for orders that have no prize.
    json none;
    struct Row {
        json params;
        json stored;
        json recordKeys;
        std::int64_t prizeId;
    };
    // Builds the expected stored row: every new order is pending, has empty delivery fields and is
    // dated at the harness start time.
    auto stored = [](int type, json prize, const char* product, std::int64_t amount, std::int64_t beans, const char* account,
                      const char* name, const char* phone, const char* area, const char* address) {
        return json { { "order_type", type }, { "prize_id", prize }, { "product_name", product }, { "amount", amount },
            { "beans_spent", beans }, { "account", account }, { "recipient_name", name }, { "phone", phone }, { "area", area },
            { "address", address }, { "status", "pending" }, { "delivery_note", "" }, { "delivery_code", "" },
            { "card_number", "" }, { "created_at", ServiceHarness::kStartTime } };
    };
    // Row one sends NeedBean 1, yet pays 1000 beans for 10 Q coins, so the client's price is
    // ignored. Row four sends Type and AwardId as text and an address with outer spaces, which is
    // stored trimmed, and its record joins area and address. Row seven sends the account as a
    // number, which is stored as text, and Num as text.
    const std::vector<Row> rows {
        { { { "Type", 1 }, { "QQ", "10001234" }, { "Num", 10 }, { "NeedBean", 1 } },
            stored(1, none, "Q币10个", 10, 1000, "10001234", "", "", "", ""), { { "QQ", "10001234" } }, 0 },
        { { { "Type", 2 }, { "Phone", "13800000000" }, { "Num", 20 } },
            stored(2, none, "20元话费", 20, 2000, "", "", "13800000000", "", ""), { { "Phone", "13800000000" } }, 0 },
        { { { "Type", 3 }, { "AwardId", 31 } }, stored(3, 31, "奖品31", 1, 700, "", "", "", "", ""), { { "Code", "" } }, 31 },
        { { { "Type", "4" }, { "AwardId", "32" }, { "Phone", "13900000000" }, { "Name", "王小二" },
              { "Area", "广东省广州市天河区" }, { "Address", " 天河路 1 号 " } },
            stored(4, 32, "奖品32", 1, 2500, "", "王小二", "13900000000", "广东省广州市天河区", "天河路 1 号"),
            { { "Phone", "13900000000" }, { "Name", "王小二" }, { "Address", "广东省广州市天河区天河路 1 号" } }, 32 },
        { { { "Type", 5 }, { "AwardId", 33 } }, stored(5, 33, "奖品33", 1, 1800, "", "", "", "", ""),
            { { "Card", "" }, { "Code", "" } }, 33 },
        { { { "Type", 6 }, { "account", "pay@example.com" }, { "Num", 50 } },
            stored(6, none, "支付宝兑换50元", 50, 5000, "pay@example.com", "", "", "", ""), { { "Account", "pay@example.com" } }, 0 },
        { { { "Type", 7 }, { "account", 10001234 }, { "Num", "100" } },
            stored(7, none, "财付通兑换100元", 100, 10000, "10001234", "", "", "", ""), { { "Account", "10001234" } }, 0 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.params.dump());
        auto before = balance();
        // prizeId 0 marks a row without a prize, whose stock is never read.
        auto stockBefore = row.prizeId ? stockOf(row.prizeId) : 0;
        auto cost = row.stored["beans_spent"].get<std::int64_t>();

        auto reply = call("PayOrder", row.params);

        ASSERT_EQ(reply["flag"], 1) << reply.dump();
        auto orderId = reply["body"]["Order"].get<std::int64_t>();
        EXPECT_EQ(reply["body"]["NeedBean"], cost);
        EXPECT_EQ(reply["body"]["Bean"], before - cost);
        EXPECT_EQ(balance(), before - cost);
        EXPECT_EQ(storedOrder(orderId), row.stored);
        // Each paid order writes one ledger line: delta -cost, the new balance, reason "order" and
        // reference "order:" plus the order id.
        EXPECT_EQ(lastLedgerLine(), json({ -cost, before - cost, "order", "order:" + std::to_string(orderId) }));
        if (row.prizeId) {
            // Prize 33 has stock -1 and keeps it; prizes 31 and 32 drop by one, for example from 4
            // to 3.
            EXPECT_EQ(stockOf(row.prizeId), stockBefore == -1 ? -1 : stockBefore - 1);
        }

        // Records come newest first, so entry 0 is the order just paid.
        auto record = call("GetAwardRecord", { { "PageNum", 1 } })["body"]["Orders"][0];
        // A new record has Status 0 (waiting) and an empty Ps. Produce is the prize's introduce
        // text, such as 简介31, or empty without a prize. update then adds the type's own keys, such
        // as QQ, Phone or Card and Code.
        json expected { { "Type", row.stored["order_type"] }, { "Order", orderId }, { "Status", 0 },
            { "Time", ServiceHarness::kStartTime }, { "Ps", "" }, { "Produce", row.prizeId ? "简介" + std::to_string(row.prizeId) : "" },
            { "product", row.stored["product_name"] } };
        expected.update(row.recordKeys);
        EXPECT_EQ(record, expected);
    }
}

// The rows fix the order of the checks: off sale before stock, stock before the per-user limit,
// and the limit before the balance. For example, prize 5 is out of stock, at its limit and costs
// 5000 against a balance of 1000, yet the reply is OutOfStock. Every refusal is exactly flag 2
// with a message and no body.
TEST_F(AwardTest, RefusedOrdersChangeNothingAndGiveTheirCodeInTheRulesOrder)
{
    addPrize({ .id = 1, .price = 100, .stock = 0, .onSale = false });
    addPrize({ .id = 2, .price = 100, .stock = 0 });
    addPrize({ .id = 3, .price = 100, .stock = 5, .limit = 1 });
    addPrize({ .id = 4, .price = 5000, .stock = 5 });
    addPrize({ .id = 5, .price = 5000, .stock = 0, .limit = 1 });
    addPrize({ .id = 6, .price = 5000, .stock = 5, .limit = 1 });
    // These earlier orders bring prizes 3, 5 and 6 to their limit of 1 without spending beans or
    // writing ledger lines.
    addEarlierOrder(3, 3);
    addEarlierOrder(5, 3);
    addEarlierOrder(6, 3);
    // A balance of 1000 is below 5000 for prizes 4 to 6, below 2000 for 20 of phone credit, and
    // below 3000 for 30 Q coins at the default 100 each.
    credit(1000);

    struct Row {
        const char* what;
        json params;
        ErrorCode error;
    };
    const std::vector<Row> rows {
        { "taken off sale, also out of stock", { { "Type", 3 }, { "AwardId", 1 } }, ErrorCode::PrizeOffSale },
        { "no such prize", { { "Type", 3 }, { "AwardId", 404 } }, ErrorCode::PrizeOffSale },
        { "out of stock", { { "Type", 3 }, { "AwardId", 2 } }, ErrorCode::OutOfStock },
        { "out of stock, also at the limit and too dear", { { "Type", 3 }, { "AwardId", 5 } }, ErrorCode::OutOfStock },
        { "at the limit", { { "Type", 3 }, { "AwardId", 3 } }, ErrorCode::LimitReached },
        { "at the limit, also too dear", { { "Type", 3 }, { "AwardId", 6 } }, ErrorCode::LimitReached },
        { "too dear", { { "Type", 3 }, { "AwardId", 4 } }, ErrorCode::NotEnoughBeans },
        { "phone credit too dear", { { "Type", 2 }, { "Phone", "13800000000" }, { "Num", 20 } }, ErrorCode::NotEnoughBeans },
        { "Q coins too dear", { { "Type", 1 }, { "QQ", "10001" }, { "Num", 30 } }, ErrorCode::NotEnoughBeans },
    };
    // Counts are taken after the seeding, so the checks below measure only what the refused
    // PayOrder calls changed.
    auto orders = harness.countRows("orders");
    auto ledgerLines = harness.countRows("bean_log");
    for (const auto& row : rows) {
        auto reply = call("PayOrder", row.params);
        EXPECT_EQ(reply, json({ { "flag", 2 }, { "message", code(row.error) } })) << row.what;
    }
    EXPECT_EQ(balance(), 1000);
    EXPECT_EQ(harness.countRows("orders"), orders);
    EXPECT_EQ(harness.countRows("bean_log"), ledgerLines);
    EXPECT_EQ(stockOf(3), 5);
    EXPECT_EQ(stockOf(4), 5);
}

// Kind 2 makes Type 3 on prize 1 a type mismatch while Type 4 fits it. The credit is large enough
// that no row fails for lack of beans.
TEST_F(AwardTest, BadInputGetsItsCodeAndNeverPays)
{
    addPrize({ .id = 1, .kind = 2, .price = 100 });
    credit(100000);
    const std::string longAddress(300, 'x');
    struct Row {
        json params;
        ErrorCode error;
    };
    // Values that are not a representable integer (1e30, a 20-digit string, 10.5, an array, null)
    // are MalformedRequest. Integers outside the offered amounts are BadOrderDetails: 7 Q coins,
    // 15 for Type 6, and either extreme of int64 as a phone amount. An AwardId of int64 max is
    // treated as a prize that is not on sale. Blank or multi-line QQ text and a 300-character
    // address are BadOrderDetails.
    const std::vector<Row> rows {
        { json::object(), ErrorCode::MissingParameter },
        { { { "Type", "abc" } }, ErrorCode::MalformedRequest },
        { { { "Type", json::array({ 3 }) } }, ErrorCode::MalformedRequest },
        { { { "Type", 9 } }, ErrorCode::UnknownOrderType },
        { { { "Type", 0 } }, ErrorCode::UnknownOrderType },
        { { { "Type", -3 } }, ErrorCode::UnknownOrderType },
        { { { "Type", 1 }, { "Num", 10 } }, ErrorCode::MissingParameter },
        { { { "Type", 1 }, { "QQ", json::array({ "1" }) }, { "Num", 10 } }, ErrorCode::MalformedRequest },
        { { { "Type", 1 }, { "QQ", "   " }, { "Num", 10 } }, ErrorCode::BadOrderDetails },
        { { { "Type", 1 }, { "QQ", "100\n01" }, { "Num", 10 } }, ErrorCode::BadOrderDetails },
        { { { "Type", 1 }, { "QQ", "10001" }, { "Num", -1 } }, ErrorCode::BadOrderDetails },
        { { { "Type", 1 }, { "QQ", "10001" }, { "Num", 0 } }, ErrorCode::BadOrderDetails },
        { { { "Type", 1 }, { "QQ", "10001" }, { "Num", 7 } }, ErrorCode::BadOrderDetails },
        { { { "Type", 1 }, { "QQ", "10001" }, { "Num", 1e30 } }, ErrorCode::MalformedRequest },
        { { { "Type", 1 }, { "QQ", "10001" }, { "Num", "99999999999999999999" } }, ErrorCode::MalformedRequest },
        { { { "Type", 1 }, { "QQ", "10001" }, { "Num", 10.5 } }, ErrorCode::MalformedRequest },
        { { { "Type", 2 }, { "Phone", "13800000000" }, { "Num", -9223372036854775807LL } }, ErrorCode::BadOrderDetails },
        { { { "Type", 2 }, { "Phone", "13800000000" }, { "Num", 9223372036854775807LL } }, ErrorCode::BadOrderDetails },
        { { { "Type", 6 }, { "account", "pay@example.com" }, { "Num", 15 } }, ErrorCode::BadOrderDetails },
        { { { "Type", 7 }, { "account", nullptr }, { "Num", 20 } }, ErrorCode::MalformedRequest },
        { { { "Type", 3 } }, ErrorCode::MissingParameter },
        { { { "Type", 3 }, { "AwardId", 9223372036854775807LL } }, ErrorCode::PrizeOffSale },
        { { { "Type", 3 }, { "AwardId", 1 } }, ErrorCode::UnknownOrderType },
        { { { "Type", 4 }, { "AwardId", 1 }, { "Phone", "13800000000" }, { "Name", "王" }, { "Area", "北京市" } },
            ErrorCode::MissingParameter },
        { { { "Type", 4 }, { "AwardId", 1 }, { "Phone", "13800000000" }, { "Name", "王" }, { "Area", "北京市" },
              { "Address", longAddress } },
            ErrorCode::BadOrderDetails },
    };
    for (const auto& row : rows)
        EXPECT_EQ(call("PayOrder", row.params), json({ { "flag", 2 }, { "message", code(row.error) } })) << row.params.dump();

    // The raw form body bypasses call: PARAM=(null) carries no readable session, and JSON cut off
    // after "Type": is refused as malformed even with a valid session.
    EXPECT_EQ(harness.post("AwardUI", "PayOrder", "PARAM=(null)").json()["message"], code(ErrorCode::SessionInvalid));
    EXPECT_EQ(harness.post("AwardUI", "PayOrder", "PARAM={\"sid\":\"" + sid + "\",\"Type\":").json()["message"],
        code(ErrorCode::MalformedRequest));
    // No refused order may leave a row behind or touch the 100000 balance.
    EXPECT_EQ(harness.countRows("orders"), 0);
    EXPECT_EQ(balance(), 100000);
}

// Type 0 is the Q coin form: at 100 beans each its slots cost 100, 1000, 3000 and 5000, that is 1,
// 10, 30 and 50 coins. Residue is the balance, 1234.
TEST_F(AwardTest, PricesOfTheExchangeFormsAreTheServicesOwn)
{
    credit(1234);
    struct Row {
        json type;
        std::vector<std::int64_t> prices;
    };
    const std::vector<Row> rows {
        { "0", { 100, 1000, 3000, 5000 } },
        { 1, { 1000, 2000, 3000, 5000 } },
        { "2", { 2000, 3000, 5000, 10000 } },
        { 3, { 2000, 3000, 5000, 10000 } },
    };
    for (const auto& row : rows) {
        auto body = call("GetAwardFullInfoByType", { { "Type", row.type } })["body"];
        EXPECT_EQ(body, json({ { "Arg0", row.prices[0] }, { "Arg1", row.prices[1] }, { "Arg2", row.prices[2] },
                            { "Arg3", row.prices[3] }, { "Residue", 1234 } }))
            << row.type;
    }
    // Types outside 0 to 3, and text that is not a number, are refused; the next line pins the
    // code for 4.
    for (const json& type : { json(4), json(-1), json("QQ") })
        EXPECT_NE(call("GetAwardFullInfoByType", { { "Type", type } })["flag"], 1) << type;
    EXPECT_EQ(call("GetAwardFullInfoByType", { { "Type", 4 } })["message"], code(ErrorCode::UnknownOrderType));
    EXPECT_EQ(call("GetAwardFullInfoByType")["message"], code(ErrorCode::MissingParameter));

    // After q_coin_beans becomes 12, the 50-coin slot costs 12 × 50 = 600 and an order of 10 coins
    // costs 120. Changing the exchange_prices row for order type 2, amount 10 sets that
    // phone-credit order to 900.
    harness.admin().setSetting("q_coin_beans", "12");
    harness.exec("UPDATE exchange_prices SET beans = 900 WHERE order_type = 2 AND amount = 10");
    EXPECT_EQ(call("GetAwardFullInfoByType", { { "Type", 0 } })["body"]["Arg3"], 600);
    EXPECT_EQ(call("PayOrder", { { "Type", 1 }, { "QQ", "10001" }, { "Num", 10 } })["body"]["NeedBean"], 120);
    EXPECT_EQ(call("PayOrder", { { "Type", 2 }, { "Phone", "13800000000" }, { "Num", 10 } })["body"]["NeedBean"], 900);
    EXPECT_EQ(balance(), 1234 - 120 - 900);
}

// After set-price qq 7, slot 0 costs 7 × 1 and slot 3 costs 7 × 50 = 350. The phone words slot 3,
// amount 40, price 3900 set Type 1's Arg3, and the tenpay words set Type 3's Arg0 to 950.
TEST_F(AwardTest, TheOperatorSetsThePricesAndARefusedChangeKeepsThem)
{
    auto admin = harness.admin();
    EXPECT_EQ(admin.run({ "set-price", "qq", "7" }).exitCode, 0);
    EXPECT_EQ(admin.run({ "set-price", "phone", "3", "40", "3900" }).exitCode, 0);
    EXPECT_EQ(admin.run({ "set-price", "tenpay", "0", "10", "950" }).exitCode, 0);
    EXPECT_EQ(call("GetAwardFullInfoByType", { { "Type", 0 } })["body"]["Arg3"], 350);
    EXPECT_EQ(call("GetAwardFullInfoByType", { { "Type", 1 } })["body"]["Arg3"], 3900);
    EXPECT_EQ(call("GetAwardFullInfoByType", { { "Type", 3 } })["body"]["Arg0"], 950);

    struct Refused {
        std::vector<std::string> words;
        int exitCode;
    };
    // Exit code 2 answers words of the wrong form: an unknown form name, too few words, or a
    // non-numeric slot. Exit code 1 answers a well-formed change with a refused value: a negative
    // price, slot 4, amount 0, or phone slot 0 with amount 30.
    const std::vector<Refused> refused {
        { { "set-price", "dice", "1" }, 2 },
        { { "set-price", "qq" }, 2 },
        { { "set-price", "phone", "1", "20" }, 2 },
        { { "set-price", "phone", "x", "20", "100" }, 2 },
        { { "set-price", "qq", "-1" }, 1 },
        { { "set-price", "phone", "4", "20", "100" }, 1 },
        { { "set-price", "phone", "0", "0", "100" }, 1 },
        { { "set-price", "phone", "0", "30", "100" }, 1 },
    };
    for (const auto& row : refused)
        EXPECT_EQ(admin.run(row.words).exitCode, row.exitCode) << row.words[1] << " " << row.words.size();
    // The refused changes left every price as it was set; Residue is 0 because this test credits
    // nothing.
    EXPECT_EQ(call("GetAwardFullInfoByType", { { "Type", 0 } })["body"]["Arg0"], 7);
    EXPECT_EQ(call("GetAwardFullInfoByType", { { "Type", 1 } })["body"],
        json({ { "Arg0", 1000 }, { "Arg1", 2000 }, { "Arg2", 3000 }, { "Arg3", 3900 }, { "Residue", 0 } }));
}

// Twenty-three one-coin orders at 100 beans each spend exactly the 2300 credited. The clock moves
// 60 seconds before each order, so the newest is dated at start + 60 × 23.
TEST_F(AwardTest, RecordsComeInPagesNewestFirstForTheirOwnerOnly)
{
    constexpr int kOrders = 23;
    credit(100 * kOrders);
    std::vector<std::int64_t> orderIds;
    for (int order = 0; order < kOrders; ++order) {
        harness.advanceClock(60);
        orderIds.push_back(call("PayOrder", { { "Type", 1 }, { "QQ", "10001" }, { "Num", 1 } })["body"]["Order"].get<std::int64_t>());
    }

    std::vector<std::int64_t> listed;
    for (int page = 1; page <= 3; ++page) {
        auto body = call("GetAwardRecord", { { "PageNum", page } })["body"];
        EXPECT_EQ(body["CurPage"], page);
        EXPECT_EQ(body["MaxPage"], 3);
        EXPECT_EQ(body["MaxNum"], kOrders);
        // Ten records per page gives 10, 10 and 3 for 23 orders across three pages.
        EXPECT_EQ(body["Orders"].size(), page < 3 ? 10u : 3u);
        for (const auto& record : body["Orders"])
            listed.push_back(record["Order"].get<std::int64_t>());
    }
    // Listing all three pages in turn must give the order ids in reverse of the order they were
    // placed.
    EXPECT_EQ(listed, std::vector<std::int64_t>(orderIds.rbegin(), orderIds.rend()));
    EXPECT_EQ(call("GetAwardRecord", { { "PageNum", "1" } })["body"]["Orders"][0]["Time"],
        ServiceHarness::kStartTime + 60 * kOrders);

    EXPECT_EQ(call("GetAwardRecord", { { "PageNum", 4 } })["message"], code(ErrorCode::PageOutOfRange));
    EXPECT_EQ(call("GetAwardRecord", { { "PageNum", 0 } })["message"], code(ErrorCode::PageOutOfRange));
    EXPECT_EQ(call("GetAwardRecord")["message"], code(ErrorCode::MissingParameter));
    // The second user has no orders, yet still gets page 1 with MaxPage 1.
    EXPECT_EQ(call("GetAwardRecord", { { "PageNum", 1 } }, otherUserSid())["body"],
        json({ { "Orders", json::array() }, { "CurPage", 1 }, { "MaxPage", 1 }, { "MaxNum", 0 } }));
}

// For each order type, the operator's deliver-order words that do not fit are refused with exit 1
// and leave the record waiting. The fitting words then deliver it, and a second delivery is
// refused. Types 1, 4, 6 and 7 take one note, shown as Ps. Type 2 takes none. Type 3 takes a code.
// Type 5 takes a card and a code.
TEST_F(AwardTest, DeliveriesBringCodesCardsAndNotesToTheRecords)
{
    addPrize({ .id = 31, .kind = 1, .price = 10 });
    addPrize({ .id = 32, .kind = 2, .price = 10 });
    addPrize({ .id = 33, .kind = 3, .price = 10 });
    credit(50000);
    struct Row {
        json params;
        std::vector<std::string> refusedWords;
        std::vector<std::string> words;
        json delivered;
    };
    const std::vector<Row> rows {
        { { { "Type", 1 }, { "QQ", "10001" }, { "Num", 1 } }, { "a", "b" }, { "Q币已到账" }, { { "Ps", "Q币已到账" } } },
        { { { "Type", 2 }, { "Phone", "13800000000" }, { "Num", 10 } }, { "a", "b" }, {}, { { "Ps", "" } } },
        { { { "Type", 3 }, { "AwardId", 31 } }, {}, { "GIFT-7F3K" }, { { "Code", "GIFT-7F3K" }, { "Ps", "" } } },
        { { { "Type", 4 }, { "AwardId", 32 }, { "Phone", "13800000000" }, { "Name", "王" }, { "Area", "北京市东城区" },
              { "Address", "长安街 1 号" } },
            { "a", "b" }, { "顺丰快递:SF100200300" }, { { "Ps", "顺丰快递:SF100200300" } } },
        { { { "Type", 5 }, { "AwardId", 33 } }, { "8801 0001" }, { "8801 0001", "PW-9921" },
            { { "Card", "8801 0001" }, { "Code", "PW-9921" }, { "Ps", "" } } },
        { { { "Type", 6 }, { "account", "pay@example.com" }, { "Num", 20 } }, { "a", "b" }, { "已转账" }, { { "Ps", "已转账" } } },
        { { { "Type", 7 }, { "account", "10001" }, { "Num", 20 } }, { "a", "b" }, { "已转账" }, { { "Ps", "已转账" } } },
    };
    auto admin = harness.admin();
    // Each successful delivery adds one message for the user, checked against this count after the
    // loop.
    auto messagesBefore = admin.showUser(userId)["messages"].get<int>();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.params.dump());
        auto orderId = std::to_string(call("PayOrder", row.params)["body"]["Order"].get<std::int64_t>());
        std::vector<std::string> refused { "deliver-order", orderId };
        refused.insert(refused.end(), row.refusedWords.begin(), row.refusedWords.end());
        // The refused words must change nothing, so the record below is still status 0.
        EXPECT_EQ(admin.run(refused).exitCode, 1) << "words that do not fit the type are refused";
        EXPECT_EQ(call("GetAwardRecord", { { "PageNum", 1 } })["body"]["Orders"][0]["Status"], 0);

        std::vector<std::string> command { "deliver-order", orderId };
        command.insert(command.end(), row.words.begin(), row.words.end());
        auto outcome = admin.run(command);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.output;

        auto record = call("GetAwardRecord", { { "PageNum", 1 } })["body"]["Orders"][0];
        EXPECT_EQ(record["Status"], 1);
        // Only the keys this row names are compared; the other record keys were checked in the
        // order test.
        for (const auto& [key, value] : row.delivered.items())
            EXPECT_EQ(record[key], value) << key;
        EXPECT_EQ(admin.run(command).exitCode, 1) << "an order is delivered once";
    }
    EXPECT_EQ(admin.showUser(userId)["messages"], messagesBefore + static_cast<int>(rows.size()));
}

// mkdtemp fills the XXXXXX of the template in place, which is why the string's own writable buffer
// is passed. The inner block closes the old connection before Database::open reads the same file.
TEST(AwardMigration, AnOlderDatabaseKeepsItsPrizesAndOrders)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "marvik-migration-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::filesystem::path folder = pattern;
    auto file = (folder / "old.db").string();
    {
        SQLite::Database old(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Builds the schema at version 2, whose prizes carry order_type, description and
        // face_value and whose orders carry quantity. The inserts below use that older layout.
        service::Schema::migrateTo(old, 2);
        old.exec("INSERT INTO users (id, device_key, created_at) VALUES (1, 'ouuid:old', 0)");
        old.exec("INSERT INTO prizes (id, order_type, name, description, price, face_value, stock, per_user_limit) VALUES "
                 "(1, 1, 'QQ币', '', 100, 1, 9999, 0), "
                 "(3, 3, '视频周卡', '兑换码说明', 800, 0, 20, 1), "
                 "(4, 4, '帆布包', '包邮', 3000, 0, 5, 0)");
        old.exec("INSERT INTO orders (user_id, prize_id, order_type, quantity, beans_spent, account, recipient_name, phone, area, "
                 "address, status, delivery_code, created_at) VALUES "
                 "(1, 1, 1, 2, 200, '10001', '', '', '', '', 'delivered', 'QQ-OK', 10), "
                 "(1, 3, 3, 1, 800, '', '', '', '', '', 'delivered', 'CODE-1', 20), "
                 "(1, 4, 4, 1, 3000, '', '王', '13800000000', '北京市', '长安街 1 号', 'pending', '', 30)");
    }

    auto database = service::Database::open(file);

    // versionAtOpen reports the version the file had before open migrated it.
    EXPECT_EQ(database->versionAtOpen(), 2);
    database->read([](SQLite::Database& connection) {
        // The old prize of order type 3 becomes a gift-code prize. Its old name moves to introduce
        // and its old description to detail, and its limit of 1 is kept.
        auto giftCode = service::PrizeCatalog::find(connection, 3);
        ASSERT_TRUE(giftCode);
        EXPECT_EQ(giftCode->kind, service::PrizeKind::GiftCode);
        EXPECT_EQ(giftCode->introduce, "视频周卡");
        EXPECT_EQ(giftCode->detail, "兑换码说明");
        EXPECT_EQ(giftCode->perUserLimit, 1);
        // An old limit of 0 becomes no limit.
        EXPECT_EQ(service::PrizeCatalog::find(connection, 4)->perUserLimit, service::Prize::kNoLimit);
        // The old Q coin prize is not carried over as a prize; Q coins are sold at the exchange
        // prices instead.
        EXPECT_FALSE(service::PrizeCatalog::find(connection, 1)) << "Q coins are priced, not a prize";
        EXPECT_EQ(service::ExchangePrices::offered(connection, service::ExchangeForm::PhoneCredit).size(), 4u);

        // The three migrated orders come back newest first: the one dated 30, then 20, then 10.
        auto records = service::ExchangeRecords::page(connection, 1, 1);
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[0]["Address"], "北京市长安街 1 号");
        EXPECT_EQ(records[0]["Status"], 0);
        EXPECT_EQ(records[1]["Code"], "CODE-1");
        // The delivered Q coin order shows its old delivery code as Ps and the old prize name as
        // product, and carries its account under QQ.
        EXPECT_EQ(records[2], json({ { "Type", 1 }, { "Order", 1 }, { "Status", 1 }, { "Time", 10 }, { "Ps", "QQ-OK" },
                                  { "Produce", "" }, { "product", "QQ币" }, { "QQ", "10001" } }));
        // The old quantity 2 becomes the amount.
        EXPECT_EQ(connection.execAndGet("SELECT amount FROM orders WHERE id = 1").getInt(), 2);
    });
    // The database is closed before the folder is removed, so the file is no longer held open.
    database.reset();
    std::filesystem::remove_all(folder);
}

// Starts the service with the demo seed and logs in the demo device. The test checks that the
// seeded catalogue and records show each prize kind, each stock state and each order type and
// status.
TEST(AwardDemo, TheDemoUserFindsEveryKindOfPrizeAndRecordsOfEveryType)
{
    ServiceHarness harness;
    harness.start(service::SeedKind::Demo);
    Device demoUser;
    demoUser.sharedId = "demo-device-0001";
    auto sid = harness.login(demoUser)["sid"].get<std::string>();
    // Unlike the fixture's call, this returns only the reply body.
    auto call = [&](const std::string& method, json params) {
        params["sid"] = sid;
        return harness.postParams("AwardUI", method, params).json()["body"];
    };

    std::set<int> kinds;
    std::set<std::int64_t> stocks;
    auto firstPage = call("GetAwardList", { { "PageNum", 1 } });
    ASSERT_EQ(firstPage["MaxPage"], 2);
    for (int page = 1; page <= 2; ++page) {
        auto body = call("GetAwardList", { { "PageNum", page } });
        for (const auto& prize : body["Award"]) {
            kinds.insert(prize["Type"].get<int>());
            // Clamping stock to the range -1 to 1 turns every value into unlimited, none or some,
            // so the set below shows all three occur.
            stocks.insert(std::clamp<std::int64_t>(prize["Stock"].get<std::int64_t>(), -1, 1));
        }
    }
    EXPECT_EQ(kinds, std::set<int>({ 1, 2, 3 }));
    EXPECT_EQ(stocks, std::set<std::int64_t>({ -1, 0, 1 })) << "plenty, none and a few";

    std::set<int> types;
    std::set<std::pair<int, int>> typesAndStatuses;
    auto firstRecords = call("GetAwardRecord", { { "PageNum", 1 } });
    for (int page = 1; page <= firstRecords["MaxPage"].get<int>(); ++page) {
        auto body = call("GetAwardRecord", { { "PageNum", page } });
        for (const auto& record : body["Orders"]) {
            types.insert(record["Type"].get<int>());
            typesAndStatuses.insert({ record["Type"].get<int>(), record["Status"].get<int>() });
            // Delivered type 5 orders must show both a card and a code.
            if (record["Type"] == 5 && record["Status"] == 1) {
                EXPECT_FALSE(record["Card"].get<std::string>().empty());
                EXPECT_FALSE(record["Code"].get<std::string>().empty());
            }
        }
    }
    EXPECT_EQ(types, std::set<int>({ 1, 2, 3, 4, 5, 6, 7 }));
    for (int type = 1; type <= 7; ++type)
        EXPECT_TRUE(typesAndStatuses.count({ type, 1 })) << "a delivered order of type " << type;
    // Type 1 is left out here: a waiting order is required only for types 2 to 7.
    for (int type : { 2, 3, 4, 5, 6, 7 })
        EXPECT_TRUE(typesAndStatuses.count({ type, 0 })) << "a waiting order of type " << type;

    // The balance shown on the prize list, on the profile and as the ledger's total for user id 1
    // must all agree.
    auto balance = firstPage["Bean"].get<std::int64_t>();
    auto profile = harness.postParams("MyCenterUI", "GetUserInfo", { { "sid", sid }, { "Id", "0" } }).json()["body"];
    EXPECT_EQ(profile["Bean"], balance);
    harness.database()->read([&](SQLite::Database& connection) {
        EXPECT_EQ(service::BeanLedger::loggedTotal(connection, 1), balance);
    });
}

}
