/*
 * Gives each test a fresh set of shared application objects by running one reset sequence both
 * when a scope is made and when it goes.
 */
#include "Testing/ApplicationTestScope.h"

#include "Device/Accelerometer.h"
#include "Device/AppStore.h"
#include "Device/PushService.h"
#include "Net/AirplaneMode.h"
#include "Services/AdNetworks.h"
#include "Services/Analytics.h"
#include "Services/PushChannel.h"
#include "Services/SocialSharing.h"
#include "UI/Application.h"

namespace kit {

namespace {

void resetAll()
{
    Application::resetShared();
    PushService::resetShared();
    PushChannel::resetShared();
    Analytics::resetShared();
    SocialSharing::resetShared();
    AdNetworks::resetShared();
    Accelerometer::shared().reset();
    AppStore::resetShared();
    AirplaneMode::setOn(false);
}

}

ApplicationTestScope::ApplicationTestScope()
{
    resetAll();
}

ApplicationTestScope::~ApplicationTestScope()
{
    // Resetting again here also clears what the test left behind for any later code that makes no
    // scope of its own.
    resetAll();
}

}
