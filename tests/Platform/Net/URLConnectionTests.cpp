/*
 * Exercises kit::URLConnection end to end against loopback servers: what its delegate hears and in
 * what order, what the server receives, which run-loop modes deliver events, how errors are coded,
 * and how cancelling and the process-wide tally of connections under way behave. The fixture's
 * load() creates a connection, schedules it on the main run loop in a mode and starts it.
 * waitForEnd() then runs that loop through TestEnvironment until the RecordingDelegate's last
 * event is "finish" or "fail". ScriptedServer scripts JSON replies, redirects, held replies and
 * dropped connections, while RawResponseServer sends fixed bytes exactly as given.
 */
#include "Net/URLConnection.h"

#include "Foundation/Progress.h"
#include "Net/URLError.h"
#include "Testing/TestEnvironment.h"
#include "support/RawResponseServer.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes every event it hears as one line of a log.
class RecordingDelegate : public kit::URLConnectionDelegate {
public:
    // One entry per event, in order; consecutive data chunks share a single entry.
    std::vector<std::string> events;
    // Set only when a failure is reported, holding the last error given.
    std::optional<kit::Error> error;

    void connectionDidReceiveResponse(kit::URLConnection&, const kit::HTTPURLResponse& response) override
    {
        events.push_back("response " + std::to_string(response.statusCode()));
    }
    void connectionDidReceiveData(kit::URLConnection&, const kit::Bytes& data) override
    {
        // Chunks are merged so that the log does not depend on how the reply was split into reads:
        // "o" then "k" become one entry, "data ok".
        if (!events.empty() && events.back().starts_with("data "))
            events.back().append(data.begin(), data.end());
        else
            events.push_back("data " + std::string(data.begin(), data.end()));
    }
    void connectionDidFinishLoading(kit::URLConnection&) override { events.push_back("finish"); }
    void connectionDidFailWithError(kit::URLConnection&, const kit::Error& failure) override
    {
        events.push_back("fail");
        error = failure;
    }

    // True once the last event logged is a terminal one; an empty log has not ended.
    bool ended() const { return !events.empty() && (events.back() == "finish" || events.back() == "fail"); }
};

// timeoutSeconds goes to the request itself; SilenceEndsWithTheIdleTimeOutNeverCode300 passes 1 to
// make a silent server time out quickly.
kit::URLRequest post(const std::string& url, const std::string& body, double timeoutSeconds = 10)
{
    kit::URLRequest request(url, timeoutSeconds);
    request.setHTTPMethod("POST");
    request.setHTTPBody(kit::Bytes(body.begin(), body.end()));
    return request;
}

class URLConnectionTest : public ::testing::Test {
protected:
    kit::TestEnvironment env;
    ScriptedServer server;
    // Held by shared_ptr so that a check can swap in a fresh delegate, or drop its own reference
    // and watch whether the connection still keeps one.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();

    std::shared_ptr<kit::URLConnection> load(kit::URLRequest request, kit::Mode mode = kit::Mode::Default)
    {
        // create() gives an empty pointer for URLs it refuses, as OnlyHttpAndHttpsMakeAConnection
        // shows.
        auto connection = kit::URLConnection::create(std::move(request), delegate);
        EXPECT_TRUE(connection);
        // The connection is scheduled in the given mode before it starts; its events reach the
        // delegate only while the main loop runs in a mode that covers this one.
        connection->scheduleInRunLoop(kit::RunLoop::main(), mode);
        connection->start();
        return connection;
    }

    void waitForEnd(kit::Mode mode = kit::Mode::Default)
    {
        // Waits for at most 20 seconds of real time; an ASSERT inside a helper only returns from
        // the helper, so callers keep running after a timeout.
        ASSERT_TRUE(env.runUntil([&] { return delegate->ended(); }, 20, mode));
    }
};

TEST_F(URLConnectionTest, PostsExactlyTheBodyWithoutExpectOrContentType)
{
    // libcurl would ask for "100-continue" before a body this large.
    const std::string body = "PARAM=" + std::string(2 * 1024 * 1024, 'x');
    server.reply("LoginUI", "Login", R"({"flag":1})");

    // Delivery is checked through the delegate's log, so the returned connection is not kept here.
    load(post(server.urlFor("LoginUI", "Login"), body));
    waitForEnd();

    EXPECT_EQ(delegate->events, (std::vector<std::string>{"response 200", R"(data {"flag":1})", "finish"}));
    // at(0) throws if no request reached the server, rather than reading past an empty list.
    auto received = server.requestsFor("LoginUI", "Login").at(0);
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.body, body);
    // The length must be the exact body size: 6 bytes of "PARAM=" plus 2 * 1024 * 1024 bytes of
    // 'x'.
    EXPECT_EQ(received.header("Content-Length"), std::to_string(body.size()));
    // header() gives an empty optional when the client sent no such header.
    EXPECT_FALSE(received.header("Expect"));
    EXPECT_FALSE(received.header("Content-Type"));
}

TEST_F(URLConnectionTest, RedirectIsAResponseOfItsOwnAndTurnsPostIntoGet)
{
    server.replyWithRedirect("OtherUI", "Moved", "first", R"({"flag":1,"leg":2})");

    load(post(server.urlFor("OtherUI", "Moved"), "PARAM=(null)"));
    waitForEnd();

    // The 302 is reported as a response of its own, then the 200; data comes only from the final
    // reply.
    EXPECT_EQ(delegate->events,
              (std::vector<std::string>{"response 302", "response 200", R"(data {"flag":1,"leg":2})", "finish"}));
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].body, "");
}

TEST_F(URLConnectionTest, InformationalResponseIsNotAResponse)
{
    // The 103 interim response and its Link header come first; only the final 200 may produce a
    // response event.
    RawResponseServer raw("HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload\r\n\r\n"
                          "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX-Final: yes\r\n\r\nok");

    load(post(raw.url("/index.php"), "PARAM=(null)"));
    waitForEnd();

    EXPECT_EQ(delegate->events, (std::vector<std::string>{"response 200", "data ok", "finish"}));
}

TEST_F(URLConnectionTest, AReplyReadAtOnceReachesTheDelegateInOneTurn)
{
    // One write: the head, the body and the end reach the client together.
    RawResponseServer raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    // The counter is shared with the hook lambda and atomic, so it can be counted apart from the
    // loop's own work and read once the loop is done.
    const auto wakes = std::make_shared<std::atomic<int>>(0);
    kit::RunLoop::main().setWakeHook([wakes] { ++*wakes; });
    load(post(raw.url("/index.php"), "PARAM=(null)"));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int turnsThatDelivered = 0;
    // waitForPost blocks until something is posted or the deadline passes; runMode with now as its
    // limit then runs one turn without waiting, and a turn counts only if the log grew during it.
    while (!delegate->ended() && kit::RunLoop::main().waitForPost(kit::Mode::Default, deadline)) {
        const std::size_t heardBefore = delegate->events.size();
        kit::RunLoop::main().runMode(kit::Mode::Default, kit::Clock::now());
        if (delegate->events.size() != heardBefore)
            ++turnsThatDelivered;
    }

    EXPECT_EQ(delegate->events, (std::vector<std::string>{"response 200", "data ok", "finish"}));
    // A reply that arrived in one read must reach the delegate in a single turn, with all three
    // events together.
    EXPECT_EQ(turnsThatDelivered, 1);
    // One block carried the whole reply: the loop was woken for it and, at
    // most, once more to say that the transfer has completed.
    EXPECT_LE(*wakes, 2);
    // The hook is removed so that later checks run the main loop without it.
    kit::RunLoop::main().setWakeHook({});
}

TEST_F(URLConnectionTest, SilenceEndsWithTheIdleTimeOutNeverCode300)
{
    // A held reply is one the server has received but answers only once release() is called.
    auto hold = server.replyHeld("QuenmoorUI", "Slow", R"({"flag":1})");

    load(post(server.urlFor("QuenmoorUI", "Slow"), "PARAM=(null)", 1));
    waitForEnd();
    // The hold is released only after the failure was heard, so the server never answered within
    // the 1-second timeout.
    hold->release();

    // No response event comes before the failure: the silent server sent nothing at all.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"fail"}));
    EXPECT_EQ(delegate->error->domain(), kit::URLError::kDomain);
    // The error is URLError's TimedOut in URLError's own domain, not status 300.
    EXPECT_EQ(delegate->error->code(), kit::URLError::TimedOut);
}

TEST_F(URLConnectionTest, TransportErrorsCarryThePlatformsCodes)
{
    struct Case {
        std::string name;
        std::function<std::string(ScriptedServer&)> prepare;
        std::vector<std::string> events;
        int code;
    };
    // Each row prepares a URL on the shared server and names the events and URLError code it must
    // produce.
    const std::vector<Case> cases{
        {"refused",
         [](ScriptedServer&) {
             // A server is made and destroyed only to learn a port that nothing then listens on,
             // so connecting to it is refused.
             int port;
             {
                 ScriptedServer closed;
                 port = closed.port();
             }
             return "http://127.0.0.1:" + std::to_string(port) + "/index.php";
         },
         {"fail"},
         kit::URLError::CannotConnectToHost},
        {"dropped",
         [](ScriptedServer& s) {
             // The server sends a 200 and then drops the connection, so the response event comes
             // before the failure, with NetworkConnectionLost.
             s.replyDroppingConnection("MyCenterUI", "Drop");
             return s.urlFor("MyCenterUI", "Drop");
         },
         {"response 200", "fail"},
         kit::URLError::NetworkConnectionLost},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh delegate, because load() hands the fixture's current delegate to
        // the connection.
        delegate = std::make_shared<RecordingDelegate>();
        load(post(row.prepare(server), "PARAM=(null)"));
        waitForEnd();
        EXPECT_EQ(delegate->events, row.events);
        ASSERT_TRUE(delegate->error);
        EXPECT_EQ(delegate->error->code(), row.code);
        // Whatever the transport error, its code must never be 300.
        EXPECT_NE(delegate->error->code(), 300);
    }
}

TEST_F(URLConnectionTest, DefaultModeConnectionWaitsWhileTracking)
{
    server.reply("AwardUI", "List", R"({"flag":1})");
    auto connection = load(post(server.urlFor("AwardUI", "List"), "PARAM=(null)"), kit::Mode::Default);

    // The loop runs in Tracking mode only until the network side has completed the transfer;
    // hasCompletedTransfer() can be true before the delegate has heard anything.
    ASSERT_TRUE(env.runUntil([&] { return connection->hasCompletedTransfer(); }, 20, kit::Mode::Tracking));
    // Even with Tracking-mode work drained, a connection scheduled in Default mode has delivered
    // nothing.
    env.runUntilIdle(kit::Mode::Tracking);
    EXPECT_TRUE(delegate->events.empty());

    // Running the loop in Default mode then delivers all three events at once.
    env.runUntilIdle(kit::Mode::Default);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"response 200", R"(data {"flag":1})", "finish"}));
}

TEST_F(URLConnectionTest, CommonModeConnectionIsServedWhileTracking)
{
    server.reply("AwardUI", "List", R"({"flag":1})");
    // Common mode covers Tracking, so the same wait in Tracking mode now gets every event.
    load(post(server.urlFor("AwardUI", "List"), "PARAM=(null)"), kit::Mode::Common);

    waitForEnd(kit::Mode::Tracking);
    EXPECT_EQ(delegate->events.back(), "finish");
}

TEST_F(URLConnectionTest, CancelledConnectionTellsNothingAndLetsItsDelegateGo)
{
    auto hold = server.replyHeld("AwardUI", "List", R"({"flag":1})");
    // The weak pointer shows, once the check drops its own reference, whether anything else still
    // holds the delegate.
    std::weak_ptr<RecordingDelegate> watched = delegate;
    auto connection = load(post(server.urlFor("AwardUI", "List"), "PARAM=(null)"));
    // The check waits until the request has reached the server, so the cancel hits a transfer
    // already running.
    ASSERT_TRUE(env.runUntil([&] { return server.requestCount() == 1; }));

    // Cancelling before the release means the reply arrives only after the connection was
    // cancelled.
    connection->cancel();
    hold->release();
    delegate.reset();
    // After the cancel and the check's own reset, nothing keeps the delegate alive.
    EXPECT_TRUE(watched.expired());
    // Draining the loop afterwards must run without reaching the delegate, which is already gone.
    env.runUntilIdle();
}

TEST_F(URLConnectionTest, AConnectionIsUnderWayUntilItsLastEventReachedTheDelegate)
{
    // The tally is process-wide, so every comparison is made against the value seen before this
    // check began.
    const std::size_t before = kit::URLConnection::connectionsUnderWay();
    auto hold = server.replyHeld("AwardUI", "List", R"({"flag":1})");
    auto held = load(post(server.urlFor("AwardUI", "List"), "PARAM=(null)"));
    auto cancelled = load(post(server.urlFor("AwardUI", "Gone"), "PARAM=(null)"));
    // Each started connection is counted from the moment start() returns.
    EXPECT_EQ(kit::URLConnection::connectionsUnderWay(), before + 2);
    cancelled->cancel();
    // A cancel takes the connection off the tally at once, without running the loop.
    EXPECT_EQ(kit::URLConnection::connectionsUnderWay(), before + 1);

    ASSERT_TRUE(env.runUntil([&] { return server.requestsFor("AwardUI", "List").size() == 1; }));
    // The request has arrived but no reply has, so the held connection still counts.
    EXPECT_EQ(kit::URLConnection::connectionsUnderWay(), before + 1) << "the held reply has not come";
    hold->release();
    waitForEnd();
    // The tally drops back only after the final event has been delivered through the loop.
    EXPECT_EQ(kit::URLConnection::connectionsUnderWay(), before);
}

// Whether the process's work under way lists a load of `url` by `method`.
bool listedUnderWay(const std::string& method, const std::string& url)
{
    // Each entry reads "METHOD URL for ..."; a match on that prefix finds one connection's load.
    const auto underWay = kit::Progress::underWay();
    return std::any_of(underWay.begin(), underWay.end(),
                       [&](const std::string& line) { return line.starts_with(method + " " + url + " for "); });
}

// A wait that follows progress sees a connection as work under way until
// its end, and its reply's arrival as a movement.
TEST_F(URLConnectionTest, AConnectionIsWorkUnderWayAndItsReplyAMovement)
{
    auto hold = server.replyHeld("AwardUI", "List", R"({"flag":1})");
    const std::string listURL = server.urlFor("AwardUI", "List");
    const std::string goneURL = server.urlFor("AwardUI", "Gone");
    auto held = load(post(listURL, "PARAM=(null)"));
    auto cancelled = load(post(goneURL, "PARAM=(null)"));
    EXPECT_TRUE(listedUnderWay("POST", listURL));
    cancelled->cancel();
    // A cancelled connection leaves the list at once.
    EXPECT_FALSE(listedUnderWay("POST", goneURL));

    ASSERT_TRUE(env.runUntil([&] { return server.requestsFor("AwardUI", "List").size() == 1; }));
    // Snapshot of the progress count, taken before the reply can arrive.
    const auto beforeReply = kit::Progress::count();
    hold->release();
    // Waiting without running the loop: the reply has arrived, and no event
    // of it has reached the delegate.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // waitForPost only waits for something to be posted without running the loop; each wait must
    // succeed before the 60-second bound while the transfer completes.
    while (!held->hasCompletedTransfer())
        ASSERT_TRUE(kit::RunLoop::main().waitForPost(kit::Mode::Default, bound)) << "no reply came";
    // The reply's arrival alone has moved the progress count.
    EXPECT_NE(kit::Progress::count(), beforeReply);
    // The loop was never run, so nothing has reached the delegate yet.
    EXPECT_TRUE(delegate->events.empty());
    waitForEnd();
    // Once the last event was delivered, the load is gone from the list.
    EXPECT_FALSE(listedUnderWay("POST", listURL));
}

TEST_F(URLConnectionTest, OnlyHttpAndHttpsMakeAConnection)
{
    // Other schemes, unparsable text and an empty string are all refused.
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "not a url", ""})
        EXPECT_FALSE(kit::URLConnection::create(kit::URLRequest(url), delegate)) << url;
    // An https URL gives a connection; nothing is started and nothing is sent here.
    EXPECT_TRUE(kit::URLConnection::create(kit::URLRequest("https://example.org/index.php"), delegate));
}

}
