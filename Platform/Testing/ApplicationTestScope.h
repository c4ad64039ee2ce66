#pragma once

// A fresh application object, push service, accelerometer and outside-client
// stand-ins (push channel, analytics, social sharing, ad networks, the
// store's catalogue) and airplane mode off for one test: the constructor
// resets them all, and so does the destructor, so nothing one test scripted
// or recorded reaches the next. Create it after the TestEnvironment:
//
//   kit::TestEnvironment env;
//   kit::ApplicationTestScope app;
//
// The settings store and the main screen are reset by their own helpers.
// Entering the background and terminating write the settings store, so a
// test that drives the lifecycle points the store at a temporary file first
// (UserDefaults::resetStandard).
namespace kit {

class ApplicationTestScope {
public:
    ApplicationTestScope();
    ~ApplicationTestScope();

    ApplicationTestScope(const ApplicationTestScope&) = delete;
    ApplicationTestScope& operator=(const ApplicationTestScope&) = delete;
};

}
