/*
 * Tests the requests that the task-install flow and the wire helpers send: the sign-in digest,
 * when a sign-in reply counts as accepted, reuse of the sign-in request token, the download report
 * and tracking posts. The AppTaskFixture supplies the service double, the test environment, the
 * session id and a settable time zone. Each test reads back the recorded request parameters or
 * bodies to check what was sent.
 */
#include "AppTaskFixture.h"

#include "Base/AppConfig.h"
#include "Base/AsynURLConnection.h"
#include "Base/MyUserDefault.h"
#include "TaskHall/AppTaskInstallFlow.h"
#include "TaskHall/TrackingRequest.h"
#include "Testing/TestEnvironment.h"
#include "UI/ViewController.h"
#include "Wire/QuenmoorUI.h"
#include "support/Wire/QuenmoorReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <string>
#include <vector>

namespace {

// Counts the sign-ins the install flow reports as accepted.
class SignInCounter : public AppTaskInstallFlowDelegate {
public:
    // Called once for each sign-in the flow accepts.
    void installFlowSignedIn() override { ++accepted; }
    int accepted = 0;
};

class SignInRequestsTest : public AppTaskFixture {};

// The test starts on 15 November 2023 in Beijing (22:13:20 UTC the day before).
TEST_F(SignInRequestsTest, TheSignInDigestMixesAppIdLocalDateAndTheSharedConstant)
{
    // The environment's fixed start time, so the digest is reproducible.
    const double now = kit::TestEnvironment::kStartTime;
    EXPECT_EQ(QuenmoorUI::signFor("4711", now), "508eac38fc9613ed66fd6b1130f67dc7");

    {
        // Overriding the sign-in key changes the digest for the same app id and time.
        const AppConfig::Override signInKey{AppConfig::kSignInKeyVariable, "abc12345"};
        EXPECT_EQ(QuenmoorUI::signFor("4711", now), "045a3874f288c45e88cf7b3fa8e971ce");
    }

    // In UTC the day has not turned yet.
    timeZone.set("UTC");
    // The local date enters the digest, so a time zone where the date differs gives a different
    // result.
    EXPECT_NE(QuenmoorUI::signFor("4711", now), "508eac38fc9613ed66fd6b1130f67dc7");
}

TEST_F(SignInRequestsTest, OnlyAnAcceptedSignInIsActedOn)
{
    struct Case {
        std::string reply;
        bool notJSON;
        int acceptedRuns;
    };
    // A success reply and a bare flag of "1" are accepted; a refusal code, a body without a flag
    // and a non-JSON page are not.
    const std::vector<Case> cases{
        {ServiceReplies::success(kit::Value::dictionary()), false, 1},
        {R"({"flag":"1"})", false, 1},
        {ServiceReplies::failure(QuenmoorReplies::kRefusedCode), false, 0},
        {R"({"body":{}})", false, 0},
        {"<html>busy</html>", true, 0},
    };
    for (const Case& row : cases) {
        if (row.notJSON) {
            service.replyNotJSON("QuenmoorUI", "SetSign", row.reply);
        } else {
            service.reply("QuenmoorUI", "SetSign", row.reply);
        }
        const auto counter = std::make_shared<SignInCounter>();
        // An empty weak pointer means the flow has no screen to show anything on.
        const auto flow = AppTaskInstallFlow::create(std::weak_ptr<kit::ViewController>(), counter);
        const auto client = flow->requestToSendSignType("4711");
        ASSERT_NE(client, nullptr);
        // The client drops its connection once the request is done; runUntilIdle then lets the
        // delegate callback run.
        ASSERT_TRUE(env.runUntil([&] { return client->connection() == nullptr; })) << row.reply;
        env.runUntilIdle();
        EXPECT_EQ(counter->accepted, row.acceptedRuns) << row.reply;
    }

    const auto requests = service.paramsFor("QuenmoorUI", "SetSign");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front()["AppId"], kit::Value("4711"));
    EXPECT_EQ(requests.front()["sid"], kit::Value(kSessionId));
    // The digest sent matches the one computed for the same app id at the start time.
    EXPECT_EQ(requests.front()["Sign"], kit::Value("508eac38fc9613ed66fd6b1130f67dc7"));
}

TEST_F(SignInRequestsTest, ASignInIsSentAgainUnderItsTokenUntilTheServiceSaysHowItEnded)
{
    const auto flow = AppTaskInstallFlow::create(std::weak_ptr<kit::ViewController>(), std::make_shared<SignInCounter>());
    // An ASSERT inside the lambda returns only from the lambda, not from the test.
    const auto signIn = [&](std::size_t sent) {
        const auto client = flow->requestToSendSignType("4711");
        ASSERT_NE(client, nullptr);
        // Waits until this many sign-ins in total have reached the service.
        ASSERT_TRUE(waitForRequests("QuenmoorUI", "SetSign", sent));
        ASSERT_TRUE(env.runUntil([&] { return client->connection() == nullptr; }));
        env.runUntilIdle();
    };
    service.replyNotJSON("QuenmoorUI", "SetSign", "<html>busy</html>");
    signIn(1);
    service.reply("QuenmoorUI", "SetSign", ServiceReplies::failure(QuenmoorReplies::kRefusedCode));
    signIn(2);
    service.reply("QuenmoorUI", "SetSign", ServiceReplies::success(kit::Value::dictionary()));
    signIn(3);

    const auto requests = service.paramsFor("QuenmoorUI", "SetSign");
    EXPECT_FALSE(requests[0]["RequestToken"].stringValue().empty());
    EXPECT_EQ(requests[1]["RequestToken"], requests[0]["RequestToken"]) << "an unreadable reply told nothing";
    EXPECT_NE(requests[2]["RequestToken"], requests[1]["RequestToken"]) << "after a refusal, a new sign-in";
}

TEST_F(SignInRequestsTest, TheDownloadReportCarriesTheTaskIdAsANumber)
{
    // The download report is sent without waiting for a reply.
    QuenmoorUI::appdown(4711).sendAndForget();
    ASSERT_TRUE(waitForRequests("QuenmoorUI", "Appdown"));

    const kit::Value request = service.paramsFor("QuenmoorUI", "Appdown").front();
    EXPECT_EQ(request["sid"], kit::Value(kSessionId));
    // The task id travels as a number, while Status travels as the string "0".
    EXPECT_TRUE(request["Tid"].isNumber());
    EXPECT_EQ(request["Tid"].intValue(), 4711);
    EXPECT_EQ(request["Status"], kit::Value("0"));
}

TEST_F(SignInRequestsTest, TrackingAddressesArePostedWithoutDictionaryAndEmptyOnesNotAtAll)
{
    const std::string jump = service.baseURL() + "?d=api2&c=Track&m=Jump";
    // An empty address is refused and sends nothing, as the single recorded request shows.
    EXPECT_FALSE(TrackingRequest::send(""));
    EXPECT_TRUE(TrackingRequest::send(jump));
    ASSERT_TRUE(waitForRequests("Track", "Jump"));

    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().action, "Jump");
    // The tracking post carries no dictionary in its body.
    EXPECT_EQ(requests.front().body, "PARAM=(null)");
}

}
