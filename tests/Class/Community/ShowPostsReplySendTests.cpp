/*
 * Checks ShowPostsReplySend, which tracks one reply through attempt handles. start returns the
 * first attempt, failed reports a failure for an attempt and gets back SendAgain, GiveUp or
 * Ignore, again returns the replacing attempt, and answered reports an answer. Two time-outs
 * resend, the third gives up, and any other failure gives up at once. Once an attempt has ended,
 * later reports on it change nothing.
 */
#include "Community/ShowPostsReplySend.h"

#include <gtest/gtest.h>

namespace {

using Send = ShowPostsReplySend;
using After = Send::AfterFailure;
using Failure = Send::Failure;

TEST(ShowPostsReplySendTest, TwoTimeOutsSendAgainAndTheThirdGivesUp)
{
    Send send;
    auto attempt = send.start();
    EXPECT_TRUE(send.isSending());
    // Two rounds of time-out and resend, with isSending staying true through both.
    for (int resend = 0; resend < 2; ++resend) {
        ASSERT_EQ(send.failed(attempt, Failure::TimedOut), After::SendAgain);
        attempt = send.again(attempt);
        EXPECT_TRUE(send.isSending());
    }
    EXPECT_EQ(send.failed(attempt, Failure::TimedOut), After::GiveUp);
    EXPECT_FALSE(send.isSending());

    // The count starts again for the next reply.
    const auto next = send.start();
    EXPECT_EQ(send.failed(next, Failure::TimedOut), After::SendAgain);
}

TEST(ShowPostsReplySendTest, AnAttemptEndsOnceATransportErrorGivesUpAndItsTimeOutChangesNothing)
{
    Send send;
    const auto attempt = send.start();
    EXPECT_EQ(send.failed(attempt, Failure::Other), After::GiveUp);
    EXPECT_FALSE(send.isSending());
    // The transport error already ended this attempt, so its late time-out is ignored rather than
    // counted.
    EXPECT_EQ(send.failed(attempt, Failure::TimedOut), After::Ignore);
}

TEST(ShowPostsReplySendTest, WhicheverAnswerComesFirstShowsOnceAndLaterFailuresChangeNothing)
{
    struct Row {
        const char* what;
        bool firstAnswersFirst;
    };
    // Runs the same flow twice, letting either the first attempt or its resend answer first.
    for (const Row row : {Row{"the late first attempt first", true}, Row{"the resend first", false}}) {
        SCOPED_TRACE(row.what);
        Send send;
        const auto first = send.start();
        ASSERT_EQ(send.failed(first, Failure::TimedOut), After::SendAgain);
        const auto resend = send.again(first);
        EXPECT_TRUE(send.answered(row.firstAnswersFirst ? first : resend));
        EXPECT_FALSE(send.isSending());
        EXPECT_FALSE(send.answered(row.firstAnswersFirst ? resend : first)) << "the second answer shows nothing";
        // After the answer, a time-out on the resend must not restart sending.
        EXPECT_EQ(send.failed(resend, Failure::TimedOut), After::Ignore);
    }
}

TEST(ShowPostsReplySendTest, AnAnswerPutsTheTimeOutCountBack)
{
    Send send;
    auto attempt = send.start();
    ASSERT_EQ(send.failed(attempt, Failure::TimedOut), After::SendAgain);
    // The resend is assigned to attempt inside the call, so this is the second time-out in a row.
    ASSERT_EQ(send.failed(attempt = send.again(attempt), Failure::TimedOut), After::SendAgain);
    EXPECT_TRUE(send.answered(send.again(attempt)));

    attempt = send.start();
    ASSERT_EQ(send.failed(attempt, Failure::TimedOut), After::SendAgain);
    // Two more time-outs still resend, so the row that ended with an answer left no count behind.
    EXPECT_EQ(send.failed(send.again(attempt), Failure::TimedOut), After::SendAgain) << "a new row of time-outs";
}

}
