#pragma once

#include "Foundation/Timer.h"
#include "UI/Application.h"

#include <memory>
#include <string>

// Counts the seconds the user spends in an opened task application, toward
// its daily sign-in. When this application enters the background, start()
// records the task's scheme ("APP_SCHEMES") and app id ("APPID_" + scheme)
// and, unless a count already runs, begins a background task and adds one
// second each second to the scheme's stored count ("APP_" + scheme), from
// where an earlier count left it, for as long as the application stays in the
// background, the task's sign-in status ("APP" + scheme + "_Status", read once
// at the start) is 0 and the count is below kMaximumSeconds. Returning to the
// foreground ends the count at once: the second under way is not counted.
// The background task ends with the count, also when its time runs out.
//
// The seconds are ticks of a run-loop timer, so they follow kit::Clock and a
// test fast-forwards them. Owned by the task hall; the timer and the
// observer hold it weakly. Main thread only.
class SchemeTimeCounter : public std::enable_shared_from_this<SchemeTimeCounter> {
public:
    static constexpr int kMaximumSeconds = 100;
    static constexpr double kTickSeconds = 1.0;

    static std::shared_ptr<SchemeTimeCounter> create();
    ~SchemeTimeCounter();

    // At the application's entry into the background, for the task in hand.
    void start(const std::string& scheme, int appId);

    bool isCounting() const { return backgroundTask_ != kit::Application::kInvalidBackgroundTask; }

private:
    struct Token {
        explicit Token() = default;
    };

public:
    explicit SchemeTimeCounter(Token) {}

private:
    void tick();
    void finish();

    kit::Application::BackgroundTaskIdentifier backgroundTask_ = kit::Application::kInvalidBackgroundTask;
    std::shared_ptr<kit::Timer> timer_;
    std::string scheme_;
    int seconds_ = 0;
};
