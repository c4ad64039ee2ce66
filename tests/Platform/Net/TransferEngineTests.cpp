#include "Net/TransferEngine.h"

#include "Foundation/RunLoop.h"
#include "Testing/TestEnvironment.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Far longer than any test may take: an engine that waited for its poll to
// end would fail the test instead of serving it.
constexpr std::chrono::milliseconds kPollLongerThanAnyTest = std::chrono::hours(1);
// How long, in real time, a request may take to reach the loopback server.
constexpr double kArrivalSeconds = 20;

// Writes down what the network thread reports and wakes the main loop, so
// that TestEnvironment::runUntil() sees it.
class RecordingObserver : public kit::TransferObserver {
public:
    void transferReceivedResponse(kit::HTTPURLResponse response) override
    {
        record("response " + std::to_string(response.statusCode()));
    }
    void transferReceivedData(kit::Bytes data) override { record("data " + std::string(data.begin(), data.end())); }
    void transferFinished() override { record("finish"); }
    void transferFailed(kit::Error) override { record("fail"); }

    std::vector<std::string> events() const
    {
        std::lock_guard lock(mutex_);
        return events_;
    }

    bool ended() const
    {
        const auto heard = events();
        return !heard.empty() && (heard.back() == "finish" || heard.back() == "fail");
    }

private:
    void record(std::string event)
    {
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
        }
        kit::RunLoop::main().wakeUp();
    }

    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

kit::URLRequest post(const std::string& url)
{
    kit::URLRequest request(url);
    request.setHTTPMethod("POST");
    const std::string body = "PARAM=(null)";
    request.setHTTPBody(kit::Bytes(body.begin(), body.end()));
    return request;
}

class TransferEngineTest : public ::testing::Test {
protected:
    kit::TestEnvironment env;
    ScriptedServer server;
    kit::TransferEngine engine{kPollLongerThanAnyTest};

    std::shared_ptr<RecordingObserver> start(const std::string& module, const std::string& method)
    {
        auto observer = std::make_shared<RecordingObserver>();
        engine.start(post(server.urlFor(module, method)), {10, 1024 * 1024}, observer);
        return observer;
    }
};

TEST_F(TransferEngineTest, ARequestHandedToTheSleepingEngineStartsAtOnce)
{
    server.reply("LoginUI", "Login", R"({"flag":1})");
    const auto first = start("LoginUI", "Login");
    ASSERT_TRUE(env.runUntil([&] { return first->ended(); }, kArrivalSeconds));
    // Nothing is left to move: the engine sleeps in its poll, for an hour
    // unless it is woken.

    const auto hold = server.replyHeld("AwardUI", "GetLimit", R"({"flag":1})");
    const auto second = start("AwardUI", "GetLimit");
    EXPECT_TRUE(env.runUntil([&] { return server.requestsFor("AwardUI", "GetLimit").size() == 1; }, kArrivalSeconds));
    EXPECT_TRUE(second->events().empty());

    hold->release();
    ASSERT_TRUE(env.runUntil([&] { return second->ended(); }, kArrivalSeconds));
    EXPECT_EQ(second->events(), (std::vector<std::string>{"response 200", R"(data {"flag":1})", "finish"}));
}

}
