// A request that meets the end of its session, through the wire and the
// application's own login: the session is renewed by one login, and the
// request goes again under the new session, byte for byte as it went but
// for the session (and a signature over it); a login that brings no session
// leaves the request its refusal and the login's alert; a session refused
// again after its renewal is not renewed again.

#include "AppDelegateFixture.h"
#include "Foundation/Value.h"
#include "Presentation/NetPrompt.h"
#include "PrizeExchange/ExchangeChoiceGrid.h"
#include "PrizeExchange/ExchangePViewController.h"
#include "PrizeExchange/RewardListViewController.h"
#include "UI/AlertView.h"
#include "UI/NavigationController.h"
#include "UI/TextField.h"
#include "Wire/ActivityUI.h"
#include "Wire/AwardUI.h"
#include "Wire/QuenmoorUI.h"
#include "Wire/RequestToken.h"
#include "Wire/ServiceReply.h"
#include "Wire/ServiceRequest.h"
#include "Wire/SessionRenewal.h"
#include "support/Wire/AwardReplies.h"
#include "support/Wire/LoginReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A scripted failure carrying the code SessionRenewal treats as an ended session; queued before a
// real answer, it makes the request renew and go again.
const std::string kSessionEnded = ServiceReplies::failure(SessionRenewal::kSessionEndedCode);

// Session ids "s-1", "s-2" and so on; the first test names each renewal's old and new session this
// way.
std::string sessionNumbered(int number)
{
    return "s-" + std::to_string(number);
}

// Quoting makes replacements match whole JSON string values: "s-1" in quotes does not match inside
// "s-10".
std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string replacedEverywhere(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes just past the inserted text, so a replacement that contains `from` is not
    // replaced again; replacing "a" with "aa" in "a" gives "aa" and the loop ends.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The reply as its reader saw it.
std::string asRead(const std::string& replyText)
{
    // Applies the same reading as the reader in `send`, so a read equals this exactly when the
    // reader got that reply.
    return ServiceReply::parse(replyText).value().jsonText();
}

class SessionRenewalTest : public AppDelegateFixture {
protected:
    // What became of one request: the reply its reader read, the errors its
    // fail block had.
    struct Outcome {
        // Empty until the reader runs; waitForTheRead polls it.
        std::optional<std::string> read;
        // Codes from the fail block; the tests expect none, because even a refusal reaches the
        // reader as a read.
        std::vector<int> errors;
    };

    // Launches the application and lets its login store the standard user's
    // session; the reports after the login have had their replies.
    void launchSignedIn()
    {
        // Scripted before launch so that the launch's own login finds its reply.
        service.reply("LoginUI", "Login", LoginReplies::login());
        launch(kit::kReachabilityFlagReachable);
        waitForLoginsToEnd(delegate);
        ASSERT_EQ(stored("sid"), kit::Value(LoginReplies::kSessionId));
        ASSERT_TRUE(waitForRequests("LoginUI", "Scene"));
        ASSERT_TRUE(waitForRepliesToArrive());
    }

    std::shared_ptr<Outcome> send(const ServiceRequest& request)
    {
        // Shared with both callbacks so the outcome outlives this call and receives the background
        // result later.
        auto outcome = std::make_shared<Outcome>();
        request.sendReadInBackground([](const ServiceReply& reply) { return reply.value().jsonText(); },
                                     [outcome](const std::string& read) { outcome->read = read; },
                                     [outcome](const kit::Error& error) { outcome->errors.push_back(error.code()); });
        return outcome;
    }

    [[nodiscard]] ::testing::AssertionResult waitForTheRead(const std::shared_ptr<Outcome>& outcome)
    {
        // Drives the simulated environment until the read arrives; a false return means it gave
        // up, reported as a failure.
        if (env.runUntil([&] { return outcome->read.has_value(); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the request's reader never ran";
    }

    // The launch's login counts as one, so a single renewal makes two, as the later tests expect.
    std::size_t logins() const { return service.requestsFor("LoginUI", "Login").size(); }
};

TEST_F(SessionRenewalTest, ARequestWhoseSessionEndedGoesAgainUnderTheRenewedSessionAsItWent)
{
    launchSignedIn();
    struct Row {
        const char* kind;
        const char* module;
        const char* method;
        std::function<ServiceRequest()> request;
        // The reply given to the resend, which the reader must end up with.
        std::string answer;
        // What the request signs over its session, given the session.
        std::function<std::string(const std::string& sid)> signature;
    };
    // Matches the "15" the signature helper is given below, so the signature found in the body is
    // the one computed here.
    const kit::Value praisedEntry(15);
    const std::vector<Row> rows = {
        {"a read", "AwardUI", "GetAwardFullInfoByType", [] { return AwardUI::getAwardFullInfoByType(1); },
         AwardReplies::prices({1000, 2000, 3000, 5000}, 2500), nullptr},
        {"a write", "AwardUI", "PayOrder",
         [] {
             // The token is added once when the request is built, so its first send and its resend
             // carry the same token, which the check after the loop relies on.
             return AwardUI::payOrderForPhoneCredit("13800138000", 20)
                 .withParameter(RequestToken::kKey, RequestToken::make());
         },
         ServiceReplies::success(), nullptr},
        {"a write signed over its session", "ActivityUI", "PutShareRewardUp",
         [&] {
             return ActivityUI::putShareRewardUp(praisedEntry).withParameter(RequestToken::kKey, RequestToken::make());
         },
         ServiceReplies::success(), [&](const std::string& sid) { return ActivityUI::praiseSign(sid, "15"); }},
        {"an upload", "QuenmoorUI", "JoinScreenShotMission",
         [] { return QuenmoorUI::joinScreenShotMission(3, 1, {kit::Bytes{0xff, 0xd8, 0xff, 0xd9}}); },
         ServiceReplies::success(), nullptr},
    };
    // The session advances by one per row: the first row renews s-1 to s-2 and the second s-2 to
    // s-3, so the PayOrder resend carries s-3.
    int session = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const std::string before = sessionNumbered(session);
        const std::string after = sessionNumbered(++session);
        // Per row, one login bringing the next session, then a refusal for the first send and the
        // real answer for the resend.
        service.reply("LoginUI", "Login", LoginReplies::login({{"sid", kit::Value(after)}}));
        service.reply(row.module, row.method, kSessionEnded);
        service.reply(row.module, row.method, row.answer);
        const std::size_t loginsBefore = logins();

        // The request is built afresh for each row, so each row's token is new.
        const auto outcome = send(row.request());
        ASSERT_TRUE(waitForTheRead(outcome));

        EXPECT_EQ(outcome->read, asRead(row.answer)) << "the refusal reached the reader";
        EXPECT_TRUE(outcome->errors.empty());
        // Exactly one login per renewal.
        EXPECT_EQ(logins(), loginsBefore + 1);
        EXPECT_EQ(stored("sid"), kit::Value(after));
        const auto sent = service.requestsFor(row.module, row.method);
        ASSERT_EQ(sent.size(), 2u);
        // The expected resend is the first body with every quoted old session swapped for the new
        // one and, for the signed row, the signature over the old session swapped for the one over
        // the new; any other difference fails the comparison.
        std::string expected = replacedEverywhere(sent[0].body, quoted(before), quoted(after));
        if (row.signature)
            expected = replacedEverywhere(expected, quoted(row.signature(before)), quoted(row.signature(after)));
        // Without this the check would be empty: a first body lacking the old session would make
        // the replacement change nothing, and an unchanged resend would pass.
        EXPECT_NE(sent[0].body.find(quoted(before)), std::string::npos);
        EXPECT_EQ(sent[1].body, expected) << "sent again otherwise than it went";
        // Lets every reply settle before the next row scripts its own.
        ASSERT_TRUE(waitForRepliesToArrive());
    }
    // The write's resend is named by the token of its first send.
    const auto orders = service.paramsFor("AwardUI", "PayOrder");
    // PayOrder is sent only in the second row, so indices 0 and 1 are its first send and its
    // resend.
    EXPECT_EQ(orders[1][RequestToken::kKey], orders[0][RequestToken::kKey]);
    EXPECT_EQ(orders[1]["sid"], kit::Value(sessionNumbered(3)));
}

TEST_F(SessionRenewalTest, RequestsThatMeetTheEndOfTheirSessionTogetherShareOneLogin)
{
    launchSignedIn();
    // The login reply is held back until released, keeping the renewal in progress while all three
    // refusals arrive.
    const auto login = service.replyHeld("LoginUI", "Login", LoginReplies::login({{"sid", "s-2"}}));
    const std::vector<std::pair<std::string, ServiceRequest>> reads = {
        {"GetAwardFullInfoByType", AwardUI::getAwardFullInfoByType(1)},
        {"GetAwardRecord", AwardUI::getAwardRecord(1)},
        {"GetAwardList", AwardUI::getAwardList(1)},
    };
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (const auto& [method, request] : reads) {
        // Each method answers its first send with a refusal and its resend with success.
        service.reply("AwardUI", method, kSessionEnded);
        service.reply("AwardUI", method, ServiceReplies::success());
        outcomes.push_back(send(request));
    }

    // All three must wait on the one renewal before the login is released; released earlier, a
    // later refusal would meet no renewal in progress.
    ASSERT_TRUE(env.runUntil([] { return SessionRenewal::shared().requestsWaiting() == 3; }));
    // Two logins: the launch's and the single renewal's.
    ASSERT_TRUE(waitForRequests("LoginUI", "Login", 2));
    login->release();
    for (const auto& outcome : outcomes) {
        ASSERT_TRUE(waitForTheRead(outcome));
        EXPECT_EQ(outcome->read, asRead(ServiceReplies::success()));
    }
    for (const auto& [method, request] : reads) {
        const auto sent = service.paramsFor("AwardUI", method);
        ASSERT_EQ(sent.size(), 2u) << method;
        EXPECT_EQ(sent[1]["sid"], kit::Value("s-2")) << method;
    }

    // One more whose refusal comes after the login: sent again at once
    // under the session that login brought.
    service.reply("AwardUI", "GetAwardRecord", kSessionEnded);
    // Sent explicitly under the launch session, which is already replaced; its refusal comes after
    // the renewal has ended.
    const auto late = send(AwardUI::getAwardRecord(2).withSession(kit::Value(LoginReplies::kSessionId)));
    ASSERT_TRUE(waitForTheRead(late));
    EXPECT_EQ(service.paramsFor("AwardUI", "GetAwardRecord").back()["sid"], kit::Value("s-2"));
    ASSERT_TRUE(waitForRepliesToArrive());
    // Still two logins: the late request went again under s-2 without a login of its own.
    EXPECT_EQ(logins(), 2u) << "each request logged in for itself";
}

TEST_F(SessionRenewalTest, ARequestRefusedAgainAfterItsRenewalReadsTheRefusal)
{
    launchSignedIn();
    // Every login would succeed, so the final count of logins shows that the code declined a
    // second renewal, not that the service stopped it.
    service.replyAlways("LoginUI", "Login", LoginReplies::login({{"sid", "s-2"}}));
    service.reply("AwardUI", "GetAwardFullInfoByType", kSessionEnded);
    // The resend's refusal is held until released.
    const auto resent = service.replyHeld("AwardUI", "GetAwardFullInfoByType", kSessionEnded);

    const auto outcome = send(AwardUI::getAwardFullInfoByType(1));
    // Both sends have reached the service; the resend is waiting on its held reply.
    ASSERT_TRUE(waitForRequests("AwardUI", "GetAwardFullInfoByType", 2));
    // The new session answers other requests: it is the request, not the
    // session, that the service refuses now.
    service.reply("AwardUI", "GetAwardRecord", ServiceReplies::success());
    // Another request under s-2 succeeds, showing the service accepts the new session.
    ASSERT_TRUE(waitForTheRead(send(AwardUI::getAwardRecord(1))));
    resent->release();
    ASSERT_TRUE(waitForTheRead(outcome));
    ASSERT_TRUE(waitForRepliesToArrive());

    // The second refusal reaches the reader as it came, with no further renewal.
    EXPECT_EQ(outcome->read, asRead(kSessionEnded));
    // Launch plus one renewal.
    EXPECT_EQ(logins(), 2u) << "the resend logged in again";
    EXPECT_EQ(service.requestsFor("AwardUI", "GetAwardFullInfoByType").size(), 2u);
}

TEST_F(SessionRenewalTest, AFreshSessionRefusedBeforeItAnsweredAnythingIsNotRenewed)
{
    launchSignedIn();
    service.replyAlways("LoginUI", "Login", LoginReplies::login({{"sid", "s-2"}}));
    // The service refuses every session now, the renewed one too: the
    // report after each login meets the refusal as well.
    service.replyAlways("LoginUI", "Scene", kSessionEnded);
    service.replyAlways("AwardUI", "GetAwardFullInfoByType", kSessionEnded);

    // With everything refused, the read still arrives, and it carries the refusal.
    const auto outcome = send(AwardUI::getAwardFullInfoByType(1));
    ASSERT_TRUE(waitForTheRead(outcome));
    EXPECT_EQ(outcome->read, asRead(kSessionEnded));
    // Waiting for the second report makes sure the renewal's own follow-up has run before logins
    // are counted.
    ASSERT_TRUE(waitForRequests("LoginUI", "Scene", 2));
    ASSERT_TRUE(waitForRepliesToArrive());

    // Still two logins: neither the refused report nor the refused resend under s-2 started a
    // third.
    EXPECT_EQ(logins(), 2u) << "a refused fresh session was renewed";
    const auto sent = service.paramsFor("AwardUI", "GetAwardFullInfoByType");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["sid"], kit::Value("s-2"));
}

TEST_F(SessionRenewalTest, AMoneyFormWhoseSessionEndedShowsItsRealFiguresAndPlacesTheOrderOnce)
{
    launchSignedIn();
    // The session ended while the window stood open: the form's prices meet
    // the end first.
    service.reply("LoginUI", "Login", LoginReplies::login({{"sid", "s-2"}}));
    // The form's first price load is refused; its resend gets four prices and a balance of 2500.
    service.reply("AwardUI", "GetAwardFullInfoByType", kSessionEnded);
    service.reply("AwardUI", "GetAwardFullInfoByType", AwardReplies::prices({1000, 2000, 3000, 5000}, 2500));
    const auto form = ExchangePViewController::create(1);
    // The root navigation slides every screen in.
    delegate->rootNavigation()->pushViewController(form, true);
    // One simulated second lets the slide finish before waiting on the prices.
    env.fastForwardBy(1);

    ASSERT_TRUE(env.runUntil([&] { return form->prices().has_value(); }));
    env.runUntilIdle();
    // Both labels are built from the resend's reply, so the refusal never reached the form.
    EXPECT_TRUE(labelShowing("1.1000金豆=10元，2000金豆=20元，3000金豆=30元，5000金豆=50元；"));
    EXPECT_TRUE(labelShowing("2.您的账户现在有：2500金豆，最多可兑换20元话费；"));
    EXPECT_EQ(service.paramsFor("AwardUI", "GetAwardFullInfoByType").back()["sid"], kit::Value("s-2"));

    // And again before "确定": the order meets it, and goes again under the
    // next session with the token of its first send.
    service.reply("LoginUI", "Login", LoginReplies::login({{"sid", "s-3"}}));
    service.reply("AwardUI", "PayOrder", kSessionEnded);
    // The order's resend succeeds with NeedBean 2000 in its value.
    service.reply("AwardUI", "PayOrder", ServiceReplies::success(kit::Value::parseJson(R"({"NeedBean":2000})").value()));
    // Picks the second choice, then types the phone number the order must carry.
    touch.tap(form->choiceGrid()->allBtns()[1]);
    touch.tap(form->phoneText());
    touch.typeText("13800138000");
    touch.tap(form->chagreBtn());
    env.runUntilIdle();
    ASSERT_TRUE(alertShowing("兑换确认"));
    ASSERT_TRUE(tapAlertButton("确定"));

    // Only a paid order pushes the records screen, so finding it on top shows the resend
    // succeeded.
    ASSERT_TRUE(env.runUntil([&] {
        return std::dynamic_pointer_cast<RewardListViewController>(delegate->rootNavigation()->topViewController())
            != nullptr;
    })) << "the paid order did not open the records";
    const auto orders = service.paramsFor("AwardUI", "PayOrder");
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0]["sid"], kit::Value("s-2"));
    EXPECT_EQ(orders[1]["sid"], kit::Value("s-3"));
    EXPECT_EQ(orders[1][RequestToken::kKey], orders[0][RequestToken::kKey]);
    EXPECT_EQ(orders[1]["Phone"], kit::Value("13800138000"));
    // Three logins: the launch, one renewal for the prices, one for the order.
    EXPECT_EQ(logins(), 3u);
    ASSERT_TRUE(waitForRepliesToArrive());
}

// A renewal whose login brings no session: the login's own alert, and the
// request reads the refusal it met, once.
struct FailedLogin {
    const char* name;
    // Scripts the login replies that make the renewal bring no session.
    std::function<void(ScriptedServer& service)> script;
    // Advances the environment until the failed login has given up; it does nothing when the reply
    // fails at once.
    std::function<void(kit::UITestEnvironment& env)> wait;
    const char* alertTitle;
    const char* alertMessage;
};

// gtest prints a parameter through PrintTo, so failure messages name the case instead of dumping
// the struct's bytes.
void PrintTo(const FailedLogin& login, std::ostream* out)
{
    *out << login.name;
}

class FailedRenewalTest : public SessionRenewalTest, public ::testing::WithParamInterface<FailedLogin> {};

TEST_P(FailedRenewalTest, LeavesTheRequestItsRefusalAndShowsTheLoginsAlert)
{
    launchSignedIn();
    // Scripted before the refusal, so the renewal's login meets the failing replies.
    GetParam().script(service);
    service.reply("AwardUI", "GetAwardFullInfoByType", kSessionEnded);

    const auto outcome = send(AwardUI::getAwardFullInfoByType(1));
    // Launch login plus the renewal's login.
    ASSERT_TRUE(waitForRequests("LoginUI", "Login", 2));
    GetParam().wait(env);
    ASSERT_TRUE(waitForTheRead(outcome));

    EXPECT_EQ(outcome->read, asRead(kSessionEnded));
    EXPECT_TRUE(outcome->errors.empty());
    EXPECT_TRUE(alertShowing(GetParam().alertTitle, std::string(GetParam().alertMessage)));
    // One send only: with no new session the request is not sent again.
    EXPECT_EQ(service.requestsFor("AwardUI", "GetAwardFullInfoByType").size(), 1u);
    // The renewal has ended, so a later refusal could start a new one.
    EXPECT_FALSE(SessionRenewal::shared().isLoggingIn());
}

INSTANTIATE_TEST_SUITE_P(
    Logins, FailedRenewalTest,
    ::testing::Values(
        FailedLogin{"TimedOut",
                    [](ScriptedServer& service) {
                        // Scripted as three sends, each dropping its connection.
                        for (int send = 0; send < 3; ++send)
                            service.replyDroppingConnection("LoginUI", "Login");
                    },
                    [](kit::UITestEnvironment& env) {
                        // One request timeout per dropped send, so each can give up in turn.
                        for (int send = 0; send < 3; ++send)
                            env.fastForwardBy(static_cast<double>(AppDelegate::kRequestTimeoutSeconds));
                    },
                    NetPrompt::kTitle, NetPrompt::kMessage},
        FailedLogin{"Locked", [](ScriptedServer& service) { service.reply("LoginUI", "Login", R"({"flag":2})"); },
                    [](kit::UITestEnvironment&) {}, AppDelegate::kLockAlertTitle, AppDelegate::kLockAlertMessage}),
    [](const ::testing::TestParamInfo<FailedLogin>& info) { return std::string(info.param.name); });

}
