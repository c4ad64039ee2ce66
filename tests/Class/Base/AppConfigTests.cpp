/*
 * Tests AppConfig's settings: their compiled defaults, reading them from the environment, the
 * scoped Override that stands in front of both, and the service address built from the base URL.
 * The fixture holds an empty Override for eight settings, so each test starts from the compiled
 * defaults. The override test shows nested overrides of one setting unwinding in turn. The last
 * test reads a setting on another thread while overrides come and go, and expects only the old or
 * the new whole value.
 */
#include "Base/AppConfig.h"
#include "Base/ServiceAddress.h"
#include "Testing/ScopedEnvironmentVariable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each test starts from the compiled defaults, whatever the environment of
// the test run sets.
class AppConfigTest : public ::testing::Test {
protected:
    using Override = AppConfig::Override;

    // Members are built in declaration order and destroyed in reverse, each putting back what it
    // found when the test ends.
    Override serviceURL{AppConfig::kServiceURLVariable, ""};
    Override watchedHost{AppConfig::kWatchedHostVariable, ""};
    Override signKey{AppConfig::kSignKeyVariable, ""};
    Override signInKey{AppConfig::kSignInKeyVariable, ""};
    Override keychainService{AppConfig::kKeychainServiceVariable, ""};
    Override analyticsKey{AppConfig::kAnalyticsKeyVariable, ""};
    Override loginChannel{AppConfig::kChannelVariable, ""};
    Override tokenChannel{AppConfig::kTokenChannelVariable, ""};
};

TEST_F(AppConfigTest, DefaultsServeTheLocalService)
{
    EXPECT_EQ(AppConfig::serviceBaseURL(), "http://127.0.0.1:8360/index.php");
    EXPECT_EQ(AppConfig::watchedHost(), "127.0.0.1");
    // The address is the base URL with the d, c, m and IOS query parameters appended.
    EXPECT_EQ(ServiceAddress::forModule("LoginUI", "Login"),
              "http://127.0.0.1:8360/index.php?d=api2&c=LoginUI&m=Login&IOS=ios");
}

TEST_F(AppConfigTest, TheSchemeComesFromTheSetting)
{
    {
        Override remote{AppConfig::kServiceURLVariable, "https://api.example.org/index.php"};
        EXPECT_EQ(ServiceAddress::forModule("AwardUI", "GetLimit"),
                  "https://api.example.org/index.php?d=api2&c=AwardUI&m=GetLimit&IOS=ios");
        // Unless set itself, the watched host is taken from the service URL's host.
        EXPECT_EQ(AppConfig::watchedHost(), "api.example.org");

        Override watched{AppConfig::kWatchedHostVariable, "www.example.com"};
        // Setting the watched host directly wins over the one derived from the URL.
        EXPECT_EQ(AppConfig::watchedHost(), "www.example.com");
    }
    // Both overrides ended with the block, so the defaults show again.
    EXPECT_EQ(AppConfig::serviceBaseURL(), AppConfig::kDefaultServiceBaseURL);
    EXPECT_EQ(AppConfig::watchedHost(), "127.0.0.1");
}

TEST_F(AppConfigTest, TheKeychainServiceFollowsTheSigningConstantUnlessSet)
{
    EXPECT_EQ(AppConfig::signKey(), "zomarvik@2014");
    EXPECT_EQ(AppConfig::signKey().size(), 13u);
    // Unless set, the keychain service takes the sign key's value, and it follows the sign key's
    // override too.
    EXPECT_EQ(AppConfig::keychainService(), "zomarvik@2014");

    Override anotherKey{AppConfig::kSignKeyVariable, "another@2015x"};
    EXPECT_EQ(AppConfig::keychainService(), "another@2015x");

    Override tokens{AppConfig::kKeychainServiceVariable, "zomarvik.tokens"};
    // Setting the keychain service directly detaches it, while the sign key keeps its own
    // override.
    EXPECT_EQ(AppConfig::keychainService(), "zomarvik.tokens");
    EXPECT_EQ(AppConfig::signKey(), "another@2015x");
}

TEST_F(AppConfigTest, TheSignInConstantIsEightCharactersUnlessSetOtherwise)
{
    EXPECT_EQ(AppConfig::signInKey(), "zmk#sign");
    EXPECT_EQ(AppConfig::signInKey().size(), 8u);

    Override another{AppConfig::kSignInKeyVariable, "abc12345"};
    EXPECT_EQ(AppConfig::signInKey(), "abc12345");
    // The sign-in override leaves the sign key untouched.
    EXPECT_EQ(AppConfig::signKey(), "zomarvik@2014");
}

// The outside clients check the form of what they are given; the invented
// defaults must pass those checks.
TEST_F(AppConfigTest, ClientKeysHaveTheFormsTheClientsExpect)
{
    struct Row {
        const char* name;
        std::function<std::string()> read;
        const char* form;
    };
    const std::vector<Row> rows{
        {"analytics key", AppConfig::analyticsKey, "[0-9a-f]{24}"},
        {"sharing key", AppConfig::shareAppKey, "[0-9a-f]{12}"},
        {"Sina Weibo key", AppConfig::sinaWeiboAppKey, "[0-9]{10}"},
        {"Sina Weibo secret", AppConfig::sinaWeiboAppSecret, "[0-9a-f]{32}"},
        {"Tencent Weibo key", AppConfig::tencentWeiboAppKey, "[0-9]{9}"},
        {"Tencent Weibo secret", AppConfig::tencentWeiboAppSecret, "[0-9a-f]{32}"},
        {"WeChat id", AppConfig::weChatAppId, "[a-z]{2}[0-9a-f]{16}"},
        {"QQ id", AppConfig::qqAppId, "[0-9]{9}"},
        {"QZone secret", AppConfig::qZoneAppSecret, "[0-9a-f]{32}"},
        {"redirect", AppConfig::shareRedirectURL, "https?://[^ ]+"},
        {"login channel", AppConfig::loginChannel, "zomar"},
        {"token channel", AppConfig::tokenChannel, "appstore"},
    };
    // MatchesRegex must match the whole string, so each form fixes the length too, such as exactly
    // 24 hex digits for the analytics key.
    for (const auto& row : rows)
        EXPECT_THAT(row.read(), testing::MatchesRegex(row.form)) << row.name;

    Override key{AppConfig::kAnalyticsKeyVariable, "00112233445566778899aabb"};
    EXPECT_EQ(AppConfig::analyticsKey(), "00112233445566778899aabb");
}

// The application reads its settings from the environment; an override
// stands in front of it, an empty one meaning the compiled default, and each
// override puts back what it found, so overrides of one setting nest.
TEST(AppConfigOverrideTest, OverridesStandInFrontOfTheEnvironmentAndNest)
{
    // The one place that sets the variable itself: what is under test is that
    // the environment is read.
    kit::ScopedEnvironmentVariable environment(AppConfig::kChannelVariable, "from-environment");
    // With no override standing, the environment's value is read.
    EXPECT_EQ(AppConfig::loginChannel(), "from-environment");
    {
        AppConfig::Override outer{AppConfig::kChannelVariable, "outer"};
        EXPECT_EQ(AppConfig::loginChannel(), "outer");
        {
            AppConfig::Override defaulted{AppConfig::kChannelVariable, ""};
            // An empty override gives the compiled default even though the environment sets a
            // value.
            EXPECT_EQ(AppConfig::loginChannel(), "zomar");
        }
        EXPECT_EQ(AppConfig::loginChannel(), "outer");
    }
    EXPECT_EQ(AppConfig::loginChannel(), "from-environment");
    environment.set(std::nullopt);
    // With the variable removed, the compiled default shows.
    EXPECT_EQ(AppConfig::loginChannel(), "zomar");
}

TEST(AppConfigOverrideTest, SettingsReadOnOtherThreadsSeeAWholeValue)
{
    constexpr int kRounds = 2000;
    const std::string overridden = "wenjuan.example.net";
    // Captured before any override, as the only value other than `overridden` a reader may see.
    const std::string fallback = AppConfig::surveySiteHost();
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done.load()) {
            const std::string host = AppConfig::surveySiteHost();
            // Any string other than the two whole values counts as torn.
            if (host != overridden && host != fallback)
                torn.fetch_add(1);
        }
    });
    // Each round builds an override and destroys it at once, so the setting changes 4000 times
    // while the reader runs.
    for (int round = 0; round < kRounds; ++round)
        AppConfig::Override survey{AppConfig::kSurveyHostVariable, overridden};
    // Stops the reader before the count is checked.
    done.store(true);
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}

}
