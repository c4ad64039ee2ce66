#pragma once

#include "Foundation/Error.h"
#include "Foundation/Value.h"

#include <string>

// What the application tells the program it hosts. The program derives one
// delegate from this class and hands it to Application::launch(); the
// application then owns it for the rest of the run. Every method is optional:
// the defaults do nothing, accept the launch and decline a URL.
//
// All calls come on the main thread, in the order Application documents.
namespace kit {

class Application;

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // Launching. `options` is a dictionary: empty for a plain start, with
    // kLaunchOptionsRemoteNotificationKey for a start from a push and with
    // kLaunchOptionsURLKey for a start from a URL. Returning false from either
    // declines the URL the launch carries; the launch itself goes on.
    virtual bool willFinishLaunching(Application&, const Value& /*options*/) { return true; }
    virtual bool didFinishLaunching(Application&, const Value& /*options*/) { return true; }

    // Leaving and returning.
    virtual void willResignActive(Application&) {}
    virtual void didEnterBackground(Application&) {}
    virtual void willEnterForeground(Application&) {}
    virtual void didBecomeActive(Application&) {}
    virtual void willTerminate(Application&) {}

    // Another application (or the system) asks this one to open `url`.
    // Returns whether the URL was handled.
    virtual bool openURL(Application&, const std::string& /*url*/, const std::string& /*sourceApplication*/,
                         const Value& /*annotation*/)
    {
        return false;
    }

    // Answers to Application::registerForRemoteNotifications(): the device
    // token (kit::PushService::kDeviceTokenLength bytes), or why there is none.
    virtual void didRegisterForRemoteNotifications(Application&, const Bytes& /*deviceToken*/) {}
    virtual void didFailToRegisterForRemoteNotifications(Application&, const Error& /*error*/) {}

    // A push for this application while it runs. Application::state() tells
    // how it came: Inactive when the user opened it from outside, Active or
    // Background when it only arrived.
    virtual void didReceiveRemoteNotification(Application&, const Value& /*payload*/) {}
};

}
