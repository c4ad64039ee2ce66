/*
 * Checks LoginRequest's two signature rules against fixed digests and the format of its login
 * token, using the test environment's clock, a fixed random source and a scoped time zone.
 */
#include "Base/LoginRequest.h"
#include "Foundation/Random.h"
#include "Testing/ScopedTimeZone.h"
#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both signatures use this key and the model below, so the expected digests hold only for these
// two.
constexpr const char* kSignKey = "zomarvik@2014";
constexpr const char* kModel = "iPhone5,2";

TEST(LoginRequestTest, SignaturesFollowTheServicesTwoRules)
{
    // First login: every "-" goes, also those of the constant's neighbours.
    EXPECT_EQ(LoginRequest::signatureForNewDevice("1E2DFA89-496A-47FD-9941-DF1FC4E6484A", kModel, kSignKey),
              "53369d6fbfa0e95efaa13cfc58713dff");
    // Later logins: the token's "+" is hashed as a blank.
    EXPECT_EQ(LoginRequest::signatureForToken("2014-03-05 08:09:10 +00001234567", kModel, kSignKey),
              "bb2896957c57bbdb695eeeca802a4ca4");
}

TEST(LoginRequestTest, TokenIsTheLocalClockAndARandomNumber)
{
    kit::TestEnvironment env;
    auto random = kit::Random::setSourceForTesting([] { return 1234567890u; });
    {
        kit::ScopedTimeZone zone(kit::ScopedTimeZone::kBeijing);
        // 2023-11-14 22:13:20 UTC is 06:13:20 the next morning in Beijing.
        EXPECT_EQ(LoginRequest::makeToken(env.now()), "2023-11-15 06:13:20 +00004567890");
    }
    {
        kit::ScopedTimeZone zone("UTC");
        // The same instant in UTC is eight hours earlier. The suffix stays "+0000" followed by the
        // last seven digits of 1234567890, which are 4567890.
        EXPECT_EQ(LoginRequest::makeToken(env.now()), "2023-11-14 22:13:20 +00004567890");
    }
    auto small = kit::Random::setSourceForTesting([] { return 7u; });
    kit::ScopedTimeZone zone("UTC");
    // A small random number gets no padding: 7 gives "+00007".
    EXPECT_EQ(LoginRequest::makeToken(env.now()), "2023-11-14 22:13:20 +00007");
}

}
