/*
 * Checks ActionAnswer::read, which every action's reply reader goes through: the reply envelope's
 * flag sets the outcome before the action's own reader runs. A table of raw replies shows that
 * only flag 1, as a number or a string, calls the action's callback. Flag 2 gives Refused, with
 * the message as its code. Anything else gives Unknown with code 0, including a missing or null
 * flag, a JSON list, empty text and HTML. A second test shows that the callback may still turn a
 * flag-1 reply into Refused or Unknown.
 */
#include "Wire/ActionAnswer.h"

#include "Wire/ServiceReply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What every action's reader shares: the envelope decides refused and
// unknown, and only a flag-1 reply reaches the action's own reading.
TEST(ActionAnswerTest, OnlyFlagOneIsReadAsDoneAndOnlyFlagTwoIsARefusal)
{
    struct Row {
        std::string reply;
        ActionOutcome outcome;
        int code;
    };
    const std::vector<Row> rows = {
        {R"({"flag":1,"body":{}})", ActionOutcome::Done, 0},
        {R"({"flag":"1"})", ActionOutcome::Done, 0},
        {R"({"flag":2,"message":-1003})", ActionOutcome::Refused, -1003},
        {R"({"flag":"2","message":"-7"})", ActionOutcome::Refused, -7},
        {R"({"flag":2})", ActionOutcome::Refused, 0},
        {R"({"flag":0,"body":{}})", ActionOutcome::Unknown, 0},
        {R"({"flag":3,"message":-1})", ActionOutcome::Unknown, 0},
        {R"({"flag":null,"body":{}})", ActionOutcome::Unknown, 0},
        {R"({"flag":"done"})", ActionOutcome::Unknown, 0},
        {R"({"body":{}})", ActionOutcome::Unknown, 0},
        {R"(["flag",1])", ActionOutcome::Unknown, 0},
        {"", ActionOutcome::Unknown, 0},
        {"<html>busy</html>", ActionOutcome::Unknown, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        int readsOfDone = 0;
        // The callback counts its calls so each row can prove it ran once for Done and never
        // otherwise; its done(7) gives a Done answer a result to check.
        const auto answer = ActionAnswer<int>::read(ServiceReply::parse(row.reply), [&](const ServiceReply&) {
            ++readsOfDone;
            return ActionAnswer<int>::done(7);
        });
        EXPECT_EQ(answer.outcome, row.outcome);
        // The code of a refusal is its message number, read from a number or a numeric string; a
        // flag-2 reply without a message gives 0, as does every non-refusal.
        EXPECT_EQ(answer.code, row.code);
        EXPECT_EQ(readsOfDone, row.outcome == ActionOutcome::Done ? 1 : 0);
        // Only a Done answer carries a result; Refused and Unknown leave it empty.
        EXPECT_EQ(answer.result.has_value(), row.outcome == ActionOutcome::Done);
    }
}

TEST(ActionAnswerTest, ADoneReplyMayStillBeFoundRefusedOrUnreadableByItsAction)
{
    const ServiceReply reply = ServiceReply::parse(R"({"flag":1,"body":{}})");
    EXPECT_EQ(ActionAnswer<>::read(reply, [](const ServiceReply&) { return ActionAnswer<>::refused(0); }).outcome,
              ActionOutcome::Refused);
    const auto unreadable = ActionAnswer<>::read(reply, [](const ServiceReply&) { return ActionAnswer<>::unknown(); });
    EXPECT_TRUE(unreadable.isUnknown());
    EXPECT_FALSE(unreadable.result);
}

}
