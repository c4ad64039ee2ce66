/*
 * Runs a program as a child process with posix_spawn and talks to it line by line. The constructor
 * builds the environment and argument arrays, connects the child's standard output to a pipe and
 * its standard input to one end of a socket pair, and keeps the parent's ends. readLine collects
 * chunks in buffered_ and hands out whole lines, readLineStartingWith filters them within one
 * overall deadline, and writeLine sends to the socket. terminate, which the destructor also calls,
 * ends and reaps the child and leaves pid_ at -1, so a second call does nothing.
 */
#include "Testing/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kit {

namespace {

constexpr std::size_t kReadChunkBytes = 4096;

// Keeps each inherited entry whose name is not overridden, then appends the extras, so each
// overridden name appears once. For example, with PATH in `extra` the inherited PATH is dropped
// and only the new one is passed.
std::vector<std::string> environmentWith(const ChildProcess::Environment& extra)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto name = text.substr(0, text.find('='));
        if (!extra.count(name))
            entries.push_back(text);
    }
    for (const auto& [name, value] : extra)
        entries.push_back(name + "=" + value);
    return entries;
}

// The pointers point into `texts`, so the strings must stay alive and unchanged until the spawn.
// The trailing null ends the array as argv and envp require.
std::vector<char*> pointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}

ChildProcess::ChildProcess(std::vector<std::string> arguments, const Environment& extraEnvironment)
{
    int pipeEnds[2];
    // On an empty argument list or a failed pipe the object keeps pid -1 and no descriptors, so
    // isRunning() is false and every read or write fails at once.
    if (arguments.empty() || pipe2(pipeEnds, O_CLOEXEC) != 0)
        return;
    int inputEnds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inputEnds) != 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 puts the child's pipe and socket ends on its standard output and input without the
    // close-on-exec flag, while all the other new descriptors close at exec.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, inputEnds[1], STDIN_FILENO);
    auto environment = environmentWith(extraEnvironment);
    auto argv = pointersTo(arguments);
    auto envp = pointersTo(environment);
    // A failed spawn still keeps the parent's ends below; with the write end closed, readLine soon
    // sees the end of output.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Closing the parent's copies of the child's ends lets a read return end of output once the
    // child exits.
    close(pipeEnds[1]);
    close(inputEnds[1]);
    output_ = pipeEnds[0];
    input_ = inputEnds[0];
}

ChildProcess::~ChildProcess()
{
    terminate();
    if (output_ >= 0)
        close(output_);
    if (input_ >= 0)
        close(input_);
}

std::optional<std::string> ChildProcess::readLine(double timeoutSeconds)
{
    using SteadyClock = std::chrono::steady_clock;
    const auto deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                   std::chrono::duration<double>(timeoutSeconds));
    while (true) {
        // Lines already buffered are handed out before the deadline is checked, so even a zero
        // timeout returns a line that has already been read.
        if (const auto end = buffered_.find('\n'); end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        if (output_ < 0 || remaining.count() <= 0)
            return std::nullopt;
        pollfd ready{output_, POLLIN, 0};
        // A poll that times out or is interrupted loops back, where the recomputed remaining time
        // decides whether to give up.
        if (poll(&ready, 1, static_cast<int>(remaining.count())) <= 0)
            continue;
        char chunk[kReadChunkBytes];
        const ssize_t count = read(output_, chunk, sizeof chunk);
        // A read of zero means the child closed its output, and then no further line will come.
        if (count <= 0)
            return std::nullopt;
        buffered_.append(chunk, static_cast<std::size_t>(count));
    }
}

std::optional<std::string> ChildProcess::readLineStartingWith(const std::string& prefix, double timeoutSeconds)
{
    using SteadyClock = std::chrono::steady_clock;
    const auto start = SteadyClock::now();
    // The time left shrinks over every skipped line, so the whole search is bounded. For example,
    // with 2 seconds and skipped lines taking 1.5, the next readLine gets 0.5.
    auto remaining = [&] { return timeoutSeconds - std::chrono::duration<double>(SteadyClock::now() - start).count(); };
    while (auto line = readLine(remaining())) {
        if (line->rfind(prefix, 0) == 0)
            return line;
    }
    return std::nullopt;
}

bool ChildProcess::writeLine(const std::string& line)
{
    if (pid_ <= 0 || input_ < 0)
        return false;
    const std::string text = line + '\n';
    std::size_t written = 0;
    while (written < text.size()) {
        // MSG_NOSIGNAL makes a send to a closed socket fail with an error instead of raising
        // SIGPIPE.
        const ssize_t count = send(input_, text.data() + written, text.size() - written, MSG_NOSIGNAL);
        if (count <= 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

int ChildProcess::terminate()
{
    if (pid_ <= 0)
        return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // A child killed by the signal itself did not exit normally, so it gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}
