#pragma once

#include "Application/AppDelegate.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Random.h"
#include "Foundation/Value.h"
#include "Testing/FakeReachabilityNetwork.h"
#include "support/Application/ScreenTest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The application delegate on a fixed device, with a random source that
// gives the same sequence in every run and the shared device identifier in
// the keychain, over the screen-test base
// (Beijing time, fresh settings and keychain, the web service played by a
// scripted server). The network is a fake the test sets up at launch (or not
// at all, for a delegate driven by hand).
//
// The first login of a launched delegate sets the task hall loading, and the
// hall's last reply stops the shared loading animation. A test whose login
// succeeded therefore ends only once that load has ended (TearDown), so that
// the reply cannot reach the next test and stop its animation.
class AppDelegateFixture : public ScreenTest {
public:
    static constexpr const char* kVendorIdentifier = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
    static constexpr const char* kAdvertisingIdentifier = "1E2DFA89-496A-47FD-9941-DF1FC4E6484A";
    static constexpr const char* kSharedIdentifier = "0123456789abcdef0123456789abcdef01234567";
    static constexpr const char* kModel = "iPhone5,2";
    static constexpr const char* kBuildVersion = "1.2.0";
    static constexpr const char* kHardwareAddressText = "001B638445E6";
    // The random source's first value; each later one differs from every
    // value before it, kRandomStep on (an odd step, so none comes again
    // before 2^32 values), so that two actions never share a token and a
    // token made anew where one should be kept shows.
    static constexpr std::uint32_t kRandomValue = 1234567890;
    static constexpr std::uint32_t kRandomStep = 0x9e3779b9;
    // The token a first login makes at the test's start time in Beijing,
    // from the source's first value.
    static constexpr const char* kFirstToken = "2023-11-15 06:13:20 +00004567890";
    static constexpr const char* kSignKey = "zomarvik@2014";

protected:
    AppDelegateFixture();
    ~AppDelegateFixture() override;

    // Launches the application with a fresh delegate over a fake network
    // showing `flags` (nothing: the host is never looked up).
    void launch(std::optional<kit::ReachabilityFlags> flags, const kit::Value& options = kit::Value::dictionary());
    // A delegate that was not launched, for driving the login by hand.
    std::shared_ptr<AppDelegate> makeDelegate();

    // Until every login request of `subject` has its reply or its error.
    void waitForLoginsToEnd(const std::shared_ptr<AppDelegate>& subject);
    // Until the task hall's load after a login has ended: its requests were
    // answered (the scripted server answers 404 unless told otherwise) and it
    // stopped the loading animation.
    void waitForTheTaskHallToSettle();
    static bool loadingShows();

    void TearDown() override;

    // Notifications posted since the fixture began, by name.
    std::size_t postCount(const std::string& name) const;
    std::vector<std::string> postedNames() const { return postedNames_; }
    const std::vector<kit::Notification>& posted() const { return posted_; }

    kit::Value stored(const std::string& key) const;
    std::optional<std::string> keychainItem(const std::string& account) const;

    const std::filesystem::path directory = temporary.path();
    std::optional<kit::FakeReachabilityNetwork> network;
    std::shared_ptr<AppDelegate> delegate;

private:
    kit::Random::SourceGuard random_;
    std::shared_ptr<int> observer_ = std::make_shared<int>(0);
    std::vector<std::string> postedNames_;
    std::vector<kit::Notification> posted_;
};
