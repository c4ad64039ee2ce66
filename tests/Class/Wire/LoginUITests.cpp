/*
 * Checks LoginUI's request builders and reply readers. It covers the login request with its device
 * facts and how a login reply's outer and inner flags combine into an outcome. It also covers the
 * scene report's defaults and the push token request with its acceptance test. Rows go through
 * ServiceReply::parse and the matching reader, or through postedBody for the request dictionary.
 */
#include "Wire/LoginUI.h"

#include "SessionStoreFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Outcome = LoginUI::LoginOutcome;

class LoginUITest : public SessionStoreFixture {};

TEST_F(LoginUITest, TheLoginCarriesTheDeviceFactsAsTexts)
{
    const LoginRequest::Device device{
        .hardwareAddress = "02:00:00:00:00:00",
        .buildVersion = "2.3",
        .model = "iPhone",
        .vendorIdentifier = "1E2DFA89-496A-47FD-9941-DF1FC4E6484A",
        .systemVersion = "7.0",
        .advertisingIdentifier = "9A1C8E3B-0D4F-4E11-A6B2-6C0F3D2E1B7A",
        .sharedIdentifier = "shared-1",
    };

    // Channel, sign and token are passed as given; the token is plain text and is sent unchanged.
    const ServiceRequest request = LoginUI::login(device, "AppStore", "53369d6f", "2014-03-05 08:09:10 +00001234");

    EXPECT_EQ(request.module(), "LoginUI");
    EXPECT_EQ(request.method(), "Login");
    EXPECT_FALSE(request.isUpload());
    // Keys appear alphabetically. vendorIdentifier fills both vindor and uuid, with a leading
    // space before it in uuid; sharedIdentifier goes under ouuid and advertisingIdentifier under
    // idfa. No sid is sent.
    EXPECT_EQ(postedBody(request.dictionary()),
              R"(PARAM={"Mac":"02:00:00:00:00:00","Version":"2.3","chanal":"AppStore",)"
              R"("idfa":"9A1C8E3B-0D4F-4E11-A6B2-6C0F3D2E1B7A","mobel":"iPhone","ouuid":"shared-1",)"
              R"("sign":"53369d6f","sys_ver":"7.0","token":"2014-03-05 08:09:10 +00001234",)"
              R"("uuid":" 1E2DFA89-496A-47FD-9941-DF1FC4E6484A","vindor":"1E2DFA89-496A-47FD-9941-DF1FC4E6484A"})");
}

TEST_F(LoginUITest, ALoginReplyIsReadByBothFlags)
{
    struct Row {
        const char* reply;
        Outcome outcome;
    };
    // Outer flag 2, as a number or as text, is Locked whatever the body holds. With outer flag 1
    // and a dictionary body, an inner flag of 2 or -1 is Locked, and any other inner value,
    // including 0, "1", null or none, is Succeeded. A missing, null or array body, any other outer
    // flag, a missing flag, a top-level array and non-JSON text are Ignored.
    const std::vector<Row> rows = {
        {R"({"flag":2})", Outcome::Locked},
        {R"({"flag":"2","body":{"flag":1}})", Outcome::Locked},
        {R"({"flag":1,"body":{"flag":1,"sid":"s"}})", Outcome::Succeeded},
        {R"({"flag":1,"body":{"flag":"1","sid":"s"}})", Outcome::Succeeded},
        {R"({"flag":1,"body":{"flag":0,"sid":"s"}})", Outcome::Succeeded},
        {R"({"flag":1,"body":{"sid":"s"}})", Outcome::Succeeded},
        {R"({"flag":1,"body":{"flag":null,"sid":"s"}})", Outcome::Succeeded},
        {R"({"flag":1,"body":{"flag":2,"sid":"s"}})", Outcome::Locked},
        {R"({"flag":1,"body":{"flag":-1}})", Outcome::Locked},
        {R"({"flag":1})", Outcome::Ignored},
        {R"({"flag":1,"body":null})", Outcome::Ignored},
        {R"({"flag":1,"body":[{"flag":1}]})", Outcome::Ignored},
        {R"({"flag":0,"body":{"flag":1}})", Outcome::Ignored},
        {R"({"flag":3,"body":{"flag":1}})", Outcome::Ignored},
        {R"({"body":{"flag":1}})", Outcome::Ignored},
        {"<html>502 Bad Gateway</html>", Outcome::Ignored},
        {R"([{"flag":1}])", Outcome::Ignored},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const LoginUI::LoginResult result = LoginUI::readLogin(ServiceReply::parse(row.reply));
        EXPECT_EQ(result.outcome, row.outcome);
        // Only a success hands back the body, which holds sid; every other outcome leaves body as
        // nothing.
        if (row.outcome == Outcome::Succeeded)
            EXPECT_EQ(result.body["sid"], kit::Value("s")) << "the body holds the session";
        else
            EXPECT_TRUE(result.body.isNothing());
    }
}

TEST_F(LoginUITest, TheSceneReportSendsZeroForWhatWasNeverStored)
{
    struct Row {
        kit::Value useSeconds;
        kit::Value networkType;
        kit::Value loginTime;
        const char* body;
    };
    // An empty kit::Value, meaning never stored, becomes 0 for timelong and network and drops
    // logintime. An explicit null logintime is sent as null, and text figures stay text.
    const std::vector<Row> rows = {
        {125, 1, "2014-03-05 08:09:10",
         R"(PARAM={"logintime":"2014-03-05 08:09:10","network":1,"sid":"sid-7f3a","timelong":125})"},
        {kit::Value(), kit::Value(), kit::Value(), R"(PARAM={"network":0,"sid":"sid-7f3a","timelong":0})"},
        {"30", "2", kit::Value::null(), R"(PARAM={"logintime":null,"network":"2","sid":"sid-7f3a","timelong":"30"})"},
    };
    for (const Row& row : rows) {
        const ServiceRequest request = LoginUI::scene(row.useSeconds, row.networkType, row.loginTime);
        EXPECT_EQ(request.method(), "Scene");
        EXPECT_EQ(postedBody(request.dictionary()), row.body);
    }
}

TEST_F(LoginUITest, TheTokenRequestAndItsAcceptance)
{
    // The arguments map in order to token, zotoken, bPushId and chanal, with sid added.
    const ServiceRequest request = LoginUI::setToken("a1b2", "md5-of-token", "push-9", "zomarvik");
    EXPECT_EQ(request.module(), "LoginUI");
    EXPECT_EQ(request.method(), "setToken");
    EXPECT_EQ(postedBody(request.dictionary()),
              R"(PARAM={"bPushId":"push-9","chanal":"zomarvik","sid":"sid-7f3a","token":"a1b2",)"
              R"("zotoken":"md5-of-token"})");

    struct Row {
        const char* reply;
        bool accepted;
    };
    // Acceptance rests on body.State being 0 or "0", even under flag 2. A State of 1, null or
    // missing, no body and non-JSON text are all refusals.
    const std::vector<Row> rows = {
        {R"({"flag":1,"body":{"State":0}})", true},
        {R"({"flag":1,"body":{"State":"0"}})", true},
        {R"({"flag":2,"body":{"State":0}})", true},
        {R"({"flag":1,"body":{"State":1}})", false},
        {R"({"flag":1,"body":{"State":null}})", false},
        {R"({"flag":1,"body":{}})", false},
        {R"({"flag":1})", false},
        {"<html/>", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(LoginUI::readSetTokenAccepted(ServiceReply::parse(row.reply)), row.accepted) << row.reply;
}

}
