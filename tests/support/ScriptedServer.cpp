/*
 * Fakes a JSON API with cpp-httplib on 127.0.0.1. Tests queue replies keyed by the c and m query
 * parameters, or set a standing reply, and every GET or POST runs handle() on a server thread.
 * Under one mutex, handle() logs the request and picks its reply: queued first, then standing,
 * else 404. It then wakes the main run loop and answers outside the lock. A reply can be delayed,
 * held until its Hold is released, cut off, or preceded by a 302 to a one-time redirect path; the
 * destructor releases every hold before stopping the server.
 */
#include "support/ScriptedServer.h"

#include "Foundation/RunLoop.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <strings.h>
#include <string_view>
#include <thread>

namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr const char* kBasePath = "/index.php";
constexpr const char* kRedirectPrefix = "/redirected/";
// cpp-httplib parses any multipart/form-data body itself (and rejects the
// service's line-feed layout); the header is parked under this name until the
// handler has the raw body.
constexpr const char* kParkedContentType = "X-Scripted-Content-Type";

using Key = std::pair<std::string, std::string>;

// Sets only the body; status, content type and the rest keep Reply's defaults.
ScriptedServer::Reply jsonReply(std::string body)
{
    ScriptedServer::Reply reply;
    reply.body = std::move(body);
    return reply;
}

}

struct ScriptedServer::Hold::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
};

// The flag is set under the mutex and waiters are woken after unlocking. Because answer() waits on
// the flag itself, a release that comes before the wait is not lost.
void ScriptedServer::Hold::release()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->released = true;
    }
    state_->changed.notify_all();
}

bool ScriptedServer::Hold::isReleased() const
{
    std::lock_guard lock(state_->mutex);
    return state_->released;
}

// Compares names case-insensitively and returns the first match, or nullopt when no header has
// that name.
std::optional<std::string> ScriptedServer::RecordedRequest::header(const std::string& name) const
{
    for (const auto& [field, value] : headers) {
        if (strcasecmp(field.c_str(), name.c_str()) == 0)
            return value;
    }
    return std::nullopt;
}

struct ScriptedServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    // Replies queued per (c, m) pair, taken first in, first out.
    std::map<Key, std::deque<Reply>> queues;
    // The fallback body per pair, used only while that pair's queue is empty.
    std::map<Key, std::string> standing;
    // Replies waiting behind a 302, keyed by the token in their path.
    std::map<std::string, Reply> redirected;
    std::vector<RecordedRequest> log;
    // Every held reply ever queued, so releaseAll() can reach them even after they were taken.
    std::vector<std::shared_ptr<Hold>> holds;
    int nextRedirect = 0;

    void handle(const httplib::Request& request, httplib::Response& response);
    // Both with `mutex` held.
    Reply replyFor(const httplib::Request& request);
    void record(const httplib::Request& request);
    void answer(const Reply& reply, httplib::Response& response);
};

void ScriptedServer::State::record(const httplib::Request& request)
{
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.path = request.path;
    auto question = request.target.find('?');
    // The query is everything after the first '?' of the target, or empty when there is none.
    recorded.query = question == std::string::npos ? std::string() : request.target.substr(question + 1);
    recorded.module = request.get_param_value("c");
    recorded.action = request.get_param_value("m");
    for (const auto& [field, value] : request.headers)
        recorded.headers.emplace_back(field == kParkedContentType ? "Content-Type" : field, value);
    recorded.body = request.body;
    log.push_back(std::move(recorded));
}

ScriptedServer::Reply ScriptedServer::State::replyFor(const httplib::Request& request)
{
    if (request.path.starts_with(kRedirectPrefix)) {
        // The entry stays in the map, so following the same redirect again gets the same reply; an
        // unknown token falls through to the 404.
        auto found = redirected.find(request.path.substr(std::string(kRedirectPrefix).size()));
        if (found != redirected.end())
            return found->second;
    } else {
        const Key key{request.get_param_value("c"), request.get_param_value("m")};
        auto queue = queues.find(key);
        // An empty or missing queue falls through to the standing reply.
        if (queue != queues.end() && !queue->second.empty()) {
            Reply next = std::move(queue->second.front());
            queue->second.pop_front();
            if (!next.redirectFirstBody)
                return next;
            const std::string token = std::to_string(nextRedirect++);
            Reply first;
            first.status = 302;
            first.body = *next.redirectFirstBody;
            first.contentType = "text/plain";
            next.redirectFirstBody.reset();
            redirected.emplace(token, std::move(next));
            first.location = "http://" + std::string(kHost) + ":" + std::to_string(port) + kRedirectPrefix + token;
            return first;
        }
        auto always = standing.find(key);
        if (always != standing.end())
            return jsonReply(always->second);
    }
    Reply missing;
    missing.status = 404;
    missing.body = "no reply scripted for " + request.target;
    missing.contentType = "text/plain";
    return missing;
}

void ScriptedServer::State::answer(const Reply& reply, httplib::Response& response)
{
    // The delay blocks only this handler thread, and the mutex is already released here.
    if (reply.delaySeconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(reply.delaySeconds));
    if (reply.hold) {
        auto& hold = *reply.hold->state_;
        std::unique_lock lock(hold.mutex);
        // Blocks until release(); the predicate also covers a release that came before this wait.
        hold.changed.wait(lock, [&] { return hold.released; });
    }
    response.status = reply.status;
    if (reply.location)
        response.set_header("Location", *reply.location);
    if (reply.dropConnection) {
        // The announced length is one byte more than the body, and the provider returns false at
        // once, so cpp-httplib gives up writing and the client gets a response cut short.
        response.set_content_provider(
            reply.body.size() + 1, reply.contentType,
            [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        return;
    }
    response.set_content(reply.body, reply.contentType.c_str());
}

// A request is logged and takes its reply in one step, so that once a test
// has seen a request in the log, a reply it queues next goes to a later
// request, whichever handler thread runs first. The main loop is woken
// after that, so that a test waiting with TestEnvironment::runUntil() for the
// server's log sees it at once.
void ScriptedServer::State::handle(const httplib::Request& request, httplib::Response& response)
{
    Reply reply;
    {
        std::lock_guard lock(mutex);
        record(request);
        reply = replyFor(request);
    }
    // The wake comes after the mutex is released and before any delay or hold, so a test waiting
    // for the log sees the request at once.
    kit::RunLoop::main().wakeUp();
    answer(reply, response);
}

ScriptedServer::ScriptedServer()
    : state_(std::make_shared<State>())
{
    auto& server = state_->server;
    server.set_tcp_nodelay(true);
    // Each connection serves only one request before it is closed.
    server.set_keep_alive_max_count(1);
    server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        // The request object is the server's own, not const; only its view here is.
        auto& headers = const_cast<httplib::Request&>(request).headers;
        auto contentType = headers.find("Content-Type");
        if (contentType != headers.end() && contentType->second.starts_with("multipart/form-data")) {
            headers.emplace(kParkedContentType, contentType->second);
            headers.erase(contentType);
        }
        // Returning Unhandled lets routing go on to the handlers below.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    auto handler = [state = state_.get()](const httplib::Request& request, httplib::Response& response) {
        state->handle(request, response);
    };
    // The ".*" pattern matches every path, the redirect paths included.
    server.Post(".*", handler);
    server.Get(".*", handler);
    state_->port = server.bind_to_any_port(kHost);
    if (state_->port <= 0)
        throw std::runtime_error("ScriptedServer: no port to listen on");
    // The raw pointer stays valid because the destructor joins this thread before state_ goes.
    state_->thread = std::thread([state = state_.get()] { state->server.listen_after_bind(); });
    // stop() only stops a server that has begun listening.
    while (!state_->server.is_running())
        std::this_thread::yield();
}

ScriptedServer::~ScriptedServer()
{
    // Releasing first is needed because a handler still waiting on a hold would keep stop() and
    // the join from finishing.
    releaseAll();
    state_->server.stop();
    state_->thread.join();
}

int ScriptedServer::port() const
{
    return state_->port;
}

std::string ScriptedServer::baseURL() const
{
    return "http://" + std::string(kHost) + ":" + std::to_string(state_->port) + kBasePath;
}

std::string ScriptedServer::urlFor(const std::string& module, const std::string& method) const
{
    return baseURL() + "?d=api2&c=" + module + "&m=" + method + "&IOS=ios";
}

void ScriptedServer::enqueue(const std::string& module, const std::string& method, Reply reply)
{
    std::lock_guard lock(state_->mutex);
    // The hold is recorded when it is queued, so the destructor can still release it if no request
    // ever takes the reply.
    if (reply.hold)
        state_->holds.push_back(reply.hold);
    state_->queues[{module, method}].push_back(std::move(reply));
}

void ScriptedServer::reply(const std::string& module, const std::string& method, std::string jsonText)
{
    enqueue(module, method, jsonReply(std::move(jsonText)));
}

void ScriptedServer::replyAlways(const std::string& module, const std::string& method, std::string jsonText)
{
    std::lock_guard lock(state_->mutex);
    // A later call replaces the earlier body; queued replies for the pair still come first.
    state_->standing[{module, method}] = std::move(jsonText);
}

void ScriptedServer::replyNotJSON(const std::string& module, const std::string& method, std::string text)
{
    Reply reply = jsonReply(std::move(text));
    reply.contentType = "text/html; charset=utf-8";
    enqueue(module, method, std::move(reply));
}

void ScriptedServer::replyAfter(const std::string& module, const std::string& method, std::string jsonText,
                                double realSeconds)
{
    Reply reply = jsonReply(std::move(jsonText));
    reply.delaySeconds = realSeconds;
    enqueue(module, method, std::move(reply));
}

std::shared_ptr<ScriptedServer::Hold> ScriptedServer::replyHeld(const std::string& module, const std::string& method,
                                                                std::string jsonText)
{
    auto hold = std::make_shared<Hold>();
    // The hold's shared state is created only here.
    hold->state_ = std::make_shared<Hold::State>();
    Reply reply = jsonReply(std::move(jsonText));
    reply.hold = hold;
    enqueue(module, method, std::move(reply));
    return hold;
}

void ScriptedServer::replyDroppingConnection(const std::string& module, const std::string& method)
{
    // The body is never sent; only its length is announced.
    Reply reply = jsonReply(R"({"flag":1})");
    reply.dropConnection = true;
    enqueue(module, method, std::move(reply));
}

void ScriptedServer::replyWithRedirect(const std::string& module, const std::string& method, std::string firstBody,
                                       std::string jsonText)
{
    Reply reply = jsonReply(std::move(jsonText));
    reply.redirectFirstBody = std::move(firstBody);
    enqueue(module, method, std::move(reply));
}

std::vector<ScriptedServer::RecordedRequest> ScriptedServer::requests() const
{
    std::lock_guard lock(state_->mutex);
    return state_->log;
}

std::vector<ScriptedServer::RecordedRequest> ScriptedServer::requestsFor(const std::string& module,
                                                                         const std::string& method) const
{
    std::vector<RecordedRequest> matching;
    // requests() copies the log under the lock, so the filtering runs unlocked and can move from
    // the copy.
    for (auto& request : requests()) {
        if (request.module == module && request.action == method)
            matching.push_back(std::move(request));
    }
    return matching;
}

std::vector<kit::Value> ScriptedServer::paramsFor(const std::string& module, const std::string& method) const
{
    constexpr std::string_view kParamPrefix = "PARAM=";
    std::vector<kit::Value> params;
    for (const auto& request : requestsFor(module, method)) {
        std::string_view body = request.body;
        // A body without the PARAM= prefix fails the test but is still parsed; a body that is not
        // JSON yields a default Value.
        EXPECT_TRUE(body.starts_with(kParamPrefix)) << request.body;
        if (body.starts_with(kParamPrefix))
            body.remove_prefix(kParamPrefix.size());
        params.push_back(kit::Value::parseJson(body).value_or(kit::Value()));
    }
    return params;
}

std::size_t ScriptedServer::requestCount() const
{
    std::lock_guard lock(state_->mutex);
    return state_->log.size();
}

std::size_t ScriptedServer::pendingReplies(const std::string& module, const std::string& method) const
{
    std::lock_guard lock(state_->mutex);
    auto queue = state_->queues.find({module, method});
    // Counts queued replies only; a standing reply is not counted.
    return queue == state_->queues.end() ? 0 : queue->second.size();
}

void ScriptedServer::releaseAll()
{
    // The holds are copied under the server mutex and released after it is dropped, so no hold's
    // own lock is ever taken while the server mutex is held.
    std::vector<std::shared_ptr<Hold>> holds;
    {
        std::lock_guard lock(state_->mutex);
        holds = state_->holds;
    }
    for (auto& hold : holds)
        hold->release();
}
