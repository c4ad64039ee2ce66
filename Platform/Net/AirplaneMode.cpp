/*
 * Holds the mode in one atomic flag; setOn() posts the change notification only when the stored
 * value really flipped.
 */
#include "Net/AirplaneMode.h"

#include "Foundation/NotificationCenter.h"

#include <atomic>

namespace kit {

namespace {

std::atomic<bool> airplaneModeOn{false};

}

bool AirplaneMode::isOn()
{
    return airplaneModeOn.load();
}

void AirplaneMode::setOn(bool on)
{
    // exchange reads the old value and stores the new one in a single step, so setting the same
    // value twice posts once.
    if (airplaneModeOn.exchange(on) == on)
        return;
    NotificationCenter::defaultCenter().post(kAirplaneModeDidChangeNotification);
}

}
