/*
 * Sends the board's ActivityUI requests as one logged-in user: the constructor logs the device in
 * through the harness and keeps the sid and numeric user id, and every request then carries that
 * sid. Plain requests are PARAM form posts, while upload lays out the multipart body; the list,
 * detail and reply helpers put their page, user and post numbers in as strings. Balances are read
 * through the ledger straight from the database, and giveShowChance writes an order row that gives
 * a show chance.
 */
#include "BoardClient.h"

#include "TestPictures.h"
#include "domain/BeanLedger.h"
#include "domain/CommunityPosts.h"

#include <SQLiteCpp/Statement.h>

namespace service_test {

std::string jpegOfSize(int width, int height)
{
    return TestPictures::jpeg(width, height);
}

BoardClient::BoardClient(const ServiceHarness& harness, const Device& device)
    : m_harness(harness)
{
    const auto body = harness.login(device);
    m_sid = body["sid"].get<std::string>();
    // get throws when the login body lacks these fields as strings, so no client is built without
    // a session.
    m_userId = std::stoll(body["UserId"].get<std::string>());
}

nlohmann::json BoardClient::call(const std::string& method, nlohmann::json params) const
{
    params["sid"] = m_sid;
    return m_harness.postParams("ActivityUI", method, params).json();
}

nlohmann::json BoardClient::upload(const std::string& method, nlohmann::json params,
    const std::vector<std::pair<int, std::string>>& photos) const
{
    params["sid"] = m_sid;
    // The same JSON goes both into the part's header and in as its content.
    const auto body = clientUploadBody(params.dump(), params.dump(), photos);
    return m_harness.post("ActivityUI", method, body, kClientUploadType).json();
}

nlohmann::json BoardClient::square(int page) const
{
    // Differs from ownList only in sending Uid 0 rather than this user's id.
    return call("GetShowOrderList", { { "PageNum", std::to_string(page) }, { "Uid", "0" } });
}

nlohmann::json BoardClient::ownList(int page) const
{
    return call("GetShowOrderList", { { "PageNum", std::to_string(page) }, { "Uid", std::to_string(m_userId) } });
}

nlohmann::json BoardClient::post(std::int64_t postId, int page) const
{
    return call("GetShowOrderDetail", { { "PageNum", std::to_string(page) }, { "Shid", std::to_string(postId) } });
}

nlohmann::json BoardClient::reply(std::int64_t postId, const std::string& text) const
{
    return call("PostOrderReplay", { { "Content", text }, { "At", std::to_string(postId) } });
}

std::int64_t BoardClient::balance() const
{
    return m_harness.database()->read(
        [&](SQLite::Database& connection) { return service::BeanLedger::balance(connection, m_userId); });
}

std::int64_t BoardClient::loggedTotal() const
{
    return m_harness.database()->read(
        [&](SQLite::Database& connection) { return service::BeanLedger::loggedTotal(connection, m_userId); });
}

void giveShowChance(const ServiceHarness& harness, std::int64_t userId)
{
    harness.database()->write([&](SQLite::Database& connection) {
        SQLite::Statement insert(connection,
            "INSERT INTO orders (user_id, prize_id, order_type, product_name, amount, beans_spent, status, created_at) "
            "VALUES (?, 2, ?, '帆布包', 1, 0, 'delivered', 0)");
        insert.bind(1, userId);
        insert.bind(2, service::CommunityPosts::kPostedGoodsOrderType);
        insert.exec();
    });
}

}
