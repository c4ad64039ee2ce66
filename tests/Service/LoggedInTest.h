#pragma once

// The base of the service's tests that speak for a user who has logged in:
// a ServiceHarness started over a fresh database (seeded as the test asks,
// with whatever settings the test gave harness.config() before), and one
// device logged in, whose session and user id the helpers use unless they
// are given another's. A test's SetUp calls startLoggedIn() once.

#include "ServiceHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace service_test {

class LoggedInTest : public ::testing::Test {
protected:
    // Starts the service over `seed` and logs `device` in, keeping its
    // session (sid) and its user id.
    void startLoggedIn(service::SeedKind seed = service::SeedKind::Empty);

    // Logs in a device like `device` but for its shared id, so another user,
    // and gives the login reply's body.
    nlohmann::json logInAnother(const std::string& sharedId) const;

    // Posts `params` to a module's method with the logged-in user's session,
    // or with `asSid` when one is given, and gives the reply's document.
    nlohmann::json callModule(const std::string& module, const std::string& method,
        nlohmann::json params = nlohmann::json::object(), const std::string& asSid = {}) const;
    // An upload as the client sends it (clientUploadBody: the parameters in
    // the header and as the content line, then the photos by slot), with the
    // logged-in user's session or `asSid`.
    nlohmann::json upload(const std::string& module, const std::string& method, nlohmann::json params,
        const std::vector<std::pair<int, std::string>>& photos, const std::string& asSid = {}) const;

    // A user's beans as the ledger holds them; the logged-in user's without one.
    std::int64_t balance(std::int64_t user) const;
    std::int64_t balance() const { return balance(userId); }
    // The bean log of a user sums to the balance.
    void expectLedgerAgrees(std::int64_t user) const;
    void expectLedgerAgrees() const { expectLedgerAgrees(userId); }

    ServiceHarness harness;
    Device device;
    std::string sid;
    std::int64_t userId = 0;

private:
    const std::string& sessionOr(const std::string& asSid) const { return asSid.empty() ? sid : asSid; }
};

}
