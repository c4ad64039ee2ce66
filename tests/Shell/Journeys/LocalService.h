#pragma once

#include "Testing/ChildProcess.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The local web service as its own process over a database file, the way
// scripts/run starts it (the demo data on first start), on a free loopback
// port that stays the same when it is stopped and started again, and its
// operator's commands run against the same database. Tests of whole
// journeys talk to it as the application does.
class LocalService {
public:
    explicit LocalService(std::filesystem::path database);
    ~LocalService();

    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    bool isRunning() const { return process_ != nullptr; }
    int port() const { return port_; }
    // The address the application is given with --service.
    std::string serviceURL() const;
    const std::filesystem::path& database() const { return database_; }

    // Stops the process; requests then find nothing listening.
    void stop();
    // Starts it again on the same port over the same database; false when it
    // did not come up.
    bool start();
    // Starts it again as start() does, with these operator's settings
    // (ZOMARVIK_SESSION_SECONDS, ...) in its environment from now on.
    bool startWith(kit::ChildProcess::Environment settings);
    // Freezes the process: the system still takes requests, which wait
    // unanswered until resume(), as behind a service that hangs. Stopping a
    // paused service resumes it first.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Runs one operator command (`marvik-service admin --db FILE words...`)
    // and gives what it printed, or nothing when it failed.
    std::optional<std::vector<std::string>> admin(const std::vector<std::string>& words) const;

    // --- The composer, board and games' journeys ---------------------------
    // A figure of the user as `admin show-user` prints it ("beans",
    // "inviteCode", ...), without quotes; nothing when the command failed
    // or printed no such key.
    std::optional<std::string> userFigure(const std::string& userId, const std::string& key) const;
    // The user's balance at the service.
    std::optional<std::int64_t> beansOf(const std::string& userId) const;

private:
    std::filesystem::path database_;
    std::unique_ptr<kit::ChildProcess> process_;
    kit::ChildProcess::Environment settings_;
    int port_ = 0;
    bool paused_ = false;
};
