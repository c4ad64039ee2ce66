/*
 * Wraps a host watch and reports flags 0 while airplane mode is on. The wrapped watch's callbacks
 * and airplane-mode notifications both lead to reportIfChanged(), which reads flags() afresh and
 * calls the handler only when they differ from the last value reported. Callbacks hold weak
 * references, so they do nothing once the wrapper is gone. startNotifier() calls
 * shared_from_this(), so the object must be owned by a shared_ptr.
 */
#include "Net/AirplaneModeReachability.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Net/AirplaneMode.h"

#include <utility>

namespace kit {

std::shared_ptr<AirplaneModeReachability> AirplaneModeReachability::wrap(std::shared_ptr<Reachability> watch)
{
    // A missing watch gives no wrapper.
    if (!watch)
        return nullptr;
    return std::make_shared<AirplaneModeReachability>(std::move(watch));
}

AirplaneModeReachability::AirplaneModeReachability(std::shared_ptr<Reachability> watch)
    : watch_(std::move(watch))
{
}

AirplaneModeReachability::~AirplaneModeReachability()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

std::optional<ReachabilityFlags> AirplaneModeReachability::flags() const
{
    if (AirplaneMode::isOn())
        return ReachabilityFlags{0};
    return watch_->flags();
}

bool AirplaneModeReachability::startNotifier(ChangeHandler handler)
{
    handler_ = std::move(handler);
    // Clearing the last value makes the first report after a (re)start always reach the new
    // handler.
    lastReported_.reset();
    observeAirplaneMode();
    const std::weak_ptr<AirplaneModeReachability> weakSelf = shared_from_this();
    // The flags passed to this callback are ignored; reportIfChanged() reads them through flags()
    // so that airplane mode takes precedence.
    const bool started = watch_->startNotifier([weakSelf](ReachabilityFlags) {
        if (const auto self = weakSelf.lock())
            self->reportIfChanged();
    });
    // The wrapped watch stays quiet while it knows nothing; with airplane
    // mode on there is something to say already.
    if (AirplaneMode::isOn()) {
        RunLoop::main().perform(
            [weakSelf] {
                if (const auto self = weakSelf.lock())
                    self->reportIfChanged();
            },
            0, Mode::Default);
    }
    return started;
}

void AirplaneModeReachability::stopNotifier()
{
    handler_ = nullptr;
    watch_->stopNotifier();
}

void AirplaneModeReachability::observeAirplaneMode()
{
    // The observer is registered once per object and stays after stopNotifier(), which silences
    // reports by clearing handler_.
    if (observing_)
        return;
    observing_ = true;
    const std::weak_ptr<AirplaneModeReachability> weakSelf = shared_from_this();
    NotificationCenter::defaultCenter().addObserver(weakSelf, kAirplaneModeDidChangeNotification, [weakSelf](const Notification&) {
        // Reported on a later turn in the default mode, as every report is.
        RunLoop::main().perform(
            [weakSelf] {
                if (const auto self = weakSelf.lock())
                    self->reportIfChanged();
            },
            0, Mode::Default);
    });
}

void AirplaneModeReachability::reportIfChanged()
{
    const auto current = flags();
    // Nothing is reported with no handler, unknown flags, or flags equal to the last report.
    if (!handler_ || !current || current == lastReported_)
        return;
    lastReported_ = current;
    // The handler is copied so it may call stopNotifier() or startNotifier(), which replace
    // handler_, while it is running.
    const ChangeHandler handler = handler_;
    handler(*current);
}

}
