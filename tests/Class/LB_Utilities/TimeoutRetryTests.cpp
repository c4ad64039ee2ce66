/*
 * Checks TimeoutRetry's count of time-outs. By default it allows two resends; the third time-out
 * gives up and sets the count back to zero. reset() after a reply starts a new row.
 */
#include "LB_Utilities/TimeoutRetry.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeoutRetryTest, TwoTimeOutsSendAgainAndTheThirdGivesUpAndStartsAfresh)
{
    TimeoutRetry retry;
    EXPECT_TRUE(retry.shouldRetryAfterTimeout());
    EXPECT_TRUE(retry.shouldRetryAfterTimeout());
    EXPECT_FALSE(retry.shouldRetryAfterTimeout());
    EXPECT_EQ(retry.count(), 0);
    // After giving up, the next row of time-outs is retried again.
    EXPECT_TRUE(retry.shouldRetryAfterTimeout());
}

TEST(TimeoutRetryTest, AReplyBetweenTimeOutsStartsANewRow)
{
    TimeoutRetry retry;
    EXPECT_TRUE(retry.shouldRetryAfterTimeout());
    EXPECT_TRUE(retry.shouldRetryAfterTimeout());
    retry.reset();
    EXPECT_TRUE(retry.shouldRetryAfterTimeout());
    EXPECT_TRUE(retry.shouldRetryAfterTimeout());
    EXPECT_FALSE(retry.shouldRetryAfterTimeout());
}

TEST(TimeoutRetryTest, ARequestAllowedThreeResendsGivesUpAtTheFourthTimeOut)
{
    // The constructor argument sets how many resends come before giving up.
    TimeoutRetry retry{3};
    for (int resend = 1; resend <= 3; ++resend)
        EXPECT_TRUE(retry.shouldRetryAfterTimeout()) << resend;
    EXPECT_FALSE(retry.shouldRetryAfterTimeout());
    EXPECT_EQ(retry.count(), 0);
}

}
