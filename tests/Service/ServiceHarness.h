#pragma once

// A marvik-service running in-process on 127.0.0.1 with an ephemeral port,
// over a database file in a fresh temporary folder, with a clock the test
// moves by hand. Requests go over a raw socket, byte for byte as given, with
// no Content-Type unless the test names one, exactly as the phone client
// sends them.

#include "AdminCommands.h"
#include "Seeder.h"
#include "WebService.h"
#include "store/Database.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace service_test {

struct HttpReply {
    int status = 0;
    std::string body;

    nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
};

// What the client puts into a login, and the two ways it signs it.
struct Device {
    std::string idfa = "6D9A1B2C-3E4F-5A6B-7C8D-9E0F1A2B3C4D";
    std::string vendorId = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";
    std::string sharedId = "shared-0001";
    std::string model = "iPhone6,2";
    // A token as the client makes it: local time, "+0000", a random number.
    std::string token = "2014-05-01 10:20:30 +00001234567";

    nlohmann::json loginParams(const std::string& signKey, bool firstLogin) const;
};

class ServiceHarness {
public:
    static constexpr std::int64_t kStartTime = 1700000000;
    static constexpr const char* kSignKey = "zomarvik@2014";

    ServiceHarness();
    ~ServiceHarness();

    // Opens the database (seeding it once) and starts the service on it;
    // `beforeStart` may add handlers to the service's.
    void start(service::SeedKind seed = service::SeedKind::Empty,
        std::function<void(service::Handlers&)> beforeStart = {});
    // Stops the server and closes the database, as a process exit would.
    void stop();

    int port() const { return m_server->port(); }
    std::size_t bodyBytesInFlight() const { return m_server->bodyBytesInFlight(); }
    std::size_t connectionsWaitingOnClients() const { return m_server->connectionsWaitingOnClients(); }
    std::shared_ptr<service::Database> database() const { return m_database; }
    service::AdminCommands admin() const;
    service::ServiceConfig& config() { return m_config; }
    void advanceClock(std::int64_t seconds) { m_now += seconds; }

    HttpReply post(const std::string& module, const std::string& method, const std::string& body,
        const std::string& contentType = {}) const;
    HttpReply postParams(const std::string& module, const std::string& method, const nlohmann::json& params) const;
    // Posts `params` with "sid" set to `sid` and gives the reply's document.
    nlohmann::json call(const std::string& module, const std::string& method, nlohmann::json params,
        const std::string& sid) const;
    // Runs `sql` in a write of its own, as the operator's tools would.
    void exec(const std::string& sql) const;

    // Logs the device in and returns the reply's body; fails the test when the login fails.
    nlohmann::json login(const Device& device, bool firstLogin = false) const;

    std::int64_t countRows(const std::string& table) const;

private:
    std::filesystem::path m_folder;
    std::atomic<std::int64_t> m_now { kStartTime };
    service::ServiceConfig m_config;
    std::shared_ptr<service::Database> m_database;
    std::unique_ptr<service::WebService> m_server;
};

constexpr const char* kClientUploadBoundary = "0xKhTmLbOuNdArY";
constexpr const char* kClientUploadType = "multipart/form-data;boundary=0xKhTmLbOuNdArY";

// An upload body exactly as the phone client lays it out: the parameter part
// with the dictionary in its header and `fixedFormat` as its content, an
// empty part, then each picture (its index, its bytes) closed on its own.
std::string clientUploadBody(const std::string& paramJson, const std::string& fixedFormat,
    const std::vector<std::pair<int, std::string>>& images);

// Sends raw bytes as one HTTP/1.1 POST with Connection: close.
HttpReply rawPost(int port, const std::string& target, const std::string& body, const std::string& contentType);

// The replies in `bytes`, one after the other, each as long as its
// Content-Length says (an interim one is empty; a final one without a
// length runs to the end).
std::vector<HttpReply> repliesIn(std::string_view bytes);

}
