// The HTTP front against clients that try to wear it down: connections that
// trickle their headers, sit idle or stall mid-body must neither hold up a
// normal client nor outlive their deadlines; oversized and content-coded
// bodies are refused without the service's memory growing; malformed framing
// is refused and ends the connection; bodies beyond their address's share
// or the service's budget are refused at once, and one address cannot take
// every connection, nor can a few addresses, or many, keep another out.
// The server runs in real time on its own threads; the waits here are the
// attacks' own pacing and the deadlines they run into.

#include "RawClient.h"
#include "ServiceHarness.h"
#include "support/HeapBytes.h"
#include "support/ResidentBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using service::ErrorCode;
using service_test::RawClient;
using service_test::ServiceHarness;
using service_test::repliesIn;

constexpr auto kPromptAnswer = 1s;
constexpr auto kShortDeadline = 2s;
// Past a deadline, how long the service may take to act on it.
constexpr auto kDeadlineSlack = 2s;
// A body's rate is counted over windows this long; one that stalls is
// ended within two of them.
constexpr auto kShortRateWindow = 1s;
constexpr auto kStalledBodyEnded = 2 * kShortRateWindow + kDeadlineSlack;
constexpr std::size_t kMiB = 1024 * 1024;
// What the service's memory may grow by while refusing a body far larger.
constexpr std::size_t kMemoryGrowthBound = 48 * kMiB;

const std::string kTarget = "/index.php?d=api2&c=LoginUI&m=Scene&IOS=ios";
const std::string kSceneRequest = "POST " + kTarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 12\r\n\r\nPARAM=(null)";

std::chrono::steady_clock::duration timeOfANormalRequest(const ServiceHarness& harness)
{
    auto started = std::chrono::steady_clock::now();
    auto reply = harness.post("LoginUI", "Scene", "PARAM=(null)").json();
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(reply["message"], static_cast<int>(ErrorCode::SessionInvalid)) << reply.dump();
    return took;
}

// A chunked plain body "PARAM=(null)" followed by blanks, `chunks` chunks
// of `chunkBytes` bytes each (the first carrying the text), and the last chunk.
std::string chunksOf(std::size_t chunkBytes, std::size_t chunks)
{
    std::string body = "PARAM=(null)";
    body.resize(chunkBytes * chunks, ' ');
    std::string framed;
    for (std::size_t start = 0; start < body.size(); start += chunkBytes) {
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", chunkBytes);
        framed += size + body.substr(start, chunkBytes) + "\r\n";
    }
    return framed + "0\r\n\r\n";
}

// A body of `count` chunks of one byte each: six bytes of framing for each
// byte of the body.
std::string tinyChunks(std::size_t count)
{
    std::string framed;
    for (std::size_t index = 0; index < count; ++index)
        framed += "1\r\na\r\n";
    return framed + "0\r\n\r\n";
}

std::vector<std::unique_ptr<RawClient>> connect(int port, std::size_t count)
{
    std::vector<std::unique_ptr<RawClient>> clients;
    for (std::size_t i = 0; i < count; ++i)
        clients.push_back(std::make_unique<RawClient>(port));
    return clients;
}

// Whether `reached` holds of the service while nothing else is sent, looked
// at until the deadline of a request.
bool serviceReaches(const std::function<bool()>& reached)
{
    constexpr auto kLookEvery = 10ms;
    const auto deadline = std::chrono::steady_clock::now() + kShortDeadline;
    while (!reached()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(kLookEvery);
    }
    return true;
}

// Each client must get one failure reply with `status` and `code`, then the close.
void expectRefusedAndClosed(std::vector<std::unique_ptr<RawClient>>& clients, std::chrono::milliseconds wait,
    int status, ErrorCode code)
{
    for (auto& client : clients) {
        auto bytes = client->bytesUntilClosed(wait);
        ASSERT_TRUE(bytes) << "still open";
        auto replies = repliesIn(*bytes);
        ASSERT_EQ(replies.size(), 1u) << *bytes;
        EXPECT_EQ(replies[0].status, status);
        EXPECT_EQ(replies[0].json()["message"], static_cast<int>(code)) << replies[0].body;
    }
}

TEST(HostileClients, TrickledHeadersNeitherHoldUpOthersNorOutliveTheDeadline)
{
    constexpr std::size_t kTricklers = 64;
    constexpr int kTrickleSeconds = 3;
    ServiceHarness harness;
    harness.config().requestDeadline = kShortDeadline;
    harness.start();

    auto tricklers = connect(harness.port(), kTricklers);
    for (auto& client : tricklers)
        client->send(kSceneRequest.substr(0, 1));
    // The attack: one more header byte a second on every connection.
    for (int second = 1; second <= kTrickleSeconds; ++second) {
        std::this_thread::sleep_for(1s);
        for (auto& client : tricklers)
            client->send(kSceneRequest.substr(static_cast<std::size_t>(second), 1));
        if (second == 1) {
            EXPECT_LT(timeOfANormalRequest(harness), kPromptAnswer);
        }
    }

    expectRefusedAndClosed(tricklers, kDeadlineSlack, 408, ErrorCode::RequestTimeout);
}

TEST(HostileClients, IdleConnectionsDoNotHoldUpOthers)
{
    constexpr std::size_t kIdlers = 500;
    ServiceHarness harness;
    // All from the one address the normal request comes from too.
    harness.config().connectionsPerAddress = kIdlers + 1;
    harness.start();

    auto idlers = connect(harness.port(), kIdlers);

    EXPECT_LT(timeOfANormalRequest(harness), kPromptAnswer);
    // The idle ones are still served when they do speak.
    ASSERT_TRUE(idlers.back()->send(kSceneRequest));
    EXPECT_EQ(repliesIn(idlers.back()->receiveReply()).at(0).status, 200);
}

TEST(HostileClients, BodiesStalledMidwayNeitherHoldUpOthersNorTheirAnnouncedMemory)
{
    constexpr std::size_t kStallers = 50;
    constexpr std::size_t kAnnouncedBytes = 16000000;
    ServiceHarness harness;
    harness.config().requestDeadline = kShortDeadline;
    harness.config().bodyRateWindow = kShortRateWindow;
    harness.start();
    const std::string stalledBody = "POST " + kTarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
        + std::to_string(kAnnouncedBytes) + "\r\n\r\nPARAM={\"a\"";
    auto stall = [&] {
        auto stallers = connect(harness.port(), kStallers);
        for (auto& client : stallers)
            client->send(stalledBody);
        return stallers;
    };
    // What the heap hands out, not the address space: reserving a body's
    // announced length takes it from the heap whether or not it is touched,
    // while the arenas a thread's first allocation maps are not the bodies'.
    auto heapBefore = heapBytes();

    auto stallers = stall();

    EXPECT_LT(timeOfANormalRequest(harness), kPromptAnswer);
    EXPECT_LT(heapBytes(), heapBefore + kMemoryGrowthBound);
    expectRefusedAndClosed(stallers, kStalledBodyEnded, 408, ErrorCode::RequestTimeout);
}

TEST(HostileClients, BodiesBeyondTheirRoomAreRefusedAtOnceAndOrdinaryRequestsServed)
{
    constexpr std::size_t kKiB = 1024;
    constexpr std::size_t kAnnouncedBytes = kMiB;
    struct Body {
        const char* address;
        std::size_t announced;
        // What of it is sent before it stalls.
        std::size_t sent;
    };
    struct Case {
        const char* name;
        std::size_t budgetBytes;
        std::size_t shareBytes;
        // Stalled bodies, admitted, that leave no room for the next.
        std::vector<Body> admitted;
        Body beyond;
    };
    const Case cases[] {
        { "one address past its share", 8 * kMiB, kMiB, { { "127.0.0.2", kAnnouncedBytes, 600 * kKiB } },
            { "127.0.0.2", kAnnouncedBytes, 600 * kKiB } },
        { "a body announced beyond its address's share", 8 * kMiB, kMiB, {}, { "127.0.0.2", kMiB + 1, 0 } },
        // A body may hold up to twice what has arrived of it, never more
        // than it announced.
        { "large bodies past the budget's room for them", 3 * kMiB, 2 * kMiB,
            { { "127.0.0.2", kAnnouncedBytes, kAnnouncedBytes - 1 }, { "127.0.0.3", kAnnouncedBytes, kAnnouncedBytes - 1 } },
            { "127.0.0.4", kAnnouncedBytes, 900 * kKiB } },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ServiceHarness harness;
        harness.config().requestDeadline = kShortDeadline;
        harness.config().bodyRateWindow = kShortRateWindow;
        harness.config().bodyBudgetBytes = row.budgetBytes;
        harness.config().bodyBytesPerAddress = row.shareBytes;
        harness.start();
        const auto stall = [&](const Body& body) {
            auto client = std::make_unique<RawClient>(harness.port(), body.address);
            client->send("POST " + kTarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
                + std::to_string(body.announced) + "\r\n\r\n" + std::string(body.sent, 'a'));
            return client;
        };
        std::vector<std::unique_ptr<RawClient>> admitted;
        std::size_t admittedBytes = 0;
        for (const auto& body : row.admitted) {
            admitted.push_back(stall(body));
            admittedBytes += body.sent;
        }
        // The service has read them all before the next comes, which would
        // otherwise race them for the last of the room.
        ASSERT_TRUE(serviceReaches([&] { return harness.bodyBytesInFlight() >= admittedBytes; }));
        EXPECT_LT(timeOfANormalRequest(harness), kPromptAnswer);

        std::vector<std::unique_ptr<RawClient>> beyond;
        beyond.push_back(stall(row.beyond));

        expectRefusedAndClosed(beyond, kPromptAnswer, 503, ErrorCode::ServiceBusy);
        EXPECT_LT(timeOfANormalRequest(harness), kPromptAnswer);
        expectRefusedAndClosed(admitted, kStalledBodyEnded, 408, ErrorCode::RequestTimeout);
        // Their room is given back with their refusal.
        if (row.admitted.empty())
            continue;
        std::vector<std::unique_ptr<RawClient>> after;
        after.push_back(stall(row.beyond));
        expectRefusedAndClosed(after, kStalledBodyEnded, 408, ErrorCode::RequestTimeout);
    }
}

TEST(HostileClients, OneAddressTakesOnlyItsShareOfTheConnections)
{
    // More than the whole cap, from one address, all idle.
    constexpr std::size_t kIdlers = 4100;
    ServiceHarness harness;
    harness.start();
    auto idlers = connect(harness.port(), kIdlers);

    RawClient other(harness.port(), RawClient::kOtherLoopbackAddress);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(other.send(kSceneRequest));
    auto replies = repliesIn(other.receiveReply());
    EXPECT_LT(std::chrono::steady_clock::now() - started, kPromptAnswer);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].json()["message"], static_cast<int>(ErrorCode::SessionInvalid));
    // The address's own first connections are still served; those past its
    // share were closed at once.
    ASSERT_TRUE(idlers.front()->send(kSceneRequest));
    EXPECT_EQ(repliesIn(idlers.front()->receiveReply()).at(0).status, 200);
    auto closed = idlers.back()->bytesUntilClosed(kPromptAnswer);
    ASSERT_TRUE(closed) << "still open";
    EXPECT_EQ(*closed, "");
}

TEST(HostileClients, AddressesHoldingTheirSharesLeaveRoomForAnother)
{
    constexpr std::size_t kShare = 2;
    const std::vector<std::string> holders { "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6" };
    ServiceHarness harness;
    harness.config().connectionsPerAddress = kShare;
    harness.config().maxConnections = kShare * holders.size();
    harness.start();
    // Each holder's connections are admitted, served once, and then sit idle.
    std::vector<std::unique_ptr<RawClient>> held;
    for (const auto& address : holders) {
        for (std::size_t i = 0; i < kShare; ++i) {
            held.push_back(std::make_unique<RawClient>(harness.port(), address));
            ASSERT_TRUE(held.back()->send(kSceneRequest));
            ASSERT_EQ(repliesIn(held.back()->receiveReply()).size(), 1u) << address;
        }
    }

    RawClient newcomer(harness.port());
    ASSERT_TRUE(newcomer.send(kSceneRequest));
    auto replies = repliesIn(newcomer.receiveReply());
    ASSERT_EQ(replies.size(), 1u) << "the sixth address was turned away";
    EXPECT_EQ(replies[0].json()["message"], static_cast<int>(ErrorCode::SessionInvalid));

    // The holders opening again take the places of connections that waited
    // longer than the newcomer's, which served last.
    std::vector<std::unique_ptr<RawClient>> again;
    for (const auto& address : holders) {
        again.push_back(std::make_unique<RawClient>(harness.port(), address));
        again.back()->send(kSceneRequest);
        again.back()->receiveReply();
    }
    ASSERT_TRUE(newcomer.send(kSceneRequest));
    EXPECT_EQ(repliesIn(newcomer.receiveReply()).at(0).status, 200);
}

TEST(HostileClients, KeepAliveConnectionServesRequestsUntilItSitsIdle)
{
    constexpr auto kIdleDeadline = 1s;
    ServiceHarness harness;
    harness.config().idleDeadline = kIdleDeadline;
    harness.start();
    RawClient client(harness.port());

    for (int request = 0; request < 2; ++request) {
        ASSERT_TRUE(client.send(kSceneRequest));
        auto replies = repliesIn(client.receiveReply());
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].json()["message"], static_cast<int>(ErrorCode::SessionInvalid));
    }

    auto bytes = client.bytesUntilClosed(kIdleDeadline + kDeadlineSlack);
    ASSERT_TRUE(bytes) << "still open";
    EXPECT_EQ(*bytes, "");
}

TEST(HostileClients, AtTheCapTheConnectionIdleLongestMakesRoom)
{
    constexpr std::size_t kCap = 4;
    ServiceHarness harness;
    harness.config().maxConnections = kCap;
    harness.start();
    // One connection from each of kCap addresses, each served once, oldest
    // first, then idle.
    std::vector<std::unique_ptr<RawClient>> idle;
    for (std::size_t index = 0; index < kCap; ++index) {
        idle.push_back(std::make_unique<RawClient>(harness.port(), "127.0.0." + std::to_string(10 + index)));
        ASSERT_TRUE(idle.back()->send(kSceneRequest));
        ASSERT_EQ(repliesIn(idle.back()->receiveReply()).size(), 1u);
        // Its reply written, it waits on its client before the next comes:
        // the reply reaches the client a moment before that.
        ASSERT_TRUE(serviceReaches([&] { return harness.connectionsWaitingOnClients() == index + 1; }));
    }

    RawClient newcomer(harness.port());
    ASSERT_TRUE(newcomer.send(kSceneRequest));

    auto replies = repliesIn(newcomer.receiveReply());
    ASSERT_EQ(replies.size(), 1u) << "the newcomer was turned away";
    EXPECT_EQ(replies[0].status, 200);
    auto closed = idle.front()->bytesUntilClosed(kPromptAnswer);
    ASSERT_TRUE(closed) << "still open";
    EXPECT_EQ(*closed, "");
    ASSERT_TRUE(idle.back()->send(kSceneRequest));
    EXPECT_EQ(repliesIn(idle.back()->receiveReply()).at(0).status, 200);
}

TEST(HostileClients, OversizedChunkedBodyIsRefusedWhileItArrives)
{
    constexpr std::size_t kChunkBytes = 64 * 1024;
    constexpr std::size_t kAttemptedBytes = 600 * kMiB;
    ServiceHarness harness;
    harness.config().maxBodyBytes = kMiB;
    harness.start();
    timeOfANormalRequest(harness);
    auto residentBefore = residentBytes();

    RawClient client(harness.port());
    client.send("POST " + kTarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n");
    std::string chunk = "10000\r\n" + std::string(kChunkBytes, 'a') + "\r\n";
    std::size_t sent = 0;
    while (sent < kAttemptedBytes && client.send(chunk))
        sent += kChunkBytes;
    auto bytes = client.receiveAll();

    EXPECT_LT(sent, kAttemptedBytes);
    auto replies = repliesIn(bytes);
    ASSERT_EQ(replies.size(), 1u) << bytes;
    EXPECT_EQ(replies[0].status, 413);
    EXPECT_EQ(replies[0].json()["message"], static_cast<int>(ErrorCode::BodyTooLarge));
    EXPECT_LT(residentBytes(), residentBefore + kMemoryGrowthBound);
}

TEST(HostileClients, CompressedBodyIsRefusedUnread)
{
    // Two and a half megabytes of gzip that would inflate to gigabytes.
    constexpr std::size_t kBodyBytes = 2400 * 1024;
    ServiceHarness harness;
    harness.start();
    timeOfANormalRequest(harness);
    auto residentBefore = residentBytes();

    RawClient client(harness.port());
    std::string body = std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + std::string(kBodyBytes, '\0');
    client.send("POST " + kTarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Encoding: gzip\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\n\r\n" + body);
    auto replies = repliesIn(client.receiveAll());

    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].status, 415);
    EXPECT_EQ(replies[0].json()["message"], static_cast<int>(ErrorCode::UnsupportedEncoding));
    EXPECT_LT(residentBytes(), residentBefore + kMemoryGrowthBound);
}

TEST(HostileClients, MalformedFramingIsRefusedAndEndsTheConnection)
{
    ServiceHarness harness;
    harness.config().maxBodyBytes = 64 * 1024;
    harness.start();

    const std::string head = "POST " + kTarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // Sent after each malformed request: it must never be read as a request of its own.
    const std::string smuggled = kSceneRequest;
    struct Case {
        const char* name;
        std::string request;
        int status;
        ErrorCode code;
    };
    std::vector<Case> cases {
        { "length not a number", head + "Content-Length: abc\r\n\r\nPARAM=(null)", 400, ErrorCode::MalformedRequest },
        { "length and chunked", head + "Content-Length: 12\r\nTransfer-Encoding: chunked\r\n\r\nPARAM=(null)", 400,
            ErrorCode::MalformedRequest },
        { "chunked and length", head + "Transfer-Encoding: chunked\r\nContent-Length: 12\r\n\r\nPARAM=(null)", 400,
            ErrorCode::MalformedRequest },
        { "two lengths", head + "Content-Length: 12\r\nContent-Length: 13\r\n\r\nPARAM=(null)", 400,
            ErrorCode::MalformedRequest },
        { "transfer coding without chunked", head + "Transfer-Encoding: gzip\r\n\r\nPARAM=(null)", 400,
            ErrorCode::MalformedRequest },
        { "chunk size not a number", head + "Transfer-Encoding: chunked\r\n\r\nzz\r\nPARAM=(null)\r\n0\r\n\r\n", 400,
            ErrorCode::MalformedRequest },
        { "request line broken", "POST\r\n\r\n", 400, ErrorCode::MalformedRequest },
        { "transfer coding beside chunked", head + "Transfer-Encoding: gzip, chunked\r\n\r\nc\r\nPARAM=(null)\r\n0\r\n\r\n",
            415, ErrorCode::UnsupportedEncoding },
        { "content coding", head + "Content-Encoding: gzip\r\nContent-Length: 12\r\n\r\nPARAM=(null)", 415,
            ErrorCode::UnsupportedEncoding },
        { "content codings", head + "Content-Encoding: identity, deflate\r\nContent-Length: 12\r\n\r\nPARAM=(null)",
            415, ErrorCode::UnsupportedEncoding },
        { "length over the limit", head + "Content-Length: 70000\r\n\r\nPARAM=(null)", 413, ErrorCode::BodyTooLarge },
        { "chunks over the limit", head + "Transfer-Encoding: chunked\r\n\r\n11170\r\n" + std::string(70000, 'a') + "\r\n0\r\n\r\n",
            413, ErrorCode::BodyTooLarge },
        { "headers over the limit", head + "X-Padding: " + std::string(20000, 'p') + "\r\nContent-Length: 12\r\n\r\nPARAM=(null)",
            431, ErrorCode::BodyTooLarge },
        { "a chunk's extension over the line's limit",
            head + "Transfer-Encoding: chunked\r\n\r\nc;x=" + std::string(300, 'e') + "\r\nPARAM=(null)\r\n0\r\n\r\n", 413,
            ErrorCode::BodyTooLarge },
        { "trailers over their limit",
            head + "Transfer-Encoding: chunked\r\n\r\nc\r\nPARAM=(null)\r\n0\r\nX-Padding: " + std::string(5000, 'p')
                + "\r\n\r\n",
            431, ErrorCode::BodyTooLarge },
        { "chunks too small for their framing", head + "Transfer-Encoding: chunked\r\n\r\n" + tinyChunks(20000), 413,
            ErrorCode::BodyTooLarge },
    };
    for (const auto& test : cases) {
        RawClient client(harness.port());
        client.send(test.request + smuggled);
        auto bytes = client.bytesUntilClosed(RawClient::kSafetyTimeout);
        ASSERT_TRUE(bytes) << test.name << ": still open";
        auto replies = repliesIn(*bytes);
        ASSERT_EQ(replies.size(), 1u) << test.name << ": " << *bytes;
        EXPECT_EQ(replies[0].status, test.status) << test.name;
        EXPECT_EQ(replies[0].json()["flag"], 2) << test.name;
        EXPECT_EQ(replies[0].json()["message"], static_cast<int>(test.code)) << test.name;
    }
}

TEST(HostileClients, WellFramedVariantsAreServed)
{
    ServiceHarness harness;
    harness.start();

    const std::string head = "POST " + kTarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    struct Case {
        const char* name;
        std::string request;
        int status;
        ErrorCode code;
    };
    std::vector<Case> cases {
        { "chunked", head + "Transfer-Encoding: chunked\r\n\r\n6\r\nPARAM=\r\n6\r\n(null)\r\n0\r\n\r\n", 200,
            ErrorCode::SessionInvalid },
        { "chunked with extensions and a trailer",
            head + "Transfer-Encoding: chunked\r\n\r\n6;a=1\r\nPARAM=\r\n6;b\r\n(null)\r\n0;c=\"d\"\r\nX-Check: 1\r\n\r\n", 200,
            ErrorCode::SessionInvalid },
        { "chunked in chunks of a few dozen bytes", head + "Transfer-Encoding: chunked\r\n\r\n" + chunksOf(40, 200), 200,
            ErrorCode::SessionInvalid },
        { "identity coding", head + "Content-Encoding: identity\r\nContent-Length: 12\r\n\r\nPARAM=(null)", 200,
            ErrorCode::SessionInvalid },
        { "continue expected", head + "Expect: 100-continue\r\nContent-Length: 12\r\n\r\nPARAM=(null)", 200,
            ErrorCode::SessionInvalid },
        { "HTTP/1.0", "POST " + kTarget + " HTTP/1.0\r\nContent-Length: 12\r\n\r\nPARAM=(null)", 200,
            ErrorCode::SessionInvalid },
        { "another path", "POST /other.php HTTP/1.1\r\nConnection: close\r\nContent-Length: 12\r\n\r\nPARAM=(null)", 404,
            ErrorCode::MalformedRequest },
        { "not a POST", "GET " + kTarget + " HTTP/1.1\r\nConnection: close\r\n\r\n", 405, ErrorCode::MalformedRequest },
    };
    for (const auto& test : cases) {
        RawClient client(harness.port());
        client.send(test.request);
        auto replies = repliesIn(client.receiveAll());
        // An interim "100 Continue" may come first.
        if (!replies.empty() && replies.front().status == 100)
            replies.erase(replies.begin());
        ASSERT_EQ(replies.size(), 1u) << test.name;
        EXPECT_EQ(replies[0].status, test.status) << test.name;
        EXPECT_EQ(replies[0].json()["message"], static_cast<int>(test.code)) << test.name;
    }
}

// A body is held to a minimum rate, not to the request's deadline: one that
// stalls or falls below the rate is ended, one at the rate is served
// however long past the deadline it takes.
TEST(HostileClients, BodiesAreHeldToTheRateNotToTheDeadline)
{
    constexpr std::size_t kBodyBytes = 40'000;
    constexpr std::size_t kAtTheRate = 20'000;
    constexpr std::size_t kBelowTheRate = 1'000;
    struct Case {
        const char* name;
        // Sent at this rate; nothing after the headers and the first bytes when 0.
        std::size_t bytesPerSecond;
        int status;
        ErrorCode code;
    };
    const Case cases[] {
        { "a body that stalls", 0, 408, ErrorCode::RequestTimeout },
        { "a body below the rate", kBelowTheRate, 408, ErrorCode::RequestTimeout },
        { "a body at the rate, past the request's deadline", kAtTheRate, 200, ErrorCode::SessionInvalid },
    };
    constexpr auto kShortRequestDeadline = 1s;
    ServiceHarness harness;
    harness.config().requestDeadline = kShortRequestDeadline;
    harness.config().bodyRateWindow = kShortRateWindow;
    harness.start();
    std::string body = "PARAM=(null)";
    body.resize(kBodyBytes, ' ');
    const auto request = "POST " + kTarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\n\r\n" + body;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        RawClient client(harness.port());
        if (test.bytesPerSecond == 0)
            client.send(request.substr(0, request.size() / 2));
        else
            client.sendAtRate(request, test.bytesPerSecond);
        auto bytes = client.bytesUntilClosed(kStalledBodyEnded);
        ASSERT_TRUE(bytes) << "still open";
        auto replies = repliesIn(*bytes);
        ASSERT_EQ(replies.size(), 1u) << *bytes;
        EXPECT_EQ(replies[0].status, test.status);
        EXPECT_EQ(replies[0].json()["message"], static_cast<int>(test.code)) << replies[0].body;
    }
}

TEST(HostileClients, AtTheCapABodyArrivingAtTheRateStaysWhileIdleConnectionsMakeRoom)
{
    constexpr std::size_t kCap = 4;
    constexpr std::size_t kBodyBytes = 100'000;
    constexpr std::size_t kAtTheRate = 20'000;
    ServiceHarness harness;
    harness.config().maxConnections = kCap;
    harness.start();
    std::string body = "PARAM=(null)";
    body.resize(kBodyBytes, ' ');
    // The upload comes first, so it has waited on its client longest.
    RawClient upload(harness.port(), "127.0.1.1");
    std::thread uploading([&] {
        upload.sendAtRate("POST " + kTarget + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: "
                + std::to_string(body.size()) + "\r\n\r\n" + body,
            kAtTheRate);
    });
    std::vector<std::unique_ptr<RawClient>> idle;
    for (std::size_t index = 1; index < kCap; ++index)
        idle.push_back(std::make_unique<RawClient>(harness.port(), "127.0.2." + std::to_string(index)));
    // The newcomers come once the upload's body is arriving: before its
    // first bytes it would be as idle as the others.
    ASSERT_TRUE(serviceReaches(
        [&] { return harness.connectionsWaitingOnClients() == kCap && harness.bodyBytesInFlight() > 0; }));

    // Each newcomer, from a group of its own, takes an idle connection's place.
    std::vector<std::unique_ptr<RawClient>> newcomers;
    for (std::size_t index = 1; index < kCap; ++index) {
        newcomers.push_back(std::make_unique<RawClient>(harness.port(), "127.0." + std::to_string(2 + index) + ".1"));
        ASSERT_TRUE(newcomers.back()->send(kSceneRequest));
        EXPECT_EQ(repliesIn(newcomers.back()->receiveReply()).at(0).status, 200) << "newcomer " << index;
    }
    uploading.join();

    auto replies = repliesIn(upload.receiveAll());
    ASSERT_EQ(replies.size(), 1u) << "the upload was cut";
    EXPECT_EQ(replies[0].status, 200);
    for (auto& client : idle)
        EXPECT_EQ(client->bytesUntilClosed(kPromptAnswer), std::optional<std::string>(""));
}

}
