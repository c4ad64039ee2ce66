/*
 * Checks how ActionRequest gives each action's request a RequestToken. request(key, build) takes a
 * key value and a builder: while an action with the same key is pending, its token is reused, and
 * another key starts a new token. answered(token) and heard(token, outcome) end only the action
 * holding that token. Requests kept OverRestart are also listed by pendingUploads until their
 * answer comes.
 */
#include "Wire/ActionRequest.h"

#include "SessionStoreFixture.h"
#include "Wire/ActivityUI.h"
#include "Wire/RequestToken.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ActionRequestTest : public SessionStoreFixture {
protected:
    static std::string tokenOf(const ServiceRequest& request)
    {
        // The token travels in the request's own dictionary under RequestToken::kKey.
        return request.dictionary()[RequestToken::kKey].stringValue();
    }

    static std::string bet(ActionRequest& action, int digit)
    {
        // The digit is both the key that tells actions apart and the bet the builder sends.
        return tokenOf(action.request(kit::Value(digit), [digit] { return ActivityUI::joinGuessGold(digit); }));
    }
};

TEST_F(ActionRequestTest, AResendKeepsItsTokenUntilItsOwnAnswerCame)
{
    ActionRequest action;
    const std::string first = bet(action, 3);
    EXPECT_EQ(bet(action, 3), first) << "a resend of the same bet";

    const std::string second = bet(action, 5);
    EXPECT_NE(second, first) << "another digit is another action";

    // Answering the first token while the second action is pending leaves the second's token in
    // place.
    action.answered(first);
    EXPECT_EQ(bet(action, 5), second) << "a late answer to the first bet does not end the second";

    action.answered(second);
    EXPECT_NE(bet(action, 5), second) << "after its answer, the same digit is a new bet";
}

TEST_F(ActionRequestTest, OnlyAReadableAnswerEndsTheAction)
{
    struct Row {
        ActionOutcome outcome;
        bool sameActionAfter;
    };
    const Row rows[] = {
        {ActionOutcome::Unknown, true},
        {ActionOutcome::Refused, false},
        {ActionOutcome::Done, false},
    };
    for (const Row& row : rows) {
        ActionRequest action;
        const std::string sent = bet(action, 3);
        // Unknown means the answer could not be read, so the action stays pending and a resend of
        // digit 3 reuses its token; Refused and Done both end it.
        action.heard(sent, row.outcome);
        EXPECT_EQ(bet(action, 3) == sent, row.sameActionAfter) << static_cast<int>(row.outcome);
    }
}

TEST_F(ActionRequestTest, ALateAnswerToAnEarlierUploadForgetsOnlyThatUpload)
{
    // OverRestart keeps each unanswered request in the list that pendingUploads returns, one entry
    // per request, with the request stored under Request.
    ActionRequest upload{ActionRequest::Keeping::OverRestart};
    const std::string first = tokenOf(upload.request(kit::Value(1), [] { return ActivityUI::joinScratch(1); }));
    const std::string second = tokenOf(upload.request(kit::Value(2), [] { return ActivityUI::joinScratch(2); }));
    ASSERT_EQ(ActionRequest::pendingUploads().size(), 2u);

    upload.answered(first);
    const kit::Value left = ActionRequest::pendingUploads();
    ASSERT_EQ(left.size(), 1u);
    // fromStored rebuilds the request from the stored entry, so its token can be compared with the
    // one that was sent.
    EXPECT_EQ(tokenOf(*ServiceRequest::fromStored(left[0]["Request"])), second) << "the newer upload is still pending";
    EXPECT_EQ(tokenOf(upload.request(kit::Value(2), [] { return ActivityUI::joinScratch(2); })), second);

    upload.answered(second);
    EXPECT_EQ(ActionRequest::pendingUploads().size(), 0u);
}

}
