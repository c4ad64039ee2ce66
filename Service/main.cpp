// marvik-service: serves the application's web-service requests over a
// SQLite database, or runs an operator's command on that database.

#include "AdminCommands.h"
#include "CommandLine.h"
#include "Seeder.h"
#include "WebService.h"
#include "modules/ServiceConfig.h"
#include "store/Database.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <malloc.h>
#include <pthread.h>

namespace {

int runAdmin(const service::AdminOptions& options)
{
    // A mistyped path must not quietly create an empty database.
    if (!std::filesystem::exists(options.database)) {
        std::cerr << "marvik-service: no database at " << options.database << "\n";
        return 1;
    }
    service::AdminCommands commands(service::Database::open(options.database));
    auto outcome = commands.run(options.words);
    (outcome.exitCode == 0 ? std::cout : std::cerr) << outcome.output;
    return outcome.exitCode;
}

// Blocks of this size and more come straight from the system and go back
// to it when freed. The allocator would otherwise raise this threshold
// after the first large block is freed and keep request bodies in its heap,
// where the bodies of one burst outlive it in the process's memory, and a
// growing body is copied instead of remapped.
constexpr int kMappedBlockBytes = 128 * 1024;

int serve(const service::ServeOptions& options)
{
    ::mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
    // The worker threads inherit this mask, so SIGINT and SIGTERM reach
    // only the sigwait below, which stops the server cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    auto config = service::ServiceConfig::fromEnvironment();
    auto database = service::Database::open(options.database, config.workerThreads);
    service::Seeder::seedOnce(*database, options.seed, options.seedDirectory, config.clock());

    service::WebService webService(database, config);
    webService.start(options.port, options.host);
    std::cout << "listening on " << options.host << ":" << webService.port() << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    webService.stop();
    return 0;
}

}

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    auto parsed = service::CommandLine::parse(arguments);
    if (std::holds_alternative<service::HelpRequest>(parsed)) {
        std::cout << service::CommandLine::usage();
        return 0;
    }
    if (auto* error = std::get_if<service::CommandLineError>(&parsed)) {
        std::cerr << "marvik-service: " << error->message << "\n" << service::CommandLine::usage();
        return 2;
    }
    try {
        if (auto* admin = std::get_if<service::AdminOptions>(&parsed))
            return runAdmin(*admin);
        return serve(std::get<service::ServeOptions>(parsed));
    } catch (const std::exception& error) {
        std::cerr << "marvik-service: " << error.what() << "\n";
        return 1;
    }
}
