/*
 * Runs the service's admin command line as a child process for the headless tour and turns it into
 * the tour's operator hooks. fromEnvironment reads the program and database paths from two
 * variables. run builds `PROGRAM admin --db DATABASE COMMAND...`, sends its standard output to
 * /dev/null and waits for it to end. giveScratchCards is the one command that acts() hands the
 * tour, run before the games.
 */
#include "Application/TourOperator.h"

#include "Base/MyUserDefault.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <utility>

extern char** environ;

namespace {

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string described(const std::vector<std::string>& command)
{
    std::string text;
    for (const auto& word : command)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

// Waits for `child` to end; whether it ended with status 0.
bool succeeded(pid_t child)
{
    int status = 0;
    // waitpid is retried when a signal interrupts it; any other error counts as failure.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}

TourOperator::TourOperator(std::filesystem::path program, std::filesystem::path database)
    : program_(std::move(program))
    , database_(std::move(database))
{
}

std::optional<TourOperator> TourOperator::fromEnvironment()
{
    const std::string program = environmentValue(kProgramVariable);
    const std::string database = environmentValue(kDatabaseVariable);
    if (program.empty() || database.empty())
        return std::nullopt;
    return TourOperator(program, database);
}

AppTour::Operator TourOperator::actsFromEnvironment()
{
    const auto tourOperator = fromEnvironment();
    return tourOperator ? tourOperator->acts() : AppTour::Operator{};
}

bool TourOperator::run(const std::vector<std::string>& command) const
{
    std::vector<std::string> arguments{program_.string(), "admin", "--db", database_.string()};
    arguments.insert(arguments.end(), command.begin(), command.end());
    // These pointers point into `arguments`, which must stay alive until posix_spawn returns; the
    // trailing null ends the vector as the exec family expects.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawn does not search PATH, so the program variable must name a path. Standard error
    // stays inherited, so the operator's own complaint reaches the terminal.
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        std::cerr << "zomarvik: tour: cannot start the operator's " << program_.string() << ": "
                  << std::strerror(started) << '\n';
        return false;
    }
    if (!succeeded(child)) {
        std::cerr << "zomarvik: tour: the operator's command '" << described(command) << "' failed\n";
        return false;
    }
    return true;
}

bool TourOperator::giveScratchCards(int cards) const
{
    const std::string user = MyUserDefault::standardUserDefaults().getUserId().description();
    return run({"set-chances", user, "scratch", std::to_string(cards)});
}

AppTour::Operator TourOperator::acts() const
{
    // The lambda holds its own copy of the operator, so it stays valid after this object is gone.
    // giveScratchCards' result is dropped, and the tour goes on either way.
    return {.prepareGames = [tourOperator = *this] { tourOperator.giveScratchCards(kScratchCards); },
            .furtherStates = {},
            .boardPull = {}};
}
