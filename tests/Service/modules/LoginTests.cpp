// The device login, the session check of every other request, the lock, and
// the reports the core sends after a login (Scene, setToken, BaiduPush).

#include "ServiceHarness.h"

#include "domain/BeanLedger.h"
#include "domain/Crypto.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

namespace {

using service::ErrorCode;
using service_test::Device;
using service_test::ServiceHarness;

// Exercises LoginUI's Login, Scene and setToken, and OtherUI's BaiduPush, against a freshly
// started harness in each test. A default Device is used as is, and copies with a changed sharedId
// stand for other devices. Successful replies carry flag 1; refused ones carry flag 2 and the
// integer ErrorCode in message, which code converts. Session expiry is driven by the harness clock
// rather than real time. Several tests read the users, sessions, bean_log, scene_reports and
// push_opens tables directly after their requests.
int code(ErrorCode error)
{
    return static_cast<int>(error);
}

class LoginTest : public ::testing::Test {
protected:
    // Each test starts a new service, and the counts below start from zero users.
    void SetUp() override { harness.start(); }

    // Scene is used as the probe for whether a session id is accepted. The accepted calls also
    // leave scene_reports rows, which one test counts.
    nlohmann::json scene(const std::string& sid)
    {
        return harness.postParams("LoginUI", "Scene",
                          { { "timelong", 120 }, { "network", "1" }, { "logintime", ServiceHarness::kStartTime }, { "sid", sid } })
            .json();
    }

    ServiceHarness harness;
    Device device;
};

TEST_F(LoginTest, ReplyCarriesEveryKeyTheClientReadsWithItsType)
{
    auto body = harness.login(device);

    using Check = bool (nlohmann::json::*)() const noexcept;
    // Pairs each key the reply must contain with the nlohmann type predicate its value must
    // satisfy. The predicate is called through a member-function pointer.
    std::vector<std::pair<const char*, Check>> keys {
        { "flag", &nlohmann::json::is_number_integer },
        { "sid", &nlohmann::json::is_string },
        { "UserNickname", &nlohmann::json::is_string },
        { "InviteGold", &nlohmann::json::is_number_integer },
        { "SetNameGold", &nlohmann::json::is_number_integer },
        { "UserId", &nlohmann::json::is_string },
        { "invcode", &nlohmann::json::is_string },
        { "signFreshTime", &nlohmann::json::is_number_integer },
        { "viewFreshTime", &nlohmann::json::is_number_integer },
        { "userIconUrl", &nlohmann::json::is_string },
        { "BannerAD", &nlohmann::json::is_number_integer },
    };
    for (const auto& [key, isOfType] : keys) {
        ASSERT_TRUE(body.contains(key)) << key;
        EXPECT_TRUE((body[key].*isOfType)()) << key << " is " << body[key].dump();
    }
    EXPECT_EQ(body["flag"], 1);
    // The session id is 32 characters long.
    EXPECT_EQ(body["sid"].get<std::string>().size(), 32u);
    EXPECT_FALSE(body.contains("Update")) << "no update offer is set";

    // With these settings the next login gains an Update object. Type and Delay come back as
    // integers parsed from the setting strings.
    harness.admin().setSetting("update_type", "1");
    harness.admin().setSetting("update_content", "新版本：修复了若干问题");
    harness.admin().setSetting("update_delay_seconds", "3");
    auto update = harness.login(device)["Update"];
    ASSERT_TRUE(update.is_object());
    EXPECT_EQ(update["Type"], 1);
    EXPECT_EQ(update["Content"], "新版本：修复了若干问题");
    EXPECT_TRUE(update["Apk"].is_string());
    EXPECT_TRUE(update["Ver"].is_string());
    EXPECT_EQ(update["Delay"], 3);
}

TEST_F(LoginTest, BothSignatureFormsLogTheSameDeviceIntoTheSameUser)
{
    // The boolean chooses between the two signature forms of the same device.
    auto first = harness.login(device, true);
    auto later = harness.login(device, false);

    EXPECT_EQ(first["UserId"], later["UserId"]);
    // Each login issues a new sid, and the earlier one still works.
    EXPECT_NE(first["sid"], later["sid"]);
    EXPECT_EQ(harness.countRows("users"), 1);
    EXPECT_EQ(scene(first["sid"])["flag"], 1) << "an earlier session stays valid";

    Device other = device;
    other.sharedId = "shared-0002";
    // A different sharedId makes a different user.
    EXPECT_NE(harness.login(other)["UserId"], first["UserId"]);
}

TEST_F(LoginTest, NewUserGetsTheWelcomeBeansOnceWithTheirLedgerLine)
{
    struct Case {
        const char* setting;
        std::int64_t beans;
    };
    // A negative setting grants nothing and, like zero, writes no ledger line.
    std::vector<Case> cases { { "5000", 5000 }, { "0", 0 }, { "-300", 0 } };
    // Plain names rather than a structured binding, which the lambda below
    // captures (clang before 16 cannot capture a binding).
    for (const Case& row : cases) {
        const char* const setting = row.setting;
        const std::int64_t beans = row.beans;
        Device newcomer = device;
        newcomer.sharedId = std::string("welcome-") + setting;
        // Each case uses a new device, so the setting applies to that device's first login.
        harness.admin().setSetting("welcome_beans", setting);

        const std::int64_t userId = std::stoll(harness.login(newcomer)["UserId"].get<std::string>());
        // The second login of the same device must not pay the welcome beans again.
        harness.login(newcomer);

        harness.database()->read([&](SQLite::Database& connection) {
            EXPECT_EQ(service::BeanLedger::balance(connection, userId), beans) << setting;
            EXPECT_EQ(service::BeanLedger::loggedTotal(connection, userId), beans) << setting;
            SQLite::Statement lines(connection, "SELECT delta, reason FROM bean_log WHERE user_id = ?");
            lines.bind(1, userId);
            // When nothing was granted, there must be no bean_log row at all.
            if (beans == 0) {
                EXPECT_FALSE(lines.executeStep()) << setting << " writes no ledger line";
                return;
            }
            ASSERT_TRUE(lines.executeStep()) << setting;
            EXPECT_EQ(lines.getColumn(0).getInt64(), beans);
            EXPECT_EQ(lines.getColumn(1).getString(), "welcome");
            EXPECT_FALSE(lines.executeStep()) << "a second login of the same device gets nothing more";
        });
    }
}

TEST_F(LoginTest, BadSignatureIsRefusedAndCreatesNoUser)
{
    // Signatures hashed from other fields or with another key. Together with a missing, an empty
    // and a numeric sign, each one must be refused.
    auto unblanked = service::Crypto::md5Hex(device.token + device.model + ServiceHarness::kSignKey);
    auto otherKey = service::Crypto::md5Hex(device.idfa + device.model + "another-key!!");
    std::vector<std::pair<const char*, nlohmann::json>> signs {
        { "missing", nullptr },
        { "empty", "" },
        { "plus not made a blank", unblanked },
        { "another constant", otherKey },
        { "a number", 12345 },
    };
    for (const auto& [name, sign] : signs) {
        auto params = device.loginParams(ServiceHarness::kSignKey, false);
        // A null entry means the sign parameter is removed entirely.
        if (sign.is_null())
            params.erase("sign");
        else
            params["sign"] = sign;
        auto reply = harness.postParams("LoginUI", "Login", params).json();
        EXPECT_EQ(reply["flag"], 2) << name;
        EXPECT_EQ(reply["message"], code(ErrorCode::BadSignature)) << name;
    }
    // None of the refused logins may create a user.
    EXPECT_EQ(harness.countRows("users"), 0);
}

TEST_F(LoginTest, LockedUserGetsTheLockReplyAndLosesItsSessions)
{
    auto body = harness.login(device);
    auto userId = std::stoll(body["UserId"].get<std::string>());

    harness.admin().lockUser(userId);

    auto locked = harness.postParams("LoginUI", "Login", device.loginParams(ServiceHarness::kSignKey, false)).json();
    // The locked reply holds exactly flag and message, nothing more.
    EXPECT_EQ(locked, nlohmann::json({ { "flag", 2 }, { "message", code(ErrorCode::AccountLocked) } }));
    EXPECT_EQ(scene(body["sid"])["message"], code(ErrorCode::SessionInvalid));
    // Locking removes every session of the user, so the earlier sid fails and the sessions table
    // is empty.
    EXPECT_EQ(harness.countRows("sessions"), 0);

    harness.admin().unlockUser(userId);
    // After unlocking, the same device logs back into its old user.
    EXPECT_EQ(harness.login(device)["UserId"], body["UserId"]);
}

TEST_F(LoginTest, OtherRequestsNeedAKnownUnexpiredSession)
{
    auto sid = harness.login(device)["sid"].get<std::string>();
    // A second session is kept for the expiry checks below.
    auto secondSid = harness.login(device)["sid"].get<std::string>();
    ASSERT_EQ(scene(sid)["flag"], 1);

    // A well-formed but unknown sid is refused like a missing one.
    EXPECT_EQ(scene("0123456789abcdef0123456789abcdef")["message"], code(ErrorCode::SessionInvalid));
    auto withoutSid = harness.postParams("LoginUI", "Scene", { { "timelong", 0 } }).json();
    EXPECT_EQ(withoutSid["message"], code(ErrorCode::SessionInvalid));

    // For a lifetime of L seconds, a session is still accepted at L - 1 seconds and refused from L
    // onwards.
    harness.advanceClock(harness.config().sessionLifetimeSeconds - 1);
    EXPECT_EQ(scene(secondSid)["flag"], 1);
    harness.advanceClock(1);
    EXPECT_EQ(scene(secondSid)["message"], code(ErrorCode::SessionInvalid));
    // Only the two accepted Scene calls were recorded; refused ones leave no row.
    EXPECT_EQ(harness.countRows("scene_reports"), 2);

    // After expiry, a new login gives a working session again.
    auto renewed = harness.login(device)["sid"].get<std::string>();
    EXPECT_EQ(scene(renewed)["flag"], 1);
}

TEST_F(LoginTest, SetTokenStoresAPushTokenWhoseDigestMatches)
{
    auto sid = harness.login(device)["sid"].get<std::string>();
    std::string token(64, 'a');
    token.replace(0, 6, "0f3c9e");
    auto send = [&](const std::string& digest) {
        return harness.postParams("LoginUI", "setToken",
            { { "sid", sid }, { "token", token }, { "zotoken", digest }, { "bPushId", "bp-77" }, { "chanal", "appstore" } }).json();
    };

    // A digest that does not match still gets flag 1, but with State 1, and the token is not
    // stored.
    auto refused = send(service::Crypto::md5Hex("something else"));
    EXPECT_EQ(refused["flag"], 1);
    EXPECT_EQ(refused["body"]["State"], 1);

    auto accepted = send(service::Crypto::md5Hex(token));
    EXPECT_EQ(accepted["body"]["State"], 0);
    // There is only one user, so the select without a filter reads that user's row.
    harness.database()->read([&](SQLite::Database& connection) {
        SQLite::Statement query(connection, "SELECT push_token, push_user_id, push_channel FROM users");
        ASSERT_TRUE(query.executeStep());
        EXPECT_EQ(query.getColumn(0).getString(), token);
        EXPECT_EQ(query.getColumn(1).getString(), "bp-77");
        EXPECT_EQ(query.getColumn(2).getString(), "appstore");
    });
}

TEST_F(LoginTest, PushOpeningIsRecordedWithOrWithoutASession)
{
    auto sid = harness.login(device)["sid"].get<std::string>();

    // Act and Num are accepted as strings or numbers, and sid is optional.
    auto anonymous = harness.postParams("OtherUI", "BaiduPush", { { "Act", "42" }, { "Num", 1 }, { "Operate", "click" } }).json();
    auto withSession = harness.postParams("OtherUI", "BaiduPush", { { "Act", 7 }, { "Num", "1" }, { "Operate", "click" }, { "sid", sid } }).json();
    auto withoutAct = harness.postParams("OtherUI", "BaiduPush", { { "Num", 1 } }).json();

    EXPECT_EQ(anonymous["flag"], 1);
    EXPECT_EQ(withSession["flag"], 1);
    EXPECT_EQ(withoutAct["message"], code(ErrorCode::MissingParameter));
    harness.database()->read([&](SQLite::Database& connection) {
        // The second column is 1 when the open was stored without a user.
        SQLite::Statement query(connection, "SELECT act, user_id IS NULL, num FROM push_opens ORDER BY id");
        ASSERT_TRUE(query.executeStep());
        EXPECT_EQ(query.getColumn(0).getString(), "42");
        EXPECT_EQ(query.getColumn(1).getInt(), 1);
        ASSERT_TRUE(query.executeStep());
        EXPECT_EQ(query.getColumn(0).getString(), "7");
        EXPECT_EQ(query.getColumn(1).getInt(), 0);
        EXPECT_EQ(query.getColumn(2).getInt(), 1);
    });
}

}
