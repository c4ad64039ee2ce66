#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace kit {
class AlertView;
}

// A hand at the program's window, for journeys that run the program as a
// process of its own (so that its close is the end of a real process): it
// takes one command a line from standard input and carries it out from the
// main loop as a person at the screen would, answering each with one line
// on standard output once done. The commands, one at a time in order:
//
//   tap TEXT           once the screen is still (no request under way, no
//                      animation in flight), taps the front-most label or
//                      button showing TEXT; "tapped TEXT"
//   tap-if-shown TEXT  the same when it shows once the screen is still;
//                      "tapped TEXT", else "absent TEXT"
//   enter TEXT         once the screen is still, puts TEXT in the front-most
//                      text field; "entered TEXT"
//   answer TITLE       once the alert in front has a button TITLE that takes
//                      taps and nothing fades, taps it; "answered TITLE"
//   user               once the login stored the user, "user ID"
//   watch              "watching", and from then on each alert and toast as
//                      it first shows: "alert TITLE|MESSAGE" and
//                      "toast TEXT|COIN", line breaks written as "\n"
//
// A command that cannot be carried out while nothing moves for
// kit::ProgressWait::kIdleSeconds (no reply, no request ending, no
// background work) is answered "failed COMMAND" and dropped, so the journey
// hears why instead of waiting. Lines are flushed as written.
//
// Made on the main thread before the loop runs; lives for the whole run.
class ShellHand : public std::enable_shared_from_this<ShellHand> {
public:
    // How often the hand looks at the screen, on the program's clock.
    static constexpr double kLookSeconds = 0.02;

    static std::shared_ptr<ShellHand> create(std::ostream& out);

    struct Token {
        explicit Token() = default;
    };
    ShellHand(Token, std::ostream& out);

    // Reads commands from `in` on a thread of its own until it ends; each
    // is handed to the main loop. Called on the main thread.
    void listen(std::istream& in);

private:
    using SteadyClock = std::chrono::steady_clock;
    // A command carried out: the answer once done, nothing until then.
    using Attempt = std::function<std::optional<std::string>()>;
    struct Command {
        std::string line;
        Attempt attempt;
    };

    void take(const std::string& line);
    Attempt attemptOf(const std::string& verb, const std::string& argument);
    void lookLater();
    void look();
    void carryOutFirst();
    void reportWhatIsTold();
    void say(const std::string& line);

    std::ostream& out_;
    std::deque<Command> commands_;
    bool looking_ = false;
    bool watching_ = false;
    std::weak_ptr<kit::AlertView> alertTold_;
    bool toastTold_ = false;
    std::uint64_t lastMovement_ = 0;
    SteadyClock::time_point lastMovementTime_ = SteadyClock::now();
};
