// The texts the service stores as sent are held to the lengths of one table,
// for anonymous requests as for logged-in ones, and new accounts to a quota
// per client address.

#include "ServiceHarness.h"

#include "domain/WindowQuota.h"
#include "http/ErrorCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;
using service::ErrorCode;
using service_test::Device;
using service_test::ServiceHarness;

// The demo's first task, which any user may join.
constexpr const char* kDemoTaskId = "1";

// Each case first sends one text a byte past its limit, which must be refused with
// MalformedRequest and add no row, then one exactly at the limit, which must succeed. Act, for
// example, takes 64 'a's but not 65. ASCII 'a' makes bytes and characters the same count.
TEST(StoredTextLimits, TextsPastTheirLengthAreRefusedAndNothingIsStored)
{
    ServiceHarness harness;
    harness.start(service::SeedKind::Demo);
    // A default device logs in to get the sid the logged-in cases need.
    const auto sid = harness.login(Device {})["sid"].get<std::string>();
    struct Case {
        const char* module;
        const char* method;
        json params;
        const char* table;
        std::string key;
        std::size_t mostBytes;
    };
    // The BaiduPush cases carry no sid, so the limits hold for anonymous requests too.
    const std::vector<Case> cases {
        { "OtherUI", "BaiduPush", { { "Num", 1 } }, "push_opens", "Act", 64 },
        { "OtherUI", "BaiduPush", { { "Act", "open" } }, "push_opens", "Operate", 64 },
        { "MyCenterUI", "SetInviteShare", { { "sid", sid }, { "ShareState", 1 } }, "invite_shares", "Type", 32 },
        { "QuenmoorUI", "Appdown", { { "sid", sid }, { "Tid", kDemoTaskId } }, "task_downloads", "Status", 32 },
    };
    for (const auto& test : cases) {
        const auto rowsBefore = harness.countRows(test.table);
        auto tooLong = test.params;
        tooLong[test.key] = std::string(test.mostBytes + 1, 'a');
        EXPECT_EQ(harness.postParams(test.module, test.method, tooLong).json()["message"],
            static_cast<int>(ErrorCode::MalformedRequest))
            << test.method << " " << test.key;
        EXPECT_EQ(harness.countRows(test.table), rowsBefore) << test.method << " " << test.key;

        auto longest = test.params;
        longest[test.key] = std::string(test.mostBytes, 'a');
        EXPECT_EQ(harness.postParams(test.module, test.method, longest).json()["flag"], 1) << test.method << " " << test.key;
    }
    // The attack as it was made: a quarter of a megabyte, without a session.
    EXPECT_EQ(harness.postParams("OtherUI", "BaiduPush", { { "Act", std::string(250 * 1024, 'a') } }).json()["message"],
        static_cast<int>(ErrorCode::MalformedRequest));
}

Device deviceNumbered(int number)
{
    Device device;
    // Adding 100000000000 gives the last group twelve digits for small numbers, so 3 becomes
    // 100000000003, and each number gets its own device ids.
    device.idfa = "00000000-0000-0000-0000-" + std::to_string(100000000000 + number);
    device.vendorId = "10000000-0000-0000-0000-" + std::to_string(100000000000 + number);
    device.sharedId = "shared-" + std::to_string(number);
    return device;
}

TEST(NewAccountQuota, AnAddressCreatesItsQuotaOfAccountsInAnHourAndKnownDevicesStillLogIn)
{
    constexpr std::size_t kQuota = 3;
    ServiceHarness harness;
    // The quota is set before start so the service runs with it.
    harness.config().newAccountsPerHour = kQuota;
    harness.start();
    for (std::size_t number = 0; number < kQuota; ++number)
        harness.login(deviceNumbered(static_cast<int>(number)));
    const auto usersBefore = harness.countRows("users");

    // Sent raw so the refusal can be read in place of a session.
    const auto refused = harness.postParams("LoginUI", "Login",
        deviceNumbered(kQuota).loginParams(ServiceHarness::kSignKey, false)).json();
    EXPECT_EQ(refused["message"], static_cast<int>(ErrorCode::TooManyNewAccounts)) << refused.dump();
    EXPECT_EQ(harness.countRows("users"), usersBefore);
    // Device 0 already has an account, so its login passes even though the quota is spent.
    harness.login(deviceNumbered(0));

    // After an hour the window has moved on, and the fourth device gets its account.
    harness.advanceClock(service::WindowQuota::kHourSeconds);
    harness.login(deviceNumbered(kQuota));
    EXPECT_EQ(harness.countRows("users"), usersBefore + 1);
}

}
