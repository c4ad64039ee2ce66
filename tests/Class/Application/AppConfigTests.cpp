/*
 * Checks AppConfig's service address, signing and client-key settings against their defaults and
 * against the environment variables that replace them. The fixture unsets every variable these
 * tests set, both before and after each test, so a value set here with setenv never reaches
 * another test. ServiceAddress::forModule builds a module's request address on top of the service
 * base URL.
 */
#include "Application/AppConfig.h"
#include "Application/ServiceAddress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

class AppConfigTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    // Runs in SetUp as well as TearDown, so a variable left behind by a test outside this fixture
    // cannot change these defaults either.
    static void clear()
    {
        unsetenv("ZOMARVIK_SERVICE_URL");
        unsetenv("ZOMARVIK_WATCHED_HOST");
        unsetenv("ZOMARVIK_SIGN_KEY");
        unsetenv("ZOMARVIK_SIGN_IN_KEY");
        unsetenv("ZOMARVIK_KEYCHAIN_SERVICE");
        unsetenv("ZOMARVIK_ANALYTICS_KEY");
    }
};

TEST_F(AppConfigTest, DefaultsServeTheLocalService)
{
    EXPECT_EQ(AppConfig::serviceBaseURL(), "http://127.0.0.1:8360/index.php");
    // The watched host is the host of the service URL without its port.
    EXPECT_EQ(AppConfig::watchedHost(), "127.0.0.1");
    // The module and the method become the c and m query parameters after the base URL.
    EXPECT_EQ(ServiceAddress::forModule("LoginUI", "Login"),
              "http://127.0.0.1:8360/index.php?d=api2&c=LoginUI&m=Login&IOS=ios");
}

TEST_F(AppConfigTest, TheSchemeComesFromTheSetting)
{
    setenv("ZOMARVIK_SERVICE_URL", "https://api.example.org/index.php", 1);
    EXPECT_EQ(ServiceAddress::forModule("AwardUI", "GetLimit"),
              "https://api.example.org/index.php?d=api2&c=AwardUI&m=GetLimit&IOS=ios");
    EXPECT_EQ(AppConfig::watchedHost(), "api.example.org");

    setenv("ZOMARVIK_WATCHED_HOST", "www.example.com", 1);
    EXPECT_EQ(AppConfig::watchedHost(), "www.example.com");

    // An empty URL counts as unset, so the default base URL comes back.
    setenv("ZOMARVIK_SERVICE_URL", "", 1);
    EXPECT_EQ(AppConfig::serviceBaseURL(), AppConfig::kDefaultServiceBaseURL);
}

TEST_F(AppConfigTest, TheKeychainServiceFollowsTheSigningConstantUnlessSet)
{
    EXPECT_EQ(AppConfig::signKey(), "zomarvik@2014");
    EXPECT_EQ(AppConfig::signKey().size(), 13u);
    // With no keychain service set, the sign key is used, so changing the sign key below changes
    // this value too.
    EXPECT_EQ(AppConfig::keychainService(), "zomarvik@2014");

    setenv("ZOMARVIK_SIGN_KEY", "another@2015x", 1);
    EXPECT_EQ(AppConfig::keychainService(), "another@2015x");

    setenv("ZOMARVIK_KEYCHAIN_SERVICE", "zomarvik.tokens", 1);
    // A keychain service of its own wins and leaves the sign key as it was.
    EXPECT_EQ(AppConfig::keychainService(), "zomarvik.tokens");
    EXPECT_EQ(AppConfig::signKey(), "another@2015x");
}

TEST_F(AppConfigTest, TheSignInConstantIsEightCharactersUnlessSetOtherwise)
{
    EXPECT_EQ(AppConfig::signInKey(), "zmk#sign");
    EXPECT_EQ(AppConfig::signInKey().size(), 8u);

    setenv("ZOMARVIK_SIGN_IN_KEY", "abc12345", 1);
    EXPECT_EQ(AppConfig::signInKey(), "abc12345");
    // The sign-in key is read apart from the sign key, which keeps its default.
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
    // MatchesRegex must match the whole value, so a default with extra characters fails just as a
    // wrong one does; the row name labels the failure.
    for (const auto& row : rows)
        EXPECT_THAT(row.read(), testing::MatchesRegex(row.form)) << row.name;

    setenv("ZOMARVIK_ANALYTICS_KEY", "00112233445566778899aabb", 1);
    EXPECT_EQ(AppConfig::analyticsKey(), "00112233445566778899aabb");
}

}
