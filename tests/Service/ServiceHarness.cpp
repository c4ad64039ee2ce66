/*
 * Implements the harness and its wire helpers. The constructor makes a private temporary folder
 * and points the service's clock at m_now, so advanceClock moves the time the service sees; start
 * opens and seeds the database there and starts the server on a system-chosen port, and stop or
 * the destructor drops the server before the database. Requests are raw HTTP text sent through a
 * RawClient with Connection: close, and repliesIn splits what comes back.
 */
#include "ServiceHarness.h"

#include "RawClient.h"
#include "domain/Crypto.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace service_test {

namespace {

std::string removed(std::string text, char character)
{
    text.erase(std::remove(text.begin(), text.end(), character), text.end());
    return text;
}

std::string blanked(std::string text, char character)
{
    std::replace(text.begin(), text.end(), character, ' ');
    return text;
}

}

nlohmann::json Device::loginParams(const std::string& signKey, bool firstLogin) const
{
    // A first login signs the idfa with every hyphen dropped, a later one signs the token with
    // each plus turned into a space; both append the model and the sign key before hashing.
    auto sign = firstLogin ? service::Crypto::md5Hex(removed(idfa + model + signKey, '-'))
                           : service::Crypto::md5Hex(blanked(token + model + signKey, '+'));
    return {
        { "Mac", "A1B2C3D4E5F6" },
        { "Version", "1.0" },
        { "mobel", model },
        { "chanal", "zomar" },
        { "vindor", vendorId },
        { "sys_ver", "7.0" },
        { "uuid", " " + vendorId },
        { "idfa", idfa },
        { "ouuid", sharedId },
        { "sign", sign },
        { "token", token },
    };
}

std::string clientUploadBody(const std::string& paramJson, const std::string& fixedFormat,
    const std::vector<std::pair<int, std::string>>& images)
{
    std::string b = kClientUploadBoundary;
    // Lines end in bare newlines, field values are single-quoted, and an empty part follows the
    // parameters before any picture.
    std::string body = "\n--" + b + "\n";
    body += "Content-Disposition:form-data;name='PARAM';value='" + paramJson + "'\n\n";
    body += fixedFormat;
    body += "\n--" + b + "\n";
    for (const auto& [index, bytes] : images) {
        body += "\n--" + b + "\n";
        body += "Content-Disposition:form-data;name='userfile_" + std::to_string(index) + "';filename='userfile.jpg'\n";
        body += "Content-Type:image/jpg\n\n";
        body += bytes;
        body += "\n--" + b + "--\n";
    }
    return body;
}

HttpReply rawPost(int port, const std::string& target, const std::string& body, const std::string& contentType)
{
    RawClient client(port);
    std::string request = "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        + "Content-Length: " + std::to_string(body.size()) + "\r\n";
    if (!contentType.empty())
        request += "Content-Type: " + contentType + "\r\n";
    // The server may refuse a large body before reading it all.
    client.send(request + "\r\n" + body);
    auto replies = repliesIn(client.receiveAll());
    // Only the first reply counts; a default HttpReply, status 0 and empty body, stands for no
    // parseable reply.
    return replies.empty() ? HttpReply() : replies.front();
}

std::vector<HttpReply> repliesIn(std::string_view bytes)
{
    constexpr std::string_view kHeaderEnd = "\r\n\r\n";
    constexpr std::string_view kContentLength = "\r\nContent-Length: ";
    constexpr std::size_t kStatusDigits = 3;
    // A "100 Continue" before the reply has no body.
    constexpr int kFirstFinalStatus = 200;
    std::vector<HttpReply> replies;
    while (true) {
        auto headerEnd = bytes.find(kHeaderEnd);
        auto statusStart = bytes.find(' ');
        if (headerEnd == std::string_view::npos || statusStart > headerEnd)
            return replies;
        HttpReply reply;
        // The three characters after the first space are the status, so "HTTP/1.1 413 ..." gives
        // 413.
        reply.status = std::stoi(std::string(bytes.substr(statusStart + 1, kStatusDigits)));
        auto field = bytes.find(kContentLength);
        auto bodyStart = headerEnd + kHeaderEnd.size();
        bool interim = reply.status < kFirstFinalStatus;
        // field < headerEnd also fails for npos; a final reply whose length field is missing takes
        // the rest, and a reply below 200 takes nothing.
        auto bodyLength = interim ? 0
            : field < headerEnd   ? std::stoul(std::string(bytes.substr(field + kContentLength.size(), 20)))
                                  : bytes.size() - bodyStart;
        reply.body = std::string(bytes.substr(bodyStart, bodyLength));
        replies.push_back(std::move(reply));
        // min stops a length longer than what arrived from running past the end.
        bytes.remove_prefix(std::min(bytes.size(), bodyStart + bodyLength));
    }
}

ServiceHarness::ServiceHarness()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "marvik-service-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_folder = pattern;
    m_config.signKey = kSignKey;
    // The lambda captures this, so the harness must outlive any service or AdminCommands holding
    // this clock.
    m_config.clock = [this] { return m_now.load(); };
}

ServiceHarness::~ServiceHarness()
{
    // The server and database close before their folder is removed; a removal error is ignored.
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void ServiceHarness::start(service::SeedKind seed, std::function<void(service::Handlers&)> beforeStart)
{
    m_database = service::Database::open((m_folder / "service.db").string(), m_config.workerThreads);
    // Passes the clock's current value, so a clock advanced before start reaches the seeder.
    service::Seeder::seedOnce(*m_database, seed, service::Seeder::defaultDirectory(), m_now.load());
    m_server = std::make_unique<service::WebService>(m_database, m_config);
    if (beforeStart)
        beforeStart(m_server->handlers());
    m_server->start(0);
}

void ServiceHarness::stop()
{
    // The server goes first since it was given a share of the database.
    m_server.reset();
    m_database.reset();
}

service::AdminCommands ServiceHarness::admin() const
{
    return service::AdminCommands(m_database, m_config.clock);
}

HttpReply ServiceHarness::post(const std::string& module, const std::string& method, const std::string& body,
    const std::string& contentType) const
{
    return rawPost(port(), "/index.php?d=api2&c=" + module + "&m=" + method + "&IOS=ios", body, contentType);
}

HttpReply ServiceHarness::postParams(const std::string& module, const std::string& method, const nlohmann::json& params) const
{
    return post(module, method, "PARAM=" + params.dump());
}

nlohmann::json ServiceHarness::call(const std::string& module, const std::string& method, nlohmann::json params,
    const std::string& sid) const
{
    params["sid"] = sid;
    return postParams(module, method, params).json();
}

void ServiceHarness::exec(const std::string& sql) const
{
    m_database->write([&](SQLite::Database& connection) { connection.exec(sql); });
}

nlohmann::json ServiceHarness::login(const Device& device, bool firstLogin) const
{
    auto reply = postParams("LoginUI", "Login", device.loginParams(kSignKey, firstLogin)).json();
    // EXPECT rather than ASSERT records the failure but still returns the body, an empty object
    // when there is none.
    EXPECT_EQ(reply.value("flag", 0), 1) << reply.dump();
    return reply.value("body", nlohmann::json::object());
}

std::int64_t ServiceHarness::countRows(const std::string& table) const
{
    // Table names come from the tests themselves, never from a request.
    return m_database->read([&](SQLite::Database& connection) {
        return connection.execAndGet("SELECT COUNT(*) FROM " + table).getInt64();
    });
}

}
