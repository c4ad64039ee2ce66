#pragma once

#include "Testing/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The program as a process of its own (zomarvik_driven: the desktop program
// with a hand on its standard input, see tests/DrivenShell/ShellHand.h) in
// SDL's dummy window, against a service and over a data directory, so that
// a journey ends it as a desktop does, SIGTERM to a real process, and
// starts it again over the same data. It reports its launch's milestones
// (--report-launch --stay-open), and the hand tells what shows from the
// start: every alert and toast, each with the moment its line was read.
//
// Its clock is the real one: a journey's waits follow what the program
// says, and each line may take up to kit::ProgressWait::kCapSeconds, a last
// guard (the hand answers "failed" once nothing has moved for a minute).
class DrivenProgram {
public:
    using SteadyClock = std::chrono::steady_clock;

    struct Line {
        std::string text;
        SteadyClock::time_point readAt;
    };

    DrivenProgram(const std::string& serviceURL, const std::filesystem::path& dataDirectory);

    bool isRunning() const { return process_.isRunning(); }

    // Sends a command to the hand and waits for its answer, which must be
    // `answer` ("tapped 立即兑换" for "tap 立即兑换", ...).
    [[nodiscard]] ::testing::AssertionResult command(const std::string& line, const std::string& answer);
    // The same for a command with several answers: the answer given, the
    // first line that starts with one of `answerPrefixes` or says that the
    // command failed; nothing when the program said nothing more.
    std::optional<std::string> commandAnsweredBy(const std::string& line,
                                                 const std::vector<std::string>& answerPrefixes);
    // The first line (read or to come) that starts with `prefix`.
    std::optional<Line> awaitLine(const std::string& prefix);
    // The first alert or toast line, from the `from`th line read on (read
    // or to come), that `matches`, read by `deadline` at the latest.
    std::optional<Line> awaitTold(const std::function<bool(const std::string&)>& matches,
                                  SteadyClock::time_point deadline, std::size_t from = 0);
    // Every line read so far.
    const std::vector<Line>& lines() const { return lines_; }

    // Ends it as a desktop does (SIGTERM) and waits; its exit status.
    int end();

private:
    // Reads one more line, waiting at most until `deadline`.
    bool readOne(SteadyClock::time_point deadline);
    std::optional<Line> findFrom(std::size_t& next, const std::function<bool(const std::string&)>& matches) const;

    kit::ChildProcess process_;
    std::vector<Line> lines_;
    // Where the search for a command's answer starts.
    std::size_t answersFrom_ = 0;
};
