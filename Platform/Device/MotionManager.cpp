#include "Device/MotionManager.h"

#include "Device/Accelerometer.h"
#include "Foundation/RunLoop.h"

namespace kit {

std::shared_ptr<MotionManager> MotionManager::create()
{
    return std::make_shared<MotionManager>(Token{});
}

MotionManager::~MotionManager()
{
    stopAccelerometerUpdates();
}

void MotionManager::startAccelerometerUpdates(Handler handler)
{
    stopAccelerometerUpdates();
    // The timer does not own the manager: whoever holds the manager decides
    // how long it samples, and the handler may let it go. Dropping it
    // invalidates the timer, so `this` is never reached afterwards; the
    // handler itself runs from the timer's copy of the block and outlives
    // that.
    timer_ = Timer::create(updateIntervalSeconds_, true, [this, handler = std::move(handler)](Timer&) {
        const Acceleration sample = Accelerometer::shared().read();
        latest_ = sample;
        handler(sample);
    });
    RunLoop::main().addTimer(timer_, Mode::Common);
    Accelerometer::shared().readerStarted();
}

void MotionManager::stopAccelerometerUpdates()
{
    if (!timer_)
        return;
    timer_->invalidate();
    timer_.reset();
    Accelerometer::shared().readerStopped();
}

bool MotionManager::isAccelerometerActive() const
{
    return timer_ && timer_->isValid();
}

}
