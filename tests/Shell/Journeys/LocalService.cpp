#include "Journeys/LocalService.h"

#include <cstdio>
#include <utility>

namespace {

constexpr double kStartSeconds = 20;
constexpr double kCommandSeconds = 20;
constexpr const char* kListeningPrefix = "listening on ";

}

LocalService::LocalService(std::filesystem::path database) : database_(std::move(database))
{
    start();
}

std::string LocalService::serviceURL() const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/index.php";
}

void LocalService::stop()
{
    if (process_)
        process_->terminate();
    process_.reset();
}

bool LocalService::start()
{
    stop();
    process_ = std::make_unique<kit::ChildProcess>(std::vector<std::string>{
        ZOMARVIK_SERVICE_PROGRAM, "--port", std::to_string(port_), "--db", database_.string()});
    int port = 0;
    if (const auto line = process_->readLineStartingWith(kListeningPrefix, kStartSeconds))
        std::sscanf(line->c_str(), "listening on %*[^:]:%d", &port);
    if (port <= 0) {
        process_.reset();
        return false;
    }
    port_ = port;
    return true;
}

std::optional<std::vector<std::string>> LocalService::admin(const std::vector<std::string>& words) const
{
    std::vector<std::string> arguments{ZOMARVIK_SERVICE_PROGRAM, "admin", "--db", database_.string()};
    arguments.insert(arguments.end(), words.begin(), words.end());
    kit::ChildProcess command(arguments);
    std::vector<std::string> printed;
    while (auto line = command.readLine(kCommandSeconds))
        printed.push_back(std::move(*line));
    if (command.terminate() != 0)
        return std::nullopt;
    return printed;
}
