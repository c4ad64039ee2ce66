#pragma once

#include "Foundation/Value.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A scripted web service for tests: a real HTTP server on 127.0.0.1 (an
// ephemeral port, its own thread) that answers each request from a queue of
// canned replies kept per module and method (the query's c= and m=), and logs
// every request it saw with its raw body bytes, query and headers.
//
//   ScriptedServer service;
//   service.reply("LoginUI", "Login", R"({"flag":1,"body":{}})");
//   auto hold = service.replyHeld("AwardUI", "GetLimit", R"({"flag":1})");
//   ... send requests to service.urlFor("LoginUI", "Login") ...
//   hold->release();
//   EXPECT_EQ(service.requestsFor("LoginUI", "Login").at(0).body, "PARAM={...}");
//
// A request with nothing queued gets the module's standing reply
// (replyAlways), else a 404 with a plain-text body. Bodies are kept exactly
// as sent: a multipart body is not parsed. Each connection serves one request
// and is closed, so stopping the server never waits for idle clients;
// destroying it releases every held reply first. Each request it logs wakes
// the main run loop, so TestEnvironment::runUntil() can wait for the log.
class ScriptedServer {
public:
    // Lets a held reply go. Safe from any thread.
    class Hold {
    public:
        void release();
        bool isReleased() const;

    private:
        friend class ScriptedServer;
        struct State;
        std::shared_ptr<State> state_;
    };

    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json; charset=utf-8";
        // Real time the server waits before answering.
        double delaySeconds = 0;
        // When set, the reply waits until this is released.
        std::shared_ptr<Hold> hold;
        // Sends the status line and headers of a body it never sends, then closes.
        bool dropConnection = false;
        // A Location header to send.
        std::optional<std::string> location;
        // When set, answers first with a 302 carrying these bytes, which sends
        // the client (as GET) to a second address that answers with this reply.
        std::optional<std::string> redirectFirstBody;
    };

    struct RecordedRequest {
        std::string method;
        std::string path;
        std::string query;
        std::string module;
        std::string action;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;

        // The value of a header (names compare without regard to case) or nothing.
        std::optional<std::string> header(const std::string& name) const;
        kit::Bytes bodyBytes() const { return kit::Bytes(body.begin(), body.end()); }
    };

    ScriptedServer();
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>/index.php", the service's base address.
    std::string baseURL() const;
    // The address the application builds for a module and method.
    std::string urlFor(const std::string& module, const std::string& method) const;

    void enqueue(const std::string& module, const std::string& method, Reply reply);
    void reply(const std::string& module, const std::string& method, std::string jsonText);
    void replyAlways(const std::string& module, const std::string& method, std::string jsonText);
    void replyNotJSON(const std::string& module, const std::string& method, std::string text);
    void replyAfter(const std::string& module, const std::string& method, std::string jsonText, double realSeconds);
    std::shared_ptr<Hold> replyHeld(const std::string& module, const std::string& method, std::string jsonText);
    void replyDroppingConnection(const std::string& module, const std::string& method);
    void replyWithRedirect(const std::string& module, const std::string& method, std::string firstBody,
                           std::string jsonText);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsFor(const std::string& module, const std::string& method) const;
    // The dictionaries those requests carried after "PARAM=", in order (null
    // for one that is not JSON); a body without the prefix fails the test.
    std::vector<kit::Value> paramsFor(const std::string& module, const std::string& method) const;
    std::size_t requestCount() const;
    // Replies still queued for a module and method.
    std::size_t pendingReplies(const std::string& module, const std::string& method) const;

    void releaseAll();

private:
    struct State;
    std::shared_ptr<State> state_;
};
