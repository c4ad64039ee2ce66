#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

// A program run as a child process for tests and benchmarks that need the
// real thing (the web service, the desktop shell): started with an argument
// vector (no shell) and extra environment variables, its standard output
// read line by line through a pipe, its standard input written line by line
// (a socket, so that writing to a child that has ended fails instead of
// raising SIGPIPE), its standard error left as it is. Destroying it ends the
// child (SIGTERM) and waits for it.
//
// One thread at a time.
namespace kit {

class ChildProcess {
public:
    using Environment = std::map<std::string, std::string>;

    // `arguments` starts with the program's path. Whether it started is
    // isRunning(); a program that cannot be executed is not running.
    explicit ChildProcess(std::vector<std::string> arguments, const Environment& extraEnvironment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool isRunning() const { return pid_ > 0; }
    // The child's process id, -1 when it never ran.
    pid_t pid() const { return pid_; }

    // The next line of the child's output without its end of line, or
    // nothing when the output ended or no line came within `timeoutSeconds`
    // (real time).
    std::optional<std::string> readLine(double timeoutSeconds);
    // The first line that starts with `prefix`, skipping the others, or
    // nothing as above.
    std::optional<std::string> readLineStartingWith(const std::string& prefix, double timeoutSeconds);
    // Writes `line` and an end of line to the child's input; false when the
    // child has gone or never ran.
    bool writeLine(const std::string& line);

    // Sends SIGTERM and waits; returns the exit status, or -1 when the child
    // did not exit normally or never ran.
    int terminate();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    int input_ = -1;
    std::string buffered_;
};

}
