// How the local web service holds up under many clients: 1, 8 and 50
// clients at once, each sending its requests one after another over one
// kept-alive connection or over a new connection per request, on a read
// (QuenmoorUI/GetApps1), a write (QuenmoorUI/SetSign) and a login
// (LoginUI/Login, every client the same device). Beside them, the same
// clients against a trivial Beast handler in this process, which answers a
// constant reply on as many I/O threads as the service has: what the
// machine and the HTTP layer alone give. A last case logs one device in
// 20,000 times, to compare its first logins with its last.
//
// Each case reports requests per second, the median and 99th percentile
// latency and the requests that failed (a refused or broken connection, a
// reply that is not HTTP 200). The service runs as its own process
// (marvik-service) on a fresh demo database, on loopback.
#include "Testing/ChildProcess.h"
#include "Testing/TemporaryDirectory.h"
#include "domain/Crypto.h"

#include <benchmark/benchmark.h>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Seconds LocalService waits for the service's "listening on " line; if it never comes, m_port
// stays 0 and every service case is skipped.
constexpr double kServiceStartSeconds = 20;
// Total requests a case aims for, split among its clients by requestsPerClient.
constexpr int kRequestsPerCase = 3000;
// Floor on each client's share: with 1, 8 and 50 clients the shares are 3000, 375 and 60, so the
// floor takes effect only above 75 clients.
constexpr int kLeastRequestsPerClient = 40;
// Must stay at least kLoginSample, or the first and last samples in BM_RepeatedLoginOfOneDevice
// would fall outside the recorded latencies.
constexpr int kRepeatedLogins = 20000;
constexpr int kLoginSample = 1000;
// Sets only the trivial server's threads; LocalService passes the service no thread count.
constexpr std::size_t kServiceIoThreads = 2;
// Appended to the idfa and model before hashing in loginParams.
constexpr const char* kSignKey = "zomarvik@2014";
// Appended to the task id and today's date to make SetSign's Sign.
constexpr const char* kSignInKey = "zmk#sign";
constexpr const char* kDeviceModel = "iPhone5,2";

// KeepAlive sends all of a client's requests over one socket; NewConnection closes after each
// reply, so the next post connects again.
enum class Reuse { KeepAlive, NewConnection };

struct Target {
    int port = 0;
    std::string path;
    std::string body;
};

// One client's connection: kept open between requests, or opened anew for each.
class Client {
public:
    // Does not connect; the first post does.
    Client(int port, Reuse reuse)
        : m_port(port)
        , m_reuse(reuse)
    {
    }

    // The reply's body, or nothing when the request failed.
    std::optional<std::string> post(const std::string& path, const std::string& body)
    {
        try {
            // A closed socket (at the start, after a NewConnection reply, or after an error) is
            // connected again here, so each NewConnection request also pays a TCP handshake.
            if (!m_socket.is_open())
                m_socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(m_port)));
            // 11 is HTTP/1.1.
            http::request<http::string_body> request { http::verb::post, path, 11 };
            request.set(http::field::host, "127.0.0.1");
            request.set(http::field::content_type, "application/x-www-form-urlencoded");
            // False sends Connection: close, asking the server to end the connection after its
            // reply.
            request.keep_alive(m_reuse == Reuse::KeepAlive);
            request.body() = body;
            // Sets Content-Length from the body.
            request.prepare_payload();
            http::write(m_socket, request);
            http::response<http::string_body> response;
            // Bytes read past this response stay in m_buffer for the next read on a kept-alive
            // connection; close() discards them.
            http::read(m_socket, m_buffer, response);
            // Also closes when the server declines keep-alive, so the next post reconnects instead
            // of writing to a connection the server is ending.
            if (m_reuse == Reuse::NewConnection || !response.keep_alive())
                close();
            // Only the HTTP status decides success: a 200 whose JSON reports a refusal still
            // counts as answered.
            if (response.result() != http::status::ok)
                return std::nullopt;
            return std::move(response.body());
        } catch (const std::exception&) {
            close();
            return std::nullopt;
        }
    }

private:
    void close()
    {
        // Errors are ignored so that closing a socket that is already closed, or was never opened,
        // has no effect.
        beast::error_code ignored;
        m_socket.shutdown(tcp::socket::shutdown_both, ignored);
        m_socket.close(ignored);
        // Leftover bytes from the old connection would otherwise be parsed as the start of the
        // next connection's reply.
        m_buffer.clear();
    }

    int m_port;
    Reuse m_reuse;
    // Used only for the synchronous calls above; it is never run.
    asio::io_context m_io;
    tcp::socket m_socket { m_io };
    beast::flat_buffer m_buffer;
};

// A constant reply over Beast, on kServiceIoThreads threads: the ceiling.
class TrivialServer {
public:
    // Port 0 lets the system pick a free port, which port() reads back.
    TrivialServer()
        : m_acceptor(m_io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0))
    {
        m_acceptor.listen(asio::socket_base::max_listen_connections);
        // The first accept is queued before the threads start, so run() has work and does not
        // return at once.
        accept();
        for (std::size_t index = 0; index < kServiceIoThreads; ++index)
            m_threads.emplace_back([this] { m_io.run(); });
    }
    // stop() makes run() return on every thread even with sessions still pending.
    ~TrivialServer()
    {
        m_io.stop();
        for (auto& thread : m_threads)
            thread.join();
    }

    int port() const { return m_acceptor.local_endpoint().port(); }

private:
    // A session lives only as long as the shared_ptr captured by its pending handler; when a read
    // fails or a connection ends without a new operation being queued, it is freed.
    struct Session : std::enable_shared_from_this<Session> {
        explicit Session(tcp::socket socket)
            : stream(std::move(socket))
        {
        }
        void read()
        {
            // Resetting keeps the previous request's fields and body out of the next parse on the
            // same connection.
            request = {};
            http::async_read(stream, buffer, request, [self = shared_from_this()](beast::error_code error, std::size_t) {
                if (!error)
                    self->answer();
            });
        }
        void answer()
        {
            // Answers in the request's own HTTP version.
            response = { http::status::ok, request.version() };
            response.set(http::field::content_type, "text/html; charset=utf-8");
            // The client only keeps the body to report success, so its contents do not affect the
            // measure.
            response.body() = R"({"flag":1,"body":{}})";
            response.keep_alive(request.keep_alive());
            response.prepare_payload();
            http::async_write(stream, response, [self = shared_from_this()](beast::error_code error, std::size_t) {
                // With keep-alive it waits for the next request on the same stream; otherwise it
                // half-closes so the client sees the end of the stream.
                if (!error && self->response.keep_alive())
                    self->read();
                else
                    self->stream.socket().shutdown(tcp::socket::shutdown_send, error);
            });
        }
        beast::tcp_stream stream;
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        http::response<http::string_body> response;
    };

    void accept()
    {
        // Each accepted socket gets its own strand, so one session's handlers never run at the
        // same time on the two threads.
        m_acceptor.async_accept(asio::make_strand(m_io), [this](beast::error_code error, tcp::socket socket) {
            if (!error)
                std::make_shared<Session>(std::move(socket))->read();
            // The next accept is queued after every completion, failed or not, while the acceptor
            // is open.
            if (m_acceptor.is_open())
                accept();
        });
    }

    asio::io_context m_io;
    tcp::acceptor m_acceptor;
    std::vector<std::thread> m_threads;
};

// Built on first use and kept until the program exits, so every trivial case shares one server and
// its threads.
TrivialServer& trivialServer()
{
    static TrivialServer server;
    return server;
}

// For example, address("LoginUI", "Login") gives "/index.php?d=api2&c=LoginUI&m=Login&IOS=ios".
std::string address(const std::string& module, const std::string& method)
{
    return "/index.php?d=api2&c=" + module + "&m=" + method + "&IOS=ios";
}

// The JSON goes into a single form field without URL-encoding.
std::string envelope(const nlohmann::json& params)
{
    return "PARAM=" + params.dump();
}

// The device id fixes idfa and ouuid, so the same id always logs in as the same device with the
// same sign.
nlohmann::json loginParams(const std::string& deviceId)
{
    const std::string idfa = "BENCH-" + deviceId;
    std::string signedText = idfa + kDeviceModel + kSignKey;
    // Every hyphen is removed from the whole text, including the ones in the idfa prefix and the
    // device id, before hashing.
    signedText.erase(std::remove(signedText.begin(), signedText.end(), '-'), signedText.end());
    return { { "Mac", "020000000000" }, { "Version", "1.0" }, { "mobel", kDeviceModel }, { "chanal", "bench" },
        { "vindor", "" }, { "sys_ver", "7.0" }, { "idfa", idfa }, { "ouuid", "bench-" + deviceId },
        { "sign", service::Crypto::md5Hex(signedText) }, { "token", "" } };
}

// The UTC calendar date from system_clock, as eight zero-padded digits: year, month, day.
std::string today()
{
    const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day date { now };
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
        static_cast<unsigned>(date.day()));
    return text;
}

// The local web service with a fresh demo database, shared by every case.
class LocalService {
public:
    // The database lives in a fresh temporary directory; "--port 0" lets the service choose its
    // port, which is read back from its output.
    LocalService()
        : m_directory("zomarvik-load")
        , m_process({ ZOMARVIK_SERVICE_PROGRAM, "--port", "0", "--db", (m_directory / "service.db").string() })
    {
        if (const auto line = m_process.readLineStartingWith("listening on ", kServiceStartSeconds))
            std::sscanf(line->c_str(), "listening on %*[^:]:%d", &m_port);
    }
    // Runs at program exit, since the instance is a function-local static.
    ~LocalService() { m_process.terminate(); }

    bool isRunning() const { return m_port > 0; }
    int port() const { return m_port; }

    // A fresh device's session.
    std::string login(const std::string& deviceId) const
    {
        Client client(m_port, Reuse::NewConnection);
        const auto reply = client.post(address("LoginUI", "Login"), envelope(loginParams(deviceId)));
        if (!reply)
            return {};
        // The non-throwing parse turns invalid text into a discarded value, which is not an
        // object.
        const auto parsed = nlohmann::json::parse(*reply, nullptr, false);
        return parsed.is_object() && parsed["flag"] == 1 ? parsed["body"]["sid"].get<std::string>() : std::string();
    }

    // The first task of the task hall's first page.
    std::string firstTaskId(const std::string& sid) const
    {
        Client client(m_port, Reuse::NewConnection);
        const auto reply = client.post(address("QuenmoorUI", "GetApps1"), envelope({ { "sid", sid }, { "PageNum", 1 } }));
        const auto parsed = nlohmann::json::parse(reply.value_or(""), nullptr, false);
        // Falls back to task "1" on a failed request, a flag other than 1, or an empty list.
        if (!parsed.is_object() || parsed["flag"] != 1 || parsed["body"]["Apps"].empty())
            return "1";
        return std::to_string(parsed["body"]["Apps"][0]["AppId"].get<std::int64_t>());
    }

private:
    kit::TemporaryDirectory m_directory;
    kit::ChildProcess m_process;
    int m_port = 0;
};

LocalService& localService()
{
    static LocalService service;
    return service;
}

struct Measured {
    std::vector<double> latencies;
    int failed = 0;
    double seconds = 0;
};

// Takes the floor of fraction × (n − 1) as the index: with 3000 values, 0.99 picks index 2969 and
// 0.50 picks index 1499. The input must already be sorted; report sorts it first.
double percentile(std::vector<double>& sorted, double fraction)
{
    if (sorted.empty())
        return 0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
    return sorted[index];
}

// `clients` threads, each sending `requestsOf(client)` requests one after another.
Measured runClients(int clients, Reuse reuse, int requestsPerClient, const std::function<Target(int)>& targetOf)
{
    // One vector per client, so threads append without locking; the vectors are merged after the
    // join.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::atomic<int> failed { 0 };
    // Start barrier: the main thread waits until every client has its target and Client, then
    // releases them all at once, so thread start-up and targetOf fall outside the clock.
    std::atomic<int> ready { 0 };
    std::atomic<bool> go { false };
    std::vector<std::thread> threads;
    for (int index = 0; index < clients; ++index) {
        threads.emplace_back([&, index] {
            // Runs on every client thread at the same time, so targetOf must be safe to call
            // concurrently.
            const auto target = targetOf(index);
            Client client(target.port, reuse);
            auto& mine = latencies[static_cast<std::size_t>(index)];
            mine.reserve(static_cast<std::size_t>(requestsPerClient));
            ++ready;
            while (!go.load())
                std::this_thread::yield();
            for (int request = 0; request < requestsPerClient; ++request) {
                const auto start = Clock::now();
                const bool answered = client.post(target.path, target.body).has_value();
                // Failed requests are timed too, so they count in the percentiles and in
                // requests_per_s.
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                if (!answered)
                    ++failed;
            }
        });
    }
    while (ready.load() < clients)
        std::this_thread::yield();
    const auto start = Clock::now();
    go = true;
    for (auto& thread : threads)
        thread.join();
    Measured measured;
    // The elapsed time ends when the slowest client finishes.
    measured.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (auto& mine : latencies)
        measured.latencies.insert(measured.latencies.end(), mine.begin(), mine.end());
    measured.failed = failed.load();
    return measured;
}

void report(benchmark::State& state, Measured& measured)
{
    std::sort(measured.latencies.begin(), measured.latencies.end());
    // With UseManualTime, the time reported is the release-to-join wall time measured in
    // runClients.
    state.SetIterationTime(measured.seconds);
    state.counters["requests_per_s"] = static_cast<double>(measured.latencies.size()) / measured.seconds;
    state.counters["p50_ms"] = percentile(measured.latencies, 0.50);
    state.counters["p99_ms"] = percentile(measured.latencies, 0.99);
    state.counters["failed"] = measured.failed;
}

Reuse reuseOf(const benchmark::State& state)
{
    // range(1) is the keep_alive argument set by clientCounts.
    return state.range(1) == 1 ? Reuse::KeepAlive : Reuse::NewConnection;
}

int requestsPerClient(int clients)
{
    // For example, 8 clients send 375 each, 3000 in all.
    return std::max(kLeastRequestsPerClient, kRequestsPerCase / clients);
}

void measureCase(benchmark::State& state, const std::function<Target(int)>& targetOf)
{
    const int clients = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto measured = runClients(clients, reuseOf(state), requestsPerClient(clients), targetOf);
        report(state, measured);
    }
}

bool serviceIsUp(benchmark::State& state)
{
    // The first call starts the service; if it failed to start, each case reports an error instead
    // of running.
    if (localService().isRunning())
        return true;
    state.SkipWithError("the local web service did not start");
    return false;
}

// Every client its own device, logged in before the clock starts.
std::vector<std::string> sessionsFor(const std::string& prefix, int clients)
{
    std::vector<std::string> sids;
    // Logins run one after another on the calling thread, before the clock starts; client i logs
    // in as device prefix + i.
    for (int index = 0; index < clients; ++index)
        sids.push_back(localService().login(prefix + std::to_string(index)));
    return sids;
}

void BM_TrivialBeastHandler(benchmark::State& state)
{
    const int port = trivialServer().port();
    // The trivial server ignores the path and body; they only keep the request size like the
    // service cases.
    measureCase(state, [&](int) { return Target { port, address("Trivial", "Constant"), envelope({}) }; });
}

void BM_GetApps1(benchmark::State& state)
{
    if (!serviceIsUp(state))
        return;
    // The client number passed to targetOf picks that client's sid.
    const auto sids = sessionsFor("reader-", static_cast<int>(state.range(0)));
    measureCase(state, [&](int client) {
        return Target { localService().port(), address("QuenmoorUI", "GetApps1"),
            envelope({ { "sid", sids[static_cast<std::size_t>(client)] }, { "PageNum", 1 } }) };
    });
}

void BM_SetSign(benchmark::State& state)
{
    if (!serviceIsUp(state))
        return;
    const auto sids = sessionsFor("signer-", static_cast<int>(state.range(0)));
    // Every client signs in to the same task, found through the first client's session.
    const auto taskId = localService().firstTaskId(sids.front());
    const auto sign = service::Crypto::md5Hex(taskId + today() + kSignInKey);
    measureCase(state, [&](int client) {
        return Target { localService().port(), address("QuenmoorUI", "SetSign"),
            envelope({ { "sid", sids[static_cast<std::size_t>(client)] }, { "AppId", taskId }, { "Sign", sign } }) };
    });
}

void BM_Login(benchmark::State& state)
{
    if (!serviceIsUp(state))
        return;
    // All clients send the same body, so every login in this case is the same device logging in
    // again.
    const auto body = envelope(loginParams("one-device"));
    measureCase(state, [&](int) { return Target { localService().port(), address("LoginUI", "Login"), body }; });
}

double meanOf(const std::vector<double>& values, std::size_t from, std::size_t count)
{
    // count must be nonzero and [from, from + count) must lie within values.
    double sum = 0;
    for (std::size_t index = from; index < from + count; ++index)
        sum += values[index];
    return sum / static_cast<double>(count);
}

// One device logging in kRepeatedLogins times in a row on one connection:
// the mean time of its first kLoginSample logins against its last.
void BM_RepeatedLoginOfOneDevice(benchmark::State& state)
{
    if (!serviceIsUp(state))
        return;
    const auto body = envelope(loginParams("repeated"));
    for (auto _ : state) {
        // A single client's latencies stay in request order, which the first and last means depend
        // on.
        auto measured = runClients(1, Reuse::KeepAlive, kRepeatedLogins, [&](int) {
            return Target { localService().port(), address("LoginUI", "Login"), body };
        });
        const auto& times = measured.latencies;
        state.counters["first_ms"] = meanOf(times, 0, kLoginSample);
        // With 20000 logins, this averages indices 19000 to 19999.
        state.counters["last_ms"] = meanOf(times, times.size() - kLoginSample, kLoginSample);
        // report sorts the latencies in place, so it must come after the means.
        report(state, measured);
    }
}

void clientCounts(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({ "clients", "keep_alive" });
    // Six argument pairs: keep-alive first, then new connection, each with 1, 8 and 50 clients.
    for (int keepAlive : { 1, 0 }) {
        for (int clients : { 1, 8, 50 })
            benchmark->Args({ clients, keepAlive });
    }
    benchmark->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

}

BENCHMARK(BM_TrivialBeastHandler)->Apply(clientCounts);
BENCHMARK(BM_GetApps1)->Apply(clientCounts);
BENCHMARK(BM_SetSign)->Apply(clientCounts);
BENCHMARK(BM_Login)->Apply(clientCounts);
// Takes no arguments, since this case reads no state.range.
BENCHMARK(BM_RepeatedLoginOfOneDevice)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
