// Airplane mode: the host watch reports no connection at once and its real
// flags again when the mode ends, and transfers fail at once while it is on.

#include "Net/AirplaneMode.h"
#include "Net/AirplaneModeReachability.h"
#include "Net/URLConnection.h"
#include "Net/URLError.h"
#include "Net/URLReader.h"
#include "Testing/ApplicationTestScope.h"
#include "Testing/FakeReachabilityNetwork.h"
#include "Testing/TestEnvironment.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Records what a connection reports, so a refused transfer can be shown to fail without any
// response.
class FailureRecorder : public kit::URLConnectionDelegate {
public:
    void connectionDidReceiveResponse(kit::URLConnection&, const kit::HTTPURLResponse&) override { ++responses; }
    void connectionDidFinishLoading(kit::URLConnection&) override { finished = true; }
    void connectionDidFailWithError(kit::URLConnection&, const kit::Error& failure) override { error = failure; }

    int responses = 0;
    bool finished = false;
    std::optional<kit::Error> error;
};

// Each test gets its own environment and application scope, built in this order and torn down in
// reverse.
class AirplaneModeTest : public ::testing::Test {
protected:
    kit::TestEnvironment env;
    kit::ApplicationTestScope scope;
};

TEST_F(AirplaneModeTest, TheWatchReportsNoConnectionWhileOnAndItsOwnFlagsAfter)
{
    kit::FakeReachabilityNetwork network(kit::kReachabilityFlagReachable);
    auto watch = kit::AirplaneModeReachability::wrap(kit::Reachability::forTarget("127.0.0.1"));
    std::vector<kit::ReachabilityFlags> reports;
    watch->startNotifier([&](kit::ReachabilityFlags flags) { reports.push_back(flags); });
    // Lets the first report, the network's reachable flag, arrive before airplane mode changes
    // anything.
    env.runUntilIdle();

    kit::AirplaneMode::setOn(true);
    // flags() answers zero straight away, before any queued report has run.
    EXPECT_EQ(watch->flags(), kit::ReachabilityFlags{0}) << "read at once";
    env.runUntilIdle();
    // A network change while the mode is on goes unreported, because what the watch shows stays
    // zero.
    network.setFlags(kit::kReachabilityFlagReachable | kit::kReachabilityFlagIsDirect);
    env.runUntilIdle();
    // Turning the mode on again changes nothing that is seen, so it brings no report.
    kit::AirplaneMode::setOn(true);
    env.runUntilIdle();
    kit::AirplaneMode::setOn(false);
    env.runUntilIdle();

    const kit::ReachabilityFlags after = kit::kReachabilityFlagReachable | kit::kReachabilityFlagIsDirect;
    // Three reports in all: at start, at the switch on, and when the mode ends and reveals the
    // flags the network changed to meanwhile.
    EXPECT_EQ(reports, (std::vector<kit::ReachabilityFlags>{kit::kReachabilityFlagReachable, 0, after}))
        << "one report a change of what is seen";
}

TEST_F(AirplaneModeTest, AWatchStartedWhileOnReportsNoConnection)
{
    kit::FakeReachabilityNetwork network(kit::kReachabilityFlagReachable);
    // Turned on before the watch exists, so the watch's very first report is already zero.
    kit::AirplaneMode::setOn(true);
    auto watch = kit::AirplaneModeReachability::wrap(kit::Reachability::forTarget("127.0.0.1"));
    std::vector<kit::ReachabilityFlags> reports;
    watch->startNotifier([&](kit::ReachabilityFlags flags) { reports.push_back(flags); });
    env.runUntilIdle();
    EXPECT_EQ(reports, (std::vector<kit::ReachabilityFlags>{0}));
}

TEST_F(AirplaneModeTest, TransfersFailAtOnceWhileOnAndWorkAfter)
{
    ScriptedServer server;
    server.reply("LoginUI", "Login", R"({"flag":1})");
    kit::AirplaneMode::setOn(true);

    auto delegate = std::make_shared<FailureRecorder>();
    kit::URLRequest request(server.urlFor("LoginUI", "Login"), 10);
    request.setHTTPMethod("POST");
    auto connection = kit::URLConnection::create(request, delegate);
    connection->scheduleInRunLoop(kit::RunLoop::main(), kit::Mode::Default);
    connection->start();
    // The failure still comes through the delegate on the run loop, within the limit given to
    // runUntil.
    ASSERT_TRUE(env.runUntil([&] { return delegate->error.has_value(); }, 5));
    EXPECT_EQ(delegate->error->code(), kit::URLError::NotConnectedToInternet);
    EXPECT_EQ(delegate->responses, 0);
    // The synchronous reader fails in the same way.
    EXPECT_FALSE(kit::URLReader::read(server.urlFor("LoginUI", "Login"), 5, 1024));
    // An empty request list on the server means the refusal happened before anything was sent.
    EXPECT_TRUE(server.requests().empty()) << "nothing left the device";

    kit::AirplaneMode::setOn(false);
    // Once the mode ends, the same read succeeds against the same scripted reply.
    EXPECT_TRUE(kit::URLReader::read(server.urlFor("LoginUI", "Login"), 5, 1024));
}

}
