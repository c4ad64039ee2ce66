/*
 * Drives the running program from lines of text: a detached reader thread hands each input line to
 * the main loop, where take turns it into an Attempt closure and queues it in commands_. A
 * self-rescheduling look, at most one pending at a time through looking_, runs every kLookSeconds.
 * Each look reports new alerts and toasts when watching and retries only the front command until
 * it answers. lastMovement_ and lastMovementTime_ hold the idle clock that fails a command after
 * kit::ProgressWait::kIdleSeconds without movement. The hand must be made through create before
 * listen, because the thread and the looks hold it by weak_from_this.
 */
#include "DrivenShell/ShellHand.h"

#include "Base/MyUserDefault.h"
#include "Foundation/Dispatch.h"
#include "Foundation/Progress.h"
#include "Foundation/ProgressWait.h"
#include "Foundation/RunLoop.h"
#include "Net/URLConnection.h"
#include "Presentation/StatusBar.h"
#include "Testing/TouchDriver.h"
#include "UI/AlertView.h"
#include "UI/Animation.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/Screen.h"
#include "UI/TextField.h"
#include "UI/Window.h"
#include "support/Application/ShownViews.h"

#include <istream>
#include <ostream>
#include <thread>
#include <utility>

namespace {

// Whether a person would act now: the program is not waiting for the
// service, and nothing on the screen moves.
bool isStill()
{
    // A missing key window counts as not still, so no tap or entry happens before the first window
    // is shown.
    return kit::Screen::main().keyWindow() && kit::URLConnection::connectionsUnderWay() == 0 &&
           kit::Animation::inFlightCount() == 0;
}

std::shared_ptr<kit::View> labelOrButton(const std::string& text)
{
    // Labels are searched first, so a label showing the text wins over a button with the same
    // text.
    if (auto label = ShownViews::label(text))
        return label;
    return ShownViews::button(text);
}

// `text` on one line: its line breaks written as "\n".
std::string oneLine(const std::string& text)
{
    // Each newline becomes the two characters backslash and n. For example, "Oops\nRetry" prints
    // as Oops\nRetry, so every answer stays exactly one output line.
    std::string line;
    for (const char c : text) {
        if (c == '\n')
            line += "\\n";
        else
            line += c;
    }
    return line;
}

}

std::shared_ptr<ShellHand> ShellHand::create(std::ostream& out)
{
    // make_shared gives the hand a shared owner, which weak_from_this in listen and lookLater
    // needs. Without an owner, those weak pointers would be empty and every command would be
    // dropped.
    return std::make_shared<ShellHand>(Token(), out);
}

ShellHand::ShellHand(Token, std::ostream& out) : out_(out) {}

void ShellHand::listen(std::istream& in)
{
    // The main loop belongs to the thread that first asks for it: this one,
    // before the reader thread hands it a command.
    kit::RunLoop::main();
    // The thread waits for input for the rest of the process; the program
    // ends with it still waiting.
    std::thread([weak = weak_from_this(), &in] {
        std::string line;
        while (std::getline(in, line)) {
            // Each line is copied into the closure that runs on the main loop. If the hand is gone
            // by then, the line is silently dropped.
            kit::dispatch::main([weak, line] {
                if (const auto hand = weak.lock())
                    hand->take(line);
            });
        }
    }).detach();
}

void ShellHand::take(const std::string& line)
{
    // The line is split at the first space only. "tap Log in" gives the verb "tap" and the
    // argument "Log in"; "user" gives an empty argument.
    const auto blank = line.find(' ');
    const std::string verb = line.substr(0, blank);
    const std::string argument = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    Attempt attempt = attemptOf(verb, argument);
    // An unknown verb is answered at once and never queued, so it cannot block the commands behind
    // it.
    if (!attempt) {
        say("failed " + line);
        return;
    }
    // When the queue was empty, the idle clock restarts, so time spent with nothing to do does not
    // count against this command.
    if (commands_.empty())
        lastMovementTime_ = SteadyClock::now();
    commands_.push_back({line, std::move(attempt)});
    lookLater();
}

ShellHand::Attempt ShellHand::attemptOf(const std::string& verb, const std::string& argument)
{
    // With tap, a missing view returns nullopt and keeps the command retrying until the idle
    // timeout. tap-if-shown instead answers "absent" on the first still look.
    if (verb == "tap" || verb == "tap-if-shown") {
        const bool mustShow = verb == "tap";
        return [argument, mustShow]() -> std::optional<std::string> {
            if (!isStill())
                return std::nullopt;
            const auto shown = labelOrButton(argument);
            if (!shown)
                return mustShow ? std::nullopt : std::optional<std::string>("absent " + argument);
            kit::TouchDriver().tap(shown);
            return "tapped " + argument;
        };
    }
    if (verb == "enter") {
        return [argument]() -> std::optional<std::string> {
            const auto field = isStill() ? ShownViews::textField() : nullptr;
            if (!field)
                return std::nullopt;
            field->setText(argument);
            return "entered " + argument;
        };
    }
    if (verb == "answer") {
        return [argument]() -> std::optional<std::string> {
            // Unlike the other verbs, this one does not wait for isStill: it only waits for
            // animations to finish, so an alert can be answered while a request is still under
            // way.
            const auto button = kit::TouchDriver::findAlertButton(argument);
            if (!button || !button->isEnabled() || kit::Animation::inFlightCount() > 0)
                return std::nullopt;
            kit::TouchDriver().tap(button);
            return "answered " + argument;
        };
    }
    if (verb == "user") {
        return []() -> std::optional<std::string> {
            const kit::Value user = MyUserDefault::standardUserDefaults().getUserId();
            // A user id that is nothing or prints as empty counts as not stored yet, and the
            // command is retried.
            if (user.isNothing() || user.description().empty())
                return std::nullopt;
            return "user " + user.description();
        };
    }
    if (verb == "watch") {
        // The command succeeds on its first look. Setting watching_ keeps look rescheduling itself
        // for the rest of the run.
        return [this]() -> std::optional<std::string> {
            watching_ = true;
            return "watching";
        };
    }
    return nullptr;
}

void ShellHand::lookLater()
{
    // looking_ keeps at most one perform pending. The callback clears it before look runs, so look
    // can schedule the next one.
    if (looking_)
        return;
    looking_ = true;
    kit::RunLoop::main().perform(
        [weak = weak_from_this()] {
            if (const auto hand = weak.lock()) {
                hand->looking_ = false;
                hand->look();
            }
        },
        kLookSeconds, kit::Mode::Common);
}

void ShellHand::look()
{
    // Reporting comes before the command, so an alert that an answer command taps in this same
    // look is announced before "answered".
    if (watching_)
        reportWhatIsTold();
    carryOutFirst();
    // With nothing queued and no watching, polling stops; the next take restarts it.
    if (watching_ || !commands_.empty())
        lookLater();
}

void ShellHand::carryOutFirst()
{
    if (commands_.empty())
        return;
    const auto now = SteadyClock::now();
    // A change in kit::Progress::count counts as movement and restarts the idle clock.
    if (const std::uint64_t movements = kit::Progress::count(); movements != lastMovement_) {
        lastMovement_ = movements;
        lastMovementTime_ = now;
    }
    Command& first = commands_.front();
    // Only the front command is tried, which keeps commands in order even when a later one could
    // already succeed.
    if (const auto answer = first.attempt()) {
        say(*answer);
        commands_.pop_front();
        lastMovementTime_ = now;
        return;
    }
    // The timeout is measured from the last movement, the last answered command, or the moment the
    // queue became non-empty, whichever came last.
    if (std::chrono::duration<double>(now - lastMovementTime_).count() > kit::ProgressWait::kIdleSeconds) {
        say("failed " + first.line);
        commands_.pop_front();
        // The clock is reset so the next command gets its own full wait.
        lastMovementTime_ = now;
    }
}

void ShellHand::reportWhatIsTold()
{
    const auto alert = kit::AlertView::visibleAlert();
    // alertTold_ is weak, so it never keeps the alert alive. It is overwritten on every look, so
    // an alert is told once per appearance, and again only if a different one, or none and then
    // one, is seen.
    if (alert && alert != alertTold_.lock())
        say("alert " + oneLine(alert->title()) + "|" + oneLine(alert->message()));
    alertTold_ = alert;
    const auto toast = StatusBar::sharedView();
    const bool showing = toast->isShowing();
    // A toast is told only when it starts showing, not on every look while it stays up.
    if (showing && !toastTold_)
        say("toast " + oneLine(toast->stringLabel()->text()));
    toastTold_ = showing;
}

void ShellHand::say(const std::string& line)
{
    // std::endl flushes, so the driving journey reads each answer as soon as it is written.
    out_ << line << std::endl;
}
