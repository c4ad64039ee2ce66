#include "ShellLoop.h"

#include "Foundation/Clock.h"
#include "Foundation/Dispatch.h"
#include "Foundation/RunLoop.h"
#include "ScreenWindow.h"
#include "UI/Application.h"
#include "UI/RunLoopTracking.h"
#include "UI/Screen.h"

#include <algorithm>
#include <atomic>
#include <cmath>

// What the run loop's wake hook needs, shared with the hook so that a hook
// running on another thread never outlives it.
struct ShellLoop::Wake {
    Uint32 eventType = 0;
    // Set while a wake event is on its way, so that a burst of posts from
    // other threads queues one event, not one each.
    std::atomic<bool> pending{false};

    void post()
    {
        if (pending.exchange(true))
            return;
        SDL_Event event{};
        event.type = eventType;
        if (SDL_PushEvent(&event) != 1)
            pending = false;
    }
};

ShellLoop::ShellLoop(ScreenWindow& window, EventHandler handler)
    : window_(window), handler_(std::move(handler)), wake_(std::make_shared<Wake>())
{
    wake_->eventType = SDL_RegisterEvents(1);
    kit::RunLoop::main().setWakeHook([wake = wake_] { wake->post(); });
}

ShellLoop::~ShellLoop()
{
    kit::RunLoop::main().setWakeHook({});
}

void ShellLoop::run()
{
    while (runOnce()) {
    }
}

bool ShellLoop::runOnce(double maxWaitSeconds)
{
    SDL_Event event;
    while (!quitting_ && SDL_PollEvent(&event))
        handle(event);
    if (quitting_)
        return false;

    const bool ranLoopWork = kit::RunLoop::main().runMode(kit::RunLoopTracking::mode(), kit::Clock::now());
    const bool ranWork = kit::dispatch::runHeldBackgroundWork() > 0 || ranLoopWork;
    if (window_.presentIfNeeded() && frameObserver_)
        frameObserver_();
    if (ranWork || quitting_)
        return !quitting_;

    // Whole milliseconds, rounded up, so that a timer is never woken for
    // just before its fire date.
    const int waitMilliseconds = static_cast<int>(std::ceil(idleWaitSeconds(maxWaitSeconds) * 1000));
    if (SDL_WaitEventTimeout(&event, waitMilliseconds))
        handle(event);
    return !quitting_;
}

double ShellLoop::idleWaitSeconds(double maxWaitSeconds) const
{
    double wait = std::clamp(maxWaitSeconds, 0.0, kLongestWaitSeconds);
    if (kit::Screen::main().needsRedraw())
        wait = std::min(wait, kFrameIntervalSeconds);
    kit::Clock::TimePoint fireDate;
    if (kit::RunLoop::main().nextFireDate(kit::RunLoopTracking::mode(), fireDate))
        wait = std::min(wait, std::max(0.0, fireDate - kit::Clock::now()));
    return wait;
}

void ShellLoop::handle(const SDL_Event& event)
{
    if (event.type == wake_->eventType) {
        wake_->pending = false;
        return;
    }
    if (event.type == SDL_QUIT) {
        kit::Application::requestTermination();
        quit();
        return;
    }
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        window_.present();
        if (frameObserver_)
            frameObserver_();
        return;
    }
    if (handler_)
        handler_(event);
}
