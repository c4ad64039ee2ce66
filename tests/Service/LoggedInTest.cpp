/*
 * Implements the LoggedInTest helpers; startLoggedIn must run before the others, since it starts
 * the harness and sets the sid and userId that callModule, upload, balance() and
 * expectLedgerAgrees() fall back to when no other session or user is given.
 */
#include "LoggedInTest.h"

#include "domain/BeanLedger.h"

#include <SQLiteCpp/Database.h>

namespace service_test {

void LoggedInTest::startLoggedIn(service::SeedKind seed)
{
    harness.start(seed);
    const auto body = harness.login(device);
    sid = body["sid"].get<std::string>();
    userId = std::stoll(body["UserId"].get<std::string>());
}

nlohmann::json LoggedInTest::logInAnother(const std::string& sharedId) const
{
    // Copies the test's device so only the shared id differs, leaving the test's own device
    // untouched.
    Device other = device;
    other.sharedId = sharedId;
    return harness.login(other);
}

nlohmann::json LoggedInTest::callModule(const std::string& module, const std::string& method, nlohmann::json params,
    const std::string& asSid) const
{
    return harness.call(module, method, std::move(params), sessionOr(asSid));
}

nlohmann::json LoggedInTest::upload(const std::string& module, const std::string& method, nlohmann::json params,
    const std::vector<std::pair<int, std::string>>& photos, const std::string& asSid) const
{
    // The sid is put into params before they are dumped, so it reaches both copies in the upload
    // body.
    params["sid"] = sessionOr(asSid);
    const auto body = clientUploadBody(params.dump(), params.dump(), photos);
    return harness.post(module, method, body, kClientUploadType).json();
}

std::int64_t LoggedInTest::balance(std::int64_t user) const
{
    return harness.database()->read(
        [&](SQLite::Database& connection) { return service::BeanLedger::balance(connection, user); });
}

void LoggedInTest::expectLedgerAgrees(std::int64_t user) const
{
    harness.database()->read([&](SQLite::Database& connection) {
        EXPECT_EQ(service::BeanLedger::loggedTotal(connection, user), service::BeanLedger::balance(connection, user));
    });
}

}
