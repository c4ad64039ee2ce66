/*
 * Checks the ScreenTest fixture itself. One check is that a screen test's traces in shared
 * singletons, settings, device profile, windows and notification observers do not reach the next
 * test. The other is that its finders and its request, alert, toast and render helpers behave as
 * tests rely on. A hand-built Probe subclass exposes the protected helpers and dirties every
 * shared store, so one test body can build two fixtures in turn and inspect the state between
 * them. The remaining tests are ordinary gtest fixtures derived from ScreenTest, with
 * SmallPhoneScreenTest choosing the iPhone4 profile through its constructor.
 */
#include "support/Application/ScreenTest.h"

#include "Base/MyUserDefault.h"
#include "Device/Device.h"
#include "Foundation/Keychain.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/UserDefaults.h"
#include "Graphics/Image.h"
#include "LB_Utilities/CustomObject.h"
#include "Presentation/LoadingView.h"
#include "Presentation/NetPrompt.h"
#include "Presentation/StatusBar.h"
#include "Testing/ScopedEnvironmentVariable.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/Screen.h"
#include "UI/ViewController.h"
#include "UI/Window.h"
#include "Wire/ServiceRequest.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Keychain service and account under which the probe stores a password; the isolation test reads
// the same pair after the first fixture ends to show the entry is gone.
constexpr const char* kKeychainService = "screen-test";
constexpr const char* kKeychainAccount = "probe";
// Name the probe's observer listens for; posting it inside the second fixture must count nothing.
constexpr const char* kNotification = "ScreenTestProbe";

// A screen test made by hand, so that one test can see two of them in turn.
class Probe : public ScreenTest {
public:
    // The profile sets the simulated device: iPhone4 gives a 480-point screen height and the
    // default iPhone5 a 568-point one, as the isolation test checks.
    explicit Probe(Profile profile = Profile::iPhone5) : ScreenTest(profile) {}
    // An empty body makes the fixture constructible by hand; the isolation test drives it instead.
    void TestBody() override {}

    // Leaves a trace in every shared instance a screen test resets; the
    // loading animation stays claimed by `claim`, which outlives the test.
    void dirtyEverything(const std::shared_ptr<int>& observer, int& notified, LoadingClaim& claim)
    {
        // Stores a session, which the test later expects under "sid" to be gone.
        signIn();
        kit::Keychain::shared().setPassword("secret", kKeychainService, kKeychainAccount);
        // Raises the network prompt, which the test asserts is visible before the fixture ends.
        NetPrompt::showUnlessShowing({}, NetPrompt::kScreenRequestTag);
        // The claim is written into the caller's object, so it is still held when the fixture is
        // destroyed; the reset must clear the animation regardless.
        claim = LoadingView::showLoadingView().claim();
        StatusBar::showTipMessageWithStatus("兑换成功", nullptr);
        CustomObject::sharedCustomObject().addImage(kit::Image::withColor(kit::Color::white()), "picture");
        // The callback captures `notified` by reference and the observer is kept alive by the
        // test, so only the fixture's reset can stop a later post from counting.
        kit::NotificationCenter::defaultCenter().addObserver(observer, kNotification,
                                                             [&notified](const kit::Notification&) { ++notified; });
        // Stacks a third channel value on top of the environment's and the fixture's.
        configure(AppConfig::kChannelVariable, "probe-channel");
        // Runs queued work so the alert, toast and other deferred UI actually show before the
        // caller asserts.
        env.runUntilIdle();
    }

    using ScreenTest::alertShowing;
    using ScreenTest::toastShows;
    using ScreenTest::window;
};

// Builds one fixture, dirties everything, destroys it, then checks the state between fixtures and
// inside a second one.
TEST(ScreenTestIsolation, NothingOneTestLeavesReachesTheNext)
{
    // A channel in the environment, which a screen test puts its compiled
    // default in front of and the probe overrides once more: after the test
    // the environment must show through again.
    kit::ScopedEnvironmentVariable environment(AppConfig::kChannelVariable, "from-environment");
    // Captured before any fixture exists, so the comparisons after the first ends show the outer
    // environment restored, not the fixture's defaults.
    const std::string channelBefore = AppConfig::loginChannel();
    const std::string serviceBefore = AppConfig::serviceBaseURL();
    const std::string modelBefore = kit::Device::current().modelIdentifier();
    // Lives outside both fixtures, so a count of zero later means the registration was removed,
    // not that the observer died.
    auto observer = std::make_shared<int>(0);
    int notified = 0;
    // Declared outside the block so the loading claim outlives the first fixture.
    LoadingClaim leftClaimed;
    {
        Probe first(ScreenTest::Profile::iPhone4);
        EXPECT_EQ(kit::Device::current().screenHeight(), 480);
        EXPECT_EQ(first.window->frame().size.height, 480);
        first.dirtyEverything(observer, notified, leftClaimed);
        // ASSERT ends the whole test if the traces were not left, since the checks after teardown
        // would then prove nothing.
        ASSERT_TRUE(Probe::alertShowing(NetPrompt::kTitle, std::string(NetPrompt::kMessage)));
        ASSERT_TRUE(Probe::toastShows("兑换成功"));
        EXPECT_EQ(AppConfig::loginChannel(), "probe-channel");
        // The fixture's service URL differs from the outer one, so the equality after teardown
        // shows a real restore.
        EXPECT_NE(AppConfig::serviceBaseURL(), serviceBefore);
    }

    // Between tests: the stores are empty, nothing shows, settings are back.
    EXPECT_TRUE(kit::UserDefaults::standardUserDefaults().objectForKey("sid").isNothing());
    EXPECT_FALSE(kit::Keychain::shared().password(kKeychainService, kKeychainAccount));
    EXPECT_FALSE(NetPrompt::isInit());
    // Zero images: the one the probe added under "picture" was removed.
    EXPECT_EQ(CustomObject::sharedCustomObject().count(), 0u);
    EXPECT_EQ(AppConfig::loginChannel(), channelBefore);
    EXPECT_EQ(AppConfig::serviceBaseURL(), serviceBefore);
    EXPECT_EQ(kit::Device::current().modelIdentifier(), modelBefore);

    // Default profile: the device height must now read 568, not the 480 the first fixture set.
    Probe second;
    EXPECT_EQ(kit::Device::current().screenHeight(), 568);
    EXPECT_EQ(second.window->frame().size.height, 568);
    EXPECT_TRUE(MyUserDefault::standardUserDefaults().getSid().isNothing());
    EXPECT_FALSE(kit::AlertView::visibleAlert());
    // No animation view, even though `leftClaimed` still holds its claim from the first fixture.
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());
    EXPECT_FALSE(StatusBar::sharedView()->isShowing());
    // The observer pointer is still alive here, so a count of zero after this post shows the
    // center dropped the registration.
    kit::NotificationCenter::defaultCenter().post(kNotification);
    EXPECT_EQ(notified, 0);
    // One window: the first fixture's window is gone and only the second's remains.
    EXPECT_EQ(kit::Screen::main().windows().size(), 1u);
}

class ScreenTestHelpers : public ScreenTest {
protected:
    static std::shared_ptr<kit::Label> addLabel(const std::shared_ptr<kit::View>& parent, const std::string& text)
    {
        // Every label gets the same 100x20 frame at the origin, so labels overlap exactly and the
        // one added later is drawn in front.
        auto label = kit::Label::create({0, 0, 100, 20});
        label->setText(text);
        parent->addSubview(label);
        return label;
    }
};

TEST_F(ScreenTestHelpers, FindsWhatShowsFrontMostFirst)
{
    auto screen = kit::ViewController::create();
    show(screen);
    // Two labels with one text: the later subview is front-most, so labelShowing must return it
    // rather than the first match.
    const auto behind = addLabel(screen->view(), "金豆");
    const auto inFront = addLabel(screen->view(), "金豆");
    const auto hidden = addLabel(screen->view(), "隐藏");
    hidden->setHidden(true);
    auto button = kit::Button::create({0, 40, 100, 40});
    button->setTitle("兑换", kit::ControlState::Normal);
    screen->view()->addSubview(button);

    EXPECT_EQ(labelShowing("金豆"), inFront);
    EXPECT_EQ(labelShowing("隐藏"), nullptr);
    // buttonShowing matches button titles only, so the label with the same text is not found as a
    // button.
    EXPECT_EQ(buttonShowing("兑换"), button);
    EXPECT_EQ(buttonShowing("金豆"), nullptr);

    // Alpha zero counts as not showing, so the search falls back to the label behind.
    inFront->setAlpha(0);
    EXPECT_EQ(labelShowing("金豆"), behind);
}

TEST_F(ScreenTestHelpers, RequestsReachTheScriptedServiceWithTheSessionTheyCarry)
{
    signIn("abc");
    // Two replies are scripted for the same method, one for each round of the loop below.
    service.reply("AwardUI", "GetLimit", ServiceReplies::success());
    service.reply("AwardUI", "GetLimit", ServiceReplies::failure(-1));
    for (int round = 0; round < 2; ++round) {
        kit::Value dictionary = kit::Value::dictionary();
        // The sid is read back from the store signIn wrote, so the check at the end shows it
        // travelled unchanged.
        dictionary.set("sid", MyUserDefault::standardUserDefaults().getSid());
        dictionary.set("Round", round);
        ServiceRequest::json("AwardUI", "GetLimit", dictionary).sendAndForget();
        // Two requests in flight at once may reach the service in either
        // order; "last" means the second one only once the first has come.
        ASSERT_TRUE(waitForRequests("AwardUI", "GetLimit", static_cast<std::size_t>(round) + 1));
    }

    // Once both requests have arrived, "last" means round 1, whose parameters are checked below.
    ASSERT_TRUE(waitForRequests("AwardUI", "GetLimit", 2));
    EXPECT_EQ(lastParams("AwardUI", "GetLimit")["sid"], kit::Value("abc"));
    EXPECT_EQ(lastParams("AwardUI", "GetLimit")["Round"], kit::Value(1));
    // A method never called yields nothing rather than failing.
    EXPECT_TRUE(lastParams("LoginUI", "Login").isNothing());
}

TEST_F(ScreenTestHelpers, AlertsAndToastsShowUntilTappedOrOver)
{
    NetPrompt::showUnlessShowing({}, NetPrompt::kScreenRequestTag);
    // The prompt shows only after queued work has run.
    env.runUntilIdle();
    EXPECT_TRUE(alertShowing(NetPrompt::kTitle));
    // A message, when given, must match as well; the right title with another message gives false.
    EXPECT_FALSE(alertShowing(NetPrompt::kTitle, std::string("另一条")));
    // A title the alert lacks returns false and leaves the alert up, so the next tap still finds
    // it.
    EXPECT_FALSE(tapAlertButton("取消"));
    EXPECT_TRUE(tapAlertButton(NetPrompt::kButtonTitle));
    EXPECT_FALSE(alertShowing(NetPrompt::kTitle));

    StatusBar::showTipMessageWithStatus("兑换成功", nullptr);
    EXPECT_TRUE(toastShows("兑换成功"));
    EXPECT_FALSE(toastShows("兑换失败"));
    // Once the status bar's show time has passed on the simulated clock, the toast is gone.
    env.fastForwardBy(StatusBar::kShowSeconds);
    EXPECT_FALSE(toastShows("兑换成功"));
}

class SmallPhoneScreenTest : public ScreenTest {
protected:
    SmallPhoneScreenTest() : ScreenTest(Profile::iPhone4) {}
};

TEST_F(SmallPhoneScreenTest, RendersTheWholeScreenOfTheProfile)
{
    // A 480-point screen height decoding to 960 pixels means the render is at a scale of two.
    const auto picture = kit::Image::decode(renderPNG());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 640);
    EXPECT_EQ(picture->pixelHeight(), 960);
    // Writes into the fixture's temporary directory; the existence check shows the file was
    // written, not only reported as written.
    EXPECT_TRUE(renderToPNG(temporary / "screen.png"));
    EXPECT_TRUE(std::filesystem::exists(temporary / "screen.png"));
}

}
