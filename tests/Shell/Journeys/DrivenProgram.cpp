/*
 * Runs the client as a child process with SDL's dummy video driver and talks to it line by line:
 * commands go to its input, and every line it prints is kept in lines_ with its arrival time. Each
 * wait scans lines_ from a cursor with a predicate and reads one more line only when nothing
 * matches, until a deadline kCapSeconds away. commandAnsweredBy keeps its cursor in answersFrom_,
 * so an answer already taken is not matched again; awaitLine starts from the first line each call;
 * awaitTold starts where the caller says.
 */
#include "Journeys/DrivenProgram.h"

#include "Foundation/ProgressWait.h"

#include <algorithm>

namespace {

constexpr const char* kFailedPrefix = "failed ";

bool startsWith(const std::string& text, const std::string& prefix)
{
    // rfind from position 0 only matches at the start; an empty prefix matches every line.
    return text.rfind(prefix, 0) == 0;
}

bool isTold(const std::string& line)
{
    return startsWith(line, "alert ") || startsWith(line, "toast ");
}

DrivenProgram::SteadyClock::time_point lastGuard()
{
    // The cap in seconds is turned into the clock's own duration; duration_cast truncates any
    // remainder.
    return DrivenProgram::SteadyClock::now() +
           std::chrono::duration_cast<DrivenProgram::SteadyClock::duration>(
               std::chrono::duration<double>(kit::ProgressWait::kCapSeconds));
}

}

DrivenProgram::DrivenProgram(const std::string& serviceURL, const std::filesystem::path& dataDirectory)
    : process_({ZOMARVIK_DRIVEN_PROGRAM, "--service", serviceURL, "--data-dir", dataDirectory.string(),
                "--report-launch", "--stay-open"},
               {{"SDL_VIDEODRIVER", "dummy"}})
{
}

::testing::AssertionResult DrivenProgram::command(const std::string& line, const std::string& answer)
{
    // The answer is the one accepted prefix, so a longer line starting with it is returned but
    // then fails the equality check.
    const auto given = commandAnsweredBy(line, {answer});
    if (given == answer)
        return ::testing::AssertionSuccess();
    // A write failure or timeout gives nullopt, reported as "with nothing".
    return ::testing::AssertionFailure() << "\"" << line << "\" was answered "
                                         << (given ? "\"" + *given + "\"" : std::string("with nothing"));
}

std::optional<std::string> DrivenProgram::commandAnsweredBy(const std::string& line,
                                                            const std::vector<std::string>& answerPrefixes)
{
    if (!process_.writeLine(line))
        return std::nullopt;
    // The program's "failed <command>" line also ends the wait, so a refused command returns at
    // once.
    const std::string failed = kFailedPrefix + line;
    const auto answering = [&](const std::string& text) {
        return text == failed || std::any_of(answerPrefixes.begin(), answerPrefixes.end(),
                                             [&](const std::string& prefix) { return startsWith(text, prefix); });
    };
    const auto deadline = lastGuard();
    while (true) {
        // answersFrom_ is advanced by findFrom, past skipped lines and past the answer.
        if (const auto found = findFrom(answersFrom_, answering))
            return found->text;
        if (!readOne(deadline))
            return std::nullopt;
    }
}

std::optional<DrivenProgram::Line> DrivenProgram::awaitLine(const std::string& prefix)
{
    const auto deadline = lastGuard();
    std::size_t next = 0;
    while (true) {
        if (const auto found = findFrom(next, [&](const std::string& text) { return startsWith(text, prefix); }))
            return found;
        if (!readOne(deadline))
            return std::nullopt;
    }
}

std::optional<DrivenProgram::Line> DrivenProgram::awaitTold(const std::function<bool(const std::string&)>& matches,
                                                            SteadyClock::time_point deadline, std::size_t from)
{
    std::size_t next = from;
    while (true) {
        if (const auto found =
                findFrom(next, [&](const std::string& text) { return isTold(text) && matches(text); }))
            return found;
        if (!readOne(deadline))
            return std::nullopt;
    }
}

int DrivenProgram::end()
{
    return process_.terminate();
}

bool DrivenProgram::readOne(SteadyClock::time_point deadline)
{
    // Time left to the deadline; none left means no read is tried.
    const double seconds = std::chrono::duration<double>(deadline - SteadyClock::now()).count();
    if (seconds <= 0)
        return false;
    const auto line = process_.readLine(seconds);
    // No line within the time left ends every wait.
    if (!line)
        return false;
    lines_.push_back({*line, SteadyClock::now()});
    return true;
}

std::optional<DrivenProgram::Line> DrivenProgram::findFrom(std::size_t& next,
                                                           const std::function<bool(const std::string&)>& matches) const
{
    // next moves past each line checked and past a match, so the caller resumes after it; with no
    // match it ends at lines_.size(), so later calls only check newly read lines.
    for (; next < lines_.size(); ++next) {
        if (matches(lines_[next].text))
            return lines_[next++];
    }
    return std::nullopt;
}
