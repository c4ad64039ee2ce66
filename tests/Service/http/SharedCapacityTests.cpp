// The service's shared capacity against one client who takes what others
// need: stalled bodies announcing the largest length, the largest bodies
// stalled from many addresses of one group, chunked bodies whose framing
// never ends, thousands of addresses holding one idle connection each,
// connections churned at the cap, anonymous writes from rotating
// addresses, one user's uploads held on the picture threads, one user's
// uploads queued for them on every connection it can open. While each
// attack runs, another user's request, from another address group, must be
// served within its bound as often as the case says, and the attack gets
// no more than its due; the uploads waiting for a picture thread are held
// to their places and their time. A phone on a slow link is served too,
// however long its upload takes, with or without an attack. The server
// runs in real time on its own threads; the attacks run on threads of the
// test and stop when their case ends.

#include "RawClient.h"
#include "ServiceHarness.h"
#include "TestPictures.h"
#include "http/ErrorCode.h"
#include "http/Reply.h"
#include "modules/Handlers.h"
#include "support/ResidentBytes.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using service_test::Device;
using service_test::HttpReply;
using service_test::RawClient;
using service_test::ServiceHarness;
using service_test::TestPictures;
using service_test::repliesIn;
using service::ServerSettings;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kMiB = 1024 * 1024;
// The demo's first daily activity, which the photo comments go to.
const std::string kActivityId = "12";
// The other user's requests come from a /24 of their own.
constexpr const char* kOtherUsersAddress = "127.0.1.1";
// The prize the other user orders: a code, unlimited, 1500 beans.
constexpr int kUnlimitedPrize = 4;
constexpr int kCodeOrderType = 3;
// A photo comment of about 250 KB, its bytes mostly in segments a decoder
// skips, and one of a few KB.
constexpr std::size_t kLargePhotoBytes = 250'000;
constexpr int kPhotoSide = 100;
// Safety bound of the attacks' own waits; they end as soon as what they
// wait for happens.
constexpr auto kSafetyTimeout = 30s;

std::string apiTarget(const std::string& module, const std::string& method)
{
    return "/index.php?d=api2&c=" + module + "&m=" + method + "&IOS=ios";
}

std::string postRequest(const std::string& target, const std::string& body, const std::string& contentType,
    const std::string& connection)
{
    std::string request = "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: " + connection
        + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    if (!contentType.empty())
        request += "Content-Type: " + contentType + "\r\n";
    return request + "\r\n" + body;
}

std::string photoComment(const std::string& sid, const std::string& picture)
{
    const json params { { "sid", sid }, { "AId", kActivityId }, { "Content", "好活动" } };
    return service_test::clientUploadBody(params.dump(), params.dump(), { { 0, picture } });
}

// Sends the request on a connection of its own from `address` and gives
// the reply, or nothing when none came within `bound`.
std::optional<HttpReply> replyWithin(int port, const std::string& address, const std::string& request, Clock::duration bound)
{
    try {
        RawClient client(port, address);
        client.send(request);
        auto bytes = client.bytesUntilClosed(std::chrono::duration_cast<std::chrono::milliseconds>(bound));
        auto replies = bytes ? repliesIn(*bytes) : std::vector<HttpReply> {};
        if (replies.empty())
            return std::nullopt;
        return replies.front();
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

bool succeeded(const std::optional<HttpReply>& reply)
{
    return reply && reply->status == 200 && reply->json().value("flag", 0) == 1;
}

bool refusedAsBusy(const std::optional<HttpReply>& reply)
{
    return reply && reply->status == 503
        && reply->json().value("message", 0) == static_cast<int>(service::ErrorCode::ServiceBusy);
}

// Both ends of every connection are descriptors of this process: the soft
// limit is raised as far as the hard one allows.
void allowDescriptors(rlim_t count)
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= count)
        return;
    limit.rlim_cur = std::min(count, limit.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

// Where the uploads of the held-uploads attack wait, on the service's
// picture threads, until the case ends.
class UploadGate {
public:
    void hold()
    {
        std::unique_lock lock(m_mutex);
        ++m_held;
        m_changed.notify_all();
        m_changed.wait_for(lock, kSafetyTimeout, [this] { return m_open; });
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool waitUntilHeld(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kSafetyTimeout, [&] { return m_held >= count; });
    }
    std::size_t held()
    {
        std::lock_guard lock(m_mutex);
        return m_held;
    }
    bool isOpen()
    {
        std::lock_guard lock(m_mutex);
        return m_open;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_held = 0;
    bool m_open = false;
};

// What a case runs against: the service, another user signed in before the
// attack, and the attacker's sessions.
struct Arena {
    ServiceHarness harness;
    std::string otherSid;
    Device other;
    std::vector<std::string> attackerSids;
    std::shared_ptr<UploadGate> gate = std::make_shared<UploadGate>();
    // Connections the other user keeps open.
    std::vector<std::unique_ptr<RawClient>> kept;
};

// An attack runs from its construction until its destruction.
class Attack {
public:
    virtual ~Attack() = default;
    // What the attack must not have got, once the other user's requests are done.
    virtual void expectHeld(Arena&) { }
};

// Connections from some addresses that each send the headers of a POST
// announcing a large body, and perhaps much of the body, and stall; each
// one the service closes (after its 408 or 503) is opened again at once.
class StalledBodies : public Attack {
public:
    StalledBodies(int port, std::vector<std::string> addresses, std::size_t countPerAddress, std::string sent)
        : m_port(port)
        , m_addresses(std::move(addresses))
        , m_sent(std::move(sent))
    {
        for (std::size_t index = 0; index < countPerAddress * m_addresses.size(); ++index)
            m_clients.push_back(opened(index));
        m_thread = std::thread([this] { reopenWhileRunning(); });
    }
    ~StalledBodies() override
    {
        m_running = false;
        m_thread.join();
    }

private:
    std::unique_ptr<RawClient> opened(std::size_t index) const
    {
        auto client = std::make_unique<RawClient>(m_port, m_addresses[index % m_addresses.size()]);
        client->send(m_sent);
        return client;
    }
    void reopenWhileRunning()
    {
        constexpr auto kLook = 10ms;
        while (m_running) {
            for (std::size_t index = 0; index < m_clients.size() && m_running; ++index) {
                if (m_clients[index]->bytesUntilClosed(kLook))
                    m_clients[index] = opened(index);
            }
        }
    }

    int m_port;
    std::vector<std::string> m_addresses;
    std::string m_sent;
    std::vector<std::unique_ptr<RawClient>> m_clients;
    std::atomic<bool> m_running { true };
    std::thread m_thread;
};

// One idle connection from each of many addresses.
class IdleAddresses : public Attack {
public:
    static constexpr int kAddressesPerBlock = 250;

    IdleAddresses(int port, std::size_t count)
    {
        allowDescriptors(2 * count + kSpareDescriptors);
        for (std::size_t index = 0; index < count; ++index)
            m_clients.push_back(std::make_unique<RawClient>(port, addressOf(index)));
    }

    // 127.1.x.y: apart from the other tests' addresses.
    static std::string addressOf(std::size_t index)
    {
        return "127.1." + std::to_string(index / kAddressesPerBlock) + "." + std::to_string(index % kAddressesPerBlock + 1);
    }

private:
    static constexpr rlim_t kSpareDescriptors = 1024;

    std::vector<std::unique_ptr<RawClient>> m_clients;
};

// Writes that need no session, each kind in turn, each from an address of
// its own (250 addresses a group), as fast as they are answered.
class AnonymousFlood : public Attack {
public:
    static constexpr std::size_t kWrites = 600;

    explicit AnonymousFlood(int port)
        : m_thread([this, port] { flood(port); })
    {
    }
    ~AnonymousFlood() override
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    void expectHeld(Arena& arena) override
    {
        m_thread.join();
        const auto stored = [&] {
            return arena.harness.countRows("wall_clicks") + arena.harness.countRows("push_opens")
                + arena.harness.countRows("tracking_hits");
        };
        // The service's clock stands still: all the writes came in one second,
        // from three groups of addresses one after the other, each taking
        // its share of the second as it came: the first alone the whole
        // ceiling, the second half of it, the third a third.
        constexpr auto kCeiling = static_cast<std::int64_t>(service::ServiceConfig::kDefaultAnonymousWritesPerSecond);
        EXPECT_EQ(stored(), kCeiling + (kCeiling + 1) / 2 + (kCeiling + 2) / 3);
        arena.harness.advanceClock(1);
        EXPECT_TRUE(succeeded(replyWithin(arena.harness.port(), "127.2.255.1", write(0), kSafetyTimeout)))
            << "the next second";
    }

private:
    static std::string write(std::size_t index)
    {
        const std::string kinds[] {
            postRequest(apiTarget("QuenmoorUI", "jfqClick"), R"(PARAM={"name":"youmi_1"})", {}, "close"),
            postRequest(apiTarget("OtherUI", "BaiduPush"), R"(PARAM={"Act":"42","Num":1,"Operate":"click"})", {}, "close"),
            postRequest("/track/jump/1", "PARAM=(null)", {}, "close"),
        };
        return kinds[index % std::size(kinds)];
    }
    void flood(int port)
    {
        constexpr std::size_t kAddressesPerBlock = 250;
        for (std::size_t index = 0; index < kWrites; ++index) {
            const auto address
                = "127.2." + std::to_string(index / kAddressesPerBlock) + "." + std::to_string(index % kAddressesPerBlock + 1);
            replyWithin(port, address, write(index), kSafetyTimeout);
        }
    }

    std::thread m_thread;
};

// Uploads of one user, each held on a picture thread until the case ends.
class HeldUploads : public Attack {
public:
    static constexpr std::size_t kUploads = 4;
    static constexpr const char* kHoldingAddress = "127.0.2.1";

    explicit HeldUploads(Arena& arena)
        : m_gate(arena.gate)
    {
        const auto picture = TestPictures::jpeg(kPhotoSide, kPhotoSide);
        for (std::size_t index = 0; index < kUploads; ++index) {
            const auto& sid = arena.attackerSids[index % arena.attackerSids.size()];
            const json params { { "sid", sid } };
            const auto body = service_test::clientUploadBody(params.dump(), params.dump(), { { 0, picture } });
            m_threads.emplace_back([this, port = arena.harness.port(), body] {
                RawClient client(port, kHoldingAddress);
                client.send(postRequest(apiTarget("TestUI", "HeldUpload"), body, service_test::kClientUploadType, "close"));
                {
                    std::lock_guard lock(m_mutex);
                    ++m_sent;
                    m_changed.notify_all();
                }
                client.receiveAll();
            });
        }
        // Every upload is on its way and the first is held: without turns,
        // the others would now take every picture thread.
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, kSafetyTimeout, [this] { return m_sent == kUploads; });
        lock.unlock();
        EXPECT_TRUE(m_gate->waitUntilHeld(1));
    }
    ~HeldUploads() override
    {
        m_gate->open();
        for (auto& thread : m_threads)
            thread.join();
    }

private:
    std::shared_ptr<UploadGate> m_gate;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_sent = 0;
};

// Connections from one address that each send a chunked body whose framing
// never ends, as fast as the service reads it: a chunk's size line with an
// endless extension, or a last chunk with an endless trailer. Each must be
// ended within kFramingEndedWithin, and the service's memory may grow by
// kFramingMemoryBound at most while they run.
class EndlessFraming : public Attack {
public:
    static constexpr std::size_t kConnections = 4;

    EndlessFraming(int port, const std::string& framing)
        : m_residentBefore(residentBytes())
        , m_sampler([this] { sampleWhileRunning(); })
    {
        const auto head = "POST " + apiTarget("LoginUI", "Scene")
            + " HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n" + framing;
        for (std::size_t index = 0; index < kConnections; ++index)
            m_senders.emplace_back([this, port, head, index] { sendEndlessly(port, head, index); });
    }
    ~EndlessFraming() override
    {
        joinSenders();
        m_running = false;
        m_sampler.join();
    }

    void expectHeld(Arena&) override
    {
        joinSenders();
        for (std::size_t index = 0; index < kConnections; ++index)
            EXPECT_LT(m_tookToEnd[index], kFramingEndedWithin) << "connection " << index;
        EXPECT_LT(m_mostResident.load(), m_residentBefore + kFramingMemoryBound);
    }

private:
    static constexpr auto kFramingEndedWithin = 15s;
    static constexpr std::size_t kFramingMemoryBound = 64 * kMiB;
    static constexpr std::size_t kFillerBytes = 64 * 1024;

    void sendEndlessly(int port, const std::string& head, std::size_t index)
    {
        const std::string filler(kFillerBytes, 'x');
        const auto started = Clock::now();
        RawClient client(port, kFramingAddress);
        bool open = client.send(head);
        while (open && Clock::now() - started < kFramingEndedWithin)
            open = client.send(filler);
        m_tookToEnd[index] = Clock::now() - started;
    }
    void sampleWhileRunning()
    {
        constexpr auto kLookEvery = 10ms;
        while (m_running) {
            m_mostResident = std::max(m_mostResident.load(), residentBytes());
            std::this_thread::sleep_for(kLookEvery);
        }
    }
    void joinSenders()
    {
        for (auto& sender : m_senders) {
            if (sender.joinable())
                sender.join();
        }
    }

    static constexpr const char* kFramingAddress = "127.0.2.1";
    const std::size_t m_residentBefore;
    std::atomic<std::size_t> m_mostResident { 0 };
    std::atomic<bool> m_running { true };
    std::array<Clock::duration, kConnections> m_tookToEnd {};
    std::thread m_sampler;
    std::vector<std::thread> m_senders;
};

// One address opening connections as fast as the service takes them, each
// left idle: it holds the newest kHeld and closes the oldest, so that at
// the cap every new one makes the service close another to make room.
class ConnectionChurn : public Attack {
public:
    static constexpr std::size_t kHeld = 64;

    explicit ConnectionChurn(int port)
        : m_thread([this, port] { churn(port); })
    {
    }
    ~ConnectionChurn() override
    {
        m_running = false;
        m_thread.join();
    }

private:
    void churn(int port)
    {
        std::deque<std::unique_ptr<RawClient>> held;
        while (m_running) {
            try {
                held.push_back(std::make_unique<RawClient>(port, kChurningAddress));
            } catch (const std::runtime_error&) {
                continue;
            }
            if (held.size() > kHeld)
                held.pop_front();
        }
    }

    static constexpr const char* kChurningAddress = "127.0.2.1";
    std::atomic<bool> m_running { true };
    std::thread m_thread;
};

// One user's uploads of two grey JPEGs of 2048 × 2048 pixels and 64 scans
// each that end in stray bytes (1.2 KB, which a picture thread decodes for
// a fifth of a second or more before it meets them and refuses the
// picture), on kConnectionsPerAddress connections
// from each of kAddresses addresses of one /24: as many as the service's
// cap in the case allows. Each connection the service closes is opened
// again at once with the next upload, so the uploads queue for the user's
// one picture thread for as long as the case runs.
class QueuedUploads : public Attack {
public:
    static constexpr std::size_t kAddresses = 32;
    static constexpr std::size_t kConnectionsPerAddress = 16;
    static constexpr std::size_t kConnections = kAddresses * kConnectionsPerAddress;
    static constexpr int kPictureSide = 2048;

    explicit QueuedUploads(Arena& arena)
        : m_port(arena.harness.port())
        , m_request(uploadOf(arena.attackerSids.front()))
    {
        allowDescriptors(2 * kConnections + kSpareDescriptors);
        for (std::size_t index = 0; index < kConnections; ++index)
            m_clients.push_back(opened(index));
        m_thread = std::thread([this] { reopenWhileRunning(); });
    }
    ~QueuedUploads() override
    {
        m_running = false;
        m_thread.join();
    }

private:
    static constexpr rlim_t kSpareDescriptors = 1024;

    static std::string uploadOf(const std::string& sid)
    {
        const auto picture = TestPictures::strayEndedJpeg(kPictureSide, kPictureSide);
        const json params { { "sid", sid }, { "AId", kActivityId }, { "Content", "好活动" } };
        const auto body = service_test::clientUploadBody(params.dump(), params.dump(), { { 0, picture }, { 1, picture } });
        return postRequest(apiTarget("ActivityUI", "PostCommit"), body, service_test::kClientUploadType, "close");
    }
    // The connection at `index`, from address 127.0.2.x: sixteen apiece.
    std::unique_ptr<RawClient> opened(std::size_t index) const
    {
        try {
            auto client = std::make_unique<RawClient>(m_port, "127.0.2." + std::to_string(index / kConnectionsPerAddress + 1));
            client->send(m_request);
            return client;
        } catch (const std::runtime_error&) {
            return nullptr;
        }
    }
    void reopenWhileRunning()
    {
        constexpr auto kLook = 10ms;
        while (m_running) {
            for (const auto index : RawClient::readableAmong(m_clients, kLook)) {
                if (m_clients[index]->bytesUntilClosed(kLook))
                    m_clients[index] = opened(index);
            }
            for (std::size_t index = 0; index < m_clients.size(); ++index) {
                if (!m_clients[index])
                    m_clients[index] = opened(index);
            }
        }
    }

    int m_port;
    std::string m_request;
    std::vector<std::unique_ptr<RawClient>> m_clients;
    std::atomic<bool> m_running { true };
    std::thread m_thread;
};

struct Case {
    // The test's name.
    const char* id;
    std::function<void(service::ServiceConfig&)> configure;
    // How many sessions of one user the attacker opens.
    std::size_t attackerSessions;
    std::function<std::unique_ptr<Attack>(Arena&)> attack;
    // The other user's request, true when it was answered as it should be.
    std::function<bool(Arena&)> request;
    int requests;
    int leastServed;
    Clock::duration bound;
};

std::string stalledHead(const std::string& framing)
{
    return "POST " + apiTarget("LoginUI", "Scene") + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + framing + "\r\n\r\n";
}

std::string photoOfAbout(std::size_t bytes)
{
    constexpr std::size_t kSegmentBytes = 60'000;
    auto photo = TestPictures::jpeg(kPhotoSide, kPhotoSide);
    while (photo.size() + kSegmentBytes < bytes)
        photo = TestPictures::jpegCarrying(photo, std::string(kSegmentBytes, 'p'));
    return photo;
}

bool photoCommentServed(Arena& arena, const std::string& photo, Clock::duration bound)
{
    const auto body = photoComment(arena.otherSid, photo);
    return succeeded(replyWithin(arena.harness.port(), kOtherUsersAddress,
        postRequest(apiTarget("ActivityUI", "PostCommit"), body, service_test::kClientUploadType, "close"), bound));
}

bool taskListServed(Arena& arena, Clock::duration bound)
{
    const json params { { "sid", arena.otherSid }, { "PageNum", "1" }, { "Join", "0" } };
    return succeeded(replyWithin(arena.harness.port(), kOtherUsersAddress,
        postRequest(apiTarget("QuenmoorUI", "GetApps1"), "PARAM=" + params.dump(), {}, "close"), bound));
}

// The other user's photo comment sent at `bytesPerSecond`, as a phone on a
// slow link sends it; true when it was taken.
bool slowPhotoCommentServed(Arena& arena, const std::string& photo, std::size_t bytesPerSecond)
{
    const auto request = postRequest(apiTarget("ActivityUI", "PostCommit"), photoComment(arena.otherSid, photo),
        service_test::kClientUploadType, "close");
    RawClient client(arena.harness.port(), "127.0.0.1");
    if (!client.sendAtRate(request, bytesPerSecond))
        return false;
    auto replies = repliesIn(client.receiveAll());
    return !replies.empty() && succeeded(replies.front());
}

bool orderServed(Arena& arena, Clock::duration bound)
{
    const json params { { "sid", arena.otherSid }, { "Type", kCodeOrderType }, { "AwardId", kUnlimitedPrize } };
    return succeeded(replyWithin(arena.harness.port(), kOtherUsersAddress,
        postRequest(apiTarget("AwardUI", "PayOrder"), "PARAM=" + params.dump(), {}, "close"), bound));
}

bool loginServed(Arena& arena, Clock::duration bound)
{
    const auto params = arena.other.loginParams(ServiceHarness::kSignKey, false);
    return succeeded(replyWithin(arena.harness.port(), kOtherUsersAddress,
        postRequest(apiTarget("LoginUI", "Login"), "PARAM=" + params.dump(), {}, "close"), bound));
}

// The task list on a connection of its own that stays open afterwards, so
// that the next one finds the connections at the cap again.
bool taskListServedOnANewConnection(Arena& arena, Clock::duration bound)
{
    const json params { { "sid", arena.otherSid }, { "PageNum", "1" }, { "Join", "0" } };
    auto client = std::make_unique<RawClient>(arena.harness.port(), kOtherUsersAddress);
    const auto started = Clock::now();
    if (!client->send(postRequest(apiTarget("QuenmoorUI", "GetApps1"), "PARAM=" + params.dump(), {}, "keep-alive")))
        return false;
    auto replies = repliesIn(client->receiveReply());
    const bool served = !replies.empty() && replies.front().json().value("flag", 0) == 1 && Clock::now() - started < bound;
    arena.kept.push_back(std::move(client));
    return served;
}

void addHeldUpload(Arena& arena, service::Handlers& handlers)
{
    handlers.addUpload(
        "TestUI", "HeldUpload",
        { .check = [](const service::Request&, service::ServiceContext&,
                      SQLite::Database&) -> std::optional<service::ErrorCode> { return std::nullopt; },
            .pictures = {} },
        [gate = arena.gate](const service::Request&, service::ServiceContext&) {
            gate->hold();
            return service::Reply::success(json::object());
        });
}

constexpr auto kShortRequestDeadline = 2s;
constexpr std::size_t kStallers = 14;
constexpr std::size_t kIdleAddresses = 4200;
constexpr std::size_t kPictureThreads = 2;
constexpr const char* kStallingAddress = "127.0.2.1";
constexpr auto kUploadBound = 5s;
constexpr auto kReadBound = 3s;
// A phone on a slow link: a photo of about 250 KB at 20 KB a second takes
// 12.5 s, more than a whole request was once given.
constexpr std::size_t kSlowLinkBytesPerSecond = 20'000;
constexpr auto kSlowPhotoBound = 13s + kSafetyTimeout;
constexpr std::size_t kSmallCap = 16;
// A new connection during a storm at the cap is accepted, and its short
// request answered, within the other reads' bound: a SYN dropped from a
// full listen queue is tried again only a second later, and again two
// seconds after that, so a queue that overflows shows as answers of three
// seconds and more. (Optimised, every answer came within a second; the
// sanitizers' build on a loaded machine needs more for the request.)
constexpr auto kAcceptBound = kReadBound;
// Eight addresses of one group, each stalling two bodies of the largest
// size, all but their last byte sent: together what eight addresses' shares
// once held.
constexpr std::size_t kStallingGroupAddresses = 8;
constexpr std::size_t kStalledBodiesPerAddress = 2;
constexpr int kQueuedRequests = 50;
constexpr int kLeastServedBesideQueued = 45;

std::function<std::unique_ptr<Attack>(Arena&)> stalledBodies(const std::string& framing)
{
    return [framing](Arena& arena) -> std::unique_ptr<Attack> {
        return std::make_unique<StalledBodies>(
            arena.harness.port(), std::vector<std::string> { kStallingAddress }, kStallers, stalledHead(framing));
    };
}

std::vector<Case> cases()
{
    const auto shortDeadline = [](service::ServiceConfig& config) { config.requestDeadline = kShortRequestDeadline; };
    const auto queueConnections = [](service::ServiceConfig& config) {
        config.maxConnections = QueuedUploads::kConnections;
        config.connectionsPerAddress = QueuedUploads::kConnectionsPerAddress;
    };
    const auto queuedUploads = [](Arena& arena) -> std::unique_ptr<Attack> { return std::make_unique<QueuedUploads>(arena); };
    const auto fewPictureThreads = [](service::ServiceConfig& config) { config.pictureThreads = kPictureThreads; };
    const auto largePhoto = [photo = photoOfAbout(kLargePhotoBytes)](Arena& arena) {
        return photoCommentServed(arena, photo, kUploadBound);
    };
    const auto smallPhoto = [photo = TestPictures::jpeg(kPhotoSide, kPhotoSide)](Arena& arena) {
        return photoCommentServed(arena, photo, kUploadBound);
    };
    const auto heldUploads = [](Arena& arena) -> std::unique_ptr<Attack> { return std::make_unique<HeldUploads>(arena); };
    const auto endlessFraming = [](const std::string& framing) {
        return [framing](Arena& arena) -> std::unique_ptr<Attack> {
            return std::make_unique<EndlessFraming>(arena.harness.port(), framing);
        };
    };
    const auto slowPhoto = [photo = photoOfAbout(kLargePhotoBytes)](Arena& arena) {
        return slowPhotoCommentServed(arena, photo, kSlowLinkBytesPerSecond);
    };
    const auto noAttack = [](Arena&) { return std::make_unique<Attack>(); };
    const auto churn = [](Arena& arena) -> std::unique_ptr<Attack> {
        return std::make_unique<ConnectionChurn>(arena.harness.port());
    };
    const auto smallCap = [](service::ServiceConfig& config) { config.maxConnections = kSmallCap; };
    const auto stallingGroup = [](Arena& arena) -> std::unique_ptr<Attack> {
        std::vector<std::string> addresses;
        for (std::size_t index = 1; index <= kStallingGroupAddresses; ++index)
            addresses.push_back("127.0.2." + std::to_string(index));
        const auto largest = service::ServiceConfig::kDefaultMaxBodyBytes;
        return std::make_unique<StalledBodies>(arena.harness.port(), addresses, kStalledBodiesPerAddress,
            stalledHead("Content-Length: " + std::to_string(largest)) + std::string(largest - 1, 'a'));
    };
    return {
        { "StalledBodiesAnnouncing16MiB", shortDeadline, 0,
            stalledBodies("Content-Length: " + std::to_string(16 * kMiB)), largePhoto, 20, 20, kUploadBound },
        { "StalledChunkedBodies", shortDeadline, 0, stalledBodies("Transfer-Encoding: chunked"), largePhoto, 20, 20,
            kUploadBound },
        { "IdleConnectionsFrom4200Addresses", {}, 0,
            [](Arena& arena) -> std::unique_ptr<Attack> {
                return std::make_unique<IdleAddresses>(arena.harness.port(), kIdleAddresses);
            },
            [](Arena& arena) { return taskListServedOnANewConnection(arena, kReadBound); }, 40, 36, kReadBound },
        { "AnonymousWritesFromRotatingAddresses", {}, 0,
            [](Arena& arena) -> std::unique_ptr<Attack> { return std::make_unique<AnonymousFlood>(arena.harness.port()); },
            [](Arena& arena) { return taskListServed(arena, kReadBound); }, 20, 20, kReadBound },
        { "OneUsersUploadsHeldOnThePictureThreads", fewPictureThreads, 1, heldUploads, smallPhoto, 10, 10, kUploadBound },
        { "OneUsersUploadsHeldUnderSeveralSessions", fewPictureThreads, HeldUploads::kUploads, heldUploads, smallPhoto,
            10, 10, kUploadBound },
        { "EndlessChunkExtensions", {}, 0, endlessFraming("1;"),
            [](Arena& arena) { return taskListServed(arena, kReadBound); }, 20, 20, kReadBound },
        { "EndlessTrailers", {}, 0, endlessFraming("1\r\na\r\n0\r\nX-Trailer: "),
            [](Arena& arena) { return taskListServed(arena, kReadBound); }, 20, 20, kReadBound },
        { "APhotoOnASlowLink", {}, 0, noAttack, slowPhoto, 1, 1, kSlowPhotoBound },
        { "APhotoOnASlowLinkWhileAnotherAddressChurnsAtTheCap", smallCap, 0, churn, slowPhoto, 1, 1, kSlowPhotoBound },
        { "NewConnectionsWhileAnotherAddressChurnsAtTheCap", smallCap, 0, churn,
            [](Arena& arena) { return taskListServed(arena, kAcceptBound); }, 40, 38, kAcceptBound },
        { "EightAddressesOfOneGroupStallingTheLargestBodies", {}, 0, stallingGroup, largePhoto, 20, 19, kUploadBound },
        { "UploadsQueuedOnEveryConnectionLeavePhotosServed", queueConnections, 1, queuedUploads, smallPhoto,
            kQueuedRequests, kLeastServedBesideQueued, kUploadBound },
        { "UploadsQueuedOnEveryConnectionLeaveOrdersServed", queueConnections, 1, queuedUploads,
            [](Arena& arena) { return orderServed(arena, kUploadBound); }, kQueuedRequests, kLeastServedBesideQueued,
            kUploadBound },
        { "UploadsQueuedOnEveryConnectionLeaveLoginsServed", queueConnections, 1, queuedUploads,
            [](Arena& arena) { return loginServed(arena, kUploadBound); }, kQueuedRequests, kLeastServedBesideQueued,
            kUploadBound },
    };
}

void PrintTo(const Case& test, std::ostream* out)
{
    *out << test.id;
}

// The other user, with beans for its orders, and the attacker's sessions.
void signIn(Arena& arena, std::size_t attackerSessions)
{
    constexpr std::int64_t kOtherUsersBeans = 1'000'000;
    arena.other.sharedId = "shared-other";
    const auto body = arena.harness.login(arena.other);
    arena.otherSid = body["sid"].get<std::string>();
    arena.harness.admin().creditBeans(std::stoll(body["UserId"].get<std::string>()), kOtherUsersBeans);
    for (std::size_t session = 0; session < attackerSessions; ++session)
        arena.attackerSids.push_back(arena.harness.login(Device {})["sid"].get<std::string>());
}

class SharedCapacity : public ::testing::TestWithParam<Case> { };

TEST_P(SharedCapacity, AnotherUserIsServedWhileOneClientTakesWhatItCan)
{
    const auto& test = GetParam();
    Arena arena;
    // The other user's photo comments come faster than a person types them;
    // the rate of a user's texts is not what these cases measure.
    arena.harness.config().communityTextsPerMinute = std::numeric_limits<std::size_t>::max();
    if (test.configure)
        test.configure(arena.harness.config());
    arena.harness.start(service::SeedKind::Demo, [&](service::Handlers& handlers) { addHeldUpload(arena, handlers); });
    signIn(arena, test.attackerSessions);

    int served = 0;
    {
        auto attack = test.attack(arena);
        for (int request = 0; request < test.requests; ++request) {
            const auto started = Clock::now();
            if (test.request(arena) && Clock::now() - started < test.bound)
                ++served;
        }
        attack->expectHeld(arena);
    }

    EXPECT_GE(served, test.leastServed) << "of " << test.requests;
}

INSTANTIATE_TEST_SUITE_P(Attacks, SharedCapacity, ::testing::ValuesIn(cases()),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.id); });

// Uploads sent each on a connection and a thread of its own; their replies
// kept in the order they came.
class SentUploads {
public:
    struct Sent {
        std::optional<HttpReply> reply;
        // Whether the held upload was still held when the reply came.
        bool whileHeld = false;
        Clock::duration took {};
    };

    explicit SentUploads(std::shared_ptr<UploadGate> gate)
        : m_gate(std::move(gate))
    {
    }
    ~SentUploads()
    {
        for (auto& thread : m_threads)
            thread.join();
    }

    void send(int port, const std::string& address, const std::string& request)
    {
        m_threads.emplace_back([this, port, address, request] {
            const auto started = Clock::now();
            auto reply = replyWithin(port, address, request, kSafetyTimeout);
            Sent sent { std::move(reply), !m_gate->isOpen(), Clock::now() - started };
            std::lock_guard lock(m_mutex);
            m_sent.push_back(std::move(sent));
            m_changed.notify_all();
        });
    }
    // The replies once `count` have come, or those that came in time.
    std::vector<Sent> waitFor(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, kSafetyTimeout, [&] { return m_sent.size() >= count; });
        return m_sent;
    }

private:
    std::shared_ptr<UploadGate> m_gate;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Sent> m_sent;
    std::vector<std::thread> m_threads;
};

enum class Senders { TheHoldingUser, OtherUsersOfItsGroup };

std::string heldUploadOf(const std::string& sid)
{
    const json params { { "sid", sid } };
    const auto body = service_test::clientUploadBody(
        params.dump(), params.dump(), { { 0, TestPictures::jpeg(kPhotoSide, kPhotoSide) } });
    return postRequest(apiTarget("TestUI", "HeldUpload"), body, service_test::kClientUploadType, "close");
}

TEST(UploadQueue, AnUploadBeyondItsPlacesOrPastItsWaitIsRefusedAsBusyAndNeverRuns)
{
    constexpr auto kLongWait = 60s;
    constexpr auto kShortWait = 1s;
    const struct {
        const char* name;
        std::chrono::milliseconds pictureWait;
        // Sent once the first upload is held on its picture thread; the
        // last of them to find a place finds none.
        std::size_t uploads;
        Senders senders;
        Clock::duration leastWait;
    } cases[] {
        { "beyond the user's places", kLongWait, ServerSettings::kDefaultPicturesWaitingPerUser + 1, Senders::TheHoldingUser,
            0s },
        { "beyond the group's places", kLongWait, ServerSettings::kDefaultPicturesWaitingPerGroup + 1,
            Senders::OtherUsersOfItsGroup, 0s },
        { "past its wait", kShortWait, 1, Senders::TheHoldingUser, kShortWait },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Arena arena;
        arena.harness.config().pictureThreads = kPictureThreads;
        arena.harness.config().pictureWait = row.pictureWait;
        arena.harness.start(service::SeedKind::Demo, [&](service::Handlers& handlers) { addHeldUpload(arena, handlers); });
        signIn(arena, 0);
        std::vector<std::string> senders { arena.harness.login(Device {})["sid"].get<std::string>() };
        for (std::size_t user = 0; row.senders == Senders::OtherUsersOfItsGroup && user < row.uploads; ++user) {
            Device device;
            device.sharedId = "shared-queued-" + std::to_string(user);
            senders.push_back(arena.harness.login(device)["sid"].get<std::string>());
        }
        SentUploads uploads(arena.gate);
        const auto port = arena.harness.port();
        uploads.send(port, HeldUploads::kHoldingAddress, heldUploadOf(senders.front()));
        ASSERT_TRUE(arena.gate->waitUntilHeld(1));

        for (std::size_t upload = 0; upload < row.uploads; ++upload)
            uploads.send(port, "127.0.2." + std::to_string(upload + 2), heldUploadOf(senders[(upload + 1) % senders.size()]));
        // The held upload answers only once the gate opens.
        const auto arrived = uploads.waitFor(1);
        ASSERT_FALSE(arrived.empty());
        const auto& first = arrived.front();
        EXPECT_TRUE(refusedAsBusy(first.reply)) << (first.reply ? first.reply->body : "no reply");
        EXPECT_TRUE(first.whileHeld);
        EXPECT_GE(first.took, row.leastWait);
        EXPECT_TRUE(photoCommentServed(arena, TestPictures::jpeg(kPhotoSide, kPhotoSide), kUploadBound));

        arena.gate->open();
        const auto all = uploads.waitFor(row.uploads + 1);
        ASSERT_EQ(all.size(), row.uploads + 1);
        EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const auto& sent) { return refusedAsBusy(sent.reply); }), 1);
        EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const auto& sent) { return succeeded(sent.reply); }),
            static_cast<std::ptrdiff_t>(row.uploads));
        // The refused one never ran.
        EXPECT_EQ(arena.gate->held(), row.uploads);
    }
}

}
