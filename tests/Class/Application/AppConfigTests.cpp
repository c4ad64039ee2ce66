#include "Application/AppConfig.h"
#include "Application/ServiceAddress.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class AppConfigTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    static void clear()
    {
        unsetenv("ZOMARVIK_SERVICE_URL");
        unsetenv("ZOMARVIK_WATCHED_HOST");
    }
};

TEST_F(AppConfigTest, DefaultsServeTheLocalService)
{
    EXPECT_EQ(AppConfig::serviceBaseURL(), "http://127.0.0.1:8360/index.php");
    EXPECT_EQ(AppConfig::watchedHost(), "127.0.0.1");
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

    setenv("ZOMARVIK_SERVICE_URL", "", 1);
    EXPECT_EQ(AppConfig::serviceBaseURL(), AppConfig::kDefaultServiceBaseURL);
}

}
