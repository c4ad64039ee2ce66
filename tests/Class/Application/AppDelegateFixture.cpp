/*
 * Sets up the fixed device, the repeatable random source, the keychain identifier and a record of
 * posted notifications when each test begins. It also launches the delegate, waits on it and tears
 * it down for the tests. TearDown waits for the task hall only after a login has been announced,
 * and the destructor drops the delegate before resetting the shared application.
 */
#include "AppDelegateFixture.h"

#include "Base/AppConfig.h"
#include "Base/AppNotifications.h"
#include "Base/SharedDeviceIdentifier.h"
#include "Device/Device.h"
#include "Foundation/Keychain.h"
#include "Foundation/UserDefaults.h"
#include "Presentation/LoadingView.h"
#include "UI/Application.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

AppDelegateFixture::AppDelegateFixture()
    : random_(kit::Random::setSourceForTesting([calls = std::make_shared<std::atomic<std::uint32_t>>(0)] {
          return kRandomValue + calls->fetch_add(1) * kRandomStep;
      }))
{
    kit::Keychain::shared().setPassword(kSharedIdentifier, SharedDeviceIdentifier::kKeychainService,
                                        SharedDeviceIdentifier::kKeychainAccount);
    kit::Device device = kit::Device::iPhone5();
    device.setIdentifierForVendor(kVendorIdentifier);
    device.setAdvertisingIdentifier(kAdvertisingIdentifier);
    device.setHardwareAddress(kit::Device::HardwareAddress{0x00, 0x1b, 0x63, 0x84, 0x45, 0xe6});
    device.setBuildVersion(kBuildVersion);
    kit::Device::setCurrent(device);

    // Each notification delivered to this observer is kept twice: its name, which postCount
    // counts, and the whole notification, which posted() returns.
    kit::NotificationCenter::defaultCenter().addObserver(observer_, "", [this](const kit::Notification& notification) {
        postedNames_.push_back(notification.name);
        posted_.push_back(notification);
    });
}

AppDelegateFixture::~AppDelegateFixture()
{
    delegate.reset();
    kit::Application::resetShared();
}

void AppDelegateFixture::launch(std::optional<kit::ReachabilityFlags> flags, const kit::Value& options)
{
    // Replaces any earlier fake network, then launches a new delegate through the shared
    // application.
    network.emplace(flags);
    delegate = std::make_shared<AppDelegate>();
    kit::Application::shared().launch(delegate, options);
}

std::shared_ptr<AppDelegate> AppDelegateFixture::makeDelegate()
{
    return std::make_shared<AppDelegate>();
}

void AppDelegateFixture::waitForLoginsToEnd(const std::shared_ptr<AppDelegate>& subject)
{
    ASSERT_TRUE(env.runUntil([&] { return subject->loginRequestsInFlight() == 0; }));
}

void AppDelegateFixture::waitForTheTaskHallToSettle()
{
    ASSERT_TRUE(waitForRequests("QuenmoorUI", "GetApps1"));
    ASSERT_TRUE(env.runUntil([] { return !loadingShows(); }));
}

bool AppDelegateFixture::loadingShows()
{
    return LoadingView::showLoadingView().animationView() != nullptr;
}

void AppDelegateFixture::TearDown()
{
    // The check on the logged-in notification skips the wait for tests whose login never
    // succeeded, since no hall load was started there and the wait would fail.
    if (delegate && delegate->wel() && postCount(AppNotifications::kLoggedInNotification) > 0)
        waitForTheTaskHallToSettle();
}

std::size_t AppDelegateFixture::postCount(const std::string& name) const
{
    return static_cast<std::size_t>(std::count(postedNames_.begin(), postedNames_.end(), name));
}

kit::Value AppDelegateFixture::stored(const std::string& key) const
{
    return kit::UserDefaults::standardUserDefaults().objectForKey(key);
}

std::optional<std::string> AppDelegateFixture::keychainItem(const std::string& account) const
{
    // Reads under the keychain service that AppConfig gives at that moment, so it follows an
    // environment override.
    return kit::Keychain::shared().password(AppConfig::keychainService(), account);
}
