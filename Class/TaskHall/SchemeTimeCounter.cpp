/*
 * Counts background seconds for one scheme. start() records the task, begins a background task and
 * a one-second timer; each tick() stores the new count. finish() removes the foreground observer,
 * stops the timer and ends the background task; it runs on expiry, on return to the foreground, at
 * the maximum, or when start() finds no reason to count.
 */
#include "TaskHall/SchemeTimeCounter.h"

#include "Base/MyUserDefault.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "TaskHall/SignInRule.h"

std::shared_ptr<SchemeTimeCounter> SchemeTimeCounter::create()
{
    return std::make_shared<SchemeTimeCounter>(Token{});
}

SchemeTimeCounter::~SchemeTimeCounter()
{
    // The timer, observer and expiry handler hold the counter weakly, so the destructor tears them
    // down itself.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
    if (timer_) {
        timer_->invalidate();
    }
    if (isCounting()) {
        kit::Application::shared().endBackgroundTask(backgroundTask_);
    }
}

void SchemeTimeCounter::start(const std::string& scheme, int appId)
{
    MyUserDefault& settings = MyUserDefault::standardUserDefaults();
    // Recorded even when a count already runs, so the latest task is always stored.
    settings.setAppSchemes(scheme);
    settings.setAppSchemesAppId(std::to_string(appId), scheme);
    if (isCounting()) {
        return;
    }
    kit::Application& application = kit::Application::shared();
    const std::weak_ptr<SchemeTimeCounter> weak = weak_from_this();
    backgroundTask_ = application.beginBackgroundTask([weak] {
        if (const auto counter = weak.lock()) {
            counter->finish();
        }
    });
    // If the system grants no background task, nothing is counted.
    if (!isCounting()) {
        return;
    }
    scheme_ = scheme;
    // Resumes from the stored count: a stored 40 starts at 40, and 60 ticks reach 100.
    seconds_ = settings.getAppSchemesTime(scheme).intValue();
    const bool signInOpen = settings.getAppSchemesStatus(scheme).intValue() == SignInRule::kSignInOpenStatus;
    // Ends the task just begun when the application is not in the background, sign-in is not open,
    // or the count is already at the maximum.
    if (application.state() != kit::ApplicationState::Background || !signInOpen || seconds_ >= kMaximumSeconds) {
        finish();
        return;
    }
    kit::NotificationCenter::defaultCenter().addObserver(
        weak, kit::kApplicationWillEnterForegroundNotification, [weak](const kit::Notification&) {
            if (const auto counter = weak.lock()) {
                counter->finish();
            }
        });
    timer_ = kit::Timer::create(kTickSeconds, true, [weak](kit::Timer&) {
        if (const auto counter = weak.lock()) {
            counter->tick();
        }
    });
    kit::RunLoop::main().addTimer(timer_, kit::Mode::Common);
}

void SchemeTimeCounter::tick()
{
    ++seconds_;
    MyUserDefault::standardUserDefaults().setAppSchemesTime(scheme_, seconds_);
    if (seconds_ >= kMaximumSeconds) {
        finish();
    }
}

void SchemeTimeCounter::finish()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this, kit::kApplicationWillEnterForegroundNotification);
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
    if (isCounting()) {
        // Cleared before ending, so isCounting() reports false and a later finish() or the
        // destructor does not end the same task again.
        const auto task = backgroundTask_;
        backgroundTask_ = kit::Application::kInvalidBackgroundTask;
        kit::Application::shared().endBackgroundTask(task);
    }
}
