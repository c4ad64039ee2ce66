/*
 * Checks the notification center. Observers are registered with an owner, a name and an optional
 * sender, and are called in registration order. An empty name matches every notification, and a
 * sender filter matches only that sender. Owners are held weakly, so a destroyed owner's
 * registrations are skipped and, at the centre's next use, dropped together with what their blocks
 * captured. Removal, counting, changes made inside a handler and registration from many threads
 * are covered too.
 */
#include "Foundation/NotificationCenter.h"

#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using kit::Notification;
using kit::NotificationCenter;
using kit::TestEnvironment;

// An empty type used only through shared_ptr, so its lifetime decides whether a registration is
// still live.
struct Owner {};

class NotificationCenterTest : public ::testing::Test {
protected:
    std::shared_ptr<Owner> makeOwner() { return std::make_shared<Owner>(); }

    void observe(const std::shared_ptr<Owner>& owner, const std::string& label, std::string name,
                 const void* sender = nullptr)
    {
        // The block copies the label, so it stays valid after the caller's string is gone.
        center.addObserver(owner, std::move(name), [this, label](const Notification&) { heard.push_back(label); },
                           sender);
    }

    // Returns the labels heard so far and clears the list, so each check sees only the posts since
    // the last call.
    std::vector<std::string> takeHeard() { return std::exchange(heard, {}); }

    TestEnvironment env;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    std::vector<std::string> heard;
};

TEST_F(NotificationCenterTest, DeliversInRegistrationOrderByNameAndSender)
{
    int loginScreen = 0;
    int otherScreen = 0;
    auto a = makeOwner();
    auto b = makeOwner();
    auto c = makeOwner();
    // c is registered first and filters on &loginScreen, so it is heard first, and only when that
    // sender posts.
    observe(c, "c: login from login screen", "Login", &loginScreen);
    observe(a, "a: every login", "Login");
    observe(b, "b: everything", "");

    struct Case {
        std::string name;
        const void* sender;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"Login", &loginScreen, {"c: login from login screen", "a: every login", "b: everything"}},
        {"Login", &otherScreen, {"a: every login", "b: everything"}},
        {"Login", nullptr, {"a: every login", "b: everything"}},
        {"Logout", &loginScreen, {"b: everything"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The empty-name observer b hears every case, including a name nobody else observes.
        center.post(testCase.name, testCase.sender);
        EXPECT_EQ(takeHeard(), testCase.expected);
    }
}

TEST_F(NotificationCenterTest, CarriesNameSenderAndUserInfo)
{
    auto owner = makeOwner();
    int sender = 0;
    Notification received;
    center.addObserver(owner, "BalanceChanged", [&](const Notification& notification) { received = notification; });
    auto info = kit::Value::dictionary();
    info.set("beans", 300);
    center.post("BalanceChanged", &sender, info);

    EXPECT_EQ(received.name, "BalanceChanged");
    EXPECT_EQ(received.sender, &sender);
    EXPECT_EQ(received.userInfo["beans"].intValue(), 300);
}

TEST_F(NotificationCenterTest, RemovesByOwnerAndByName)
{
    auto a = makeOwner();
    auto b = makeOwner();
    observe(a, "a login", "Login");
    observe(a, "a logout", "Logout");
    observe(b, "b login", "Login");

    // Removing with a name leaves a's other names registered.
    center.removeObserver(a.get(), "Login");
    center.post("Login");
    center.post("Logout");
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"b login", "a logout"}));

    // Removing without a name takes every remaining registration of a.
    center.removeObserver(a.get());
    center.post("Logout");
    center.post("Login");
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"b login"}));
}

TEST_F(NotificationCenterTest, CountsAnOwnersRegistrationsForAName)
{
    auto a = makeOwner();
    auto b = makeOwner();
    observe(a, "a login", "Login");
    observe(a, "a login again", "Login");
    observe(a, "a logout", "Logout");
    observe(b, "b login", "Login");

    EXPECT_EQ(center.observerCount(a.get(), "Login"), 2u);
    EXPECT_EQ(center.observerCount(a.get(), "Logout"), 1u);
    EXPECT_EQ(center.observerCount(b.get(), "Logout"), 0u);

    center.removeObserver(a.get(), "Login");
    EXPECT_EQ(center.observerCount(a.get(), "Login"), 0u);
    EXPECT_EQ(center.observerCount(b.get(), "Login"), 1u);
}

TEST_F(NotificationCenterTest, DestroyedOwnerIsSkippedAndItsBlockDropped)
{
    auto gone = makeOwner();
    auto alive = makeOwner();
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    center.addObserver(gone, "Tick", [this, captured](const Notification&) { heard.push_back("gone"); });
    // From here the block holds the only reference, so watch expires only when the centre destroys
    // the block.
    captured.reset();
    observe(alive, "alive", "Tick");

    // The owner is destroyed without removeObserver, leaving its registration behind.
    gone.reset();
    center.post("Tick");

    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"alive"}));
    EXPECT_TRUE(watch.expired());
}

// A screen that registers for notifications nobody posts while it is open,
// and closes without removing itself.
class ShortLivedScreen {
public:
    explicit ShortLivedScreen(NotificationCenter& center)
        : owner_(std::make_shared<Owner>())
        , captured_(std::make_shared<int>(0))
    {
        // Both blocks capture the shared int, so it stays alive as long as the centre keeps either
        // block.
        center.addObserver(owner_, "EnterForeground", [captured = captured_](const Notification&) {});
        center.addObserver(owner_, "MoneyMoved", [captured = captured_](const Notification&) {});
    }

    // Closes the screen; what its blocks captured can be watched afterwards.
    std::weak_ptr<int> close()
    {
        std::weak_ptr<int> watch = captured_;
        // The owner goes without removeObserver, leaving its two registrations for the centre to
        // find dead.
        owner_.reset();
        captured_.reset();
        return watch;
    }

private:
    std::shared_ptr<Owner> owner_;
    std::shared_ptr<int> captured_;
};

TEST_F(NotificationCenterTest, ScreensOpenedAndClosedAgainLeaveNoRegistrationsBehind)
{
    auto app = makeOwner();
    observe(app, "app", "Login");
    std::vector<std::weak_ptr<int>> closedScreens;
    closedScreens.push_back(ShortLivedScreen(center).close());
    // The baseline is taken after a first visit, so it already includes whatever one closed screen
    // leaves behind.
    const auto afterOneVisit = center.registrationCount();

    for (int visit = 0; visit < 50; ++visit)
        closedScreens.push_back(ShortLivedScreen(center).close());

    // Each new screen's registrations clear the dead ones before them, so fifty more visits leave
    // the count unchanged.
    EXPECT_EQ(center.registrationCount(), afterOneVisit);
    const auto released = std::count_if(closedScreens.begin(), closedScreens.end(),
                                        [](const std::weak_ptr<int>& watch) { return watch.expired(); });
    // All but one captured int are freed; the one still held belongs to the screen closed last,
    // which no later call of the centre has pruned.
    EXPECT_EQ(released, std::ptrdiff_t(closedScreens.size()) - 1);
}

TEST_F(NotificationCenterTest, AGoneOwnersRegistrationsAreDroppedAtTheCentresNextUse)
{
    struct Case {
        std::string nextUse;
        std::function<void(NotificationCenter&, const std::shared_ptr<Owner>& other)> use;
    };
    const std::vector<Case> cases = {
        {"another owner registers",
         [](NotificationCenter& center, const auto& other) { center.addObserver(other, "Login", [](const Notification&) {}); }},
        {"another owner leaves", [](NotificationCenter& center, const auto& other) { center.removeObserver(other.get()); }},
        {"a notification nobody observes is posted", [](NotificationCenter& center, const auto&) { center.post("Logout"); }},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.nextUse);
        // Each case starts from a reset centre, so registrations from earlier cases do not mix
        // into the counts.
        center.reset();
        auto other = makeOwner();
        const auto live = center.registrationCount();
        const auto closedScreen = ShortLivedScreen(center).close();

        testCase.use(center, other);

        // Only the first case adds a registration (other's Login observer); in every case the
        // closed screen's two registrations must be gone.
        EXPECT_EQ(center.registrationCount(), live + center.observerCount(other.get(), "Login"));
        EXPECT_TRUE(closedScreen.expired());
    }
}

TEST_F(NotificationCenterTest, HandlersMayRemovePostAndRegisterDuringDelivery)
{
    auto first = makeOwner();
    auto second = makeOwner();
    auto late = makeOwner();
    // During a Refresh post, this handler removes second before its turn and removes itself, adds
    // late, and posts Nested while the outer delivery is still running.
    center.addObserver(first, "Refresh", [&](const Notification&) {
        heard.push_back("first");
        center.removeObserver(second.get());
        center.removeObserver(first.get());
        observe(late, "late", "Refresh");
        center.post("Nested");
    });
    observe(second, "second", "Refresh");
    observe(second, "second nested", "Nested");
    observe(first, "first nested", "Nested");

    center.post("Refresh");
    // second is skipped because it was removed before its turn, late is not called by the post
    // already running, and Nested finds both its observers removed.
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"first"}));

    center.post("Refresh");
    // The next Refresh reaches only late, the one registration left for that name.
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"late"}));
}

TEST_F(NotificationCenterTest, RegistersFromManyThreads)
{
    constexpr int kThreads = 8;
    constexpr int kObserversPerThread = 50;
    auto owner = makeOwner();
    std::atomic<int> deliveries{0};
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index) {
        threads.emplace_back([&] {
            for (int count = 0; count < kObserversPerThread; ++count)
                center.addObserver(owner, "Ping", [&](const Notification&) { ++deliveries; });
        });
    }
    for (auto& thread : threads)
        thread.join();

    center.post("Ping");
    EXPECT_EQ(deliveries.load(), kThreads * kObserversPerThread);
}

}
