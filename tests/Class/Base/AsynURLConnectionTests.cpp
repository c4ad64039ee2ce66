/*
 * Drives AsynURLConnection end to end against a ScriptedServer on the loopback address.
 * kit::TestEnvironment's virtual clock and run loop decide when time-outs fire and when blocks
 * run. Each success or fail block is recorded as one text in calls, in the order the blocks ran,
 * and tests compare the whole list, so an extra call fails as surely as a missing one. Most tests
 * script a reply for an endpoint, send, and then run the loop until enough calls have arrived.
 * fastForwardBy moves virtual time past a time-out to show what fires there and what does not.
 */
#include "Base/AsynURLConnection.h"
#include "Base/MultipartBody.h"
#include "Net/URLError.h"
#include "Testing/TestEnvironment.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The time-out in seconds the JSON requests ask for; rows move the virtual clock by one or three
// of these to reach or pass it.
constexpr long kTimeOutSeconds = 10;
// The body every scripted reply sends, so a success entry reads "success " followed by exactly
// this text.
constexpr const char* kReply = R"({"flag":1,"body":{"Info":"ok"}})";

// Builds an address on which nothing listens. A server is started only to learn a free loopback
// port and is destroyed before the address is built, so a request to it is refused at once.
std::string refusedURL()
{
    int port;
    {
        ScriptedServer closed;
        port = closed.port();
    }
    // Uses the same query as the Login endpoint the server scripts, so only the missing listener
    // makes the request fail.
    return "http://127.0.0.1:" + std::to_string(port) + "/index.php?d=api2&c=LoginUI&m=Login&IOS=ios";
}

// The members are public so that the rows of a table can drive the fixture.
class AsynURLConnectionTest : public ::testing::Test {
public:
    // Owns the virtual clock and the run loop that deliver the network events, the timers and the
    // blocks.
    kit::TestEnvironment env;
    ScriptedServer server;
    // "success <bytes>" or "fail <code>", in the order the blocks ran.
    std::vector<std::string> calls;
    // Keeps a held reply unanswered until the row calls release(); it lives on the fixture so it
    // outlasts the row's lambda.
    std::shared_ptr<ScriptedServer::Hold> hold;

    // The override is a static of URLConnection, so without this a test that shrinks the idle
    // interval and stops early would leave it shrunk for the tests after it.
    ~AsynURLConnectionTest() override { kit::URLConnection::setIdleIntervalOverrideForTesting(std::nullopt); }

    AsynURLConnection::SuccessBlock success()
    {
        // Captures this, so the block must not run after the fixture is gone; the bytes are kept
        // as text so rows can compare them with kReply directly.
        return [this](const kit::Bytes& data) { calls.push_back("success " + std::string(data.begin(), data.end())); };
    }

    AsynURLConnection::FailBlock fail()
    {
        return [this](const kit::Error& error) {
            // Any error the client reports as a time-out must also carry its time-out domain;
            // after that check only the code is recorded.
            if (AsynURLConnection::isTimeout(error)) {
                EXPECT_EQ(error.domain(), AsynURLConnection::kTimeoutErrorDomain);
            }
            calls.push_back("fail " + std::to_string(error.code()));
        };
    }

    // Sends an empty dictionary as the parameters. Rows drop the returned pointer, yet their
    // expected calls show the request still runs to its end.
    std::shared_ptr<AsynURLConnection> sendJSON(const std::string& url, long timeOut = kTimeOutSeconds)
    {
        return AsynURLConnection::requestWithURL(url, kit::Value::dictionary(), timeOut, success(), fail());
    }

    std::shared_ptr<AsynURLConnection> sendMultipart(const std::string& url, double timeOut = 40)
    {
        const std::string body = "\n--0xKhTmLbOuNdArY\n";
        // The third argument goes through as the text "unused"; the time-out given here is
        // replaced by kMultipartTimeoutSeconds, as a later test checks.
        return AsynURLConnection::requestWithURLToSendJSONL(url, MultipartBody::kBoundary, "unused",
                                                            kit::Bytes(body.begin(), body.end()), timeOut,
                                                            success(), fail());
    }

    void waitForCalls(std::size_t count, kit::Mode mode = kit::Mode::Default)
    {
        // Runs the loop until at least count blocks have run or the limit of 20 runs out. The
        // ASSERT returns only from this helper, so a row keeps going and its final EXPECT_EQ on
        // calls shows the difference.
        ASSERT_TRUE(env.runUntil([&] { return calls.size() >= count; }, 20, mode)) << "calls so far: " << calls.size();
    }

    void waitForRequest()
    {
        // Lets a row move the clock only once the server has the request, so the time-out is
        // counted from a request that is really in flight.
        ASSERT_TRUE(env.runUntil([&] { return server.requestCount() >= 1; }, 20));
    }
};

// One row of the event table: name labels failures through SCOPED_TRACE, run drives the fixture,
// and expected is the whole list of calls in order.
struct ClientCase {
    std::string name;
    std::function<void(AsynURLConnectionTest&)> run;
    std::vector<std::string> expected;
};

TEST_F(AsynURLConnectionTest, EventSequences)
{
    const std::string refused = refusedURL();
    const std::vector<ClientCase> cases{
        {"reply before the time-out",
         [](AsynURLConnectionTest& s) {
             s.server.reply("LoginUI", "Login", kReply);
             s.sendJSON(s.server.urlFor("LoginUI", "Login"));
             s.waitForCalls(1);
             // Three time-outs after the success add nothing, so a delivered reply leaves no
             // time-out behind.
             s.env.fastForwardBy(3 * kTimeOutSeconds);
         },
         {std::string("success ") + kReply}},
        {"no server: the platform's error and the 300 at once, nothing at the time-out",
         [&](AsynURLConnectionTest& s) {
             // Waiting does not move the virtual clock: both come before any time-out.
             s.sendJSON(refused);
             // The platform's error comes first and the client's 300 right after it; the
             // fast-forward then shows that the time-out adds no third call.
             s.waitForCalls(2);
             s.env.fastForwardBy(3 * kTimeOutSeconds);
         },
         {"fail " + std::to_string(kit::URLError::CannotConnectToHost), "fail 300"}},
        {"reply after the time-out still succeeds",
         [](AsynURLConnectionTest& s) {
             s.hold = s.server.replyHeld("QuenmoorUI", "GetList", kReply);
             s.sendJSON(s.server.urlFor("QuenmoorUI", "GetList"));
             s.waitForRequest();
             // Exactly one time-out passes while the reply is held, which gives "fail 300" first;
             // the reply released afterwards is still delivered, so a time-out does not end the
             // connection.
             s.env.fastForwardBy(kTimeOutSeconds);
             s.hold->release();
             s.waitForCalls(2);
         },
         {"fail 300", std::string("success ") + kReply}},
        {"two responses: only the last one's bytes",
         [](AsynURLConnectionTest& s) {
             // The server answers with a redirect carrying "moved" and then with kReply, and only
             // the bytes after the last response reach the success block.
             s.server.replyWithRedirect("AwardUI", "GetList", "moved", kReply);
             s.sendJSON(s.server.urlFor("AwardUI", "GetList"));
             s.waitForCalls(1);
         },
         {std::string("success ") + kReply}},
        {"an error page is a success",
         [](AsynURLConnectionTest& s) {
             ScriptedServer::Reply page;
             // A 500 status with an HTML body still reaches the success block, because the client
             // hands over the bytes whatever the status is.
             page.status = 500;
             page.body = "<html>Internal Server Error</html>";
             page.contentType = "text/html";
             s.server.enqueue("MyCenterUI", "Info", page);
             s.sendJSON(s.server.urlFor("MyCenterUI", "Info"));
             s.waitForCalls(1);
             s.env.fastForwardBy(3 * kTimeOutSeconds);
         },
         {"success <html>Internal Server Error</html>"}},
        {"dropped connection",
         [](AsynURLConnectionTest& s) {
             s.server.replyDroppingConnection("ActivityUI", "Sign");
             s.sendJSON(s.server.urlFor("ActivityUI", "Sign"));
             s.waitForCalls(1);
             // A lost connection ends like a refused one: the platform's code, then the 300, and
             // nothing more at the time-out.
             s.env.fastForwardBy(kTimeOutSeconds);
         },
         {"fail " + std::to_string(kit::URLError::NetworkConnectionLost), "fail 300"}},
        {"silent multipart: the layer's own error, never 300",
         [](AsynURLConnectionTest& s) {
             // The real idle interval shrinks from 10 s to 1 s; what the
             // request asks for is checked in its own test.
             kit::URLConnection::setIdleIntervalOverrideForTesting(1.0);
             // The reply is held, so the server never answers and only the network layer's idle
             // interval can end the request.
             s.hold = s.server.replyHeld("QuenmoorUI", "UpImg", kReply);
             s.sendMultipart(s.server.urlFor("QuenmoorUI", "UpImg"));
             // A hundred virtual seconds bring neither a 300 nor any other call for a multipart
             // request.
             s.env.fastForwardBy(100);
             EXPECT_TRUE(s.calls.empty());
             // Only running the loop lets the idle interval pass and bring the layer's TimedOut;
             // the last fast-forward shows that no 300 follows it.
             s.waitForCalls(1);
             s.env.fastForwardBy(100);
         },
         {"fail " + std::to_string(kit::URLError::TimedOut)}},
        {"multipart reply",
         [](AsynURLConnectionTest& s) {
             s.server.reply("QuenmoorUI", "UpImg", kReply);
             s.sendMultipart(s.server.urlFor("QuenmoorUI", "UpImg"));
             s.waitForCalls(1);
         },
         {std::string("success ") + kReply}},
    };
    // All rows share one fixture. calls is cleared for each row, but the server's scripts and hold
    // carry over, so a row scripts any reply it needs before it sends.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        calls.clear();
        row.run(*this);
        EXPECT_EQ(calls, row.expected);
        // Put back after every row so that a shrunk idle interval applies only to the row that set
        // it.
        kit::URLConnection::setIdleIntervalOverrideForTesting(std::nullopt);
    }
}

TEST_F(AsynURLConnectionTest, EachResponseStartsTheReplyAfresh)
{
    // The network layer drops a redirect's own body; a multipart stream or a
    // proxy can still deliver bytes between two responses.
    auto client = AsynURLConnection::create(success(), fail());
    // Serves only as the argument the client's handlers are called with.
    auto connection = kit::URLConnection::create(kit::URLRequest("http://127.0.0.1/index.php"), nullptr);
    const kit::HTTPURLResponse response(200, {}, "http://127.0.0.1/index.php");
    auto bytes = [](const std::string& text) { return kit::Bytes(text.begin(), text.end()); };

    // Bytes that come before the first response are dropped.
    client->connectionDidReceiveData(*connection, bytes("before any response "));
    client->connectionDidReceiveResponse(*connection, response);
    client->connectionDidReceiveData(*connection, bytes("first "));
    // Each response empties what was gathered, so "first " is lost when the second response
    // arrives.
    client->connectionDidReceiveResponse(*connection, response);
    client->connectionDidReceiveData(*connection, bytes("second"));
    client->connectionDidReceiveData(*connection, bytes(" part"));
    // Finishing hands over only what came after the last response: "second" followed by " part".
    client->connectionDidFinishLoading(*connection);

    EXPECT_EQ(calls, std::vector<std::string>{"success second part"});
}

TEST_F(AsynURLConnectionTest, MultipartTimeOutIsTenSecondsWhateverTheCallerPasses)
{
    // Whatever the caller passes (40, 1 or even 0), the request's interval is the same constant.
    for (double timeOut : {40.0, 1.0, 0.0}) {
        server.reply("QuenmoorUI", "UpImg", kReply);
        auto client = sendMultipart(server.urlFor("QuenmoorUI", "UpImg"), timeOut);
        ASSERT_TRUE(client);
        EXPECT_EQ(client->request()->timeoutInterval(), AsynURLConnection::kMultipartTimeoutSeconds);
        // Waits for this round's reply before the next round scripts and sends, so each round's
        // reply is counted once.
        waitForCalls(calls.size() + 1);
    }
    // A JSON request keeps the interval it is given; only multipart requests replace it.
    auto client = sendJSON(server.urlFor("LoginUI", "Login"), 25);
    EXPECT_EQ(client->request()->timeoutInterval(), 25);
}

TEST_F(AsynURLConnectionTest, WhileTrackingAJSONReplyArrivesButItsTimeOutWaits)
{
    server.reply("TaskHall", "List", kReply);
    sendJSON(server.urlFor("TaskHall", "List"));
    // In Tracking mode a JSON reply is still delivered.
    waitForCalls(1, kit::Mode::Tracking);
    EXPECT_EQ(calls, std::vector<std::string>{std::string("success ") + kReply});

    calls.clear();
    hold = server.replyHeld("TaskHall", "Slow", kReply);
    sendJSON(server.urlFor("TaskHall", "Slow"));
    // Three time-outs pass in Tracking mode with no call, because the JSON time-out fires only in
    // the default mode.
    env.fastForwardBy(3 * kTimeOutSeconds, kit::Mode::Tracking);
    EXPECT_TRUE(calls.empty());
    // Running the default mode fires the waiting time-out; the held reply never comes.
    env.runUntilIdle(kit::Mode::Default);
    EXPECT_EQ(calls, std::vector<std::string>{"fail 300"});
}

TEST_F(AsynURLConnectionTest, WhileTrackingAMultipartReplyWaitsForTheDefaultMode)
{
    server.reply("QuenmoorUI", "UpImg", kReply);
    auto client = sendMultipart(server.urlFor("QuenmoorUI", "UpImg"));
    // Keeps the connection while dropping the last local pointer to the client; the request
    // carries on and still calls the block.
    auto connection = client->connection();
    client.reset();

    // The transfer completes in Tracking mode, yet running that mode until idle delivers nothing;
    // the multipart reply reaches the blocks only in the default mode.
    ASSERT_TRUE(env.runUntil([&] { return connection->hasCompletedTransfer(); }, 20, kit::Mode::Tracking));
    env.runUntilIdle(kit::Mode::Tracking);
    EXPECT_TRUE(calls.empty());

    env.runUntilIdle(kit::Mode::Default);
    EXPECT_EQ(calls, std::vector<std::string>{std::string("success ") + kReply});
}

TEST_F(AsynURLConnectionTest, JSONRequestCarriesOnlyTheParamBody)
{
    server.reply("LoginUI", "Login", kReply);
    server.reply("QuenmoorUI", "Track", kReply);
    kit::Value request = kit::Value::dictionary();
    request.set("sid", "a1b2");
    request.set("Tid", 7);
    request.set("name", "小明 \"M\"");

    AsynURLConnection::requestWithURL(server.urlFor("LoginUI", "Login"), request, kTimeOutSeconds, success(), fail());
    AsynURLConnection::requestWithURL(server.urlFor("QuenmoorUI", "Track"), kit::Value(), kTimeOutSeconds, success(),
                                      fail());
    waitForCalls(2);

    auto login = server.requestsFor("LoginUI", "Login").at(0);
    EXPECT_EQ(login.method, "POST");
    EXPECT_EQ(login.query, "d=api2&c=LoginUI&m=Login&IOS=ios");
    // The body is PARAM= followed by the JSON text with no URL encoding, the keys in byte order
    // (Tid, name, sid) and the quotes inside the name escaped.
    EXPECT_EQ(login.body, R"(PARAM={"Tid":7,"name":"小明 \"M\"","sid":"a1b2"})");
    // Content-Length counts bytes, so each multi-byte character of the name counts as more than
    // one.
    EXPECT_EQ(login.header("Content-Length"), std::to_string(login.body.size()));
    EXPECT_FALSE(login.header("Content-Type"));
    EXPECT_FALSE(login.header("Expect"));
    // An absent Value is written as (null), not as JSON null.
    EXPECT_EQ(server.requestsFor("QuenmoorUI", "Track").at(0).body, "PARAM=(null)");
}

TEST_F(AsynURLConnectionTest, MultipartRequestCarriesTheCallersBytes)
{
    server.reply("MyCenterUI", "UpHead", kReply);
    // Builds a real multipart body: one parameter slot filled with "s1" and one image whose bytes
    // include 0x00 and 0xFF.
    const kit::Bytes body = MultipartBody::build(kit::Value::dictionary(), R"({"sid":"%@"})", {"s1"},
                                                 {kit::Bytes{0xFF, 0xD8, 0x00, 0xFF, 0xD9}}, ImagePartNaming::Plain);

    AsynURLConnection::requestWithURLToSendJSONL(server.urlFor("MyCenterUI", "UpHead"), MultipartBody::kBoundary,
                                                 "unused", body, 40, success(), fail());
    waitForCalls(1);

    auto received = server.requestsFor("MyCenterUI", "UpHead").at(0);
    EXPECT_EQ(received.bodyBytes(), body);
    // The boundary follows a semicolon with no space.
    EXPECT_EQ(received.header("Content-Type"), "multipart/form-data;boundary=0xKhTmLbOuNdArY");
    EXPECT_FALSE(received.header("Expect"));
}

TEST_F(AsynURLConnectionTest, NoConnectionMeansNoTimerAndNoBlocks)
{
    // A text that is no address and an ftp address both give no client.
    EXPECT_FALSE(sendJSON("not an address"));
    EXPECT_FALSE(sendMultipart("ftp://127.0.0.1/upload"));
    // With no connection no time-out is set, so three time-outs later still no block has run.
    env.fastForwardBy(3 * kTimeOutSeconds);
    EXPECT_TRUE(calls.empty());
}

TEST_F(AsynURLConnectionTest, ClientAndWhatItsBlocksHoldGoAwayWhenTheRequestHasEnded)
{
    // Both blocks capture this pointer; once the test's own copy is reset, only the blocks keep it
    // alive.
    auto screen = std::make_shared<int>(0);
    std::weak_ptr<int> watchedScreen = screen;
    server.reply("LoginUI", "Login", kReply);
    std::weak_ptr<AsynURLConnection> client = AsynURLConnection::requestWithURL(
        server.urlFor("LoginUI", "Login"), kit::Value(), kTimeOutSeconds,
        [screen](const kit::Bytes&) { ++*screen; }, [screen](const kit::Error&) { ++*screen; });
    screen.reset();

    // The pointer expiring shows the blocks were released after the request ended, and the expired
    // client shows nothing else still holds the client.
    ASSERT_TRUE(env.runUntil([&] { return watchedScreen.expired(); }));
    EXPECT_TRUE(client.expired());
}

TEST_F(AsynURLConnectionTest, AReplyLongerThanTheLimitFailsInsteadOfFillingTheMemory)
{
    // The reply is longer than kMaxReplyBytes by its JSON wrapper alone.
    const std::string huge = R"({"flag":1,"body":{"Text":")" + std::string(AsynURLConnection::kMaxReplyBytes, 'x') + "\"}}";
    server.reply("ActivityUI", "GetActList", huge);
    server.reply("LoginUI", "Login", kReply);

    sendJSON(server.urlFor("ActivityUI", "GetActList"));
    // Both requests are in flight together, so the counts below do not depend on which one
    // finishes first.
    sendJSON(server.urlFor("LoginUI", "Login"));
    waitForCalls(2);

    EXPECT_EQ(std::count(calls.begin(), calls.end(), "fail " + std::to_string(kit::URLError::DataLengthExceedsMaximum)), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("success ") + kReply), 1);
}

}
