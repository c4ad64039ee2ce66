/*
 * Runs the local web service as a child process over one database file, and each operator command
 * as a short process over the same file. start() launches the program on port_, reads the port it
 * reports and keeps it, so later starts reuse it. stop() resumes a paused process before ending
 * it; pause() and resume() send SIGSTOP and SIGCONT and track paused_. userFigure() and beansOf()
 * read values from the lines that `admin show-user` prints.
 */
#include "Journeys/LocalService.h"

#include "Foundation/ProgressWait.h"

#include <cstdio>
#include <utility>

#include <signal.h>

namespace {

// How long the service, starting, and an operator's command may print
// nothing before they count as stuck: a loaded machine is slower, not stuck.
constexpr double kQuietSeconds = kit::ProgressWait::kIdleSeconds;
constexpr const char* kListeningPrefix = "listening on ";

}

LocalService::LocalService(std::filesystem::path database) : database_(std::move(database))
{
    start();
}

LocalService::~LocalService()
{
    stop();
}

std::string LocalService::serviceURL() const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/index.php";
}

void LocalService::stop()
{
    // A process stopped by SIGSTOP does not act on a termination until it is continued, so it is
    // resumed first.
    resume();
    if (process_)
        process_->terminate();
    process_.reset();
}

void LocalService::pause()
{
    // paused_ is set only when the signal was sent, so resume() continues only a process that was
    // really stopped.
    if (process_ && !paused_)
        paused_ = ::kill(process_->pid(), SIGSTOP) == 0;
}

void LocalService::resume()
{
    if (process_ && paused_)
        ::kill(process_->pid(), SIGCONT);
    paused_ = false;
}

bool LocalService::start()
{
    // A second start replaces any running process; port_ stays, so the address stays the same.
    stop();
    process_ = std::make_unique<kit::ChildProcess>(
        std::vector<std::string>{ZOMARVIK_SERVICE_PROGRAM, "--port", std::to_string(port_), "--db",
                                 database_.string()},
        settings_);
    int port = 0;
    if (const auto line = process_->readLineStartingWith(kListeningPrefix, kQuietSeconds))
        std::sscanf(line->c_str(), "listening on %*[^:]:%d", &port);
    // A failed start leaves port_ as it was and no process, so isRunning() is false.
    if (port <= 0) {
        process_.reset();
        return false;
    }
    port_ = port;
    return true;
}

bool LocalService::startWith(kit::ChildProcess::Environment settings)
{
    settings_ = std::move(settings);
    return start();
}

std::optional<std::vector<std::string>> LocalService::admin(const std::vector<std::string>& words) const
{
    std::vector<std::string> arguments{ZOMARVIK_SERVICE_PROGRAM, "admin", "--db", database_.string()};
    arguments.insert(arguments.end(), words.begin(), words.end());
    kit::ChildProcess command(arguments);
    std::vector<std::string> printed;
    while (auto line = command.readLine(kQuietSeconds))
        printed.push_back(std::move(*line));
    // A nonzero exit status drops all printed lines.
    if (command.terminate() != 0)
        return std::nullopt;
    return printed;
}

// --- The composer, board and games' journeys ---------------------------------

std::optional<std::string> LocalService::userFigure(const std::string& userId, const std::string& key) const
{
    // show-user prints JSON, one key a line: `  "beans": 5000,`.
    const std::string quotedKey = "\"" + key + "\":";
    const auto printed = admin({"show-user", userId});
    if (!printed)
        return std::nullopt;
    for (const auto& line : *printed) {
        const auto found = line.find(quotedKey);
        if (found == std::string::npos)
            continue;
        // Worked through: `  "beans": 5000,` leaves " 5000,", then "5000"; a quoted value such as
        // `"abc",` loses its quotes too.
        std::string value = line.substr(found + quotedKey.size());
        while (!value.empty() && (value.back() == ',' || value.back() == ' '))
            value.pop_back();
        const auto first = value.find_first_not_of(' ');
        value = first == std::string::npos ? std::string() : value.substr(first);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

std::optional<std::int64_t> LocalService::beansOf(const std::string& userId) const
{
    const auto beans = userFigure(userId, "beans");
    // An empty value gives nothing; text that is not a number makes std::stoll throw.
    if (!beans || beans->empty())
        return std::nullopt;
    return std::stoll(*beans);
}
